/*
 * Keeps numbers exact by holding them as a 128-bit integer with a count of fraction digits, and
 * converts them to and from text and doubles. Parsing collects the digits straight into the
 * integer, and fromDouble reuses it on the printed expansion of the double. The text and slower
 * double conversions go through formatFixed, while dropping digits goes through roundedDivide. One
 * table of powers of ten serves rounding, comparison and conversion, so the scales used to index
 * it must lie within 0 to 38.
 */
#include "recordset/Decimal.h"

#include <QMetaType>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace data {

namespace {

using Unscaled = Decimal::Unscaled;

// 10^38 still fits in a signed 128-bit integer, whose limit is about 1.7 * 10^38, while 10^39 does
// not.
constexpr int maxDigits = 38;

constexpr std::array<Unscaled, maxDigits + 1> makePowers() {
    std::array<Unscaled, maxDigits + 1> powers{};
    Unscaled value = 1;
    for (int i = 0; i <= maxDigits; ++i) {
        powers[i] = value;
        // Skips the multiplication after the last entry, because 10^39 would overflow.
        if (i < maxDigits)
            value *= 10;
    }
    return powers;
}

constexpr auto powersOfTen = makePowers();

Unscaled magnitude(Unscaled value) {
    return value < 0 ? -value : value;
}

// Decimal digits of a non-negative value, most significant first; "0" for zero.
QString digitsOf(Unscaled value) {
    // The largest 128-bit magnitude has 39 digits, so 40 characters are enough. The buffer is
    // filled from its end because division yields the lowest digit first.
    char buffer[maxDigits + 2];
    int pos = sizeof(buffer);
    do {
        buffer[--pos] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    return QString::fromLatin1(buffer + pos, qsizetype(sizeof(buffer)) - pos);
}

// Text of unscaled / 10^scale with exactly `scale` fraction digits.
QString formatFixed(Unscaled unscaled, int scale) {
    QString digits = digitsOf(magnitude(unscaled));
    // Pads so that at least one digit stays before the point: 5 with scale 2 becomes "005" and
    // then "0.05".
    if (digits.size() <= scale)
        digits.prepend(QString(scale - digits.size() + 1, QLatin1Char('0')));
    if (scale > 0)
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    // The sign is added last so that it counts neither in the padding nor in the position of the
    // point.
    if (unscaled < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

// Divides by 10^drop, rounding half away from zero. The remainder is compared with what is left to the
// divisor rather than doubled: twice a remainder of 38 digits does not fit in 128 bits.
Unscaled roundedDivide(Unscaled value, int drop) {
    const Unscaled divisor = powersOfTen[drop];
    Unscaled quotient = value / divisor;
    const Unscaled remainder = magnitude(value % divisor);
    // 125 with one digit dropped gives 12 remainder 5, and 5 >= 10 - 5 moves it to 13; -125 gives
    // -13. With drop 0 the remainder is 0 and the divisor 1, so the value is unchanged.
    if (remainder >= divisor - remainder)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

// The constant exists so that its initializer runs at static initialization, which lets QVariant
// turn a Decimal into a QString or a double.
const bool convertersRegistered = [] {
    qRegisterMetaType<Decimal>();
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    return true;
}();

} // namespace

void Decimal::normalize() {
    if (m_scale > maxDigits) {
        // The power table ends at 10^38, so a drop of more than 38 digits cannot use it. A 128-bit
        // value divided by 10^39 or more is below one half and rounds to 0 anyway.
        m_unscaled = m_scale - maxDigits > maxDigits ? 0 : roundedDivide(m_unscaled, m_scale - maxDigits);
        m_scale = maxDigits;
    }
    for (; m_scale < 0; ++m_scale) {
        // Tested before each multiplication, so the product never passes 10^38 and cannot
        // overflow. 5 with scale -2 becomes 50, then 500 with scale 0.
        if (magnitude(m_unscaled) > powersOfTen[maxDigits] / 10)
            throw std::overflow_error("decimal: more than 38 digits");
        m_unscaled *= 10;
    }
}

std::optional<Decimal> Decimal::parse(QStringView text) {
    text = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    Unscaled unscaled = 0;
    int significant = 0;
    int scale = 0;
    int digitCount = 0;
    bool inFraction = false;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        // A second point also ends up here and is refused, as are exponents and inner blanks.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digitCount;
        if (inFraction)
            ++scale;
        // Leading zeros do not use up the 38 digits, but after the point they have already been
        // counted in the scale: "0.05" gives 5 with scale 2.
        if (significant == 0 && c == u'0')
            continue;
        // Refusing the 39th significant digit before it is added keeps the integer below 10^38.
        if (++significant > maxDigits)
            return std::nullopt;
        unscaled = unscaled * 10 + (c - u'0');
    }
    // Refuses text without any digit, such as "", "-" or "."; ".00" has two digits and is zero
    // with scale 2.
    if (digitCount == 0 || scale > maxDigits)
        return std::nullopt;
    return Decimal(negative ? -unscaled : unscaled, scale);
}

Decimal Decimal::fromDouble(double value, int scale) {
    scale = std::clamp(scale, 0, maxDigits);
    // Values that are not finite or need more than 38 integer digits become zero at the requested
    // scale.
    if (!std::isfinite(value) || std::fabs(value) >= 1e38)
        return Decimal(0, scale);
    // The exact expansion of the double (at most 1074 fraction digits), cut after `scale` digits and
    // rounded half away from zero by the first digit cut off.
    char buffer[1500];
    // Asking for 1100 fraction digits guarantees a point in the text and a digit at every position
    // read below, as scale is at most 38.
    const auto written =
        std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::fixed, 1100);
    *written.ptr = '\0';
    const char* point = std::strchr(buffer, '.');
    const QString kept = QString::fromLatin1(buffer, (point - buffer) + (scale > 0 ? scale + 1 : 0));
    const bool roundUp = point[scale + 1] >= '5';
    auto parsed = parse(kept);
    // 1e30 has 31 integer digits, so scale 10 is retried as 9, 8 and 7, where 38 digits fit. The
    // retries end at scale 0 at the latest, because values of 1e38 and above were turned away
    // before.
    if (!parsed) // more than 38 digits: drop fraction digits until it fits
        return fromDouble(value, scale - 1).rescaled(scale);
    // The direction comes from the double, since the kept text can lose its sign: -0.07 at scale 1
    // keeps "-0.0", which parses as 0, and must still become -0.1.
    const Unscaled unscaled = parsed->unscaled() + (roundUp ? (value < 0 ? -1 : 1) : 0);
    return Decimal(unscaled, parsed->scale());
}

QString Decimal::toString() const {
    if (m_unscaled == 0)
        return QStringLiteral("0");
    Unscaled unscaled = m_unscaled;
    int scale = m_scale;
    // Strips zeros of the fraction only: 1500 with scale 2 becomes 15, while 100 with scale 0
    // stays 100.
    while (scale > 0 && unscaled % 10 == 0) {
        unscaled /= 10;
        --scale;
    }
    return formatFixed(unscaled, scale);
}

QString Decimal::toFixed(int scale) const {
    scale = std::clamp(scale, 0, maxDigits);
    if (scale >= m_scale) {
        QString text = formatFixed(m_unscaled, m_scale);
        // Missing zeros are appended as text, not multiplied in, so a value of 38 digits cannot
        // overflow. 5 at scale 2 becomes "5" + "." + "00".
        if (scale > m_scale)
            text += (m_scale == 0 ? QStringLiteral(".") : QString()) + QString(scale - m_scale, u'0');
        return text;
    }
    return formatFixed(roundedDivide(m_unscaled, m_scale - scale), scale);
}

double Decimal::toDouble() const {
    constexpr Unscaled exactInDouble = Unscaled(1) << 53;
    // Integers up to 2^53 and powers of ten up to 10^22 are exact as doubles, so only the division
    // rounds. Beyond either limit the operands could be rounded too, and the text route is taken.
    if (magnitude(m_unscaled) <= exactInDouble && m_scale <= 22)
        return double(m_unscaled) / double(powersOfTen[m_scale]); // one correctly rounded division
    const QByteArray text = formatFixed(m_unscaled, m_scale).toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value); // C locale, correctly rounded
    return value;
}

Decimal Decimal::rescaled(int scale) const {
    scale = std::clamp(scale, 0, maxDigits);
    if (scale < m_scale)
        return Decimal(roundedDivide(m_unscaled, m_scale - scale), scale);
    // Grow the scale as far as the 38 digits allow.
    Unscaled unscaled = m_unscaled;
    int current = m_scale;
    // Below 10^37 another digit still fits. A longer value stops early and keeps a smaller scale
    // than requested, so callers must read scale() and not assume it.
    const Unscaled limit = powersOfTen[maxDigits - 1];
    while (current < scale && magnitude(unscaled) < limit) {
        unscaled *= 10;
        ++current;
    }
    return Decimal(unscaled, current);
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    if (m_scale == other.m_scale)
        return m_unscaled <=> other.m_unscaled;
    const bool negative = m_unscaled < 0;
    const bool otherNegative = other.m_unscaled < 0;
    // Zero counts as not negative, so -0.5 against 0 is settled here.
    if (negative != otherNegative)
        return negative ? std::strong_ordering::less : std::strong_ordering::greater;
    // Same sign: integer parts first, then fractions brought to the larger scale (which cannot overflow:
    // a fraction is below 10^scale <= 10^38).
    const Unscaled divisor = powersOfTen[m_scale];
    const Unscaled otherDivisor = powersOfTen[other.m_scale];
    // Division truncates toward zero, so negative values keep negative fractions and their order.
    // -1.25 and -1.3 share the whole part -1, then -25 is compared with -30 and -1.25 is the
    // greater.
    const auto whole = m_unscaled / divisor <=> other.m_unscaled / otherDivisor;
    if (whole != 0)
        return whole;
    const int common = std::max(m_scale, other.m_scale);
    const Unscaled fraction = (m_unscaled % divisor) * powersOfTen[common - m_scale];
    const Unscaled otherFraction = (other.m_unscaled % otherDivisor) * powersOfTen[common - other.m_scale];
    return fraction <=> otherFraction;
}

} // namespace data
