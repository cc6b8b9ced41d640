/*
 * Covers the text made from a timestamp by a date pattern and by the default settings. A table
 * runs patterns through FormatDateTime; the tests after it change the shared FormatSettings, so
 * they save a copy first and put it back at the end for whatever runs next.
 */
#include "format/FormatDateTime.h"

#include "format/FormatSettings.h"
#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

data::Timestamp at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    data::Timestamp t;
    t.julianDay = QDate(y, mo, d).toJulianDay();
    // The LL factors keep the sum in 64 bits, as one hour alone is 3,600,000,000,000 ns. 09:04:03
    // is 32,643 s, or 32,643,000,000,000 ns.
    t.nanosOfDay = ((h * 3600LL + mi * 60LL + s) * 1000LL + ms) * 1'000'000LL;
    return t;
}

struct DateCase {
    const char16_t* pattern;
    data::Timestamp value;
    const char16_t* expected;
};

class FormatDateTimeCases : public testing::TestWithParam<DateCase> {};

TEST_P(FormatDateTimeCases, Formats) {
    const DateCase& c = GetParam();
    EXPECT_EQ(FormatDateTime(c.pattern, c.value), QString::fromUtf16(c.expected))
        << "pattern " << QString::fromUtf16(c.pattern).toStdString();
}

// Upper and lower case date letters mean the same, and nn is minutes. am/pm switches to a 12-hour
// clock, so 0:05 is 12:05 and 13:05 is 1:05. c leaves out a midnight time, and an empty pattern
// acts like c.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTimeCases,
    testing::Values(DateCase{u"yyyy-mm-dd", at(2024, 1, 5), u"2024-01-05"},
                    DateCase{u"YYYY-MM-DD", at(2024, 1, 5), u"2024-01-05"},
                    DateCase{u"yyyymmdd", at(2024, 12, 31), u"20241231"},
                    DateCase{u"yy/m/d", at(2009, 3, 7), u"09-3-7"},
                    DateCase{u"hh:mm:ss", at(2024, 1, 5, 9, 4, 3), u"09:04:03"}, // mm after hh: minutes
                    DateCase{u"yyyy-mm-dd hh:nn:ss.zzz", at(2024, 1, 5, 23, 59, 58, 7),
                             u"2024-01-05 23:59:58.007"},
                    DateCase{u"h:nn am/pm", at(2024, 1, 5, 13, 5), u"1:05 pm"},
                    DateCase{u"h:nn AM/PM", at(2024, 1, 5, 0, 5), u"12:05 AM"},
                    DateCase{u"h a/p", at(2024, 1, 5, 12), u"12 p"},
                    DateCase{u"yyyy'年'm'月'd'日'", at(2024, 2, 9), u"2024年2月9日"},
                    DateCase{u"\"d\"d", at(2024, 2, 9), u"d9"}, DateCase{u"c", at(2024, 2, 9), u"2024-02-09"},
                    DateCase{u"c", at(2024, 2, 9, 8, 30), u"2024-02-09 08:30:00"},
                    DateCase{u"ddddd", at(2024, 2, 9), u"2024-02-09"},
                    DateCase{u"tt", at(2024, 2, 9, 8, 30, 15), u"08:30:15"},
                    DateCase{u"", at(2024, 2, 9, 8, 30), u"2024-02-09 08:30:00"}));

TEST(FormatDateTime, DefaultTextsFollowTheSettings) {
    const TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy/m/d");
    FormatSettings().DateSeparator = u'.';
    // '/' in the pattern stands for DateSeparator, so yyyy/m/d comes out with dots.
    EXPECT_EQ(DateToStr(at(2024, 3, 4)), "2024.3.4");
    EXPECT_EQ(DateTimeToStr(at(2024, 3, 4, 10)), "2024.3.4 10:00:00");
    EXPECT_EQ(TimeToStr(at(2024, 3, 4, 10, 1, 2)), "10:01:02");
    FormatSettings() = saved;
}

TEST(FormatDateTime, ADefaultPatternNamingItselfStops) {
    const TFormatSettings saved = FormatSettings();
    FormatSettings().ShortDateFormat = QStringLiteral("c");
    // c expands to ShortDateFormat, which here is c again; the expansion has to end with empty
    // text, not recurse forever.
    EXPECT_EQ(DateToStr(at(2024, 3, 4)), "");
    FormatSettings() = saved;
}

} // namespace
