#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The host's date text: "yyyy-MM-dd".
QString qvDateToStr(const QDate& date);
QString qvDateToStr(const QDateTime& dateTime); // the date part

// Reads a date (and optional time of day) written as the host writes dates ("2024-03-02",
// "2024-03-02 10:30:00", also with "/" or a "T") or as YYYYMMDD ("20240302", optionally followed
// by a time); `defaultValue` for any other text, an empty one included.
QDateTime qvStrToDateTime(const QString& text, const QDateTime& defaultValue = {});
