#include "BussinessCall.h"

#include "Variants.h"
#include "qvacLib/BussinessMethod.h"
#include "qvacLib/XmlToRecordSet.h"

namespace {

int Invoke(const QString& name, const QString& param, TBmText text, QVariant& result, QString& error) {
    if (text == TBmText::Wide)
        return BussinessMethod(name, param, result, error);
    return BussinessMethod(name.toUtf8(), param.toUtf8(), result, error);
}

void Report(const TBmAnswer& answer, const TBmFailure& failure) {
    if (failure.Silent || (failure.IfAny && answer.Error.isEmpty()))
        return;
    const QString text = failure.Message.isEmpty() ? answer.Error : failure.Message;
    qvMsgBox(text, failure.Caption, failure.Flags);
}

} // namespace

TBmAnswer CallBussinessMethod(const QString& name, const QString& param, const TBmFailure& failure, TBmText text) {
    TBmAnswer answer;
    answer.Return = Invoke(name, param, text, answer.Result, answer.Error);
    answer.Succeeded = answer.Return >= failure.SuccessFrom;
    if (!answer.Succeeded)
        Report(answer, failure);
    return answer;
}

std::unique_ptr<data::Recordset> TBmAnswer::TakeRecordset() {
    Parsed();
    return std::move(m_recordset);
}

data::Recordset* TBmAnswer::Parsed() {
    if (!m_parsed && Succeeded)
        m_recordset = XmlToRecordSet(Result.toByteArray());
    m_parsed = true;
    return m_recordset.get();
}

std::optional<QVariant> TBmAnswer::FirstValue(const QString& field) {
    data::Recordset* recordset = Parsed();
    if (!recordset || recordset->RecordCount() <= 0)
        return std::nullopt;
    const int column = recordset->fieldIndex(field);
    if (column < 0)
        throw EBmFieldNotFound(QStringLiteral("返回的记录集中没有字段『%1』").arg(field).toStdString());
    return FirstRowValue(column);
}

std::optional<QVariant> TBmAnswer::FirstValue(int column) {
    data::Recordset* recordset = Parsed();
    if (!recordset || recordset->RecordCount() <= 0)
        return std::nullopt;
    if (column < 0 || column >= recordset->fieldCount())
        throw EBmFieldNotFound(QStringLiteral("返回的记录集中没有第 %1 列").arg(column + 1).toStdString());
    return FirstRowValue(column);
}

std::optional<QVariant> TBmAnswer::FirstRowValue(int column) {
    data::Recordset* recordset = Parsed();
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
