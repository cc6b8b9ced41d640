#pragma once

#include "recordset/Decimal.h"
#include "recordset/FieldType.h"
#include "recordset/Timestamp.h"

#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

// The text forms of cell values: reading the values of record-set XML (UTF-8, blanks around numbers,
// dates and booleans allowed) and writing them, as the XML wants them and in the canonical form tools
// print. Nothing here allocates per value except decimals and binaries.
namespace ValueText {

std::optional<std::int64_t> toInt(std::string_view text);
std::optional<std::uint64_t> toUInt(std::string_view text);
// Decimal or scientific notation, "INF", "-INF", "NaN" (any case).
std::optional<double> toDouble(std::string_view text);
std::optional<float> toFloat(std::string_view text); // nullopt as well beyond the range of a float
// Exact: "1234.56", "-1.23", ".00", "+5"; never through a double; no exponent.
std::optional<Decimal> toDecimal(std::string_view text);
// "yyyy-mm-ddThh:mm:ss[.fffffffff][Z]", a date alone or a time alone.
std::optional<Timestamp> toTimestamp(std::string_view text);
// "True"/"False" in any case, "1", "0", "-1".
std::optional<bool> toBool(std::string_view text);
// Pairs of hexadecimal digits; blanks, tabs and line breaks between them are skipped.
std::optional<QByteArray> fromHex(std::string_view text);
// Base64 (A-Z a-z 0-9 + /, '=' padding, which may be left out); blanks and line breaks are skipped.
std::optional<QByteArray> fromBase64(std::string_view text);

void appendInt(std::string& out, std::int64_t value);
void appendUInt(std::string& out, std::uint64_t value);
// With `significantDigits` digits (17 for doubles, 9 for singles): what the XML carries.
void appendDouble(std::string& out, double value, int significantDigits);
// The shortest text that reads back as the same double (as the same single for the float form).
void appendShortestDouble(std::string& out, double value);
void appendShortestFloat(std::string& out, float value);
void appendDecimal(std::string& out, const Decimal& value); // plain, no trailing fraction zeros
// "yyyy-mm-ddThh:mm:ss", the fraction (trailing zeros dropped) only when not zero.
void appendTimestamp(std::string& out, const Timestamp& value);
// As the XML writes a column of this type: a date alone for Date, a time alone for Time, unless the
// value holds more (a time of day in a Date column), which is then written in full.
void appendTimestampOf(std::string& out, const Timestamp& value, FieldType type);
void appendBool(std::string& out, bool value);             // True / False
void appendHex(std::string& out, const QByteArray& bytes); // lowercase
void appendUtf8(std::string& out, QStringView text);
// Decodes UTF-8 into `out`, which has room for utf8.size() units; returns the end of what it wrote.
// A byte that does not belong to a valid sequence becomes U+FFFD.
char16_t* decodeUtf8(std::string_view utf8, char16_t* out);

} // namespace ValueText

} // namespace data
