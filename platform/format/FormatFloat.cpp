/*
 * Formats numbers by working on their decimal digits as text instead of doing arithmetic on the
 * value. A double or an exact decimal becomes a Digits, and the pattern is scanned once, at
 * construction, into up to three Sections of tokens. For each value formatDigits() picks a
 * section, rounds the digits to what that section can show, moves to the zero section if nothing
 * is left, and lets render() walk the tokens. Rounding has to come before rendering, because
 * render() writes the digits as it gets them. Without a pattern, doubles take the general form and
 * decimals their own text.
 */
#include "format/FormatFloat.h"

#include "format/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Also the largest number of integer digits that the general form writes without an exponent.
// Fifteen digits hide binary noise: 0.30000000000000004 shows as 0.3.
constexpr int generalPrecision = 15;
constexpr int maxExponentDigits = 4;

} // namespace

// A number as decimal digits: value = 0.d1d2d3... x 10^pointPos. No leading or trailing zeros in
// `digits`; zero has none.
struct TFloatFormat::Digits {
    bool negative = false;
    std::string digits;
    // 12.5 is "125" with pointPos 2; 0.05 is "5" with pointPos -1.
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }

    // Places outside the stored digits read as '0', so callers can pad on either side without
    // checking bounds.
    char digitAt(int index) const {
        return index >= 0 && index < int(digits.size()) ? digits[std::size_t(index)] : '0';
    }

    // Dropping trailing zeros leaves pointPos as it is, dropping leading ones lowers it: "0050"
    // with pointPos 4 becomes "5" with pointPos 2, still 50. Zero loses its sign here, so -0.0 is
    // never shown with a minus.
    void normalise() {
        const auto last = digits.find_last_not_of('0');
        digits.erase(last == std::string::npos ? 0 : last + 1);
        const auto first = digits.find_first_not_of('0');
        if (first == std::string::npos) {
            digits.clear();
        } else if (first > 0) {
            digits.erase(0, first);
            pointPos -= int(first);
        }
        if (digits.empty()) {
            negative = false;
            pointPos = 0;
        }
    }

    // Keeps `keep` leading digits, rounding half away from zero on the first dropped one.
    void roundTo(int keep) {
        if (keep >= int(digits.size()))
            return;
        // The first dropped place lies left of the first digit and is 0, so nothing can round up:
        // 0.004 to one decimal gives keep = -2 + 1 = -1.
        if (keep < 0) {
            digits.clear();
            normalise();
            return;
        }
        const bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            // Carries through nines: 9.96 to one decimal keeps "99", turns it into "00" and puts a
            // '1' in front with pointPos 2, which is 10. With keep 0 the loop does not run and the
            // '1' is the whole result: 0.05 to one decimal becomes 0.1.
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[std::size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
        normalise();
    }

    // Needs a finite value, since infinity and NaN have no 'e' in their text; Format() handles
    // them first. 2.675 is written as "2.675e+00", which gives the digits "2675" and pointPos 1.
    static Digits of(double value) {
        Digits result;
        result.negative = std::signbit(value);
        char buffer[40];
        const auto end =
            std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific)
                .ptr;
        const std::string_view text(buffer, std::size_t(end - buffer));
        const auto e = text.find('e');
        for (const char c : text.substr(0, e))
            if (c != '.')
                result.digits.push_back(c);
        int exponent = 0;
        const auto exponentText = text.substr(e + 1);
        // from_chars accepts a leading '-' but not a '+', so the plus is stepped over.
        std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                        exponentText.data() + exponentText.size(), exponent);
        result.pointPos = exponent + 1;
        result.normalise();
        return result;
    }

    static Digits of(const data::Decimal& value) {
        Digits result;
        result.negative = value.unscaled() < 0;
        __extension__ typedef unsigned __int128 Magnitude;
        // Negated as an unsigned number, because negating the most negative signed value would
        // overflow.
        Magnitude magnitude =
            result.negative ? Magnitude(0) - Magnitude(value.unscaled()) : Magnitude(value.unscaled());
        while (magnitude != 0) {
            result.digits.push_back(char('0' + int(magnitude % 10)));
            magnitude /= 10;
        }
        std::reverse(result.digits.begin(), result.digits.end());
        // 1234 with scale 2 has four digits and pointPos 2, that is 12.34.
        result.pointPos = int(result.digits.size()) - value.scale();
        result.normalise();
        return result;
    }
};

