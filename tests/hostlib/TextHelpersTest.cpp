/*
 * Checks the text helpers for dates, numbers, split lists and ini files, mostly with tables of
 * inputs and expected results. Bad input has a fixed outcome for each helper: qvStrToDateTime
 * gives the caller's default, isNumeric gives false, Trunc throws, and ReadIniValue returns false
 * and leaves the caller's variable alone. The loops add the input or the case's name to a failure,
 * so that the broken row can be found.
 */
#include "qvLib/ReadIniValue.h"
#include "qvLib/qvDates.h"
#include "qvLib/qvUtils.h"
#include "support/gui/QtPrinters.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

// No case contains this date and time, so a fallback cannot be mistaken for a date that was read.
const QDateTime kDefault(QDate(1999, 9, 9), QTime(9, 9));

struct DateCase {
    const char* text;
    QDateTime expected;
};

TEST(HostDateText, ReadsHostDatesAndYyyymmddElseGivesTheDefault) {
    // The whole text has to fit, apart from blanks around it: a trailing x, a missing day, or
    // seven or nine digits instead of eight give the default. So do impossible values such as 30
    // February, month 13 or hour 25; they are not carried over into the next month or day. A
    // fraction of .5 means 500 milliseconds.
    const DateCase cases[] = {
        {"2024-03-02", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {"2024-3-2", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {"2024/03/02", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {" 2024-03-02 ", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {"2024-03-02 10:30", QDateTime(QDate(2024, 3, 2), QTime(10, 30))},
        {"2024-03-02 10:30:15", QDateTime(QDate(2024, 3, 2), QTime(10, 30, 15))},
        {"2024-03-02T10:30:15.5", QDateTime(QDate(2024, 3, 2), QTime(10, 30, 15, 500))},
        {"20240302", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
        {"20240302 08:05:00", QDateTime(QDate(2024, 3, 2), QTime(8, 5))},
        {"2024-02-30", kDefault},
        {"20241301", kDefault},
        {"2024-03-02 25:00", kDefault},
        {"2024030", kDefault},
        {"202403021", kDefault},
        {"2024-03", kDefault},
        {"", kDefault},
        {"abc", kDefault},
        {"2024-03-02x", kDefault},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(qvStrToDateTime(QString::fromUtf8(c.text), kDefault), c.expected) << c.text;
}

TEST(HostDateText, WritesYyyyMmDdAndReadsItBack) {
    const QDate date(2024, 3, 2);
    EXPECT_EQ(qvDateToStr(date), QStringLiteral("2024-03-02"));
    // The time is dropped and not rounded: one minute before midnight still gives the same day.
    EXPECT_EQ(qvDateToStr(QDateTime(date, QTime(23, 59))), QStringLiteral("2024-03-02"));
    EXPECT_EQ(qvStrToDateTime(qvDateToStr(date)).date(), date);
}

TEST(HostNumberText, IsNumericAcceptsDecimalNumbersOnly) {
    // The point may lead or trail but needs a digit beside it, and an exponent needs digits of its
    // own. Thousands separators and hexadecimal are refused.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},    {"3", true},   {"-12", true},  {"+7", true},     {"1.5", true},
        {".5", true},   {"5.", true},  {"1e3", true},  {"2.5E-2", true}, {" 42 ", true},
        {"", false},    {" ", false},  {"abc", false}, {"1.2.3", false}, {"1,000", false},
        {"--1", false}, {"1e", false}, {".", false},   {"0x10", false},  {"12a", false},
    };
    for (const auto& [text, numeric] : cases)
        EXPECT_EQ(isNumeric(QString::fromUtf8(text)), numeric) << '"' << text << '"';
}

TEST(HostNumberText, TruncDropsTheFractionTowardsZero) {
    // Rounding down would turn -2.9 into -3; dropping the fraction gives -2. A double holds 1e15 +
    // 0.5 exactly, so that row really has a fraction to drop.
    const std::pair<double, std::int64_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {-0.5, 0},
        {1e15 + 0.5, 1000000000000000},
        {-9.2e18, -9200000000000000000},
    };
    for (const auto& [value, whole] : cases)
        EXPECT_EQ(Trunc(value), whole) << value;
    // The 64-bit range ends near 9.22e18, so 9.3e18 is just outside while -9.2e18 above still
    // fits. Converting such values or NaN directly is undefined in C++, so they must be caught
    // before the cast.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 9.3e18, -9.3e18})
        EXPECT_THROW(Trunc(bad), std::range_error) << bad;
}

TEST(HostStringArrays, StrToArraySplitsAtEverySeparatorKeepingEmptyParts) {
    EXPECT_EQ(StrToArray(QStringLiteral("0,1,2"), QStringLiteral(",")), (QStringList{"0", "1", "2"}));
    // Three separators give four parts, the empty ones included, so positions in the list stay
    // meaningful.
    EXPECT_EQ(StrToArray(QStringLiteral("a,,b,"), QStringLiteral(",")), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(StrToArray(QStringLiteral("未复核|复核"), QStringLiteral("|")),
              (QStringList{"未复核", "复核"}));
    EXPECT_EQ(StrToArray(QStringLiteral("a::b"), QStringLiteral("::")), (QStringList{"a", "b"}));
    EXPECT_EQ(StrToArray(QStringLiteral("single"), QStringLiteral(",")), QStringList{"single"});
    // Empty text gives no parts at all, not one empty part.
    EXPECT_TRUE(StrToArray(QString(), QStringLiteral(",")).isEmpty());
}

struct IniCase {
    const char* name;
    const char* content;
    std::optional<int> expected; // nullopt: not read, the value stays
};

TEST(HostIniFile, ReadIniValueReadsTheKeysIntegerAsTheProfileReaderDoes) {
    // Section and key are matched without regard to case or to blanks around them, and only the
    // integer at the start of the value counts: "3 ; days" gives 3. The value 99999999999 is above
    // the largest int, 2147483647, and counts as not read instead of being cut to fit.
    const IniCase cases[] = {
        {"plain", "[SysInfo]\nAccountDateStep=-1\n", -1},
        {"case and blanks", "[ sysinfo ]\r\n  accountdatestep =  2 \r\n", 2},
        {"leading integer", "[SysInfo]\nAccountDateStep=3 ; days\n", 3},
        {"other section first", "[Other]\nAccountDateStep=9\n[SysInfo]\nAccountDateStep=4\n", 4},
        {"byte-order mark", "\xEF\xBB\xBF[SysInfo]\nAccountDateStep=5\n", 5},
        {"comment line", "[SysInfo]\n;AccountDateStep=6\n", std::nullopt},
        {"key elsewhere", "[Other]\nAccountDateStep=7\n", std::nullopt},
        {"not a number", "[SysInfo]\nAccountDateStep=abc\n", std::nullopt},
        {"empty value", "[SysInfo]\nAccountDateStep=\n", std::nullopt},
        {"overflow", "[SysInfo]\nAccountDateStep=99999999999\n", std::nullopt},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const IniCase& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // QFile buffers what is written; closing brings it to disk before ReadIniValue opens the
        // path.
        file.close();
        // No case expects 100, so finding it afterwards proves that the variable was not touched.
        int value = 100;
        EXPECT_EQ(ReadIniValue(path, QStringLiteral("SysInfo"), QStringLiteral("AccountDateStep"), value),
                  c.expected.has_value())
            << c.name;
        EXPECT_EQ(value, c.expected.value_or(100)) << c.name;
    }
    int value = 100;
    // A missing file behaves like a missing key: false, and the value stays.
    EXPECT_FALSE(ReadIniValue(dir.filePath("missing.ini"), QStringLiteral("SysInfo"),
                              QStringLiteral("AccountDateStep"), value));
    EXPECT_EQ(value, 100);
}

} // namespace
