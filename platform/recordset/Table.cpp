/*
 * Keeps the cells of a record set in typed vectors, column by column, with a null bit for each
 * cell, and converts between the caller's type and the column's storage class. appendRow grows the
 * vectors together, so one row number indexes each of them. A setter checks row and field,
 * converts, stores, and clears the null bit last; a refused value returns false before the cell is
 * written. A getter makes the same check, looks at the null bit, and only then reads and converts.
 * Deleting a row sets a flag and logs it, so the other rows keep their numbers.
 */
#include "recordset/Table.h"

#include "base/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace data {

namespace {

// 2^63 is exact as a double, while the largest int64 is not and would round up to this very value;
// hence limits are tested with >= against it.
constexpr double twoPow63 = 9223372036854775808.0;

// Works only when index is the next free one: a new word is added at 0, 64, 128 and so on, and the
// bits between land in the word already there.
void appendBit(std::vector<std::uint64_t>& bits, std::uint32_t index, bool value) {
    if ((index & 63) == 0)
        bits.push_back(0);
    assignBit(bits, index, value);
}

void reserveBits(std::vector<std::uint64_t>& bits, std::int64_t count) {
    bits.reserve(std::size_t((count + 63) / 64));
}

QString shortestText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The shortest fixed-point text that reads back as the same double, as an exact decimal.
std::optional<Decimal> decimalFromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // smallest ones need over 320 characters. 400 holds them all, so the conversion cannot run out
    // of room.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    return Decimal::parse(QString::fromLatin1(buffer, result.ptr - buffer));
}

std::optional<std::int64_t> integerFromDouble(double value) {
    // The range test must come before llround, whose result is unspecified for a value that does
    // not fit. llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(value) || std::fabs(value) >= twoPow63)
        return std::nullopt;
    return std::llround(value);
}

std::optional<std::int64_t> integerFromDecimal(const Decimal& value) {
    // rescaled(0) brings the value to a whole number, which stays in the wider unscaled type until
    // it is known to fit an int64.
    const auto whole = value.rescaled(0).unscaled();
    if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return std::int64_t(whole);
}

std::optional<bool> boolFromText(QStringView text) {
    text = text.trimmed();
    // Numbers count only in these exact spellings, so "2" or "yes" is no boolean and yields
    // nullopt. -1 is the OLE form of True.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1" || text == u"-1")
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
        return false;
    return std::nullopt;
}

QString boolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Table::Table(QList<FieldDef> fields)
    : m_fields(std::move(fields)) {
    m_columns.resize(std::size_t(m_fields.size()));
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        m_columns[i].type = m_fields[i].type;
        m_columns[i].storage = storageOf(m_fields[i].type);
    }
}

