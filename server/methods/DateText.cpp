/*
 * Turns the date texts callers send into QDate values, and dates and moments into the text the
 * database stores. parse picks a layout by length and separator position, reads year, month and
 * day as digits, and leaves impossible dates to QDate. An absent date travels through fromSql and
 * the optional toSql as nullopt.
 */
#include "methods/DateText.h"

#include <QDateTime>
#include <QTime>

namespace server::DateText {

namespace {

// Gives -1 as soon as a character is not an ASCII digit. The range must lie inside the text, which
// parse ensures by testing the size first.
int digitsAt(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A time of day after the date: " hh:mm:ss" or "Thh:mm:ss", seconds optionally with a fraction.
bool isTimeOfDay(QStringView rest) {
    if (rest.isEmpty())
        return true;
    if (rest[0] != u' ' && rest[0] != u'T')
        return false;
    const QStringView time = rest.mid(1).trimmed();
    // After the eighth character only a dot is accepted, and what follows it is not examined:
    // "10:30:00.5" passes.
    const QStringView whole = time.left(8);
    return QTime::fromString(whole.toString(), QStringLiteral("hh:mm:ss")).isValid() &&
           (time.size() == 8 || time[8] == u'.');
}

} // namespace

std::optional<QDate> parse(QStringView text) {
    const QStringView value = text.trimmed();
    int year = -1;
    int month = -1;
    int day = -1;
    qsizetype end = 0;
    if (value.size() >= 10 && (value[4] == u'-' || value[4] == u'/') && value[7] == value[4]) {
        year = digitsAt(value, 0, 4);
        month = digitsAt(value, 5, 2);
        day = digitsAt(value, 8, 2);
        end = 10;
    } else if (value.size() == 8) {
        year = digitsAt(value, 0, 4);
        month = digitsAt(value, 4, 2);
        day = digitsAt(value, 6, 2);
        end = 8;
    }
    // A text that matched neither layout still has -1 in all three parts and is refused here.
    if (year < 0 || month < 0 || day < 0 || !isTimeOfDay(value.mid(end)))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString toSql(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> toSql(const std::optional<QDate>& date) {
    return date ? std::optional<QString>(toSql(*date)) : std::nullopt;
}

std::optional<QDate> fromSql(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    return parse(text);
}

QString timestampToSql(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace server::DateText
