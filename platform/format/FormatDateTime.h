#pragma once

#include "recordset/Timestamp.h"

#include <QString>
#include <QStringView>

// Date and time display patterns of the platform (the language of FormatDateTime and of date
// fields' DisplayFormat); letters in either case:
//   d dd             day of month;  ddd dddd  short and long day name;  ddddd dddddd  short and long date
//   m mm             month, or minutes right after an hour;  mmm mmmm  short and long month name
//   yy yyyy          year in two or four digits;  h hh  hour;  n nn  minute;  s ss  second
//   z zzz            millisecond;  t tt  short and long time;  c  short date, then long time unless midnight
//   am/pm a/p ampm   12-hour clock with its marker;  /  date separator;  :  time separator
//   '...' "..."      literal text; any other character is copied as it stands.
QString FormatDateTime(QStringView pattern, const data::Timestamp& value);

// The platform's default texts: short date; long time; short date and, unless midnight, long time.
QString DateToStr(const data::Timestamp& value);
QString TimeToStr(const data::Timestamp& value);
QString DateTimeToStr(const data::Timestamp& value);
