/*
 * Writes dates in one fixed form and reads several. Parsing first matches the text's shape, then
 * lets QDate and QTime reject impossible values.
 */
#include "qvLib/qvDates.h"

#include <QRegularExpression>

namespace {

// Year, month and day, then an optional time of day (hours, minutes, optional seconds and
// milliseconds). Separated dates may drop leading zeros; YYYYMMDD has none.
const QRegularExpression& DateTimePattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{4})[-/](\d{1,2})[-/](\d{1,2})|(\d{4})(\d{2})(\d{2}))(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    return pattern;
}

int Captured(const QRegularExpressionMatch& match, int group) {
    return match.captured(group).toInt();
}

} // namespace

QString qvDateToStr(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString qvDateToStr(const QDateTime& dateTime) {
    return qvDateToStr(dateTime.date());
}

QDateTime qvStrToDateTime(const QString& text, const QDateTime& defaultValue) {
    const QRegularExpressionMatch match = DateTimePattern().match(text.trimmed());
    if (!match.hasMatch())
        return defaultValue;
    // Groups 1 to 3 hold a separated date and 4 to 6 a compact one; only one set is filled.
    const int first = match.capturedLength(1) > 0 ? 1 : 4;
    const QDate date(Captured(match, first), Captured(match, first + 1), Captured(match, first + 2));
    // The digits are a fraction of a second: ".5" is padded to "500" milliseconds, and no fraction
    // becomes "000".
    const QString fraction = match.captured(10).leftJustified(3, QLatin1Char('0'));
    // Groups that did not match read as 0, so a date alone means midnight.
    const QTime time(Captured(match, 7), Captured(match, 8), Captured(match, 9), fraction.toInt());
    // The pattern lets 2024-02-30 and 25:00 through; they are turned down here.
    if (!date.isValid() || !time.isValid())
        return defaultValue;
    return QDateTime(date, time);
}
