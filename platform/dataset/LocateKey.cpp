/*
 * Converts lookup keys to the storage type of their columns once, then compares or hashes them
 * against cells. A LocateColumn says how a column is compared; a LocateKey holds the converted
 * value, a null, or a mark that no cell can equal it. For whole keys, equal cell and key must hash
 * alike, because the index tests only rows whose hash agrees, so the hashing and matching code has
 * to change together. Scanning the view gives the answer without hashes.
 */
#include "dataset/LocateKey.h"

#include "base/Variants.h"
#include "recordset/TextCompare.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace data {

namespace {

// Spreads each input bit over the whole word, since the index takes the bucket from the low bits
// and the tag from the high half. Unmixed, the keys 1, 2 and 3 would share one tag.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Shared by null cells, null keys and keys no cell can equal; matches() tells them apart.
constexpr std::uint64_t nullHash = 0x6e756c6c6e756c6cULL;

std::uint64_t hashDouble(double value) {
    if (value == 0) // 0.0 and -0.0 are equal
        return mix(0);
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return mix(bits);
}

std::uint64_t hashDecimal(const Decimal& value) {
    Decimal::Unscaled unscaled = value.unscaled();
    int scale = value.scale();
    while (scale > 0 && unscaled % 10 == 0) { // 1.50 and 1.5 are equal
        unscaled /= 10;
        --scale;
    }
    if (unscaled == 0)
        scale = 0;
    // The unscaled value is wider than 64 bits, so both halves are hashed. The scale goes in as
    // well, to keep 1.5 (15, scale 1) apart from 15 (15, scale 0).
    const auto low = std::uint64_t(unscaled);
    __extension__ typedef unsigned __int128 Magnitude;
    const auto high = std::uint64_t(Magnitude(unscaled) >> 64);
    return mix(low ^ mix(high ^ std::uint64_t(scale)));
}

// Hashes just the parts sameTimestamp compares. On a date column a key of 2024-03-01 10:00 must
// hash like the cell 2024-03-01, because the two are equal there.
std::uint64_t hashTimestamp(const Timestamp& value, FieldType type) {
    switch (type) {
    case FieldType::Date:
        return mix(std::uint64_t(value.julianDay));
    case FieldType::Time:
        return mix(std::uint64_t(value.nanosOfDay));
    default:
        return mix(std::uint64_t(value.julianDay) ^ mix(std::uint64_t(value.nanosOfDay)));
    }
}

bool sameTimestamp(const Timestamp& a, const Timestamp& b, FieldType type) {
    switch (type) {
    case FieldType::Date:
        return a.julianDay == b.julianDay;
    case FieldType::Time:
        return a.nanosOfDay == b.nanosOfDay;
    default:
        return a == b;
    }
}

// Folding each unit here has to agree with compareFolded in sameText, or texts equal but for case
// would fall into different buckets.
std::uint64_t hashText(QStringView text, bool caseInsensitive) {
    std::uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a over the (folded) code units
    for (const QChar c : text) {
        h ^= caseInsensitive ? foldCase(c.unicode()) : c.unicode();
        h *= 0x100000001b3ULL;
    }
    return mix(h);
}

// A partial key is compared with the start of the cell: "Smi" meets "Smith". The length test comes
// first because first() needs that many characters. An empty partial key meets any text that is
// not null.
bool sameText(QStringView cell, const QString& key, const LocateColumn& column) {
    if (column.partial) {
        if (cell.size() < key.size())
            return false;
        cell = cell.first(key.size());
    } else if (cell.size() != key.size()) {
        return false;
    }
    return column.caseInsensitive ? compareFolded(cell, key) == 0 : cell == key;
}

bool isDecimal(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<Decimal>();
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

bool isFloating(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isTemporal(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

// The exact decimal a key stands for: doubles by their shortest round-trip text.
std::optional<Decimal> decimalOf(const QVariant& value) {
    if (isDecimal(value))
        return value.value<Decimal>();
    if (isFloating(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        // The fixed form of a double stays under 330 characters, even for the largest and smallest
        // magnitudes, so the buffer holds it. Shortest digits make 0.1 the decimal 0.1, not its
        // long binary expansion.
        char buffer[400];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed).ptr;
        return Decimal::parse(QString::fromLatin1(buffer, end - buffer));
    }
    if (isText(value))
        return Decimal::parse(value.toString());
    // Taken before the signed conversion below, which cannot hold values above 2^63 - 1.
    if (value.typeId() == QMetaType::ULongLong)
        return Decimal(Decimal::Unscaled(value.toULongLong()), 0);
    bool ok = false;
    const qlonglong integer = value.toLongLong(&ok);
    // Dates and times are not numbers here, even if the variant offers an integer for them.
    if (ok && !isTemporal(value))
        return Decimal::fromInt(integer);
    return std::nullopt;
}

// The integer a key stands for; nullopt when it has a fraction or is no number.
std::optional<std::int64_t> integerOf(const QVariant& value) {
    const int id = value.typeId();
    if (id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
        id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Char ||
        id == QMetaType::UChar || id == QMetaType::SChar)
        return value.toLongLong();
    if (id == QMetaType::ULongLong) {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return std::int64_t(u);
    }
    const auto decimal = decimalOf(value);
    if (!decimal)
        return std::nullopt;
    // Dropping the fraction leaves the value equal only if there was none: 5.00 passes as 5, while
    // 5.5 gives no integer. The range is tested in the wide type before narrowing.
    const Decimal whole = decimal->rescaled(0);
    if (whole != *decimal || whole.unscaled() > std::numeric_limits<std::int64_t>::max() ||
        whole.unscaled() < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return std::int64_t(whole.unscaled());
}

std::optional<double> doubleOf(const QVariant& value) {
    if (isFloating(value))
        return value.toDouble();
    // Only a full date-time has a number of days; a date or time alone gives none.
    if (isTemporal(value))
        return value.typeId() == QMetaType::QDateTime
                   ? Timestamp::fromDateTime(value.toDateTime()).toOleDate()
                   : std::optional<double>();
    if (const auto decimal = decimalOf(value))
        return decimal->toDouble();
    // A text the decimal parser refuses gets a second try as a double.
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(d) : std::nullopt;
}

std::optional<Timestamp> timestampOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return Timestamp::fromDateTime(value.toDateTime());
    case QMetaType::QDate:
        return Timestamp::fromDate(value.toDate());
    case QMetaType::QTime:
        return Timestamp::fromTime(value.toTime());
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        if (text.size() > 10 && text[10] == u' ')
            text[10] = u'T';
        if (const auto parsed = Timestamp::parse(text))
            return parsed;
        // Tried only after the usual forms fail, so that 20240301 is read as 1 March 2024.
        const QDate compact = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return compact.isValid() ? std::optional(Timestamp::fromDate(compact)) : std::nullopt;
    }
    default:
        // Floating point and decimal keys count as days; an integer key does not and gives no
        // timestamp.
        if (isFloating(value) || isDecimal(value)) {
            if (const auto days = doubleOf(value))
                return Timestamp::fromOleDate(*days);
        }
        return std::nullopt;
    }
}

std::optional<bool> boolOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other texts and numbers go by their integer value: 2 is true, 0 is false, and 0.5 gives no
    // boolean.
    if (const auto integer = integerOf(value))
        return *integer != 0;
    return std::nullopt;
}

// std::get throws if the key holds another type, so convert() must yield, for each storage class,
// the type its cells are read as.
template <typename T> bool holdsEqual(const auto& value, const T& cell) {
    return std::get<T>(value) == cell;
}

} // namespace