// One section of the pattern as a list of tokens, with the placeholder counts that rounding and
// rendering need, gathered during the scan.
struct TFloatFormat::Section {
    struct Token {
        enum Kind { Digit, DecimalPoint, Exponent, Literal } kind = Literal;
        bool required = false;     // Digit: '0' rather than '#'
        bool exponentPlus = false; // Exponent: 'E+' rather than 'E-'
        int exponentDigits = 0;    // Exponent: least digits
        QString text{};            // Literal; Exponent: its letter
    };

    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int requiredIntegers = 0; // shown even when not significant: from the first '0' on
    int fractionPlaceholders = 0;
    int requiredFractions = 0; // up to the last '0' after the decimal point
    bool grouping = false;
    bool scientific = false;

    // A section of nothing but commas has no tokens and counts as empty. A pair of quotes adds an
    // empty literal, so "0;''" has a usable negative section that shows nothing.
    bool isEmpty() const { return tokens.empty(); }

    explicit Section(QStringView text) {
        bool afterPoint = false;
        int firstZero = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'0' || c == u'#') {
                addDigit(c == u'0', afterPoint, firstZero);
            } else if (c == u'.') {
                if (!afterPoint)
                    tokens.push_back({.kind = Token::DecimalPoint});
                afterPoint = true;
            } else if (c == u',') {
                grouping = true;
            } else if ((c == u'E' || c == u'e') && !scientific && i + 1 < text.size() &&
                       (text[i + 1] == u'+' || text[i + 1] == u'-')) {
                i = addExponent(text, i);
            } else if (c == u'\'' || c == u'"') {
                const qsizetype close = text.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? text.size() : close;
                addLiteral(text.sliced(i + 1, end - i - 1));
                // Leaves i on the closing quote; the loop's increment then steps past it.
                i = end;
            } else {
                addLiteral(text.sliced(i, 1));
            }
        }
        // "#,##0" has four placeholders and its first '0' at index 3, so one digit is required;
        // "0##" requires all three.
        requiredIntegers = firstZero < 0 ? 0 : integerPlaceholders - firstZero;
    }

    void addDigit(bool required, bool afterPoint, int& firstZero) {
        tokens.push_back({.kind = Token::Digit, .required = required});
        if (afterPoint) {
            ++fractionPlaceholders;
            // The last '0' wins: "0.0#" requires one fraction digit, "0.#0" two.
            if (required)
                requiredFractions = fractionPlaceholders;
        } else {
            if (required && firstZero < 0)
                firstZero = integerPlaceholders;
            ++integerPlaceholders;
        }
    }

    // Scans "E+00" from `start`; returns the index of its last character.
    qsizetype addExponent(QStringView text, qsizetype start) {
        Token token{.kind = Token::Exponent};
        token.text = text.sliced(start, 1).toString();
        token.exponentPlus = text[start + 1] == u'+';
        qsizetype i = start + 2;
        // Zeros beyond the limit are still consumed, otherwise they would be scanned as digit
        // placeholders.
        while (i < text.size() && text[i] == u'0') {
            token.exponentDigits = std::min(token.exponentDigits + 1, maxExponentDigits);
            ++i;
        }
        tokens.push_back(std::move(token));
        scientific = true;
        return i - 1;
    }

    void addLiteral(QStringView text) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({.kind = Token::Literal, .text = text.toString()});
    }

    // Writes the digits (already rounded for this section) along the pattern.
    QString render(const Digits& d, int exponent, bool minus) const {
        const TFormatSettings& settings = FormatSettings();
        // For 1234.5 with "#,##0.00" the digits are "12345" and pointPos is 4: four integer digits
        // are shown, and two fraction digits because the pattern requires them, giving "1,234.50".
        const int integerDigits = std::max(d.pointPos, 0);
        const int shownIntegers = std::max(integerDigits, requiredIntegers);
        const int fractionDigits = std::max(int(d.digits.size()) - d.pointPos, 0);
        const int shownFractions = std::max(fractionDigits, requiredFractions);

        QString out;
        if (minus)
            out += u'-';
        // Places count from 1 at the units. A separator follows places 4, 7 and so on, so it is
        // never written after the last integer digit.
        auto putIntegerDigit = [&](int place) {
            out += QLatin1Char(d.digitAt(d.pointPos - place));
            if (grouping && place > 1 && (place - 1) % 3 == 0)
                out += settings.ThousandSeparator;
        };
        // Digits beyond the placeholders go before the first one (or before the point when the
        // pattern has no integer placeholder).
        auto putExcessIntegers = [&] {
            for (int place = shownIntegers; place > integerPlaceholders; --place)
                putIntegerDigit(place);
        };
        bool afterPoint = false;
        int integerIndex = 0;
        int fractionIndex = 0;
        for (const Token& token : tokens) {
            switch (token.kind) {
            case Token::Digit:
                if (!afterPoint) {
                    if (integerIndex == 0)
                        putExcessIntegers();
                    // Placeholders above the highest shown place write nothing, while literals
                    // between them are still written: "000-0000" shows 5551234 as "555-1234".
                    const int place = integerPlaceholders - integerIndex++;
                    if (place <= shownIntegers)
                        putIntegerDigit(place);
                } else {
                    if (fractionIndex < shownFractions)
                        out += QLatin1Char(d.digitAt(d.pointPos + fractionIndex));
                    ++fractionIndex;
                }
                break;
            case Token::DecimalPoint:
                if (integerPlaceholders == 0)
                    putExcessIntegers();
                afterPoint = true;
                // The separator is left out when no fraction digit follows: "0.##" shows 5 as "5".
                if (shownFractions > 0)
                    out += settings.DecimalSeparator;
                break;
            case Token::Exponent:
                out += token.text;
                out += renderExponent(exponent, token);
                break;
            case Token::Literal:
                out += token.text;
                break;
            }
        }
        return out;
    }

    // Exponent 4 with two zeros is "+04" after 'E+' and "04" after 'E-'.
    static QString renderExponent(int exponent, const Token& token) {
        QString digits = QString::number(std::abs(exponent));
        if (digits.size() < token.exponentDigits)
            digits.prepend(QString(token.exponentDigits - digits.size(), u'0'));
        if (exponent < 0)
            return u'-' + digits;
        return token.exponentPlus ? u'+' + digits : digits;
    }
};

