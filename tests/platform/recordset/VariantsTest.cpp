/*
 * Pins down how the Var helpers treat a QVariant: null against unassigned, text form, array
 * bounds, equality and kind of number. Null and unassigned are two separate states that VarIsClear
 * accepts alike. Equality goes by value across integers, floats, decimals, numeric texts and
 * dates, so operands need not share a type. Most tests run over a table, and a new rule is added
 * as one more row.
 */
#include "base/Variants.h"

#include "recordset/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using data::Decimal;

namespace {

// The text must be a valid decimal, because the parse result is dereferenced without a check.
QVariant decimal(const char16_t* text) {
    return QVariant::fromValue(*Decimal::parse(text));
}

} // namespace

TEST(Variants, NullAndUnassignedAreDistinct) {
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsEmpty(Null()));
    EXPECT_TRUE(VarIsEmpty(Unassigned()));
    EXPECT_FALSE(VarIsNull(Unassigned()));
    // A null QString is still a text here, not Null.
    EXPECT_FALSE(VarIsNull(QVariant(QString())));
    EXPECT_FALSE(VarIsNull(QVariant(0)));
    EXPECT_TRUE(VarIsClear(Null()) && VarIsClear(Unassigned()));
}

TEST(Variants, TextOfValues) {
    // The rows fix several rules. 0.1 + 0.2 prints as 0.3 although the double is slightly larger.
    // -9007199254740993 needs more than the 53 bits of a double, so it must not pass through one.
    // Decimals lose trailing zeros, and a date-time at midnight prints the date alone.
    const std::pair<QVariant, const char*> cases[] = {
        {Null(), ""},
        {Unassigned(), ""},
        {QVariant(true), "True"},
        {QVariant(42), "42"},
        {QVariant(qlonglong(-9007199254740993)), "-9007199254740993"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1234567.5), "1234567.5"},
        {decimal(u"1.2300"), "1.23"},
        {decimal(u"-.5"), "-0.5"},
        {QVariant(QDate(2024, 1, 31)), "2024-01-31"},
        {QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))), "2024-01-31"},
        {QVariant(QDateTime(QDate(2024, 1, 31), QTime(9, 5, 7))), "2024-01-31 09:05:07"},
        {QVariant(QStringLiteral("银行")), "银行"},
        {VarArrayOf({1, QStringLiteral("x")}), "1,x"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(VarToStr(value).toStdString(), text);
}

TEST(Variants, ArraysHaveBoundsFromZero) {
    EXPECT_TRUE(VarIsArray(VarArrayOf({1, 2})));
    EXPECT_FALSE(VarIsArray(QVariant(1)));
    EXPECT_EQ(VarArrayHighBound(VarArrayOf({1, 2, 3})), 2);
    // Anything but an array gives -1, so a loop from 0 to the high bound does not run.
    EXPECT_EQ(VarArrayHighBound(QVariant(1)), -1);
    // Both bounds are inclusive: 0 to 3 makes four elements, and element 3 is the last, still
    // unassigned.
    const QVariant created = VarArrayCreate(0, 3);
    EXPECT_EQ(VarArrayHighBound(created), 3);
    EXPECT_TRUE(VarIsEmpty(created.toList()[3]));
}