// The storage class is derived from the type member, so the type must be declared before it in the
// class.
LocateColumn::LocateColumn(const Recordset& recordset, int fieldIndex, bool insensitive, bool partialKey)
    : field(fieldIndex)
    , type(recordset.field(fieldIndex).type)
    , storage(storageOf(type))
    , caseInsensitive(insensitive)
    , partial(partialKey) {}

// The counterpart of LocateKey::hash(): each storage class must be hashed here as the matching key
// type is there, down to the 1 and 2 used for booleans.
std::uint64_t LocateColumn::cellHash(const Recordset& recordset, Bookmark row) const {
    if (recordset.isNull(row, field))
        return nullHash;
    switch (storage) {
    case StorageClass::Int64:
        return mix(std::uint64_t(recordset.intAt(row, field)));
    case StorageClass::UInt64:
        return mix(recordset.uintAt(row, field));
    case StorageClass::Double:
        return hashDouble(recordset.doubleAt(row, field));
    case StorageClass::Decimal:
        return hashDecimal(recordset.decimalAt(row, field));
    case StorageClass::DateTime:
        return hashTimestamp(recordset.timestampAt(row, field), type);
    case StorageClass::Text:
        return hashText(recordset.textAt(row, field), caseInsensitive);
    case StorageClass::Boolean:
        return mix(recordset.boolAt(row, field) ? 1 : 2);
    case StorageClass::Bytes:
        return mix(qHash(recordset.bytesAt(row, field)));
    }
    return 0;
}

// Conversion happens once, here, so testing many rows costs no further parsing.
LocateKey::LocateKey(const LocateColumn& column, const QVariant& value)
    : m_column(column)
    , m_value(convert(column, value)) {}

