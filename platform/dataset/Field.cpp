/*
 * Reads the cells of one column as text, numbers, dates or booleans. The current-row and
 * by-position readers find a row, and most of them hand it to the readers that take a storage row,
 * which deal with null first and then switch on the column's storage class. The column's
 * definition is asked of the record set on each call, so only the display settings live in the
 * field. A conversion that cannot be done raises through the data set instead of returning a
 * substitute. The data set must have a record set before anything that reaches the column is
 * called.
 */
#include "dataset/Field.h"

#include "dataset/ADODataSet.h"
#include "format/FormatDateTime.h"

#include <cmath>
#include <limits>

namespace {

// Bounds within which a Numeric column is reported as ftBCD: precision 18 with scale 4 still is,
// while scale 5 makes it ftFMTBcd.
constexpr int maxBcdPrecision = 18;
constexpr int maxBcdScale = 4;
constexpr int guidSize = 38;

bool fitsInt(qint64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Nearest integer, halves to the even neighbour (the platform's Round).
data::Decimal::Unscaled roundHalfEven(const data::Decimal& value) {
    using Unscaled = data::Decimal::Unscaled;
    // Ten to the power of the scale, so dividing by it splits the value: 2.5 is 25 with scale 1,
    // giving unit 10, whole 2 and fraction 5.
    Unscaled unit = 1;
    for (int i = 0; i < value.scale(); ++i)
        unit *= 10;
    const Unscaled whole = value.unscaled() / unit;
    const Unscaled fraction = value.unscaled() % unit;
    // Twice the fraction is compared with the unit to stay in integers. For 2.5 both are 10 and 2
    // is even, so the result is 2; for 3.5 the whole part 3 is odd, so it goes on to 4.
    const Unscaled twice = (fraction < 0 ? -fraction : fraction) * 2;
    if (twice < unit || (twice == unit && whole % 2 == 0))
        return whole;
    // The sign comes from the unscaled value because the whole part may have lost it: -0.7 has
    // whole part 0 and must become -1.
    return whole + (value.unscaled() < 0 ? -1 : 1);
}

// Accepts a space between date and time by turning it into the T before parsing. A date such as
// 2024-03-01 takes ten characters, so the separator sits at index 10; a date alone is left as it
// is.
std::optional<data::Timestamp> timestampFromText(QString text) {
    text = text.trimmed();
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    return data::Timestamp::parse(text);
}

} // namespace

// Only stores the pointer, so a field can be built before the data set has a record set. The field
// does not own the data set, which must outlive it.
TField::TField(TADODataSet* DataSet, int recordsetField, int index)
    : m_dataSet(DataSet)
    , m_recordsetField(recordsetField)
    , m_index(index) {}

// Dereferences without a check: the readers test for a negative row before they come here, but the
// column's definition is reached directly.
const data::Recordset& TField::recordset() const {
    return *m_dataSet->m_recordset;
}

const data::FieldDef& TField::Def() const {
    return recordset().field(m_recordsetField);
}

// The reported type, the value and the text all ask this one question, so they agree on whether a
// decimal column is a floating point one.
bool TField::decimalsAsFloat() const {
    return !m_dataSet->EnableBCD();
}

// Declared as not returning, so the data set's raise must throw. Readers rely on this when they
// end in a raise without a return statement.
void TField::raise(const QString& message) const {
    m_dataSet->raise(message);
}

void TField::raiseOutOfRange() const {
    raise(QStringLiteral("The value of field '%1' is beyond the range of a 64-bit integer").arg(FieldName()));
}

TFieldType TField::DataType() const {
    const data::FieldDef& def = Def();
    using data::FieldType;
    switch (def.type) {
    case FieldType::TinyInt:
    case FieldType::SmallInt:
        return ftSmallint;
    case FieldType::UnsignedTinyInt:
    case FieldType::UnsignedSmallInt:
        return ftWord;
    case FieldType::Integer:
        return def.autoIncrement ? ftAutoInc : ftInteger;
    // An unsigned 32-bit column reaches 4294967295, more than a signed 32-bit integer holds, so it
    // is reported as a large integer too.
    case FieldType::UnsignedInteger:
    case FieldType::LargeInt:
    case FieldType::UnsignedLargeInt:
        return ftLargeint;
    case FieldType::Single:
    case FieldType::Double:
        return ftFloat;
    case FieldType::Currency:
        return decimalsAsFloat() ? ftCurrency : ftBCD;
    case FieldType::Numeric:
        if (decimalsAsFloat())
            return ftFloat;
        return def.precision <= maxBcdPrecision && def.scale <= maxBcdScale ? ftBCD : ftFMTBcd;
    // Never ftBCD, whatever the precision and scale of the column.
    case FieldType::VarNumeric:
        return decimalsAsFloat() ? ftFloat : ftFMTBcd;
    case FieldType::Date:
        return ftDate;
    case FieldType::Time:
        return ftTime;
    case FieldType::DateTime:
        return ftDateTime;
    case FieldType::String:
        return def.isLong ? ftMemo : ftString;
    case FieldType::WideString:
        return def.isLong ? ftWideMemo : ftWideString;
    case FieldType::Boolean:
        return ftBoolean;
    case FieldType::Binary:
        // Long wins over fixed length: a long binary is a blob even when its length is fixed.
        return def.isLong ? ftBlob : def.fixedLength ? ftBytes : ftVarBytes;
    case FieldType::Guid:
        return ftGuid;
    }
    return ftUnknown;
}

// Follows the reported type, not the stored one: a decimal column read as floating point has size
// 0, not its scale.
int TField::Size() const {
    const data::FieldDef& def = Def();
    switch (DataType()) {
    case ftBCD:
    case ftFMTBcd:
        return def.scale;
    case ftGuid:
        // The constant stands in only when the definition gives no positive size.
        return def.size > 0 ? def.size : guidSize;
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
        return def.size;
    default:
        return 0;
    }
}

Qt::Alignment TField::Alignment() const {
    switch (DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

void TField::SetVisible(bool value) {
    if (value == m_visible)
        return;
    // Stored before the notification, so that code run by it already reads the new value. An
    // unchanged value returned above without notifying.
    m_visible = value;
    m_dataSet->notifyLayout();
}

// The comparison is with the stored label, not with the field name shown in its place, so setting
// an empty label to the field name still stores it and notifies. Setting an empty label brings the
// field name back.
void TField::SetDisplayLabel(const QString& value) {
    if (value == m_displayLabel)
        return;
    m_displayLabel = value;
    m_dataSet->notifyLayout();
}

void TField::SetDisplayFormat(const QString& value) {
    if (value == m_displayFormat)
        return;
    // Both forms change together, before the notification: numbers use the scanned format, dates
    // the text itself.
    m_displayFormat = value;
    m_numberFormat = TFloatFormat(value);
    m_dataSet->notifyLayout();
}

// ---- rows

data::Bookmark TField::currentRow() const {
    return m_dataSet->CurrentRow();
}

// A negative row means there is no row and counts as null; it is tested first so that the record
// set is never asked for it.
bool TField::IsNullOfRow(data::Bookmark row) const {
    return row < 0 || recordset().isNull(row, m_recordsetField);
}

// Handles only the missing row itself; a null cell is left to the record set's valueAt.
QVariant TField::ValueOfRow(data::Bookmark row) const {
    if (row < 0)
        return QVariant::fromValue(nullptr);
    return recordset().valueAt(row, m_recordsetField, decimalsAsFloat());
}

// The callers must have ruled out null and pass only columns stored as integers, doubles or
// decimals; the default branch therefore stands for decimals.
QString TField::numberText(data::Bookmark row, bool display) const {
    const data::Recordset& rs = recordset();
    const int f = m_recordsetField;
    const bool formatted = display && !m_numberFormat.IsEmpty();
    switch (data::storageOf(Def().type)) {
    // Integers are formatted as decimals, not doubles, which would lose digits: 9007199254740993
    // has no exact double.
    case data::StorageClass::Int64:
        return formatted ? m_numberFormat.Format(data::Decimal::fromInt(rs.intAt(row, f)))
                         : QString::number(rs.intAt(row, f));
    // Widened straight from unsigned, since a detour through a signed 64-bit value would turn the
    // upper half of the range negative.
    case data::StorageClass::UInt64:
        return formatted ? m_numberFormat.Format(data::Decimal(data::Decimal::Unscaled(rs.uintAt(row, f)), 0))
                         : QString::number(rs.uintAt(row, f));
    case data::StorageClass::Double:
        return formatted ? m_numberFormat.Format(rs.doubleAt(row, f)) : FloatToStr(rs.doubleAt(row, f));
    default: {
        const data::Decimal value = rs.decimalAt(row, f);
        if (decimalsAsFloat())
            return formatted ? m_numberFormat.Format(value.toDouble()) : FloatToStr(value.toDouble());
        return formatted ? m_numberFormat.Format(value) : value.toString();
    }
    }
}

QString TField::dateText(data::Bookmark row, bool display) const {
    const data::Timestamp value = recordset().timestampAt(row, m_recordsetField);
    // The format applies to display only, so AsString gives the same text whatever DisplayFormat
    // is set.
    if (display && !m_displayFormat.isEmpty())
        return FormatDateTime(m_displayFormat, value);
    switch (Def().type) {
    case data::FieldType::Date:
        return DateToStr(value);
    case data::FieldType::Time:
        return TimeToStr(value);
    default:
        return DateTimeToStr(value);
    }
}

QString TField::AsStringOfRow(data::Bookmark row) const {
    if (IsNullOfRow(row))
        return QString();
    const data::Recordset& rs = recordset();
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::Int64:
    case data::StorageClass::UInt64:
    case data::StorageClass::Double:
    case data::StorageClass::Decimal:
        return numberText(row, false);
    case data::StorageClass::DateTime:
        return dateText(row, false);
    case data::StorageClass::Text:
        return rs.textAt(row, m_recordsetField).toString();
    case data::StorageClass::Boolean:
        return rs.boolAt(row, m_recordsetField) ? QStringLiteral("True") : QStringLiteral("False");
    // Latin-1 turns each byte into one character, so no byte is dropped or merged.
    case data::StorageClass::Bytes:
        return QString::fromLatin1(rs.bytesAt(row, m_recordsetField));
    }
    return QString();
}

QString TField::DisplayTextOfRow(data::Bookmark row) const {
    if (IsNullOfRow(row))
        return QString();
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::Int64:
    case data::StorageClass::UInt64:
    case data::StorageClass::Double:
    case data::StorageClass::Decimal:
        return numberText(row, true);
    case data::StorageClass::DateTime:
        return dateText(row, true);
    case data::StorageClass::Bytes:
        return Def().isLong ? QStringLiteral("(BLOB)")
                            : QString::fromLatin1(recordset().bytesAt(row, m_recordsetField).toHex());
    // Texts and booleans look the same on display as in AsString.
    default:
        return AsStringOfRow(row);
    }
}

qint64 TField::AsLargeIntOfRow(data::Bookmark row) const {
    if (IsNullOfRow(row))
        return 0;
    const data::Recordset& rs = recordset();
    const int f = m_recordsetField;
    // Compares in the wide decimal integer type before narrowing, as the cast alone would wrap
    // silently.
    auto checked = [this](data::Decimal::Unscaled value) {
        if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
            raiseOutOfRange();
        return qint64(value);
    };
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::Int64:
        return rs.intAt(row, f);
    case data::StorageClass::UInt64:
        return checked(data::Decimal::Unscaled(rs.uintAt(row, f)));
    case data::StorageClass::Double: {
        const double value = std::nearbyint(rs.doubleAt(row, f)); // halves to even
        // Written as a negated less-than so that NaN, which fails every comparison, raises too.
        // The bound 2^63 is exact as a double, whereas the largest 64-bit integer would round up
        // to it.
        if (!(std::fabs(value) < 0x1p63))
            raiseOutOfRange();
        return qint64(value);
    }
    case data::StorageClass::Decimal:
        return checked(roundHalfEven(rs.decimalAt(row, f)));
    case data::StorageClass::Boolean:
        return rs.boolAt(row, f) ? 1 : 0;
    // Text must be a whole number once trimmed: "2.5" and an empty text raise, although a floating
    // point cell of 2.5 reads as 2.
    case data::StorageClass::Text: {
        const QStringView text = rs.textAt(row, f).trimmed();
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        // Both texts go in with a single arg call, so a %2 inside the cell's text is not taken for
        // a placeholder.
        if (!ok)
            raise(QStringLiteral("'%1' is not a valid integer value (field '%2')").arg(text, FieldName()));
        return value;
    }
    default:
        break;
    }
    raise(QStringLiteral("Field '%1' cannot be read as an integer").arg(FieldName()));
}

double TField::AsFloatOfRow(data::Bookmark row) const {
    if (IsNullOfRow(row))
        return 0;
    const data::Recordset& rs = recordset();
    const int f = m_recordsetField;
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::Int64:
    case data::StorageClass::UInt64:
    case data::StorageClass::Double:
    case data::StorageClass::Decimal:
        return rs.doubleAt(row, f);
    // Days as a number, with the time as the fraction: noon adds 0.5.
    case data::StorageClass::DateTime:
        return rs.timestampAt(row, f).toOleDate();
    case data::StorageClass::Boolean:
        return rs.boolAt(row, f) ? 1 : 0;
    case data::StorageClass::Text: {
        const QStringView text = rs.textAt(row, f).trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            raise(QStringLiteral("'%1' is not a valid floating point value (field '%2')")
                      .arg(text, FieldName()));
        return value;
    }
    case data::StorageClass::Bytes:
        break;
    }
    raise(QStringLiteral("Field '%1' cannot be read as a number").arg(FieldName()));
}

