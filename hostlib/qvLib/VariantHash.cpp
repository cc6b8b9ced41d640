#include "qvLib/VariantHash.h"

#include "base/Variants.h"
#include "recordset/Decimal.h"

#include <QDateTime>
#include <QHash>
#include <functional>

namespace {

// Distinct seeds keep, say, Null, unassigned and an empty array apart.
enum Seed : std::size_t {
    kEmptySeed = 0x11,
    kNullSeed = 0x23,
    kTextSeed = 0x35,
    kArraySeed = 0x47,
    kOtherSeed = 0x59
};

std::size_t Mixed(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Every number hashes as its correctly rounded double: exactly equal integers and decimals round
// to the same double, and a comparison through doubles compares exactly these.
std::size_t NumberHash(double value) {
    if (value == 0.0)
        value = 0.0; // -0.0 equals 0.0
    return std::hash<double>{}(value);
}

std::optional<double> NumberOf(const QVariant& value) {
    switch (VarNumberType(value)) {
    case TVarNumber::Integer:
        return static_cast<double>(value.toLongLong());
    case TVarNumber::Unsigned:
        return static_cast<double>(value.toULongLong());
    case TVarNumber::Float:
        return value.toDouble();
    case TVarNumber::Decimal:
        return value.value<data::Decimal>().toDouble();
    case TVarNumber::None:
        break;
    }
    return std::nullopt;
}

} // namespace

std::size_t VarTextHash(QStringView text) {
    text = text.trimmed();
    if (const auto exact = data::Decimal::parse(text))
        return NumberHash(exact->toDouble());
    bool number = false;
    const double approximate = text.toDouble(&number);
    if (number)
        return NumberHash(approximate);
    return Mixed(kTextSeed, qHash(text));
}

std::size_t VarValueHash(const QVariant& value) {
    // The common identities (integers, arrays of them) are read in place, without conversions or
    // copies: a select-all hashes a million of them.
    switch (value.typeId()) {
    case QMetaType::Int:
        return NumberHash(static_cast<double>(*static_cast<const int*>(value.constData())));
    case QMetaType::LongLong:
        return NumberHash(static_cast<double>(*static_cast<const qlonglong*>(value.constData())));
    case QMetaType::QVariantList: {
        std::size_t seed = kArraySeed;
        for (const QVariant& element : *static_cast<const QVariantList*>(value.constData()))
            seed = Mixed(seed, VarValueHash(element));
        return seed;
    }
    default:
        break;
    }
    if (VarIsNull(value))
        return kNullSeed;
    if (VarIsEmpty(value))
        return kEmptySeed;
    if (const auto number = NumberOf(value))
        return NumberHash(*number);
    switch (value.typeId()) {
    case QMetaType::QString:
        return VarTextHash(value.toString());
    case QMetaType::QDate:
        return std::hash<qint64>{}(QDateTime(value.toDate(), QTime(0, 0)).toMSecsSinceEpoch());
    case QMetaType::QDateTime:
        return std::hash<qint64>{}(value.toDateTime().toMSecsSinceEpoch());
    default:
        // Other types compare as QVariant does, possibly across types: one hash keeps them agreeing.
        return kOtherSeed;
    }
}