// Scans in field order, so of two names that differ only in case the first is found.
int Table::fieldIndex(QStringView name) const {
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (QStringView(m_fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Table::checkField(int field) const {
    if (field < 0 || field >= int(m_columns.size()))
        throw std::out_of_range("record set: no field number " + std::to_string(field));
}

void Table::checkRow(std::int64_t row) const {
    if (row < 0 || row >= std::int64_t(m_rowCount))
        throw std::out_of_range("record set: no row " + std::to_string(row));
}

void Table::check(std::int64_t row, int field) const {
    checkField(field);
    checkRow(row);
}

std::uint32_t Table::appendRow() {
    // Tested before anything grows, so a full table stays unchanged. Row numbers are 32-bit, so
    // the count stops at 4294967295.
    if (m_rowCount == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("record set: too many rows");
    const std::uint32_t row = m_rowCount++;
    for (Column& column : m_columns) {
        // A new cell is NULL over a placeholder value. Each vector its storage class uses must
        // still grow by one here, or later rows would index past its end.
        appendBit(column.nulls, row, true);
        switch (column.storage) {
        case StorageClass::Int64:
            column.ints.push_back(0);
            break;
        case StorageClass::UInt64:
            column.uints.push_back(0);
            break;
        case StorageClass::Double:
            column.doubles.push_back(0);
            break;
        case StorageClass::Decimal:
            // Some classes take two vectors: a decimal has its unscaled value in ints and its
            // scale in scales, a date and time its nanoseconds in ints and its day in days.
            column.ints.push_back(0);
            column.scales.push_back(0);
            break;
        case StorageClass::DateTime:
            column.ints.push_back(0);
            column.days.push_back(std::int32_t(Timestamp::oleOriginJulianDay));
            break;
        case StorageClass::Boolean:
            appendBit(column.bits, row, false);
            break;
        case StorageClass::Text:
        case StorageClass::Bytes:
            column.refs.push_back(0);
            break;
        }
    }
    appendBit(m_deleted, row, false);
    return row;
}

// The argument is the total number of rows to make room for, not an addition to those present. For
// texts and bytes only the references are reserved, not their contents. A negative count must stop
// here, since it would turn into a huge size_t.
void Table::reserve(std::int64_t rows) {
    if (rows <= 0)
        return;
    const auto count = std::size_t(rows);
    for (Column& column : m_columns) {
        reserveBits(column.nulls, rows);
        switch (column.storage) {
        case StorageClass::Int64:
            column.ints.reserve(count);
            break;
        case StorageClass::UInt64:
            column.uints.reserve(count);
            break;
        case StorageClass::Double:
            column.doubles.reserve(count);
            break;
        case StorageClass::Decimal:
            column.ints.reserve(count);
            column.scales.reserve(count);
            break;
        case StorageClass::DateTime:
            column.ints.reserve(count);
            column.days.reserve(count);
            break;
        case StorageClass::Boolean:
            reserveBits(column.bits, rows);
            break;
        case StorageClass::Text:
        case StorageClass::Bytes:
            column.refs.reserve(count);
            break;
        }
    }
    reserveBits(m_deleted, rows);
}

// The typed setters fetch their column here first, so a row or field out of range throws before
// the table changes.
Column& Table::writable(std::uint32_t row, int field) {
    check(row, field);
    return m_columns[field];
}

// Only the flag changes. The old value stays beneath it, which is why readers test the flag first.
void Table::setNull(std::uint32_t row, int field) {
    assignBit(writable(row, field).nulls, row, true);
}

void Table::storeText(std::uint32_t row, Column& column, QStringView value) {
    column.refs[row] =
        m_texts.add(reinterpret_cast<const char16_t*>(value.utf16()), std::size_t(value.size()));
}

// Whole numbers of either signedness: a value outside an integer column's range is refused.
template <class Integer> bool Table::setInteger(std::uint32_t row, int field, Integer value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::Int64:
        // std::in_range compares across signedness: -1 is refused by an unsigned column and 2^63
        // by a signed one, where a plain cast would wrap.
        if (!std::in_range<std::int64_t>(value))
            return false;
        column.ints[row] = std::int64_t(value);
        break;
    case StorageClass::UInt64:
        if (!std::in_range<std::uint64_t>(value))
            return false;
        column.uints[row] = std::uint64_t(value);
        break;
    case StorageClass::Double:
        column.doubles[row] = double(value);
        break;
    case StorageClass::Decimal:
        storeDecimal(row, column, Decimal(Decimal::Unscaled(value), 0));
        break;
    case StorageClass::Boolean:
        assignBit(column.bits, row, value != 0);
        break;
    case StorageClass::Text:
        storeText(row, column, QString::number(value));
        break;
    case StorageClass::DateTime:
    case StorageClass::Bytes:
        return false;
    }
    // Reached only after a value was stored; the refusals above return earlier and leave a NULL
    // cell NULL.
    assignBit(column.nulls, row, false);
    return true;
}

bool Table::setInt(std::uint32_t row, int field, std::int64_t value) {
    return setInteger(row, field, value);
}

bool Table::setUInt(std::uint32_t row, int field, std::uint64_t value) {
    return setInteger(row, field, value);
}

bool Table::setDouble(std::uint32_t row, int field, double value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::Double:
        column.doubles[row] = value;
        break;
    case StorageClass::Int64: {
        const auto integer = integerFromDouble(value);
        if (!integer)
            return false;
        column.ints[row] = *integer;
        break;
    }
    case StorageClass::UInt64:
        if (!std::isfinite(value) || value < 0 || value >= 2 * twoPow63)
            return false;
        column.uints[row] = std::uint64_t(std::llround(value));
        break;
    case StorageClass::Decimal: {
        const auto decimal = decimalFromDouble(value);
        if (!decimal)
            return false;
        storeDecimal(row, column, *decimal);
        break;
    }
    case StorageClass::DateTime: {
        if (!std::isfinite(value))
            return false;
        // An OLE date counts days from its origin, with the time as the fraction: 2.25 is 06:00 on
        // the second day after the origin.
        const Timestamp stamp = Timestamp::fromOleDate(value);
        column.days[row] = std::int32_t(stamp.julianDay);
        column.ints[row] = stamp.nanosOfDay;
        break;
    }
    case StorageClass::Boolean:
        assignBit(column.bits, row, value != 0);
        break;
    case StorageClass::Text:
        storeText(row, column, shortestText(value));
        break;
    case StorageClass::Bytes:
        return false;
    }
    assignBit(column.nulls, row, false);
    return true;
}

bool Table::setDecimal(std::uint32_t row, int field, const Decimal& value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::Decimal:
        storeDecimal(row, column, value);
        break;
    case StorageClass::Int64: {
        const auto integer = integerFromDecimal(value);
        if (!integer)
            return false;
        column.ints[row] = *integer;
        break;
    }
    case StorageClass::UInt64: {
        // Not done through integerFromDecimal, whose limit is the int64 maximum: an unsigned
        // column also holds the values from 2^63 to 2^64 - 1.
        const auto whole = value.rescaled(0).unscaled();
        if (whole < 0 || whole > Decimal::Unscaled(std::numeric_limits<std::uint64_t>::max()))
            return false;
        column.uints[row] = std::uint64_t(whole);
        break;
    }
    case StorageClass::Double:
        column.doubles[row] = value.toDouble();
        break;
    case StorageClass::Boolean:
        // The unscaled value is zero exactly when the number is, whatever its scale: 0.00 is false
        // and 0.01 is true.
        assignBit(column.bits, row, value.unscaled() != 0);
        break;
    case StorageClass::Text:
        storeText(row, column, value.toString());
        break;
    case StorageClass::DateTime:
    case StorageClass::Bytes:
        return false;
    }
    assignBit(column.nulls, row, false);
    return true;
}

bool Table::setTimestamp(std::uint32_t row, int field, const Timestamp& value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::DateTime:
        // The day must fit the 32-bit vector and the time must lie inside one day, so 24:00 is
        // refused. This keeps a moment to a single pair of day and time, which sorting by day and
        // then by time relies on.
        if (value.julianDay < std::numeric_limits<std::int32_t>::min() ||
            value.julianDay > std::numeric_limits<std::int32_t>::max() || value.nanosOfDay < 0 ||
            value.nanosOfDay >= Timestamp::nanosPerDay)
            return false;
        column.days[row] = std::int32_t(value.julianDay);
        column.ints[row] = value.nanosOfDay;
        break;
    case StorageClass::Double:
        column.doubles[row] = value.toOleDate();
        break;
    case StorageClass::Text:
        storeText(row, column, value.toString());
        break;
    default:
        return false;
    }
    assignBit(column.nulls, row, false);
    return true;
}

