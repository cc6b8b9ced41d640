/*
 * Converts cell values between text and typed form, in both directions. The readers give nullopt
 * for a text they cannot take as a whole, and the writers append to the caller's string, so that
 * one buffer can collect many values. Integers and floating-point numbers go through from_chars
 * and to_chars, which ignore the locale; decimals and timestamps are handed to the parsers of
 * their own classes as UTF-16. The last two functions carry whole texts between UTF-16 and UTF-8,
 * with U+FFFD in place of what is invalid. No state is kept between calls.
 */
#include "rowsetxml/ValueText.h"

#include <QDate>
#include <QString>
#include <charconv>
#include <cmath>

namespace data::ValueText {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars refuses a leading '+'; the texts here may carry one before a digit or a point.
std::string_view withoutPlus(std::string_view text) {
    // The second character is checked because from_chars takes a '-' itself: "+-5" would otherwise
    // read as -5. With the plus left in place it is refused, as are "++5" and a lone "+".
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class Number> std::optional<Number> toNumber(std::string_view text) {
    text = withoutPlus(trimmed(text));
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12abc" yields 12 with `end` at
    // the 'a'. Requiring `end` to be the end of the text refuses it; a value out of range comes
    // back as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Runs a parser of UTF-16 text over ASCII bytes without a heap allocation for short values.
template <class Parse>
auto parseAsUtf16(std::string_view text, Parse parse) -> decltype(parse(QStringView())) {
    text = trimmed(text);
    constexpr std::size_t shortText = 64;
    if (text.size() > shortText) {
        // The temporary string lives until `parse` has returned, so the parser's result must not
        // be a view into the text.
        return parse(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    char16_t buffer[shortText];
    for (std::size_t i = 0; i < text.size(); ++i) {
        buffer[i] = static_cast<unsigned char>(text[i]); // non-ASCII bytes stay invalid characters
    }
    return parse(QStringView(buffer, qsizetype(text.size())));
}

// Folds `text` alone, and ASCII letters alone; `lowerCase` has to be in lowercase already or
// nothing matches.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value 0 to 63 of a Base64 character, -1 for others. '=' counts as an other, so the caller
// has to handle padding first.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// Pads with zeros to `width` digits. The sign comes first and is not counted: -5 with width 4
// gives "-0005". A longer number is written whole, not cut.
void appendDigits(std::string& out, std::int64_t value, int width) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value).ptr;
    if (value < 0) {
        out += '-';
    }
    out.append(std::size_t(std::max<std::ptrdiff_t>(0, width - (end - buffer))), '0');
    out.append(buffer, end);
}

// Writes the values that to_chars would spell "nan" and "inf" in the spelling of XML Schema. True
// means the text is written and the caller has to stop.
bool appendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
    } else {
        return false;
    }
    return true;
}

void appendDate(std::string& out, std::int64_t julianDay) {
    int year = 0;
    int month = 0;
    int day = 0;
    // getDate sets all three parts to zero for a day number that gives no valid date, which then
    // comes out as "0000-00-00".
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
    appendDigits(out, year, 4);
    out += '-';
    appendDigits(out, month, 2);
    out += '-';
    appendDigits(out, day, 2);
}

void appendTime(std::string& out, std::int64_t nanosOfDay) {
    constexpr std::int64_t nanosPerSecond = 1'000'000'000;
    const std::int64_t seconds = nanosOfDay / nanosPerSecond;
    appendDigits(out, seconds / 3600, 2);
    out += ':';
    appendDigits(out, seconds / 60 % 60, 2);
    out += ':';
    appendDigits(out, seconds % 60, 2);
    std::int64_t fraction = nanosOfDay % nanosPerSecond;
    if (fraction == 0) {
        return;
    }
    int digits = 9;
    // Ends because the fraction is not zero here. 1,500,000 ns shrinks to 15 while `digits` falls
    // from 9 to 4, and padding 15 to four digits gives ".0015".
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    out += '.';
    appendDigits(out, fraction, digits);
}

constexpr char16_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the multi-byte sequence at `in`, or 0 when it is no valid sequence; `length`
// receives its length.
char32_t sequenceAt(const unsigned char* in, const unsigned char* end, int& length) {
    const unsigned char lead = *in;
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Bytes below 0xC2 are continuations or leads that could begin overlong forms only, and those
    // above 0xF4 lead beyond U+10FFFF. The length check comes before any further byte is read.
    if (lead < 0xC2 || lead > 0xF4 || end - in < length) {
        return 0;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(in[i])) {
            return 0;
        }
        c = c << 6 | (in[i] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length; anything below it is
    // overlong. U+0000 cannot pass either, which is what frees 0 to mean failure.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0; // overlong, beyond Unicode, or a surrogate
    }
    return c;
}

// Decodes one sequence of two or four bytes, or an invalid byte as U+FFFD; returns where the next starts.
const unsigned char* decodeOther(const unsigned char* in, const unsigned char* end, char16_t*& out) {
    int length = 0;
    const char32_t c = sequenceAt(in, end, length);
    if (c == 0) {
        *out++ = replacement;
        // Skips the bad byte alone, so that a valid character right after it is kept: E4 41
        // becomes U+FFFD and 'A'.
        return in + 1;
    }
    if (c < 0x10000) {
        *out++ = char16_t(c);
    } else {
        *out++ = QChar::highSurrogate(c);
        *out++ = QChar::lowSurrogate(c);
    }
    return in + length;
}

} // namespace

