#pragma once

#include <QString>
#include <QStringView>

// Spreadsheet number formats for what the grid shows: a numeric display pattern (the FormatFloat
// language) or a date pattern (the FormatDateTime language) turned into the same picture in the
// spreadsheet's format language, so a cell written as a number or a date shows as in the grid.
// Literal text is quoted; an empty pattern gives the empty format (the spreadsheet's general one).
QString ExcelNumberFormat(QStringView floatPattern);
QString ExcelDateFormat(QStringView dateTimePattern);
