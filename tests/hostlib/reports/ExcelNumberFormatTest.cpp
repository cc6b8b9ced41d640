/*
 * Runs tables of display patterns through ExcelNumberFormat and ExcelDateFormat and compares the
 * resulting Excel format codes.
 */
#include "reports/ExcelNumberFormat.h"

#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char16_t* pattern;
    const char16_t* excel;
};

TEST(ExcelNumberFormat, GivesTheSamePictureForNumericPatterns) {
    // A comma turns on grouping wherever it stands, while the zeros set the least number of
    // digits: 00,0 has three, hence #,000. An empty negative section is written out with a minus
    // sign, and text in single quotes moves to double quotes.
    const FormatCase cases[] = {
        {u"", u""},
        {u"0.00", u"0.00"},
        {u",0.00", u"#,##0.00"},
        {u",0.000000;-,0.000000", u"#,##0.000000;-#,##0.000000"},
        {u"#,##0.00;(#,##0.00);-", u"#,##0.00;(#,##0.00);-"},
        {u"00,0", u"#,000"},
        {u"0.00;;'零'", u"0.00;-0.00;\"零\""},
        {u"0.00'元'", u"0.00\"元\""},
        {u"0%", u"0%"},
        {u"0.00E+00", u"0.00E+00"},
        {u"\"合计：\"0", u"\"合计：\"0"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ExcelNumberFormat(QStringView(c.pattern)), QString::fromUtf16(c.excel))
            << QString::fromUtf16(c.pattern).toStdString();
}

TEST(ExcelNumberFormat, GivesTheSamePictureForDatePatterns) {
    // Minutes change from nn to mm, since Excel tells them from months by the hours or seconds
    // beside them. Milliseconds change from zzz to 000.
    const FormatCase cases[] = {
        {u"yyyy-mm-dd", u"yyyy-mm-dd"},
        {u"yyyy/mm/dd hh:nn", u"yyyy-mm-dd hh:mm"}, // the date separator of the settings
        {u"c", u"yyyy-mm-dd hh:mm:ss"},
        {u"ddddd", u"yyyy-mm-dd"},
        {u"hh:nn:ss.zzz", u"hh:mm:ss.000"},
        {u"h:nn ampm", u"h:mm AM/PM"},
        {u"yyyy'年'm'月'd'日'", u"yyyy\"年\"m\"月\"d\"日\""},
        {u"dddd d mmmm yy", u"dddd d mmmm yy"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ExcelDateFormat(QStringView(c.pattern)), QString::fromUtf16(c.excel))
            << QString::fromUtf16(c.pattern).toStdString();
}

} // namespace