TEST(Variants, ValueEquality) {
    struct Case {
        QVariant a;
        QVariant b;
        bool equal;
    };
    // Null equals only Null, not 0 or unassigned. A numeric text equals its number, yet two texts
    // are compared exactly, including case. The decimals of 30 digits differ only in the last one,
    // which a comparison through double would lose. Arrays compare element by element under the
    // same rules, and an array of one element is not equal to that element.
    const Case cases[] = {
        {Null(), Null(), true},
        {Unassigned(), Unassigned(), true},
        {Null(), Unassigned(), false},
        {Null(), QVariant(0), false},
        {QVariant(0), QVariant(QString()), false},
        {QVariant(1), QVariant(qlonglong(1)), true},
        {QVariant(1), QVariant(1.0), true},
        {QVariant(1), QVariant(2), false},
        {QVariant(1), decimal(u"1.000"), true},
        {decimal(u"1.50"), decimal(u"1.5"), true},
        {decimal(u"12345678901234567890123456789.1"), decimal(u"12345678901234567890123456789.10"), true},
        {decimal(u"12345678901234567890123456789.1"), decimal(u"12345678901234567890123456789.2"), false},
        {decimal(u"0.1"), QVariant(0.1), true},
        {QVariant(QStringLiteral("12")), QVariant(12), true},
        {QVariant(QStringLiteral("12.0")), decimal(u"12"), true},
        {QVariant(QStringLiteral("x")), QVariant(12), false},
        {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("abc")), true},
        {QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("ABC")), false},
        {QVariant(true), QVariant(true), true},
        {QVariant(QDate(2024, 1, 31)), QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))), true},
        {VarArrayOf({1, 2}), VarArrayOf({qlonglong(1), decimal(u"2.0")}), true},
        {VarArrayOf({1, 2}), VarArrayOf({1, 3}), false},
        {VarArrayOf({1, 2}), VarArrayOf({1}), false},
        {VarArrayOf({1}), QVariant(1), false},
        {VarArrayOf({Null()}), VarArrayOf({Null()}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarEquals(c.a, c.b), c.equal)
            << VarToStr(c.a).toStdString() << " vs " << VarToStr(c.b).toStdString();
        // The table lists each mixed pair in one order only; the swapped call covers the other.
        EXPECT_EQ(VarEquals(c.b, c.a), c.equal) << "symmetric";
    }
}

// One answer to "is this a number?" for every place that asks: integers of every width and
// signedness (long and char included), floats and exact decimals; not texts, booleans or Null.
TEST(Variants, NumbersOfEveryKind) {
    struct Case {
        QVariant value;
        TVarNumber kind;
    };
    // fromValue keeps the exact C++ type. The plain QVariant constructor would promote a short or
    // a char to int, and those kinds would go untested.
    const Case cases[] = {
        {QVariant(1), TVarNumber::Integer},
        {QVariant::fromValue(short(1)), TVarNumber::Integer},
        {QVariant::fromValue(long(1)), TVarNumber::Integer},
        {QVariant(qlonglong(1)), TVarNumber::Integer},
        {QVariant::fromValue(char(65)), TVarNumber::Integer},
        {QVariant::fromValue(static_cast<signed char>(1)), TVarNumber::Integer},
        {QVariant(1u), TVarNumber::Unsigned},
        {QVariant::fromValue(static_cast<unsigned short>(1)), TVarNumber::Unsigned},
        {QVariant::fromValue(static_cast<unsigned long>(1)), TVarNumber::Unsigned},
        {QVariant(qulonglong(1)), TVarNumber::Unsigned},
        {QVariant::fromValue(static_cast<unsigned char>(1)), TVarNumber::Unsigned},
        {QVariant(1.5), TVarNumber::Float},
        {QVariant(1.5f), TVarNumber::Float},
        {decimal(u"1.5"), TVarNumber::Decimal},
        {QVariant(QStringLiteral("1")), TVarNumber::None},
        {QVariant(true), TVarNumber::None},
        {Null(), TVarNumber::None},
        {Unassigned(), TVarNumber::None},
        {VarArrayOf({1}), TVarNumber::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarNumberType(c.value), c.kind) << c.value.typeName();
        // The two functions must agree: a value is numeric exactly when its kind is not None.
        EXPECT_EQ(VarIsNumeric(c.value), c.kind != TVarNumber::None) << c.value.typeName();
    }
    // A char counts by its code, so char(65) equals the number 65 and is not treated as the letter
    // A.
    EXPECT_TRUE(VarEquals(QVariant::fromValue(long(65)), QVariant::fromValue(char(65))));
    EXPECT_TRUE(VarEquals(QVariant::fromValue(static_cast<unsigned long>(7)), decimal(u"7.00")));
}
