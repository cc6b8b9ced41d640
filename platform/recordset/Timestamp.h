#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace data {

// A date and time of day to the nanosecond (ADO timestamps carry nine fraction digits).
// Date-only and time-only values use the same form: a time has the day 1899-12-30 (the OLE date
// origin), a date has no time of day. julianDay is the Julian day number QDate uses.
struct Timestamp {
    static constexpr std::int64_t oleOriginJulianDay = 2415019; // 1899-12-30
    static constexpr std::int64_t nanosPerDay = 86'400'000'000'000;

    std::int64_t julianDay = oleOriginJulianDay;
    std::int64_t nanosOfDay = 0;

    static Timestamp fromDateTime(const QDateTime& value); // local time, as the data set shows it
    static Timestamp fromDate(QDate date);
    static Timestamp fromTime(QTime time);
    static Timestamp fromOleDate(double days);
    // "yyyy-mm-ddThh:mm:ss" with up to nine fraction digits, then "Z", a zone offset ("+09:30", "-05:00";
    // the value is brought to UTC) or nothing; also a date alone ("yyyy-mm-dd") or a time alone
    // ("hh:mm:ss[.fff]", with a zone too). nullopt for anything else.
    static std::optional<Timestamp> parse(QStringView text);

    QDateTime toDateTime() const; // drops digits below the millisecond
    QDate date() const;
    QTime time() const;       // drops digits below the millisecond
    double toOleDate() const; // days since 1899-12-30, fraction = time
    // "yyyy-mm-ddThh:mm:ss", with the fraction (trailing zeros dropped) only when not zero.
    QString toString() const;

    auto operator<=>(const Timestamp&) const = default;
};

} // namespace data
