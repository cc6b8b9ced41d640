/*
 * Tests a decimal number held as an integer of up to 38 digits with a scale, the count of digits
 * after the point. Parsing keeps the scale as written while printing drops trailing zeros, and
 * comparison goes by value whatever the scales. Rounding goes half away from zero, and results too
 * long for 38 digits either keep their scale or throw.
 */
#include "recordset/Decimal.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <stdexcept>

using data::Decimal;

TEST(Decimal, ParsesAndPrintsCanonically) {
    struct Case {
        const char16_t* text;
        const char* canonical;
        // Digits after the point as written, trailing zeros included: "007.100" prints as 7.1 but
        // has scale 3.
        int scale;
    };
    const Case cases[] = {
        {u"1234.56", "1234.56", 2},
        {u"-1.23", "-1.23", 2},
        {u".00", "0", 2},
        {u"-.5", "-0.5", 1},
        {u"+5", "5", 0},
        {u"007.100", "7.1", 3},
        {u"-0.000", "0", 3},
        {u"12.", "12", 0},
        {u"99999999999999999999999999999999999999", "99999999999999999999999999999999999999", 0},
        {u"-0.00000000000000000000000000000000000001", "-0.00000000000000000000000000000000000001", 38},
        {u"1234567890123456789012345678.9012345678", "1234567890123456789012345678.9012345678", 10},
    };
    for (const Case& c : cases) {
        const auto value = Decimal::parse(c.text);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(value) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(value->toString().toStdString(), c.canonical);
        EXPECT_EQ(value->scale(), c.scale) << c.canonical;
    }
}

TEST(Decimal, RefusesWhatIsNoPlainDecimal) {
    for (const char16_t* text : {u"", u"-", u".", u"1e3", u"1.2.3", u"12a", u"--1", u"1 2", u"０",
                                 u"123456789012345678901234567890123456789"}) // 39 digits
        EXPECT_FALSE(Decimal::parse(text)) << QString::fromUtf16(text).toStdString();
}

TEST(Decimal, ComparesByValueAcrossScales) {
    // Dereferences without a check, so it may only be given texts that parse.
    const auto d = [](const char16_t* text) { return *Decimal::parse(text); };
    EXPECT_EQ(d(u"1.50"), d(u"1.5"));
    EXPECT_EQ(d(u"0"), d(u"-0.00"));
    EXPECT_LT(d(u"-1.5"), d(u"-1.25"));
    EXPECT_LT(d(u"-0.001"), d(u"0"));
    EXPECT_GT(d(u"2"), d(u"1.99999999999999999999999999999999999"));
    // These differ only in the 38th digit, which a comparison through double would lose.
    EXPECT_LT(d(u"99999999999999999999999999999999999998"), d(u"99999999999999999999999999999999999999"));
    EXPECT_GT(d(u"0.00000000000000000000000000000000000002"), d(u"0.00000000000000000000000000000000000001"));
    // QVariant compares with the type's own equality, so differing scales must not make equal
    // values differ there.
    EXPECT_EQ(QVariant::fromValue(d(u"1.50")), QVariant::fromValue(d(u"1.5")));
    EXPECT_EQ(Decimal(5, -2), d(u"500")) << "a negative scale multiplies";
    EXPECT_EQ(Decimal(123456, 40).scale(), 38);
    // Dropping two digits turns 123456 into 1234.56, which rounds to 1235.
    EXPECT_EQ(Decimal(123456, 40), Decimal(1235, 38)) << "a scale beyond 38 rounds";
}

TEST(Decimal, RescalesRoundingHalfAwayFromZeroAndFormatsFixed) {
    struct Case {
        const char16_t* text;
        // The number of decimals asked for, which may be more than the text has: 1.2 at scale 4
        // gives 1.2000.
        int scale;
        const char* fixed;
    };
    const Case cases[] = {
        {u"2.345", 2, "2.35"},
        {u"-2.345", 2, "-2.35"},
        {u"2.344", 2, "2.34"},
        {u"0.5", 0, "1"},
        {u"-0.5", 0, "-1"},
        {u"0.49", 0, "0"},
        {u"1.2", 4, "1.2000"},
        {u"7", 2, "7.00"},
        {u"-0.001", 2, "0.00"},
        {u"9.995", 2, "10.00"},
        // 38-digit fractions: twice their remainder does not fit in 128 bits.
        {u".99999999999999999999999999999999999999", 0, "1"},
        {u"-.85000000000000000000000000000000000000", 0, "-1"},
        {u".50000000000000000000000000000000000000", 0, "1"},
        {u".49999999999999999999999999999999999999", 0, "0"},
        {u".99999999999999999999999999999999999999", 37, "1.0000000000000000000000000000000000000"},
        {u"9999999999999999999999999999999999999.9", 0, "10000000000000000000000000000000000000"},
        {u"-9999999999999999999999999999999999999.5", 0, "-10000000000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        const Decimal value = *Decimal::parse(c.text);
        EXPECT_EQ(value.toFixed(c.scale).toStdString(), c.fixed) << QString::fromUtf16(c.text).toStdString();
        // Checks the rescaled value against the same expected text, so that formatting and
        // rescaling cannot round differently.
        EXPECT_EQ(value.rescaled(c.scale), *Decimal::parse(QString::fromLatin1(c.fixed)));
    }
    // Scale 2 would need two more digits, 40 in all, so the scale stays 0 instead of the value
    // overflowing.
    EXPECT_EQ(Decimal::parse(u"99999999999999999999999999999999999999")->rescaled(2).scale(), 0)
        << "no room for more digits: the value stays exact";
    EXPECT_EQ(Decimal(5, -37).toString().toStdString(), "50000000000000000000000000000000000000");
    EXPECT_THROW(Decimal(5, -38), std::overflow_error) << "39 digits do not fit";
}

TEST(Decimal, ConvertsToAndFromDouble) {
    // Exact equality is intended: the result must be the very double the compiler makes of the
    // same literal.
    EXPECT_EQ(Decimal::parse(u"0.1")->toDouble(), 0.1);
    EXPECT_EQ(Decimal::parse(u"-1234.5678")->toDouble(), -1234.5678);
    EXPECT_EQ(Decimal::parse(u"12345678901234567890.123")->toDouble(), 12345678901234567890.123);
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.67") << "2.675 is 2.67499999... in binary";
    // Unlike 2.675, 0.125 is exact in binary, so this is a true half and rounds away from zero.
    EXPECT_EQ(Decimal::fromDouble(-0.125, 2).toFixed(2), "-0.13");
    // Too large for a 64-bit integer, so the conversion must not pass through one.
    EXPECT_EQ(Decimal::fromDouble(1e20, 0).toString(), "100000000000000000000");
}
