#pragma once

#include <QDateTime>

#include <compare>
#include <cstdint>

namespace data {

// A date and time of day to the nanosecond (ADO timestamps carry nine fraction digits).
// Date-only and time-only values use the same form: a time has day 0 (1899-12-30, the
// OLE date origin), a date has no time of day.
struct Timestamp {
    std::int64_t julianDay = 0;
    std::int64_t nanosOfDay = 0;

    static Timestamp fromDateTime(const QDateTime& value); // local time, as the data set shows it
    QDateTime toDateTime() const;                          // drops digits below the millisecond
    double toOleDate() const;                              // days since 1899-12-30, fraction = time

    auto operator<=>(const Timestamp&) const = default;
};

} // namespace data
