/*
 * Decides whether two variants hold the same value and gives a hash that follows that decision.
 * Both public paths first sort a variant into a Kind, then work by kind. Numbers and numeric texts
 * pass through one exact decimal form, or through a double when a floating number takes part.
 * Arrays recurse into their elements. A change to what counts as equal has to be made in the
 * comparison and in the hash together, or lookups by hash miss equal values.
 */
#include "VariantValue.h"

#include "Decimal.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>

namespace {

enum class Kind { Empty, Null, Number, Text, Boolean, DateTime, Array, Other };

Kind KindOf(const QVariant& value) {
    // Only an invalid variant is Empty. A variant holding a null QString is valid and so falls
    // under Text.
    if (!value.isValid())
        return Kind::Empty;
    const int type = value.typeId();
    if (type == QMetaType::Nullptr)
        return Kind::Null;
    // The id of a registered type is not a compile-time constant, so it cannot be a case label in
    // the switch below.
    if (type == qMetaTypeId<data::Decimal>())
        return Kind::Number;
    switch (type) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return Kind::Number;
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray:
        return Kind::Text;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QVariantList: case QMetaType::QStringList:
        return Kind::Array;
    default:
        return Kind::Other;
    }
}

bool IsFloating(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Trailing fraction zeros dropped, so equal decimals have one form.
data::Decimal Normalized(data::Decimal value) {
    data::Decimal::Unscaled unscaled = value.unscaled();
    int scale = value.scale();
    // The decimal 1.50 goes from 150 at scale 2 to 15 at scale 1. The loop stops at scale 0, so
    // the whole number 100 keeps its zeros.
    while (scale > 0 && unscaled % 10 == 0) {
        unscaled /= 10;
        --scale;
    }
    return data::Decimal(unscaled, scale);
}

// The exact value of an integer or decimal variant, or of a text that is a plain decimal.
std::optional<data::Decimal> ExactOf(const QVariant& value) {
    const int type = value.typeId();
    if (type == qMetaTypeId<data::Decimal>())
        return Normalized(value.value<data::Decimal>());
    // Values above 9223372036854775807 do not fit the toLongLong call further down, so the
    // unsigned 64-bit types are taken first.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong)
        return data::Decimal(static_cast<data::Decimal::Unscaled>(value.toULongLong()), 0);
    if (KindOf(value) == Kind::Text) {
        // Blanks around a number are ignored, so the text " 12 " equals the number 12.
        const auto parsed = data::Decimal::parse(value.toString().trimmed());
        return parsed ? std::optional(Normalized(*parsed)) : std::nullopt;
    }
    // Floating values are left out and end as nullopt, which sends the caller to the comparison by
    // doubles.
    if (KindOf(value) == Kind::Number && !IsFloating(value))
        return data::Decimal::fromInt(value.toLongLong());
    return std::nullopt;
}

double AsDouble(const data::Decimal& exact) {
    return exact.scale() == 0 ? static_cast<double>(exact.unscaled()) : exact.toDouble();
}

// A number variant, or a numeric text, as a double; nullopt for anything else.
std::optional<double> DoubleOf(const QVariant& value) {
    if (IsFloating(value))
        return value.toDouble();
    if (const auto exact = ExactOf(value))
        return AsDouble(*exact);
    return std::nullopt;
}

bool SameNumber(const QVariant& a, const QVariant& b) {
    // As integers, 9007199254740993 and 9007199254740992 differ here. Against the double
    // 9007199254740992.0 both are equal, because the first rounds to it.
    if (!IsFloating(a) && !IsFloating(b)) {
        const auto left = ExactOf(a);
        const auto right = ExactOf(b);
        // A text that is no number gives nullopt, so comparing it with a number is false and not
        // an error.
        return left && right && *left == *right;
    }
    const auto left = DoubleOf(a);
    const auto right = DoubleOf(b);
    return left && right && *left == *right;
}

struct DayAndTime {
    qint64 day = 0;
    int milliseconds = 0;
    bool operator==(const DayAndTime&) const = default;
};

// Reads the calendar day and clock time as the value itself states them, so a time zone plays no
// part. A bare time gets day 0; 10:30 becomes 37800000 milliseconds.
DayAndTime DayAndTimeOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return {value.toDate().toJulianDay(), 0};
    case QMetaType::QTime:
        return {0, value.toTime().msecsSinceStartOfDay()};
    default: {
        const QDateTime dateTime = value.toDateTime();
        return {dateTime.date().toJulianDay(), dateTime.time().msecsSinceStartOfDay()};
    }
    }
}

