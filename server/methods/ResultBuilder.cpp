#include "ResultBuilder.h"

#include "DateText.h"
#include "ScaledNumber.h"
#include "Statement.h"

#include <QDateTime>

namespace server::ResultBuilder {

namespace {

data::FieldDef fieldOf(const ResultColumn& column)
{
    data::FieldDef field;
    field.name = column.name;
    switch (column.kind) {
    case ColumnKind::Integer:
        field.type = data::FieldType::Integer;
        break;
    case ColumnKind::Text:
        field.type = data::FieldType::WideString;
        field.size = column.size;
        break;
    case ColumnKind::Date:
    case ColumnKind::Timestamp:
        field.type = data::FieldType::DateTime;
        break;
    case ColumnKind::Rate:
    case ColumnKind::Amount:
        field.type = data::FieldType::Numeric;
        field.precision = 19;
        field.scale = column.kind == ColumnKind::Rate ? kRateScale : kAmountScale;
        break;
    }
    return field;
}

void copyTimestamp(QStringView text, data::Recordset& rows, data::Bookmark row, int field)
{
    const std::optional<QDate> date = DateText::parse(text.left(10));
    if (!date) {
        rows.setNull(row, field);
        return;
    }
    data::Timestamp value = midnightOf(*date);
    const QTime time = QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss"));
    if (time.isValid())
        value.nanosOfDay = std::int64_t(time.msecsSinceStartOfDay()) * 1'000'000;
    rows.setTimestamp(row, field, value);
}

} // namespace

std::unique_ptr<data::Recordset> make(const QList<ResultColumn>& columns)
{
    QList<data::FieldDef> fields;
    fields.reserve(columns.size());
    for (const ResultColumn& column : columns)
        fields.append(fieldOf(column));
    return std::make_unique<data::Recordset>(fields);
}

data::Timestamp midnightOf(const QDate& date)
{
    return data::Timestamp{date.toJulianDay(), 0};
}

void copyCell(const store::Statement& query, int column, data::Recordset& rows, data::Bookmark row, int field,
              ColumnKind kind)
{
    if (query.isNull(column)) {
        rows.setNull(row, field);
        return;
    }
    switch (kind) {
    case ColumnKind::Integer:
        rows.setInt(row, field, query.integer(column));
        break;
    case ColumnKind::Text:
        rows.setText(row, field, query.textView(column));
        break;
    case ColumnKind::Date: {
        const std::optional<QDate> date = DateText::fromSql(query.textView(column));
        if (date)
            rows.setTimestamp(row, field, midnightOf(*date));
        else
            rows.setNull(row, field);
        break;
    }
    case ColumnKind::Timestamp:
        copyTimestamp(query.textView(column), rows, row, field);
        break;
    case ColumnKind::Rate:
        rows.setDecimal(row, field, ScaledNumber::toDecimal(query.integer(column), kRateScale));
        break;
    case ColumnKind::Amount:
        rows.setDecimal(row, field, ScaledNumber::toDecimal(query.integer(column), kAmountScale));
        break;
    }
}

std::unique_ptr<data::Recordset> readAll(store::Statement& query, const QList<ResultColumn>& columns)
{
    std::unique_ptr<data::Recordset> rows = make(columns);
    while (query.step()) {
        const data::Bookmark row = rows->appendRow();
        for (int i = 0; i < columns.size(); ++i)
            copyCell(query, i, *rows, row, i, columns[i].kind);
    }
    return rows;
}

} // namespace server::ResultBuilder
