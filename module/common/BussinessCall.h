#pragma once

#include "qvLib/qvMsgBox.h"
#include "recordset/Recordset.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <stdexcept>

// The one way this module calls a business method: every call site goes through
// CallBussinessMethod.
//
//   auto answer = CallBussinessMethod("get_publicseq_YHCKJX", "", TBmFailure::ShowIfAny("获取公共序列编号"));
//   if (!answer.Succeeded) return 0;
//   const auto nextId = answer.FirstText("nextid"); // nullopt: no record set or no row

// How a failed call is reported, as the catalogue's failure column says: the caption naming the
// operation and the flags (48 warning as a rule, 16 error for loading the list and fund-account
// names); shown always, or only when there is an error text ("if any"); a fixed message instead
// of the error text; or no message (callers that count failures). Success is a return of 0 or
// more, or above 0 for the calls that need it.
struct TBmFailure {
    QString Caption;
    int Flags = MB_ICONWARNING;
    bool IfAny = false;
    QString Message; // empty: the error text
    bool Silent = false;
    int SuccessFrom = 0;

    static TBmFailure Show(const QString& caption, int flags = MB_ICONWARNING);
    static TBmFailure ShowIfAny(const QString& caption, int flags = MB_ICONWARNING);
    static TBmFailure ShowMessageIfAny(const QString& message, const QString& caption,
                                       int flags = MB_ICONWARNING);
    static TBmFailure Quiet();
    // The same, with success only for a return above 0.
    TBmFailure AboveZero() const;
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

// Fills a parameter template of the catalogue: each "%s" takes the next argument as text, XML-
// escaped so that what an operator typed cannot break the document ("A&B" travels as "A&amp;B";
// texts without the five special characters go as they are), each "%d" the next argument as a
// decimal integer; "%%" is a percent sign. A template whose placeholders do not match the
// arguments raises std::invalid_argument.
QString BmFormat(QStringView templ, const QVariantList& args);

// Clears the result and error, calls the method, and reports a failure as `failure` says with
// qvMsgBox. Narrow texts are UTF-8, so the error text reaches the box unchanged.
TBmAnswer CallBussinessMethod(const QString& name, const QString& param, const TBmFailure& failure,
                              TBmText text = TBmText::Narrow);