LocateKey::Value LocateKey::convert(const LocateColumn& column, const QVariant& value) {
    if (VarIsClear(value))
        return Null{};
    // A key that does not convert is no error: "abc" sought in an integer column simply meets no
    // row.
    auto or_impossible = [](const auto& converted) -> Value {
        if (converted)
            return *converted;
        return Impossible{};
    };
    switch (column.storage) {
    case StorageClass::Int64:
        return or_impossible(integerOf(value));
    // Goes through a decimal because a signed integer cannot hold the upper half of the range.
    // 18446744073709551615 is accepted, while -1 and 2.5 can equal no cell.
    case StorageClass::UInt64: {
        const auto decimal = decimalOf(value);
        if (!decimal || decimal->rescaled(0) != *decimal || decimal->unscaled() < 0 ||
            decimal->rescaled(0).unscaled() > Decimal::Unscaled(std::numeric_limits<std::uint64_t>::max()))
            return Impossible{};
        return std::uint64_t(decimal->rescaled(0).unscaled());
    }
    case StorageClass::Double:
        return or_impossible(doubleOf(value));
    case StorageClass::Decimal:
        return or_impossible(decimalOf(value));
    case StorageClass::DateTime:
        return or_impossible(timestampOf(value));
    case StorageClass::Text:
        return VarToStr(value);
    case StorageClass::Boolean:
        return or_impossible(boolOf(value));
    case StorageClass::Bytes:
        // A key that is not a byte array is compared by the UTF-8 bytes of its text.
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    }
    return Impossible{};
}

bool LocateKey::matches(const Recordset& recordset, Bookmark row) const {
    const int field = m_column.field;
    // Has to come before the switch, where std::get would throw for such a key.
    if (std::holds_alternative<Impossible>(m_value))
        return false;
    const bool cellNull = recordset.isNull(row, field);
    // Null equals only null. Once either side is null the answer is settled here, so the typed
    // reads below never meet one.
    if (std::holds_alternative<Null>(m_value) || cellNull)
        return cellNull && std::holds_alternative<Null>(m_value);
    switch (m_column.storage) {
    case StorageClass::Int64:
        return holdsEqual(m_value, recordset.intAt(row, field));
    case StorageClass::UInt64:
        return holdsEqual(m_value, recordset.uintAt(row, field));
    case StorageClass::Double:
        return holdsEqual(m_value, recordset.doubleAt(row, field));
    case StorageClass::Decimal:
        return holdsEqual(m_value, recordset.decimalAt(row, field));
    case StorageClass::DateTime:
        return sameTimestamp(std::get<Timestamp>(m_value), recordset.timestampAt(row, field), m_column.type);
    case StorageClass::Text:
        return sameText(recordset.textAt(row, field), std::get<QString>(m_value), m_column);
    case StorageClass::Boolean:
        return holdsEqual(m_value, recordset.boolAt(row, field));
    case StorageClass::Bytes:
        return holdsEqual(m_value, recordset.bytesAt(row, field));
    }
    return false;
}

// With no keys every row matches, so a lookup without keys finds the first row of a view that has
// one.
bool matchesAll(const std::vector<LocateKey>& keys, const Recordset& recordset, Bookmark row) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const LocateKey& key) { return key.matches(recordset, row); });
}

// Walks in view order and stops at the first match, so it needs no index and serves partial keys
// as well.
std::optional<std::int64_t> firstPositionScanned(const std::vector<LocateKey>& keys,
                                                 const Recordset& recordset) {
    const std::int64_t count = recordset.RecordCount();
    for (std::int64_t position = 0; position < count; ++position)
        if (matchesAll(keys, recordset, recordset.rowAt(position)))
            return position;
    return std::nullopt;
}

// A partial key hashes only its own characters, so "Smi" does not hash like the cell "Smith"; such
// keys must be looked up by scanning.
std::uint64_t LocateKey::hash() const {
    return std::visit(
        [this](const auto& value) -> std::uint64_t {
            using T = std::decay_t<decltype(value)>;
            // A key that no cell can equal may thus draw null rows as candidates, which matches()
            // then turns down.
            if constexpr (std::is_same_v<T, Null> || std::is_same_v<T, Impossible>)
                return nullHash;
            else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>)
                return mix(std::uint64_t(value));
            else if constexpr (std::is_same_v<T, double>)
                return hashDouble(value);
            else if constexpr (std::is_same_v<T, Decimal>)
                return hashDecimal(value);
            else if constexpr (std::is_same_v<T, Timestamp>)
                return hashTimestamp(value, m_column.type);
            else if constexpr (std::is_same_v<T, QString>)
                return hashText(value, m_column.caseInsensitive);
            else if constexpr (std::is_same_v<T, bool>)
                return mix(value ? 1 : 2);
            else
                return mix(qHash(value));
        },
        m_value);
}

} // namespace data