// Columns of other classes parse the text first and pass the result to the typed setter, which
// stores it and clears the null bit. Text that does not parse returns false with the cell
// untouched.
bool Table::setText(std::uint32_t row, int field, QStringView value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::Text:
        storeText(row, column, value);
        assignBit(column.nulls, row, false);
        return true;
    case StorageClass::Int64:
    case StorageClass::UInt64: {
        const auto decimal = Decimal::parse(value);
        // Text must be a whole number here: "12.5" differs from its rescaled form and is refused,
        // though setDecimal alone would bring it to scale 0 and store it.
        return decimal && decimal->rescaled(0) == *decimal && setDecimal(row, field, *decimal);
    }
    case StorageClass::Decimal: {
        const auto decimal = Decimal::parse(value);
        return decimal && setDecimal(row, field, *decimal);
    }
    case StorageClass::Double: {
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        return ok && setDouble(row, field, number);
    }
    case StorageClass::DateTime: {
        const auto stamp = Timestamp::parse(value.trimmed());
        return stamp && setTimestamp(row, field, *stamp);
    }
    case StorageClass::Boolean: {
        const auto flag = boolFromText(value);
        return flag && setBool(row, field, *flag);
    }
    case StorageClass::Bytes:
        return false;
    }
    return false;
}

bool Table::setBool(std::uint32_t row, int field, bool value) {
    Column& column = writable(row, field);
    switch (column.storage) {
    case StorageClass::Boolean:
        assignBit(column.bits, row, value);
        assignBit(column.nulls, row, false);
        return true;
    case StorageClass::Text:
        return setText(row, field, boolText(value));
    case StorageClass::Int64:
    case StorageClass::UInt64:
    case StorageClass::Double:
    case StorageClass::Decimal:
        return setInt(row, field, value ? 1 : 0);
    default:
        return false;
    }
}

bool Table::setBytes(std::uint32_t row, int field, const QByteArray& value) {
    Column& column = writable(row, field);
    if (column.storage != StorageClass::Bytes)
        return false;
    column.refs[row] = m_bytes.add(value.constData(), std::size_t(value.size()));
    assignBit(column.nulls, row, false);
    return true;
}

