#pragma once

#include "recordset/Decimal.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace server::ScaledNumber {

// Exact decimals are stored as integers counting units of 10^-scale ("2.25" at scale 6 is
// 2250000), so that both databases hold, compare and sort them exactly.
// Reads "2.25", "-1.23", ".5", "+5", "1E+3"; nullopt for text that is no number, that has
// non-zero digits beyond the scale, or whose value does not fit.
std::optional<std::int64_t> parse(QStringView text, int scale);

data::Decimal toDecimal(std::int64_t value, int scale);
QString toText(std::int64_t value, int scale); // plain text without trailing fraction zeros

} // namespace server::ScaledNumber
