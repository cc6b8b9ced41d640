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
    case ColumnKind::IdText:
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
    const QTime time = QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss"));
    rows.setTimestamp(row, field, timestampOf(QDateTime(*date, time.isValid() ? time : QTime(0, 0))));
}

// The decimal digits of a number, written into a buffer of the caller (no allocation per cell).
QStringView decimalText(std::int64_t value, char16_t (&buffer)[24])
{
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    int start = 24;
    do {
        buffer[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[--start] = u'-';
    return QStringView(buffer + start, 24 - start);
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

data::Timestamp timestampOf(const QDateTime& moment)
{
    data::Timestamp value = data::Timestamp::fromDate(moment.date());
    value.nanosOfDay = std::int64_t(moment.time().msecsSinceStartOfDay()) * 1'000'000;
    return value;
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
    case ColumnKind::IdText: {
        char16_t digits[24];
        rows.setText(row, field, decimalText(query.integer(column), digits));
        break;
    }
    case ColumnKind::Date: {
        const std::optional<QDate> date = DateText::fromSql(query.textView(column));
        if (date)
            rows.setTimestamp(row, field, data::Timestamp::fromDate(*date));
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
