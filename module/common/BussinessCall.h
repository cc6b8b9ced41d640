#pragma once

#include "Recordset.h"
#include "qvLib/qvMsgBox.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>

// The one way this module calls a business method: every call site goes through
// CallBussinessMethod.
//
//   auto answer = CallBussinessMethod("get_publicseq_YHCKJX", "", {"获取公共序列编号", MB_ICONWARNING, true});
//   if (!answer.Succeeded) return 0;
//   const auto nextId = answer.FirstText("nextid"); // nullopt: no record set or no row

// How a failed call is reported: the caption naming the operation, the flags (48 warning as a
// rule, 16 error for loading the list and fund-account names), whether the box is shown only
// when there is an error text ("if any"), a fixed message shown instead of the error text, or no
// message at all (callers that count failures). `SuccessFrom` is the lowest return that counts
// as success: 0, or 1 for the calls that need a return above 0.
struct TBmFailure {
    QString Caption;
    int Flags = MB_ICONWARNING;
    bool IfAny = false;
    QString Message;
    bool Silent = false;
    int SuccessFrom = 0;
};

// Which overload of the host routine the call takes (the catalogue's wide-text calls are marked).
enum class TBmText { Narrow, Wide };

// Raised when a caller reads a field the returned record set does not have.
class EBmFieldNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What came back from one call.
class TBmAnswer {
public:
    int Return = -1;
    QVariant Result;
    QString Error;
    bool Succeeded = false;

    // The result as a record set (the result written as narrow text, read by XmlToRecordSet);
    // nullptr when the call failed or the text is no record set. Hands the record set over.
    std::unique_ptr<data::Recordset> TakeRecordset();

    // A value of the first row: nullopt when no record set came back or it has no rows. A field
    // the record set lacks raises EBmFieldNotFound.
    std::optional<QVariant> FirstValue(const QString& field);
    std::optional<QVariant> FirstValue(int column);
    // The same written as text; Null reads as the empty text.
    std::optional<QString> FirstText(const QString& field);
    std::optional<QString> FirstText(int column);

private:
    data::Recordset* Parsed();
    std::optional<QVariant> FirstRowValue(int column);

    std::unique_ptr<data::Recordset> m_recordset;
    bool m_parsed = false;
};

// Clears the result and error, calls the method, and reports a failure as `failure` says with
// qvMsgBox. Narrow texts are UTF-8, so the error text reaches the box unchanged.
TBmAnswer CallBussinessMethod(const QString& name, const QString& param, const TBmFailure& failure,
                              TBmText text = TBmText::Narrow);
