#pragma once

#include <QChar>
#include <QString>

// The separators and date/time patterns by which numbers and dates are shown (the system's regional
// settings). One process-wide instance; display code reads it at every call, so a change shows at
// the next repaint.
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    // Patterns in the FormatDateTime language ("/" and ":" stand for the separators above).
    QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString LongDateFormat = QStringLiteral("yyyy'年'm'月'd'日'");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
};

TFormatSettings& FormatSettings();
