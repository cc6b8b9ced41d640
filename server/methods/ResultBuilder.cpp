/*
 * Turns query rows into a recordset, guided by a list of result columns. make builds the fields
 * from that list, and readAll steps through the query and hands each cell to copyCell, which sorts
 * it by kind into the text or the number path. Dates arrive as text and scaled values as integers;
 * both are converted on the way. The column kind thus has to suit both the stored type and the
 * declared field.
 */
#include "methods/ResultBuilder.h"

#include "methods/DateText.h"
#include "methods/ScaledNumber.h"
#include "store/Statement.h"

#include <QDateTime>

namespace server::ResultBuilder {

namespace {

data::FieldDef fieldOf(const ResultColumn& column) {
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
        // The scale must be the one copyNumber uses for the same kind, or field and value would
        // disagree.
        field.scale = column.kind == ColumnKind::Rate ? kRateScale : kAmountScale;
        break;
    }
    return field;
}

void copyTimestamp(QStringView text, data::Recordset& rows, data::Bookmark row, int field) {
    // In "2024-03-05 14:30:00" the first 10 characters are the date and the 8 from position 11 the
    // time. An unreadable date makes the cell NULL, while a missing or unreadable time only falls
    // back to midnight.
    const std::optional<QDate> date = DateText::parse(text.left(10));
    if (!date) {
        rows.setNull(row, field);
        return;
    }
    const QTime time = QTime::fromString(text.mid(11, 8).toString(), QStringLiteral("HH:mm:ss"));
    rows.setTimestamp(row, field, timestampOf(QDateTime(*date, time.isValid() ? time : QTime(0, 0))));
}

// The decimal digits of a number, written into a buffer of the caller (no allocation per cell).
QStringView decimalText(std::int64_t value, char16_t (&buffer)[24]) {
    // Negating as unsigned also works for the smallest 64-bit value, whose magnitude has no signed
    // counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    int start = 24;
    do {
        // Digits come out lowest first, so the buffer is filled from its end. The longest result,
        // 19 digits and a sign, fits the 24 places.
        buffer[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[--start] = u'-';
    // The view points into the caller's buffer and is valid only as long as that buffer is.
    return QStringView(buffer + start, 24 - start);
}

void copyText(QStringView text, data::Recordset& rows, data::Bookmark row, int field, ColumnKind kind) {
    // Only a null view means NULL; an empty text that is not null stays an empty text.
    if (text.isNull()) {
        rows.setNull(row, field);
        return;
    }
    if (kind == ColumnKind::Timestamp)
        return copyTimestamp(text, rows, row, field);
    if (kind == ColumnKind::Text) {
        rows.setText(row, field, text);
        return;
    }
    if (const std::optional<QDate> date = DateText::fromSql(text))
        rows.setTimestamp(row, field, data::Timestamp::fromDate(*date));
    else
        rows.setNull(row, field);
}

void copyNumber(std::int64_t value, data::Recordset& rows, data::Bookmark row, int field, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::IdText: {
        char16_t digits[24];
        rows.setText(row, field, decimalText(value, digits));
        return;
    }
    case ColumnKind::Rate:
        // The integer is kept and only given its scale: 3850000 becomes 3.850000.
        rows.setDecimal(row, field, ScaledNumber::toDecimal(value, kRateScale));
        return;
    case ColumnKind::Amount:
        rows.setDecimal(row, field, ScaledNumber::toDecimal(value, kAmountScale));
        return;
    default:
        rows.setInt(row, field, value);
        return;
    }
}

} // namespace

std::unique_ptr<data::Recordset> make(const QList<ResultColumn>& columns) {
    QList<data::FieldDef> fields;
    fields.reserve(columns.size());
    for (const ResultColumn& column : columns)
        fields.append(fieldOf(column));
    return std::make_unique<data::Recordset>(fields);
}

data::Timestamp timestampOf(const QDateTime& moment) {
    data::Timestamp value = data::Timestamp::fromDate(moment.date());
    // Milliseconds to nanoseconds: 1.5 seconds after midnight is 1500, stored as 1'500'000'000.
    value.nanosOfDay = std::int64_t(moment.time().msecsSinceStartOfDay()) * 1'000'000;
    return value;
}

void copyCell(const store::Statement& query, int column, data::Recordset& rows, data::Bookmark row, int field,
              ColumnKind kind) {
    // Texts tell NULL by themselves; numbers are asked first.
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Timestamp:
        return copyText(query.textView(column), rows, row, field, kind);
    case ColumnKind::Integer:
    case ColumnKind::IdText:
    case ColumnKind::Rate:
    case ColumnKind::Amount:
        if (query.isNull(column))
            rows.setNull(row, field);
        else
            copyNumber(query.integer(column), rows, row, field, kind);
        return;
    }
}

std::unique_ptr<data::Recordset> readAll(store::Statement& query, const QList<ResultColumn>& columns) {
    std::unique_ptr<data::Recordset> rows = make(columns);
    while (query.step()) {
        const data::Bookmark row = rows->appendRow();
        // Cells are matched by position, so the query must select at least as many columns as the
        // list names, in the same order.
        for (int i = 0; i < columns.size(); ++i)
            copyCell(query, i, *rows, row, i, columns[i].kind);
    }
    return rows;
}

} // namespace server::ResultBuilder