bool Table::setValue(std::uint32_t row, int field, const QVariant& value) {
    // Numbers are told apart first so that each goes to the setter of its own kind: a large
    // unsigned value need not pass through a signed or floating type and lose digits.
    switch (VarNumberType(value)) {
    case TVarNumber::Integer:
        return setInt(row, field, value.toLongLong());
    case TVarNumber::Unsigned:
        return setUInt(row, field, value.toULongLong());
    case TVarNumber::Float:
        return setDouble(row, field, value.toDouble());
    case TVarNumber::Decimal:
        return setDecimal(row, field, value.value<Decimal>());
    case TVarNumber::None:
        break;
    }
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        setNull(row, field);
        return true;
    case QMetaType::Bool:
        return setBool(row, field, value.toBool());
    case QMetaType::QDate:
        return setTimestamp(row, field, Timestamp::fromDate(value.toDate()));
    case QMetaType::QTime:
        return setTimestamp(row, field, Timestamp::fromTime(value.toTime()));
    case QMetaType::QDateTime:
        return setTimestamp(row, field, Timestamp::fromDateTime(value.toDateTime()));
    case QMetaType::QByteArray:
        return setBytes(row, field, value.toByteArray());
    case QMetaType::QString:
        return setText(row, field, value.toString());
    default:
        break;
    }
    // Last resort for types without a case above: whatever Qt can turn into text is handled as
    // text, and the rest is refused.
    if (value.canConvert<QString>())
        return setText(row, field, value.toString());
    return false;
}

Decimal Table::storedDecimal(std::uint32_t row, const Column& column) const {
    const std::int64_t unscaled = column.ints[row];
    // An unscaled value too wide for ints is held in wideDecimals under its row number, with
    // wideMark in its place. A genuine value equal to wideMark must be stored that way too, or
    // at() could find no entry and throw. The scale is in scales either way.
    if (unscaled == wideMark)
        return Decimal(column.wideDecimals.at(row), column.scales[row]);
    return Decimal(unscaled, column.scales[row]);
}

std::int64_t Table::intAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return 0;
    switch (column.storage) {
    case StorageClass::Int64:
        return column.ints[row];
    case StorageClass::UInt64:
        return std::int64_t(column.uints[row]);
    case StorageClass::Double:
        // A value that fits no int64 reads as 0, the same as NULL; isNull tells the two apart.
        return integerFromDouble(column.doubles[row]).value_or(0);
    case StorageClass::Decimal:
        return integerFromDecimal(storedDecimal(row, column)).value_or(0);
    case StorageClass::Boolean:
        return testBit(column.bits, row) ? 1 : 0;
    case StorageClass::Text: {
        // Reading is more lenient than setText: a stored "12.5" is brought to scale 0 here, not
        // refused.
        const auto decimal = Decimal::parse(storedText(row, column));
        return decimal ? integerFromDecimal(*decimal).value_or(0) : 0;
    }
    case StorageClass::DateTime:
    case StorageClass::Bytes:
        return 0;
    }
    return 0;
}

std::uint64_t Table::uintAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (column.storage == StorageClass::UInt64)
        return isNull(row, field) ? 0 : column.uints[row];
    return std::uint64_t(intAt(row, field));
}

double Table::doubleAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return 0;
    switch (column.storage) {
    case StorageClass::Double:
        return column.doubles[row];
    case StorageClass::Int64:
        return double(column.ints[row]);
    case StorageClass::UInt64:
        return double(column.uints[row]);
    case StorageClass::Decimal:
        return storedDecimal(row, column).toDouble();
    case StorageClass::DateTime:
        return Timestamp{column.days[row], column.ints[row]}.toOleDate();
    case StorageClass::Boolean:
        return testBit(column.bits, row) ? 1 : 0;
    case StorageClass::Text:
        return storedText(row, column).trimmed().toDouble();
    case StorageClass::Bytes:
        return 0;
    }
    return 0;
}

Decimal Table::decimalAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return Decimal();
    switch (column.storage) {
    case StorageClass::Decimal:
        return storedDecimal(row, column);
    case StorageClass::Int64:
        return Decimal::fromInt(column.ints[row]);
    case StorageClass::UInt64:
        return Decimal(Decimal::Unscaled(column.uints[row]), 0);
    case StorageClass::Double:
        return decimalFromDouble(column.doubles[row]).value_or(Decimal());
    case StorageClass::Boolean:
        return Decimal::fromInt(testBit(column.bits, row) ? 1 : 0);
    case StorageClass::Text:
        return Decimal::parse(storedText(row, column)).value_or(Decimal());
    case StorageClass::DateTime:
    case StorageClass::Bytes:
        return Decimal();
    }
    return Decimal();
}