std::optional<std::int64_t> toInt(std::string_view text) {
    return toNumber<std::int64_t>(text);
}

// from_chars takes no minus sign for an unsigned type, so "-1" gives nullopt instead of wrapping
// round to a huge number.
std::optional<std::uint64_t> toUInt(std::string_view text) {
    return toNumber<std::uint64_t>(text);
}

std::optional<double> toDouble(std::string_view text) {
    return toNumber<double>(text);
}

// Parsed as a float directly; going through a double would round twice and could end on a
// neighbouring value.
std::optional<float> toFloat(std::string_view text) {
    return toNumber<float>(text);
}

std::optional<Decimal> toDecimal(std::string_view text) {
    return parseAsUtf16(text, [](QStringView utf16) { return Decimal::parse(utf16); });
}

std::optional<Timestamp> toTimestamp(std::string_view text) {
    return parseAsUtf16(text, [](QStringView utf16) { return Timestamp::parse(utf16); });
}

std::optional<bool> toBool(std::string_view text) {
    text = trimmed(text);
    // The numeric forms are compared as text, not as numbers: "01", "+1" and "2" give nullopt.
    if (equalsIgnoringCase(text, "true") || text == "1" || text == "-1") {
        return true;
    }
    if (equalsIgnoringCase(text, "false") || text == "0") {
        return false;
    }
    return std::nullopt;
}

