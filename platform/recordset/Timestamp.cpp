/*
 * Converts between a Julian day with nanoseconds since midnight and Qt dates, OLE day counts and
 * text. The conversions share no state. Invalid or non-finite input to the factories gives the OLE
 * origin at midnight, while parse reports failure with nullopt. Parsing works in layers:
 * readNumber checks fixed-width groups of digits, parseTimeOfDay turns the clock part into
 * nanoseconds and a zone offset, and parse applies the offset and carries into the day.
 */
#include "recordset/Timestamp.h"

#include <cmath>

namespace data {

namespace {

constexpr std::int64_t nanosPerMilli = 1'000'000;
constexpr std::int64_t nanosPerSecond = 1'000'000'000;

// Reads `count` decimal digits at `pos`; -1 when they are not all digits.
int readNumber(QStringView text, qsizetype pos, int count) {
    // A text that ends too early also gives -1, so callers can ask for fields past its end and
    // test the results afterwards.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

struct TimeOfDay {
    std::int64_t nanos = 0;       // as written
    std::int64_t offsetNanos = 0; // the zone's offset from UTC, "+09:30" or "-05:00"; "Z" is 0
};

// "hh:mm:ss[.fffffffff]", then "Z" or an offset "+hh:mm" / "-hh:mm" or nothing, to the end of the text.
std::optional<TimeOfDay> parseTimeOfDay(QStringView text, qsizetype pos) {
    const int hours = readNumber(text, pos, 2);
    const int minutes = readNumber(text, pos + 3, 2);
    const int seconds = readNumber(text, pos + 6, 2);
    // The numbers are tested first: seconds of 0 or more prove that eight characters exist, so the
    // separators at pos + 2 and pos + 5 can be indexed. A leap second, 60, is refused.
    if (hours < 0 || minutes < 0 || seconds < 0 || text[pos + 2] != u':' || text[pos + 5] != u':' ||
        hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    TimeOfDay time;
    time.nanos = ((hours * 60 + minutes) * 60 + seconds) * nanosPerSecond;
    pos += 8;
    if (pos < text.size() && text[pos] == u'.') {
        std::int64_t unit = nanosPerSecond;
        qsizetype digits = 0;
        for (++pos; pos < text.size() && text[pos].isDigit(); ++pos, ++digits) {
            // A tenth digit would be finer than a nanosecond; the whole text is refused rather
            // than rounded.
            if (digits == 9)
                return std::nullopt;
            // Each digit is worth a tenth of the one before: ".25" adds 200,000,000 and then
            // 50,000,000 ns.
            unit /= 10;
            time.nanos += (text[pos].unicode() - u'0') * unit;
        }
        if (digits == 0)
            return std::nullopt;
    }
    if (pos < text.size() && text[pos] == u'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        const int offsetHours = readNumber(text, pos + 1, 2);
        const int offsetMinutes = readNumber(text, pos + 4, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59 ||
            text[pos + 3] != u':')
            return std::nullopt;
        time.offsetNanos = (offsetHours * 60 + offsetMinutes) * 60 * nanosPerSecond;
        if (text[pos] == u'-')
            time.offsetNanos = -time.offsetNanos;
        pos += 6;
    }
    if (pos != text.size())
        return std::nullopt;
    return time;
}

} // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return Timestamp{};
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    return Timestamp{local.date().toJulianDay(), local.time().msecsSinceStartOfDay() * nanosPerMilli};
}

Timestamp Timestamp::fromDate(QDate date) {
    return Timestamp{date.isValid() ? date.toJulianDay() : oleOriginJulianDay, 0};
}

Timestamp Timestamp::fromTime(QTime time) {
    return Timestamp{oleOriginJulianDay, time.isValid() ? time.msecsSinceStartOfDay() * nanosPerMilli : 0};
}

Timestamp Timestamp::fromOleDate(double days) {
    if (!std::isfinite(days))
        return Timestamp{};
    // OLE dates before the origin keep a positive time of day: -1.25 is 1899-12-29 06:00.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    std::int64_t day = oleOriginJulianDay + std::int64_t(whole);
    // Rounded to the nearest millisecond because a double cannot hold most times exactly: 0.1
    // gives 8,640,000 ms.
    std::int64_t nanos = std::llround(fraction * double(nanosPerDay) / double(nanosPerMilli)) * nanosPerMilli;
    if (nanos >= nanosPerDay) {
        nanos -= nanosPerDay;
        day += days < 0 ? -1 : 1;
    }
    return Timestamp{day, nanos};
}

std::optional<Timestamp> Timestamp::parse(QStringView text) {
    // A time with a zone is brought to UTC, around the clock; a date and time, into the day before or after.
    if (text.size() >= 8 && text[2] == u':') {
        if (const auto time = parseTimeOfDay(text, 0)) {
            // An offset stays below 24 hours, so adding one day keeps the sum positive before the
            // remainder: 01:00:00+09:30 is -8:30, then 15:30.
            const std::int64_t utc = (time->nanos - time->offsetNanos + nanosPerDay) % nanosPerDay;
            return Timestamp{oleOriginJulianDay, utc};
        }
    }
    const int year = readNumber(text, 0, 4);
    const int month = readNumber(text, 5, 2);
    const int day = readNumber(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || text[4] != u'-' || text[7] != u'-' ||
        !QDate::isValid(year, month, day))
        return std::nullopt;
    const std::int64_t julianDay = QDate(year, month, day).toJulianDay();
    if (text.size() == 10)
        return Timestamp{julianDay, 0};
    if (text[10] != u'T' && text[10] != u' ')
        return std::nullopt;
    const auto time = parseTimeOfDay(text, 11);
    if (!time)
        return std::nullopt;
    const std::int64_t utc = time->nanos - time->offsetNanos;
    // The offset's limit also keeps the shift to one day: 2024-01-01T01:00:00+09:30 gives -8:30,
    // so the result is 2023-12-31 at 15:30.
    const std::int64_t dayShift = utc < 0 ? -1 : utc >= nanosPerDay ? 1 : 0;
    return Timestamp{julianDay + dayShift, utc - dayShift * nanosPerDay};
}

QDateTime Timestamp::toDateTime() const {
    return QDateTime(date(), time());
}

QDate Timestamp::date() const {
    return QDate::fromJulianDay(julianDay);
}

QTime Timestamp::time() const {
    return QTime::fromMSecsSinceStartOfDay(int(nanosOfDay / nanosPerMilli));
}

double Timestamp::toOleDate() const {
    const double days = double(julianDay - oleOriginJulianDay);
    const double fraction = double(nanosOfDay) / double(nanosPerDay);
    // Mirrors fromOleDate: before the origin the time is subtracted, so 1899-12-29 06:00 is -1 -
    // 0.25 = -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

QString Timestamp::toString() const {
    QString text = date().toString(u"yyyy-MM-dd");
    const std::int64_t seconds = nanosOfDay / nanosPerSecond;
    text += QStringLiteral("T%1:%2:%3")
                .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    std::int64_t fraction = nanosOfDay % nanosPerSecond;
    if (fraction != 0) {
        int digits = 9;
        // The fraction is not zero here, so the loop ends. The digits left restore leading zeros:
        // 50,000,000 ns shrinks to 5 with two digits, written ".05".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
    }
    return text;
}

} // namespace data