TFloatFormat::TFloatFormat(QStringView pattern) {
    if (pattern.isEmpty())
        return;
    qsizetype start = 0;
    QChar quote;
    // Runs one step past the last character so that the end closes the last section, even inside
    // an unclosed quote. A ';' within quotes does not split, and once two sections are stored any
    // further ';' stays in the third as text.
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        const bool end = i == pattern.size();
        if (!end && !quote.isNull()) {
            if (pattern[i] == quote)
                quote = QChar();
        } else if (!end && (pattern[i] == u'\'' || pattern[i] == u'"')) {
            quote = pattern[i];
        } else if (end || (pattern[i] == u';' && m_sections.size() < 2)) {
            m_sections.emplace_back(pattern.sliced(start, i - start));
            start = i + 1;
        }
    }
}

// Defined here because the vector's element type Section is only declared in the header, and
// destroying or copying the vector needs the complete type.
TFloatFormat::~TFloatFormat() = default;
TFloatFormat::TFloatFormat(const TFloatFormat&) = default;
TFloatFormat& TFloatFormat::operator=(const TFloatFormat&) = default;

QString TFloatFormat::Format(double value) const {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (IsEmpty())
        return general(Digits::of(value));
    return formatDigits(Digits::of(value));
}

QString TFloatFormat::Format(const data::Decimal& value) const {
    if (IsEmpty())
        return value.toString();
    return formatDigits(Digits::of(value));
}

