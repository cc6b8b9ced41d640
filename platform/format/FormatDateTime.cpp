/*
 * Renders a timestamp as text by walking a display pattern once from left to right. The timestamp
 * is first split into calendar and clock numbers; a Writer then handles one run of letters, one
 * literal or one separator per step and remembers the last field written, which decides whether an
 * 'm' means month or minute. Letters that stand for a default pattern are rendered by a further
 * Writer one level deeper, with that pattern read from FormatSettings at that moment.
 */
#include "format/FormatDateTime.h"

#include "format/FormatSettings.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int maxNesting = 2; // a default pattern naming another default pattern stops there

struct Parts {
    int year = 0, month = 0, day = 0, dayOfWeek = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool midnight = true;
};

// Clock parts are cut down to whole milliseconds, never rounded up: 3,723,004 ms gives 1 h, 2 min,
// 3 s and 4 ms.
Parts partsOf(const data::Timestamp& value) {
    Parts parts;
    const QDate date = QDate::fromJulianDay(value.julianDay);
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.dayOfWeek = date.dayOfWeek();
    const std::int64_t millis = value.nanosOfDay / 1'000'000;
    parts.hour = int(millis / 3'600'000);
    parts.minute = int(millis / 60'000 % 60);
    parts.second = int(millis / 1000 % 60);
    parts.millisecond = int(millis % 1000);
    // Tested on the nanoseconds, so half a millisecond past midnight still counts as a time of day
    // and 'c' shows it as 00:00:00.
    parts.midnight = value.nanosOfDay == 0;
    return parts;
}

// Good for one call of write(): the output and the last field are not reset. It holds a view of
// the pattern, so the pattern's text must outlive the call.
class Writer {
public:
    Writer(const data::Timestamp& value, int nesting)
        : m_value(value)
        , m_parts(partsOf(value))
        , m_nesting(nesting) {}

    QString write(QStringView pattern) {
        m_pattern = pattern;
        // The loop has no increment of its own; writeNext() must move m_pos on by at least one
        // character in every branch.
        for (m_pos = 0; m_pos < m_pattern.size();)
            writeNext();
        return m_out;
    }

private:
    void writeNext() {
        const QChar c = m_pattern[m_pos];
        const char16_t lower = c.toLower().unicode();
        if (c == u'\'' || c == u'"')
            return writeQuoted(c);
        // An 'a' that starts no marker falls through to the default case and is copied as text.
        if (lower == u'a' && writeMarker())
            return;
        switch (lower) {
        case u'c':
            ++m_pos;
            return writeDateAndTime();
        case u'd':
            return writeDay(take(u'd'));
        case u'm':
            return writeMonthOrMinute(take(u'm'));
        case u'y':
            return writeYear(take(u'y'));
        case u'h':
            return writeHour(take(u'h'));
        case u'n':
            take(u'n');
            // Ends the effect of an earlier hour, so a later 'm' is a month again. Separators and
            // literals leave m_last alone, which is why "hh:mm" still reads as hours and minutes.
            m_last = u'n';
            return number(m_parts.minute, lastCount());
        case u's':
            take(u's');
            m_last = u's';
            return number(m_parts.second, lastCount());
        case u'z':
            // 7 ms is "7" with 'z' or 'zz' and "007" from 'zzz' on.
            return number(m_parts.millisecond, take(u'z') > 2 ? 3 : 1);
        case u't':
            return nested(take(u't') == 1 ? FormatSettings().ShortTimeFormat
                                          : FormatSettings().LongTimeFormat);
        case u'/':
            ++m_pos;
            m_out += FormatSettings().DateSeparator;
            return;
        case u':':
            ++m_pos;
            m_out += FormatSettings().TimeSeparator;
            return;
        default:
            ++m_pos;
            m_out += c;
            return;
        }
    }

    // The length of the run of `letter` (either case) at the current position; moves past it.
    int take(char16_t letter) {
        const qsizetype start = m_pos;
        while (m_pos < m_pattern.size() && m_pattern[m_pos].toLower() == QChar(letter))
            ++m_pos;
        m_count = int(m_pos - start);
        return m_count;
    }
    int lastCount() const { return std::min(m_count, 2); }

    // Pads with zeros but never cuts: 12 with one digit is still "12".
    void number(int value, int digits) { m_out += QString::number(value).rightJustified(digits, u'0'); }

    // At the deepest level a default pattern writes nothing. Without this stop a ShortDateFormat
    // that contains "ddddd" would call itself without end.
    void nested(const QString& pattern) {
        if (m_nesting < maxNesting)
            m_out += Writer(m_value, m_nesting + 1).write(pattern);
    }

    // An unclosed quote takes the rest of the pattern. Two equal quotes in a row enclose nothing
    // and write nothing, so a quote character has to stand inside quotes of the other kind.
    void writeQuoted(QChar quote) {
        const qsizetype close = m_pattern.indexOf(quote, m_pos + 1);
        const qsizetype end = close < 0 ? m_pattern.size() : close;
        m_out += m_pattern.sliced(m_pos + 1, end - m_pos - 1);
        // Without the limit an unclosed quote would leave m_pos one past the end of the pattern.
        m_pos = std::min(end + 1, m_pattern.size());
    }

    void writeDateAndTime() {
        nested(FormatSettings().ShortDateFormat);
        if (!m_parts.midnight) {
            m_out += u' ';
            nested(FormatSettings().LongTimeFormat);
        }
    }

    void writeDay(int count) {
        const QLocale locale = QLocale::system();
        // Runs longer than six letters are treated as six, the long date.
        switch (std::min(count, 6)) {
        case 1:
        case 2:
            number(m_parts.day, count);
            break;
        case 3:
            m_out += locale.dayName(m_parts.dayOfWeek, QLocale::ShortFormat);
            break;
        case 4:
            m_out += locale.dayName(m_parts.dayOfWeek, QLocale::LongFormat);
            break;
        case 5:
            nested(FormatSettings().ShortDateFormat);
            break;
        default:
            nested(FormatSettings().LongDateFormat);
            break;
        }
        m_last = u'd';
    }

    void writeMonthOrMinute(int count) {
        // At 9:05 "h:mm" gives "9:05". Three or more letters are a month name even after an hour.
        if (m_last == u'h' && count <= 2) {
            number(m_parts.minute, count);
            m_last = u'n';
            return;
        }
        const QLocale locale = QLocale::system();
        if (count <= 2)
            number(m_parts.month, count);
        else
            m_out += locale.monthName(m_parts.month, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        m_last = u'm';
    }

    void writeYear(int count) {
        if (count <= 2)
            number(m_parts.year % 100, 2);
        else
            number(m_parts.year, 4);
        m_last = u'y';
    }

    void writeHour(int count) {
        int hour = m_parts.hour;
        // take() has already passed the 'h' run, so the search covers what follows it. With a
        // marker there, hour 0 becomes 12 and 13 becomes 1.
        if (hasMarkerAhead()) {
            hour %= 12;
            if (hour == 0)
                hour = 12;
        }
        number(hour, std::min(count, 2));
        m_last = u'h';
    }

    // "am/pm", "a/p" (in the case written) or "ampm" (the settings' texts) at the current position.
    bool writeMarker() {
        const bool pm = m_parts.hour >= 12;
        const QStringView rest = m_pattern.sliced(m_pos);
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            // The marker is cut from the pattern itself: at 15:00 "AM/PM" yields the two letters
            // from index 3, "PM".
            m_out += rest.sliced(pm ? 3 : 0, 2);
            m_pos += 5;
        } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            m_out += rest.sliced(pm ? 2 : 0, 1);
            m_pos += 3;
        } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
            m_out += pm ? FormatSettings().TimePMString : FormatSettings().TimeAMString;
            m_pos += 4;
        } else {
            return false;
        }
        return true;
    }

    // Looks for the same three markers as writeMarker() and must be kept in step with it. Quoted
    // text is skipped, so a literal 'a/p' does not switch the hour to the 12-hour clock; `quote`
    // is null outside literals.
    bool hasMarkerAhead() const {
        QChar quote;
        for (qsizetype i = m_pos; i < m_pattern.size(); ++i) {
            const QChar c = m_pattern[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c.toLower() == u'a') {
                const QStringView rest = m_pattern.sliced(i);
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive) ||
                    rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
                    rest.startsWith(u"ampm", Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    }

    data::Timestamp m_value;
    Parts m_parts;
    int m_nesting;
    QStringView m_pattern;
    qsizetype m_pos = 0;
    int m_count = 0;
    char16_t m_last = 0;
    QString m_out;
};

} // namespace

QString FormatDateTime(QStringView pattern, const data::Timestamp& value) {
    // DateTimeToStr() comes back here with the pattern "c", which is not empty, so the two calls
    // cannot loop.
    if (pattern.isEmpty())
        return DateTimeToStr(value);
    return Writer(value, 0).write(pattern);
}

QString DateToStr(const data::Timestamp& value) {
    return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

QString TimeToStr(const data::Timestamp& value) {
    return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

QString DateTimeToStr(const data::Timestamp& value) {
    return FormatDateTime(u"c", value);
}