bool SameArray(const QVariant& a, const QVariant& b) {
    // toList also turns a QStringList into variants, so the string list "1", "2" equals the
    // variant list 1, 2.
    const QVariantList left = a.toList();
    const QVariantList right = b.toList();
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i)
        if (!VarSameValue(left[i], right[i]))
            return false;
    return true;
}

// The seed feeds into each step, so the order of array elements counts in the result.
std::size_t Mixed(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t DoubleHash(double value) {
    if (value == 0.0)
        value = 0.0; // -0.0 and 0.0 are equal
    return std::hash<double>{}(value);
}

// Distinct seeds keep, say, Null and the number 0 apart.
enum Seed : std::size_t { kEmptySeed = 0x11, kNullSeed = 0x23, kTextSeed = 0x35, kBoolSeed = 0x47, kDateSeed = 0x59,
                          kArraySeed = 0x6b, kOtherSeed = 0x7d };

} // namespace

bool VarSameValue(const QVariant& a, const QVariant& b) {
    const Kind left = KindOf(a);
    const Kind right = KindOf(b);
    // Number with text is the one pair of different kinds that can be equal, so it is handled
    // before the kinds are compared.
    if ((left == Kind::Number && right == Kind::Text) || (left == Kind::Text && right == Kind::Number))
        return SameNumber(a, b);
    if (left != right)
        return false;
    switch (left) {
    case Kind::Empty:
    case Kind::Null:
        return true;
    case Kind::Number:
        return SameNumber(a, b);
    case Kind::Text:
        // Two texts compare as written, even numeric ones: "12" and "12.0" differ, though each
        // equals the number 12.
        return a.toString() == b.toString();
    case Kind::Boolean:
        return a.toBool() == b.toBool();
    case Kind::DateTime:
        return DayAndTimeOf(a) == DayAndTimeOf(b);
    case Kind::Array:
        return SameArray(a, b);
    case Kind::Other:
        return a == b;
    }
    return false;
}

std::size_t VarTextHash(QStringView text) {
    // A numeric text has to hash as its number. "1.50" is reduced to 15 at scale 1 and hashed as
    // 1.5, just like the double 1.5.
    if (const auto parsed = data::Decimal::parse(text.trimmed()))
        return DoubleHash(AsDouble(Normalized(*parsed)));
    // The untrimmed text is hashed, since blanks count when two such texts are compared.
    return Mixed(kTextSeed, qHash(text));
}

std::size_t VarValueHash(const QVariant& value) {
    switch (KindOf(value)) {
    case Kind::Empty:
        return kEmptySeed;
    case Kind::Null:
        return kNullSeed;
    case Kind::Number:
        // Exact numbers are hashed as doubles too, because an integer or decimal can equal a
        // floating number. Large integers that round to one double share a hash, and VarSameValue
        // tells them apart.
        return DoubleHash(*DoubleOf(value));
    case Kind::Text:
        return VarTextHash(value.toString());
    case Kind::Boolean:
        return Mixed(kBoolSeed, value.toBool() ? 1 : 0);
    case Kind::DateTime: {
        // A date and a date-time at its midnight give the same pair here, hence the same hash.
        const DayAndTime at = DayAndTimeOf(value);
        return Mixed(Mixed(kDateSeed, static_cast<std::size_t>(at.day)), static_cast<std::size_t>(at.milliseconds));
    }
    case Kind::Array: {
        std::size_t seed = kArraySeed;
        for (const QVariant& element : value.toList())
            seed = Mixed(seed, VarValueHash(element));
        return seed;
    }
    case Kind::Other:
        return Mixed(kOtherSeed, static_cast<std::size_t>(value.typeId()));
    }
    return 0;
}
