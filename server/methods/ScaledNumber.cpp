/*
 * Converts between decimal text and 64-bit integers that carry a fixed number of fraction digits.
 * parse splits off an exponent, reads the mantissa as an exact decimal and shifts it to the wanted
 * scale; a value that would need rounding or does not fit gives none.
 */
#include "methods/ScaledNumber.h"

#include <limits>

namespace server::ScaledNumber {

namespace {

using Unscaled = data::Decimal::Unscaled;

// Multiplies by 10^count; false when the result leaves the 64-bit range.
bool scaleUp(Unscaled& value, int count) {
    constexpr Unscaled limit = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < count; ++i) {
        // Checked before multiplying, so the wider type cannot overflow. The last step may still
        // pass 64 bits, which parse catches at its end.
        if (value > limit || value < -limit)
            return false;
        value *= 10;
    }
    return true;
}

std::optional<int> exponentOf(QStringView text) {
    bool ok = false;
    const int exponent = text.toInt(&ok);
    // The bound keeps the scaling loops short.
    if (!ok || exponent < -40 || exponent > 40)
        return std::nullopt;
    return exponent;
}

} // namespace

std::optional<std::int64_t> parse(QStringView text, int scale) {
    QStringView mantissa = text.trimmed();
    int exponent = 0;
    const qsizetype e = mantissa.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        const std::optional<int> value = exponentOf(mantissa.mid(e + 1));
        if (!value)
            return std::nullopt;
        exponent = *value;
        mantissa = mantissa.left(e);
    }
    const std::optional<data::Decimal> decimal = data::Decimal::parse(mantissa);
    if (!decimal)
        return std::nullopt;
    Unscaled unscaled = decimal->unscaled();
    // "1.25e2" gives 125 with 2 - 2 = 0 fraction digits; scale 4 then makes it 1250000.
    int digits = decimal->scale() - exponent; // fraction digits of unscaled
    while (digits > scale) {
        // Trailing zeros may go: "2.50000" fits scale 4 as 25000, "2.50001" does not.
        if (unscaled % 10 != 0)
            return std::nullopt; // more precision than the column keeps
        unscaled /= 10;
        --digits;
    }
    if (!scaleUp(unscaled, scale - digits))
        return std::nullopt;
    if (unscaled > std::numeric_limits<std::int64_t>::max() ||
        unscaled < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(unscaled);
}

data::Decimal toDecimal(std::int64_t value, int scale) {
    return data::Decimal(value, scale);
}

QString toText(std::int64_t value, int scale) {
    return toDecimal(value, scale).toString();
}

} // namespace server::ScaledNumber