// ---- the current row

bool TField::IsNull() const {
    return IsNullOfRow(currentRow());
}

QVariant TField::Value() const {
    return ValueOfRow(currentRow());
}

QString TField::AsString() const {
    return AsStringOfRow(currentRow());
}

QString TField::DisplayText() const {
    return DisplayTextOfRow(currentRow());
}

qint64 TField::AsLargeInt() const {
    return AsLargeIntOfRow(currentRow());
}

// Narrows in two steps: 3000000000 passes AsLargeInt and raises here, while 1e19 already raises
// there.
int TField::AsInteger() const {
    const qint64 value = AsLargeInt();
    if (!fitsInt(value))
        raise(QStringLiteral("The value %1 of field '%2' is beyond the range of an integer")
                  .arg(value)
                  .arg(FieldName()));
    return int(value);
}

double TField::AsFloat() const {
    return AsFloatOfRow(currentRow());
}

QDateTime TField::AsDateTime() const {
    // The row is fetched once, so the null test and the read concern the same row.
    const data::Bookmark row = currentRow();
    if (IsNullOfRow(row))
        return QDateTime();
    const data::Recordset& rs = recordset();
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::DateTime:
        return rs.timestampAt(row, m_recordsetField).toDateTime();
    case data::StorageClass::Text: {
        const QString text = rs.textAt(row, m_recordsetField).toString();
        if (const auto value = timestampFromText(text))
            return value->toDateTime();
        raise(QStringLiteral("'%1' is not a valid date and time (field '%2')").arg(text, FieldName()));
    }
    // Kept out of the default branch because AsFloatOfRow would read a boolean as 0 or 1 and so
    // yield a date.
    case data::StorageClass::Bytes:
    case data::StorageClass::Boolean:
        break;
    // Numbers count days from 30 December 1899: 1.5 is noon on 31 December 1899.
    default:
        return data::Timestamp::fromOleDate(AsFloatOfRow(row)).toDateTime();
    }
    raise(QStringLiteral("Field '%1' cannot be read as a date").arg(FieldName()));
}

