#pragma once

namespace server {

struct CallContext;

// Rate items stored under a number before its setting exists (the rate items of a setting being
// added or copied). They are bounded per operator, and those of a number left unused for a day
// go, with the number, when the next number is issued or temporary items are written.
namespace TemporaryRates {

inline constexpr int kMaxPerOperator = 1'000;
inline constexpr int kKeptHours = 24;

// Removes the items of numbers issued more than kKeptHours ago and never used by a setting,
// and the numbers themselves (a dialog left open that long must start its add again).
void removeExpired(const CallContext& context);
// The caller may store `adding` more temporary items; refuses (NotAllowed) beyond the bound.
void requireRoom(const CallContext& context, int adding);

} // namespace TemporaryRates

} // namespace server
