/*
 * Calls a business method by name and gathers its return code, result and error text into one
 * answer. A caller fills a parameter template, chooses how a failure is to be reported and makes
 * the call; the return code alone decides success, and a failure is reported before the answer is
 * handed back. The answer reads its result only on demand: the first reader turns it into a record
 * set that later readers share. Taking the record set moves it out, so first-row values must be
 * read before that.
 */
#include "common/BussinessCall.h"

#include "base/Variants.h"
#include "qvacLib/BussinessMethod.h"
#include "qvacLib/XmlToRecordSet.h"

#include <stdexcept>

namespace {

QString EscapedAttributeText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            escaped += QStringLiteral("&apos;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// "%d" accepts whatever converts to an integer, so the text "12" gives 12, while "abc" throws
// instead of sending a wrong number. Text for "%s" is escaped here, so callers pass it unescaped;
// escaping it beforehand would turn "&amp;" into "&amp;amp;".
QString Placeholder(QChar kind, const QVariant& arg) {
    if (kind == u'd') {
        bool integer = false;
        const qlonglong number = arg.toLongLong(&integer);
        if (!integer)
            throw std::invalid_argument("BmFormat: %d needs an integer argument");
        return QString::number(number);
    }
    return EscapedAttributeText(VarToStr(arg));
}

// toUtf8() yields byte arrays, and that argument type is what selects the narrow overload of the
// host routine.
int Invoke(const QString& name, const QString& param, TBmText text, QVariant& result, QString& error) {
    if (text == TBmText::Wide)
        return BussinessMethod(name, param, result, error);
    return BussinessMethod(name.toUtf8(), param.toUtf8(), result, error);
}

void Report(const TBmAnswer& answer, const TBmFailure& failure) {
    // A fixed message does not decide whether the box appears: with IfAny set, an empty error text
    // still suppresses it.
    if (failure.Silent || (failure.IfAny && answer.Error.isEmpty()))
        return;
    const QString text = failure.Message.isEmpty() ? answer.Error : failure.Message;
    qvMsgBox(text, failure.Caption, failure.Flags);
}

} // namespace

TBmFailure TBmFailure::Show(const QString& caption, int flags) {
    TBmFailure failure;
    failure.Caption = caption;
    failure.Flags = flags;
    return failure;
}

TBmFailure TBmFailure::ShowIfAny(const QString& caption, int flags) {
    TBmFailure failure = Show(caption, flags);
    failure.IfAny = true;
    return failure;
}

TBmFailure TBmFailure::ShowMessageIfAny(const QString& message, const QString& caption, int flags) {
    TBmFailure failure = ShowIfAny(caption, flags);
    failure.Message = message;
    return failure;
}

TBmFailure TBmFailure::Quiet() {
    TBmFailure failure;
    failure.Silent = true;
    return failure;
}

// Changes a copy, so it can be chained to any of the factories: Show(caption).AboveZero() treats a
// return of 0 as a failure.
TBmFailure TBmFailure::AboveZero() const {
    TBmFailure failure = *this;
    failure.SuccessFrom = 1;
    return failure;
}

QString BmFormat(QStringView templ, const QVariantList& args) {
    QString text;
    text.reserve(templ.size() + 16 * args.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        // The last character has no successor and gets a null kind, so a trailing "%" is copied as
        // it stands, as is an unknown pair such as "%x".
        const QChar kind = i + 1 < templ.size() ? templ[i + 1] : QChar();
        if (templ[i] != u'%' || (kind != u's' && kind != u'd' && kind != u'%')) {
            text += templ[i];
            continue;
        }
        ++i;
        if (kind == u'%') {
            text += kind;
            continue;
        }
        if (next >= args.size())
            throw std::invalid_argument("BmFormat: more placeholders than arguments");
        // The argument goes straight to the output and is not scanned again, so a "%s" inside
        // operator text stays literal.
        text += Placeholder(kind, args[next++]);
    }
    if (next != args.size())
        throw std::invalid_argument("BmFormat: more arguments than placeholders");
    return text;
}

TBmAnswer CallBussinessMethod(const QString& name, const QString& param, const TBmFailure& failure,
                              TBmText text) {
    TBmAnswer answer;
    answer.Return = Invoke(name, param, text, answer.Result, answer.Error);
    // A return of 0 succeeds with the default threshold of 0 and fails with AboveZero's 1.
    // Succeeded must be set before any value is read, because Parsed looks at it.
    answer.Succeeded = answer.Return >= failure.SuccessFrom;
    if (!answer.Succeeded)
        Report(answer, failure);
    return answer;
}

std::unique_ptr<data::Recordset> TBmAnswer::TakeRecordset() {
    // The parsed flag stays set after the move, so a second call gives nullptr and the FirstValue
    // readers then give nullopt.
    Parsed();
    return std::move(m_recordset);
}

data::Recordset* TBmAnswer::Parsed() {
    if (!m_parsed && Succeeded)
        m_recordset = XmlToRecordSet(Result.toByteArray());
    // Set even when nothing was parsed, so a failed answer or a text that is no record set is not
    // tried again on the next read.
    m_parsed = true;
    return m_recordset.get();
}

std::optional<QVariant> TBmAnswer::FirstValue(const QString& field) {
    data::Recordset* recordset = Parsed();
    if (!recordset || recordset->RecordCount() <= 0)
        return std::nullopt;
    const int column = recordset->fieldIndex(field);
    // No rows is an ordinary answer and gives nullopt; a missing field means caller and method
    // disagree, so it is raised.
    if (column < 0)
        throw EBmFieldNotFound(QStringLiteral("返回的记录集中没有字段『%1』").arg(field).toStdString());
    return FirstRowValue(column);
}

std::optional<QVariant> TBmAnswer::FirstValue(int column) {
    data::Recordset* recordset = Parsed();
    if (!recordset || recordset->RecordCount() <= 0)
        return std::nullopt;
    // Columns count from 0 here but from 1 in the message: asking for column 2 of two reports
    // column 3.
    if (column < 0 || column >= recordset->fieldCount())
        throw EBmFieldNotFound(QStringLiteral("返回的记录集中没有第 %1 列").arg(column + 1).toStdString());
    return FirstRowValue(column);
}

std::optional<QVariant> TBmAnswer::FirstRowValue(int column) {
    data::Recordset* recordset = Parsed();
    // Moves the shared cursor, so a record set taken after this read stands on its first row.
    recordset->MoveFirst();
    return recordset->Fields(column);
}

std::optional<QString> TBmAnswer::FirstText(const QString& field) {
    const auto value = FirstValue(field);
    return value ? std::optional<QString>(VarToStr(*value)) : std::nullopt;
}

std::optional<QString> TBmAnswer::FirstText(int column) {
    const auto value = FirstValue(column);
    return value ? std::optional<QString>(VarToStr(*value)) : std::nullopt;
}
