/*
 * Covers number patterns applied to doubles and to exact decimals, through FormatFloat or through
 * a pattern compiled once. Doubles run through a table of pattern, value and expected text; the
 * later tests take decimals, values that are not finite, and separators. The separator test
 * changes the shared settings and restores them.
 */
#include "format/FormatFloat.h"

#include "format/FormatSettings.h"
#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct FloatCase {
    const char16_t* pattern;
    double value;
    const char16_t* expected;
};

class FormatFloatCases : public testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatCases, FormatsDoubles) {
    const FloatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(c.pattern, c.value), QString::fromUtf16(c.expected))
        << "pattern " << QString::fromUtf16(c.pattern).toStdString() << " value " << c.value;
}

// Digits fill the placeholders from the right, around literals, so 00-00 turns 1234 into 12-34.
// Rounding comes before the choice of section: -0.001 at two decimals is zero and takes the third
// section, or the first when there is no third. An empty negative section falls back to the first
// with a minus sign. '%' is a literal and the decimals go on after it: 2.1234567 gives 2.123456%7.
// E+ writes a plus before the exponent, E- leaves it out, and 00.0 keeps two digits before the
// point: 12.3E+2.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatCases,
    testing::Values(
        // grouping and fixed decimals, as the lists show amounts
        FloatCase{u",##0.00", 1000000, u"1,000,000.00"}, FloatCase{u",##0.00", 0, u"0.00"},
        FloatCase{u",##0.00", 999.995, u"1,000.00"}, FloatCase{u",##0.00", -1234.5, u"-1,234.50"},
        FloatCase{u",##0.00", 0.004, u"0.00"},
        FloatCase{u",##0.00", -0.004, u"0.00"}, // rounds to zero: no minus sign
        FloatCase{u"#,##0.0000", 1234567.89, u"1,234,567.8900"},
        FloatCase{u"0.00", 2.675, u"2.68"}, // shortest text 2.675, rounded half away from zero
        FloatCase{u"0.00", 1.005, u"1.01"}, FloatCase{u"0.00", 12345678901234.5, u"12345678901234.50"},
        FloatCase{u"0", 2.5, u"3"}, FloatCase{u"0", -2.5, u"-3"},
        // optional digits
        FloatCase{u"#.##", 0, u""}, FloatCase{u"#.##", 0.5, u".5"}, FloatCase{u"#.##", 12, u"12"},
        FloatCase{u"0.##", 2, u"2"}, FloatCase{u"0.##", 2.1, u"2.1"},
        FloatCase{u",0.##", 1234567.125, u"1,234,567.13"}, FloatCase{u",#.##", 1000, u"1,000"},
        FloatCase{u"000", 7, u"007"}, FloatCase{u".00", 12.5, u"12.50"}, FloatCase{u"00-00", 1234, u"12-34"},
        FloatCase{u"00-00", 5, u"00-05"},
        // sections
        FloatCase{u",0.00;-,0.00", -1234.5, u"-1,234.50"},
        FloatCase{u"#,##0.00;(#,##0.00)", -1234.5, u"(1,234.50)"},
        FloatCase{u"#,##0.00;(#,##0.00);zero", 0, u"zero"}, FloatCase{u"0.00;(0.00);zero", -0.001, u"zero"},
        FloatCase{u"0.00;(0.00)", -0.001, u"0.00"}, FloatCase{u"0.00;;zero", -5, u"-5.00"},
        FloatCase{u"0.00;", -5, u"-5.00"},
        // literals: quoted text and plain characters such as '%'
        FloatCase{u"0.00' yuan'", 3, u"3.00 yuan"}, FloatCase{u"\"#\"0", 3, u"#3"},
        FloatCase{u"0.00';'x;(0.00)", 1, u"1.00;x"}, // ';' inside quotes does not split
        FloatCase{u"0.00';'x;(0.00)", -1, u"(1.00)"}, FloatCase{u",0.000000%######", 2.5, u"2.500000%"},
        FloatCase{u",0.000000%######", 2.1234567, u"2.123456%7"},
        // scientific
        FloatCase{u"0.00E+00", 1234.5, u"1.23E+03"}, FloatCase{u"0.00E+00", 0.000123, u"1.23E-04"},
        FloatCase{u"0.00E-00", 1234.5, u"1.23E03"}, FloatCase{u"00.0E+0", 1234.5, u"12.3E+2"},
        FloatCase{u"0.###E+0", 0, u"0E+0"},
        // empty pattern: the general form
        FloatCase{u"", 1234.5, u"1234.5"}, FloatCase{u"", 0.1 + 0.2, u"0.3"}, FloatCase{u"", 1e20, u"1E20"},
        FloatCase{u"", -1.5e-7, u"-1.5E-7"}, FloatCase{u"", 0.00001, u"0.00001"},
        FloatCase{u"", 123456789012345.0, u"123456789012345"}));

TEST(FormatFloat, ExactDecimalsNeverPassThroughADouble) {
    // 20 significant digits: a double would lose the last ones.
    const auto big = data::Decimal::parse(u"12345678901234567.891");
    // The parse result is dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(big);
    EXPECT_EQ(FormatFloat(u",##0.000", *big), "12,345,678,901,234,567.891");
    EXPECT_EQ(FormatFloat(u"0.00", *big), "12345678901234567.89");
    // -2675 with scale 3 is -2.675, and the half goes away from zero.
    EXPECT_EQ(FormatFloat(u"0.00", data::Decimal(-2675, 3)), "-2.68");
    EXPECT_EQ(FormatFloat(u",##0.00", data::Decimal(100000000, 2)), "1,000,000.00");
    EXPECT_EQ(FormatFloat(u"", data::Decimal(15000, 4)), "1.5");
    // -0.004 rounds to zero at two decimals, so the third section is used; its '-' is a literal,
    // not a sign.
    EXPECT_EQ(FormatFloat(u"0.00;(0.00);-", data::Decimal(-4, 3)), "-");
}

TEST(FormatFloat, NotFiniteValuesAreNamed) {
    // There are no digits to fill in here, so the name replaces the whole pattern.
    EXPECT_EQ(FormatFloat(u"0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat(u"0.00", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
}

TEST(FormatFloat, SeparatorsFollowTheSettings) {
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    // ',' and '.' in the pattern are symbols, not output: they come out as the separators set
    // above.
    EXPECT_EQ(FormatFloat(u",##0.00", 1234.5), "1 234,50");
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    FormatSettings() = saved;
}

TEST(FormatFloat, ACompiledPatternServesManyValues) {
    const TFloatFormat format(u",##0.00;-,##0.00;'-'");
    EXPECT_EQ(format.Format(1e6), "1,000,000.00");
    // The minus sign comes from the second section's own '-'; no other is added.
    EXPECT_EQ(format.Format(-0.5), "-0.50");
    EXPECT_EQ(format.Format(0.0), "-");
    EXPECT_FALSE(format.IsEmpty());
    EXPECT_TRUE(TFloatFormat().IsEmpty());
}

} // namespace