std::optional<QByteArray> fromHex(std::string_view text) {
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() / 2));
    // The first digit of a pair waits here and -1 means none is waiting. Blanks leave it alone, so
    // a pair may be split by a line break. An empty text gives an empty array, not nullopt.
    int high = -1;
    for (const char c : text) {
        if (isBlank(c)) {
            continue;
        }
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.append(char(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0) {
        return std::nullopt; // an odd count of digits
    }
    return bytes;
}

std::optional<QByteArray> fromBase64(std::string_view text) {
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() / 4 * 3 + 3));
    std::uint32_t bits = 0;
    int count = 0; // sextets in `bits`
    int padding = 0;
    for (const char c : text) {
        if (isBlank(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int sextet = base64Digit(c);
        // '=' was handled above, so a digit that arrives with `padding` already counted stands
        // after the padding.
        if (sextet < 0 || padding > 0) { // nothing but blanks after the padding
            return std::nullopt;
        }
        bits = bits << 6 | std::uint32_t(sextet);
        if (++count == 4) {
            bytes.append(char(bits >> 16)).append(char(bits >> 8)).append(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // What the last group holds: two sextets make one byte, three make two; padding fills it to four.
    if (count == 1 || (padding > 0 && count + padding != 4)) {
        // A single sextet holds six bits, too few for a byte. Padding may be missing but not
        // incomplete: "TQ" and "TQ==" pass, "TQ=" does not.
        return std::nullopt;
    }
    if (count == 2) {
        // Two sextets are 12 bits, of which the low four are filler: "TQ" is 19 << 6 | 16 = 1232,
        // and 1232 >> 4 = 77, 'M'.
        bytes.append(char(bits >> 4));
    } else if (count == 3) {
        // Three sextets are 18 bits with two of filler, so the bytes start at bits 10 and 2; the
        // cast to char drops the higher bits.
        bytes.append(char(bits >> 10)).append(char(bits >> 2));
    }
    return bytes;
}

void appendInt(std::string& out, std::int64_t value) {
    // The longest 64-bit integer takes 20 characters, sign included, so to_chars cannot run out of
    // room.
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendUInt(std::string& out, std::uint64_t value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A fixed precision shows the binary value more closely than the shortest form does: with 17
// digits 0.1 becomes "0.10000000000000001", and 1e20 becomes "1E+20".
void appendDouble(std::string& out, double value, int significantDigits) {
    if (appendNonFinite(out, value)) {
        return;
    }
    char buffer[40];
    char* const end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits)
            .ptr;
    for (char* c = buffer; c != end; ++c) {
        // to_chars writes a lowercase exponent mark. NaN and infinity have returned above, so no
        // other letter can occur.
        if (*c == 'e') {
            *c = 'E';
        }
    }
    out.append(buffer, end);
}

void appendShortestDouble(std::string& out, double value) {
    if (appendNonFinite(out, value)) {
        return;
    }
    char buffer[40];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Has its own overload of to_chars to rely on: widened to a double, 0.1f would print as
// 0.10000000149011612 instead of 0.1.
void appendShortestFloat(std::string& out, float value) {
    if (appendNonFinite(out, value)) {
        return;
    }
    char buffer[40];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendDecimal(std::string& out, const Decimal& value) {
    Decimal::Unscaled unscaled = value.unscaled();
    int scale = value.scale();
    // 12300 with scale 4 becomes 123 with scale 2, hence "1.23". A zero loses its whole scale and
    // prints as "0".
    while (scale > 0 && unscaled % 10 == 0) { // no trailing fraction zeros
        unscaled /= 10;
        --scale;
    }
    char digits[48];
    char* first = digits + sizeof digits;
    // Fills the buffer from its end, lowest digit first. The second half of the condition makes
    // the loop run once for zero, which would otherwise have no digit.
    for (Decimal::Unscaled rest = unscaled < 0 ? -unscaled : unscaled;
         rest != 0 || first == digits + sizeof digits; rest /= 10) {
        *--first = char('0' + int(rest % 10));
    }
    const int count = int(digits + sizeof digits - first);
    if (unscaled < 0) {
        out += '-';
    }
    // 123 with scale 5 has three digits, so two zeros go in front. With equal counts none do:
    // scale 3 gives "0.123".
    if (count <= scale) { // 0.00123: zeros before the digits
        out += "0.";
        out.append(std::size_t(scale - count), '0');
        out.append(first, std::size_t(count));
        return;
    }
    // The last `scale` digits are the fraction: 12345 with scale 2 is split into "123" and "45".
    out.append(first, std::size_t(count - scale));
    if (scale > 0) {
        out += '.';
        out.append(first + count - scale, std::size_t(scale));
    }
}

void appendTimestamp(std::string& out, const Timestamp& value) {
    appendDate(out, value.julianDay);
    out += 'T';
    appendTime(out, value.nanosOfDay);
}

void appendTimestampOf(std::string& out, const Timestamp& value, FieldType type) {
    // The short forms are used where they lose nothing. Types other than Date and Time get the
    // full form even at midnight.
    if (type == FieldType::Date && value.nanosOfDay == 0) {
        appendDate(out, value.julianDay);
    } else if (type == FieldType::Time && value.julianDay == Timestamp::oleOriginJulianDay) {
        appendTime(out, value.nanosOfDay);
    } else {
        appendTimestamp(out, value);
    }
}

void appendBool(std::string& out, bool value) {
    out += value ? "True" : "False";
}

void appendHex(std::string& out, const QByteArray& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        // Without the cast a byte from 0x80 up could be negative where char is signed, and would
        // index before the table.
        out += digits[static_cast<unsigned char>(byte) >> 4];
        out += digits[static_cast<unsigned char>(byte) & 15];
    }
}

void appendUtf8(std::string& out, QStringView text) {
    const std::size_t start = out.size();
    // Room for the worst case is made once, so the loop writes through a bare pointer without
    // checks. A surrogate pair needs four bytes for its two units, well within the six reserved.
    out.resize(start + 3 * std::size_t(text.size())); // a UTF-16 unit takes at most three bytes
    char* p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        // The pair is taken as one code point and `++i` uses up its second unit: D83D DE00 is
        // U+1F600, written as F0 9F 98 80.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD; // a lone surrogate is no character
        }
        // The branches write everything but the last byte, which has the same form for all lengths
        // and is written after them.
        if (c < 0x800) {
            *p++ = char(0xC0 | c >> 6);
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | c >> 12);
            *p++ = char(0x80 | (c >> 6 & 0x3F));
        } else { // four bytes for the two units of a pair
            *p++ = char(0xF0 | c >> 18);
            *p++ = char(0x80 | (c >> 12 & 0x3F));
            *p++ = char(0x80 | (c >> 6 & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
    }
    // Cuts off the unused reserve; what the string held before the call is untouched.
    out.resize(std::size_t(p - out.data()));
}

// The output cannot outgrow utf8.size() units: one to three bytes give at most one unit, four give
// two, and a bad byte gives one. No terminator is written.
char16_t* decodeUtf8(std::string_view utf8, char16_t* out) {
    auto in = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto end = in + utf8.size();
    while (in < end) {
        if (*in < 0x80) {
            *out++ = *in++;
        } else if ((*in & 0xF0) == 0xE0 && end - in >= 3 && isContinuation(in[1]) && isContinuation(in[2])) {
            // Three bytes: the Chinese texts of the lists. Overlong forms and surrogates are refused.
            const char16_t c = char16_t((in[0] & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
            // ED A0 80 decodes to the surrogate D800. It is refused one byte at a time, and as the
            // two continuations left over are invalid by themselves, it yields three U+FFFD.
            const bool valid = c >= 0x800 && (c < 0xD800 || c > 0xDFFF);
            *out++ = valid ? c : replacement;
            in += valid ? 3 : 1;
        } else {
            in = decodeOther(in, end, out);
        }
    }
    return out;
}

} // namespace data::ValueText