Timestamp Table::timestampAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return Timestamp{};
    switch (column.storage) {
    case StorageClass::DateTime:
        return Timestamp{column.days[row], column.ints[row]};
    case StorageClass::Double:
        return Timestamp::fromOleDate(column.doubles[row]);
    case StorageClass::Text:
        return Timestamp::parse(storedText(row, column).trimmed()).value_or(Timestamp{});
    default:
        return Timestamp{};
    }
}

QStringView Table::textAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    // The result is a view into the text store, so only text columns can serve it: a number turned
    // into text would have no owner to keep its characters alive.
    if (column.storage != StorageClass::Text || isNull(row, field))
        return QStringView(u"");
    return storedText(row, column);
}

bool Table::boolAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return false;
    switch (column.storage) {
    case StorageClass::Boolean:
        return testBit(column.bits, row);
    case StorageClass::Text:
        // Text follows boolFromText, so "2" is false here, while a number 2 in the cases below is
        // true.
        return boolFromText(storedText(row, column)).value_or(false);
    case StorageClass::Int64:
    case StorageClass::UInt64:
    case StorageClass::Double:
    case StorageClass::Decimal:
        return doubleAt(row, field) != 0;
    default:
        return false;
    }
}

QByteArray Table::bytesAt(std::uint32_t row, int field) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (column.storage != StorageClass::Bytes || isNull(row, field))
        return QByteArray();
    // Copies the bytes, so unlike textAt's view the result outlives changes to the storage.
    return storedBytes(row, column).toByteArray();
}

QVariant Table::valueAt(std::uint32_t row, int field, bool decimalsAsDouble) const {
    check(row, field);
    const Column& column = m_columns[field];
    if (isNull(row, field))
        return QVariant::fromValue(nullptr);
    // Switches on the field type, not the storage class, because several types share one class but
    // differ as variants. Each case reads the vector that storageOf chose for its type, so a
    // change there must be matched here.
    switch (column.type) {
    case FieldType::TinyInt:
    case FieldType::UnsignedTinyInt:
    case FieldType::SmallInt:
    case FieldType::UnsignedSmallInt:
    case FieldType::Integer:
        return QVariant(int(column.ints[row]));
    case FieldType::UnsignedInteger:
        // A 32-bit unsigned value lives in the signed 64-bit vector, which holds its full range:
        // 4294967295 is stored as itself and cast back on reading.
        return QVariant(uint(column.ints[row]));
    case FieldType::LargeInt:
        return QVariant(qlonglong(column.ints[row]));
    case FieldType::UnsignedLargeInt:
        return QVariant(qulonglong(column.uints[row]));
    case FieldType::Single:
    case FieldType::Double:
        return QVariant(column.doubles[row]);
    case FieldType::Currency:
    case FieldType::Numeric:
    case FieldType::VarNumeric: {
        const Decimal value = storedDecimal(row, column);
        return decimalsAsDouble ? QVariant(value.toDouble()) : QVariant::fromValue(value);
    }
    case FieldType::Date:
        // A Date field gives only the day and a Time field only the time; the other half stays in
        // storage and does not show in the variant.
        return QVariant(QDate::fromJulianDay(column.days[row]));
    case FieldType::Time:
        return QVariant(Timestamp{column.days[row], column.ints[row]}.time());
    case FieldType::DateTime:
        return QVariant(Timestamp{column.days[row], column.ints[row]}.toDateTime());
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Guid:
        return QVariant(storedText(row, column).toString());
    case FieldType::Boolean:
        return QVariant(testBit(column.bits, row));
    case FieldType::Binary:
        return QVariant(bytesAt(row, field));
    }
    // Reached only for a type not listed above. The invalid variant differs from NULL, which is a
    // valid variant holding nullptr.
    return QVariant();
}

void Table::markDeleted(std::uint32_t row) {
    // A second delete of a row must not log it again: m_deleteLog takes each row once, in the
    // order of deletion.
    if (isDeleted(row))
        return;
    // Only the flag changes: the values stay and no row number shifts, so bookmarks of other rows
    // remain right.
    assignBit(m_deleted, row, true);
    m_deleteLog.push_back(row);
}

} // namespace data
