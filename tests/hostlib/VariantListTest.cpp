/*
 * Checks two things that depend on each other: values that VarEquals calls equal must have the
 * same VarValueHash, and TVariantList must find items by value at their current position. The
 * first test runs a table of value pairs through the comparison and the hash. The others add,
 * delete and clear items and ask IndexOf after each shift. Equal values with different hashes
 * would show up in the list as lookups that miss an item that is there.
 */
#include "base/Variants.h"
#include "qvLib/TVariantList.h"
#include "qvLib/VariantHash.h"
#include "recordset/Decimal.h"
#include "support/gui/QtPrinters.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QVariant kNull = QVariant::fromValue(nullptr);

// The parse result is dereferenced at once, so the text must be a valid decimal.
QVariant Dec(const char* text) {
    return QVariant::fromValue(*data::Decimal::parse(QString::fromLatin1(text)));
}

// Two parts form one array value, which the list stores and compares as a single item.
QVariant Pair(const QVariant& bh, const QVariant& ztbh) {
    return QVariantList{bh, ztbh};
}

struct SameCase {
    const char* what;
    QVariant a;
    QVariant b;
    // The result expected from VarEquals in both directions; where true, the hashes must match as
    // well.
    bool same;
};

// The list finds items through the hash: it must agree with the value equality on every kind of
// value an identity can hold.
TEST(VariantHash, EqualValuesHashAlike) {
    // The large integers sit where doubles lose single steps: 9007199254740993 is 2^53 + 1 and
    // would round to 9007199254740992 as a double. A comparison that went through double would
    // therefore call the two integers one apart equal, and that row would fail.
    const SameCase cases[] = {
        {"int and int64", 7, qint64(7), true},
        {"int and double", 1, 1.0, true},
        {"int and decimal", 5, Dec("5.00"), true},
        {"decimal scales", Dec("1.50"), Dec("1.5"), true},
        {"decimal and double", Dec("0.25"), 0.25, true},
        {"large integers", qint64(9007199254740993), qulonglong(9007199254740993ULL), true},
        {"integers one apart beyond doubles", qint64(9007199254740993), qint64(9007199254740992), false},
        {"numeric text and number", QStringLiteral("12"), 12, true},
        {"decimal text and decimal", QStringLiteral("-1.5"), Dec("-1.50"), true},
        {"text with a trailing point", QStringLiteral("5."), 5, true},
        {"text with a leading point", QStringLiteral(".5"), 0.5, true},
        {"text with blanks", QStringLiteral(" 12 "), 12, true},
        {"long decimal text and double", QStringLiteral("0.1000000000000000055511151231257827"), 0.1, true},
        {"text that is no number", QStringLiteral("12a"), 12, false},
        {"texts exactly", QStringLiteral("甲"), QStringLiteral("甲"), true},
        {"texts by case", QStringLiteral("abc"), QStringLiteral("ABC"), false},
        {"numeric texts stay texts", QStringLiteral("1"), QStringLiteral("1.0"), false},
        {"null and null", kNull, kNull, true},
        {"empty and empty", QVariant(), QVariant(), true},
        {"null and empty", kNull, QVariant(), false},
        {"null and zero", kNull, 0, false},
        {"null and empty text", kNull, QString(), false},
        {"date and its midnight", QDate(2024, 3, 2), QDateTime(QDate(2024, 3, 2), QTime(0, 0)), true},
        {"date and later time", QDate(2024, 3, 2), QDateTime(QDate(2024, 3, 2), QTime(0, 0, 1)), false},
        {"booleans", true, true, true},
        {"boolean and number", true, 1, false},
        {"pairs element by element", Pair(1, 2), Pair(qint64(1), QStringLiteral("2")), true},
        {"pairs in other order", Pair(1, 2), Pair(2, 1), false},
        {"pair and longer array", Pair(1, 2), QVariantList{1, 2, 3}, false},
        {"pair and its first element", Pair(1, 2), 1, false},
        {"nested arrays", QVariantList{Pair(1, 2)}, QVariantList{Pair(1.0, 2)}, true},
        {"pairs holding null", Pair(kNull, 2), Pair(kNull, 2), true},
    };
    for (const SameCase& c : cases) {
        EXPECT_EQ(VarEquals(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(VarEquals(c.b, c.a), c.same) << c.what << " (swapped)";
        // Unequal values may share a hash, so nothing is asserted about the hashes of the other
        // rows.
        if (c.same) {
            EXPECT_EQ(VarValueHash(c.a), VarValueHash(c.b)) << c.what;
        }
    }
    // Hashing bare text must agree with hashing a value. The text 12 equals the number 12 in the
    // table above, so both have to give one hash.
    EXPECT_EQ(VarTextHash(u"12"), VarValueHash(12));
    EXPECT_EQ(VarTextHash(u"甲"), VarValueHash(QStringLiteral("甲")));
}

TEST(VariantList, FindsItemsByValueAndKeepsOrder) {
    TVariantList list;
    EXPECT_EQ(list.Add(Pair(1, 10)), 0);
    EXPECT_EQ(list.Add(Pair(2, 10)), 1);
    EXPECT_EQ(list.Add(Pair(1, 20)), 2);
    EXPECT_EQ(list.Add(Pair(1, 10)), 3); // a duplicate: IndexOf gives the first
    EXPECT_EQ(list.Count(), 4);
    // Elements match by value and not by type: an int64 1 and a double 10.0 find the pair stored
    // as the ints 1 and 10.
    EXPECT_EQ(list.IndexOf(Pair(qint64(1), 10.0)), 0);
    EXPECT_EQ(list.IndexOf(Pair(1, 20)), 2);
    EXPECT_EQ(list.IndexOf(Pair(10, 1)), -1);
    EXPECT_EQ(list.IndexOf(1), -1);
    EXPECT_TRUE(VarEquals(list[1], Pair(2, 10)));
}

TEST(VariantList, DeleteAnywhereKeepsIndexOfRight) {
    TVariantList list;
    for (int i = 0; i < 6; ++i)
        list.Add(i * 10);
    list.Delete(5); // the last
    EXPECT_EQ(list.IndexOf(50), -1);
    // The items are now 0, 20, 30, 40: 20 moves from index 2 to 1 and 40 from 4 to 3.
    list.Delete(1); // in the middle: later items move up
    EXPECT_EQ(list.IndexOf(10), -1);
    EXPECT_EQ(list.IndexOf(20), 1);
    EXPECT_EQ(list.IndexOf(40), 3);
    list.Add(10); // appended after a deletion in the middle
    EXPECT_EQ(list.IndexOf(10), 4);
    // The list is 0, 20, 30, 40, 10 at this point. Taking the first item twice leaves 30, 40, 10,
    // so 30 is found at 0 and 10 at 2.
    list.Delete(0);
    list.Delete(0);
    EXPECT_EQ(list.IndexOf(30), 0);
    EXPECT_EQ(list.IndexOf(10), 2);
    EXPECT_EQ(list.Count(), 3);
    // Three items remain, so 2 is the last valid index and 3 the first one past the end.
    EXPECT_THROW(list.Delete(3), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    EXPECT_THROW(list[3], std::out_of_range);
}

TEST(VariantList, PruningFromTheEndThenRefillingFindsEveryItem) {
    TVariantList list;
    constexpr int kItems = 2000;
    for (int i = 0; i < kItems; ++i)
        list.Add(Pair(i, QStringLiteral("z%1").arg(i % 7)));
    // Going backwards, a deletion shifts only items already visited, so i stays right for those
    // still to come.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list[i].toList().at(0).toInt() % 3 == 0)
            list.Delete(i);
    // For an i that stays, i / 3 + 1 multiples of three (0 included) were removed before it. With
    // i = 4 these are 0 and 3, so it is found at 4 - 1 - 1 = 2.
    for (int i = 0; i < kItems; ++i) {
        const int index = list.IndexOf(Pair(i, QStringLiteral("z%1").arg(i % 7)));
        if (i % 3 == 0)
            EXPECT_EQ(index, -1) << i;
        else
            EXPECT_EQ(index, i - i / 3 - 1) << i;
    }
    // Clearing must empty the lookup along with the items: the old pair is no longer found, and
    // adding it again starts at index 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(Pair(1, QStringLiteral("z1"))), -1);
    EXPECT_EQ(list.Add(Pair(1, QStringLiteral("z1"))), 0);
    EXPECT_EQ(list.IndexOf(Pair(1, QStringLiteral("z1"))), 0);
}

} // namespace
