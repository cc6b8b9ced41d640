/*
 * Converts and tests plain values for the host's other code.
 */
#include "qvLib/qvUtils.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

std::int64_t Trunc(double value) {
    // 2^63 is exactly representable; every double below it in magnitude fits an int64.
    constexpr double kLimit = 9223372036854775808.0;
    const double whole = std::trunc(value);
    // Not-a-number and infinity pass through trunc unchanged, so they are caught here. Exactly
    // -2^63 is accepted, 2^63 is not.
    if (!std::isfinite(whole) || whole >= kLimit || whole < -kLimit)
        throw std::range_error("Trunc: the value has no 64-bit integer part");
    return static_cast<std::int64_t>(whole);
}

QStringList StrToArray(const QString& text, const QString& separator) {
    if (text.isEmpty())
        return {};
    // Qt's split would cut at every character for an empty separator; here the text stays whole.
    if (separator.isEmpty())
        return {text};
    return text.split(separator);
}

bool isNumeric(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}