QString TFloatFormat::general(Digits digits) {
    // Rounding comes before the choice of form, since a carry can add an integer digit:
    // 999999999999999.9 becomes 1E15.
    digits.roundTo(generalPrecision);
    if (digits.isZero())
        return QStringLiteral("0");
    const QChar point = FormatSettings().DecimalSeparator;
    QString out;
    if (digits.negative)
        out += u'-';
    auto putDigits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            out += QLatin1Char(digits.digitAt(i));
    };
    const int count = int(digits.digits.size());
    // pointPos -4 is 0.00001, the smallest power of ten written in full; 0.000001 has pointPos -5
    // and becomes "1E-6".
    if (digits.pointPos >= -4 && digits.pointPos <= generalPrecision) {
        if (digits.pointPos > 0)
            putDigits(0, digits.pointPos);
        else
            out += u'0';
        if (count > digits.pointPos) {
            out += point;
            // A negative pointPos makes digitAt() supply the zeros after the point: 0.05 starts at
            // index -1 and gives "0.05".
            putDigits(digits.pointPos, count);
        }
        return out;
    }
    putDigits(0, 1);
    if (count > 1) {
        out += point;
        putDigits(1, count);
    }
    out += u'E';
    out += QString::number(digits.pointPos - 1);
    return out;
}

QString TFloatFormat::formatDigits(Digits digits) const {
    auto usable = [this](std::size_t index) {
        return index < m_sections.size() && !m_sections[index].isEmpty();
    };
    std::size_t index = digits.negative && usable(1) ? 1 : 0;
    Digits rounded = digits;
    int exponent = 0;
    auto roundFor = [&](const Section& section) {
        // Starts again from the unrounded digits, so a change of section never rounds an already
        // rounded value.
        rounded = digits;
        exponent = 0;
        if (section.scientific) {
            rounded.roundTo(std::max(section.integerPlaceholders + section.fractionPlaceholders, 1));
            if (!rounded.isZero()) {
                // 12345 with "0.00E+00" keeps three digits, "123" with pointPos 5; the exponent is
                // 5 - 1 = 4 and the point moves behind the first digit: "1.23E+04".
                exponent = rounded.pointPos - section.integerPlaceholders;
                rounded.pointPos = section.integerPlaceholders;
            }
        } else {
            // The digits to keep are the integer digits plus the fraction placeholders: 2.675 with
            // "0.00" keeps 1 + 2 = 3.
            rounded.roundTo(digits.pointPos + section.fractionPlaceholders);
        }
    };
    roundFor(m_sections[index]);
    const std::size_t zeroIndex = usable(2) ? 2 : 0;
    if (rounded.isZero() && index != zeroIndex) { // rounds to zero: shown as zero, never as a negative
        index = zeroIndex;
        roundFor(m_sections[index]);
    }
    // Only the positive section gets an automatic minus; a negative section brings its own marks,
    // so -5 with "0.00;(0.00)" is "(5.00)".
    return m_sections[index].render(rounded, exponent, rounded.negative && index == 0);
}

QString FormatFloat(QStringView pattern, double value) {
    return TFloatFormat(pattern).Format(value);
}

QString FormatFloat(QStringView pattern, const data::Decimal& value) {
    return TFloatFormat(pattern).Format(value);
}

QString FloatToStr(double value) {
    return TFloatFormat().Format(value);
}