bool TField::AsBoolean() const {
    const data::Bookmark row = currentRow();
    if (IsNullOfRow(row))
        return false;
    const data::Recordset& rs = recordset();
    switch (data::storageOf(Def().type)) {
    case data::StorageClass::Boolean:
        return rs.boolAt(row, m_recordsetField);
    // Only true, false, 1 and 0 are accepted, the words in any case; "yes" or "2" raises.
    case data::StorageClass::Text: {
        const QStringView text = rs.textAt(row, m_recordsetField).trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1")
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
            return false;
        raise(QStringLiteral("'%1' is not a valid boolean value (field '%2')").arg(text, FieldName()));
    }
    // Kept out of the default branch because AsFloatOfRow would turn a date into a number of days
    // and so into true.
    case data::StorageClass::DateTime:
    case data::StorageClass::Bytes:
        break;
    default:
        return AsFloatOfRow(row) != 0;
    }
    raise(QStringLiteral("Field '%1' cannot be read as a boolean").arg(FieldName()));
}

// ---- rows by position

bool TField::IsNullAt(qint64 position) const {
    // If RowAt gives a negative row, the position reads as null, as the current row of an empty
    // data set does.
    return IsNullOfRow(m_dataSet->RowAt(position));
}

QVariant TField::ValueAt(qint64 position) const {
    return ValueOfRow(m_dataSet->RowAt(position));
}

QString TField::AsStringAt(qint64 position) const {
    return AsStringOfRow(m_dataSet->RowAt(position));
}

QString TField::DisplayTextAt(qint64 position) const {
    return DisplayTextOfRow(m_dataSet->RowAt(position));
}
