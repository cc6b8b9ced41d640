/*
 * Checks how Timestamp parses text, prints it in one canonical form, and converts to and from OLE
 * dates and Qt types. Many expectations go through toString, so parsing and printing are tested
 * together. A text with a time alone falls on 1899-12-30, the day OLE dates count from.
 */
#include "recordset/Timestamp.h"

#include <gtest/gtest.h>

using data::Timestamp;

TEST(Timestamp, ParsesTheFormsOfRecordSetTextAndPrintsCanonically) {
    struct Case {
        const char16_t* text;
        const char* canonical;
    };
    const Case cases[] = {
        {u"2024-01-31T10:20:30", "2024-01-31T10:20:30"},
        {u"2024-01-31T10:20:30.123456789", "2024-01-31T10:20:30.123456789"},
        {u"2024-01-31T10:20:30.500", "2024-01-31T10:20:30.5"},
        {u"2024-01-31T10:20:30Z", "2024-01-31T10:20:30"},
        {u"2024-01-31 00:00:00", "2024-01-31T00:00:00"},
        {u"2024-02-29", "2024-02-29T00:00:00"},
        {u"13:14:15", "1899-12-30T13:14:15"},
    };
    for (const Case& c : cases) {
        const auto stamp = Timestamp::parse(c.text);
        ASSERT_TRUE(stamp) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(stamp->toString().toStdString(), c.canonical);
    }
    // A refused text gives an empty optional. Among these, 2023 has no 29 February, the seconds
    // may not be left out, and ten fraction digits are one too many.
    for (const char16_t* bad :
         {u"", u"2023-02-29", u"2024-13-01", u"2024-01-31T24:00:00", u"2024-01-31T10:20",
          u"2024-01-31T10:20:30.", u"2024-01-31T10:20:30.1234567890", u"2024/01/31", u"x"})
        EXPECT_FALSE(Timestamp::parse(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(Timestamp, OleDatesCountFromTheOriginWithTimeAsFraction) {
    const Timestamp noonAfterOrigin = *Timestamp::parse(u"1899-12-31T12:00:00");
    EXPECT_DOUBLE_EQ(noonAfterOrigin.toOleDate(), 1.5);
    const Timestamp beforeOrigin = *Timestamp::parse(u"1899-12-29T06:00:00");
    // Before the origin the time still adds to the magnitude: 29 December is -1 and 06:00 is a
    // quarter day, so the result is -1.25 and not -0.75.
    EXPECT_DOUBLE_EQ(beforeOrigin.toOleDate(), -1.25);
    EXPECT_EQ(Timestamp::fromOleDate(-1.25), beforeOrigin);
    EXPECT_EQ(Timestamp::fromOleDate(45322.5).toString(), "2024-01-31T12:00:00");
    // The value is less than a microsecond short of midnight, so rounding carries into the next
    // day.
    EXPECT_EQ(Timestamp::fromOleDate(0.99999999999).toString(), "1899-12-31T00:00:00")
        << "rounds to the millisecond";
}

TEST(Timestamp, ConvertsToAndFromQtTypes) {
    const QDateTime local(QDate(2024, 3, 1), QTime(8, 9, 10, 11));
    const Timestamp stamp = Timestamp::fromDateTime(local);
    EXPECT_EQ(stamp.toDateTime(), local);
    EXPECT_EQ(Timestamp::fromDate(QDate(2000, 1, 1)).toString(), "2000-01-01T00:00:00");
    EXPECT_EQ(Timestamp::fromTime(QTime(1, 2, 3)).date(), QDate(1899, 12, 30));
    EXPECT_EQ(Timestamp::parse(u"2024-01-31T10:20:30.123456789")->time(), QTime(10, 20, 30, 123));
    // One nanosecond is enough to order two stamps, although QTime above keeps only milliseconds.
    EXPECT_LT(*Timestamp::parse(u"2024-01-31T10:20:30.1"),
              *Timestamp::parse(u"2024-01-31T10:20:30.100000001"));
}
