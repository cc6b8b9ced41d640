/*
 * Sorts seven rows by text, number and date and compares the order of their IDs. The rows contain
 * ties and NULLs, since those are where the order depends on the rules: ties keep storage order,
 * and NULL counts as the lowest value. Further tests cover field names with spaces and sort texts
 * that must be refused without changing the sort in force.
 */
#include "platform/recordset/RecordsetTestRows.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Rows (ID, text, number) in storage order; a null pointer or INT_MIN stands for NULL.
class SortFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rs = std::make_unique<Recordset>(
            QList<FieldDef>{fieldDef("ID", FieldType::Integer), fieldDef("T", FieldType::WideString),
                            fieldDef("N", FieldType::Numeric), fieldDef("D", FieldType::DateTime)});
        struct Row {
            const char16_t* text;
            const char16_t* number;
            const char16_t* date;
        };
        // The ties are deliberate: 2 and 2.00 are equal, as are 1.0 and 1. The dates of rows 4 and
        // 5 differ by one nanosecond, so a comparison in coarser units would leave them in storage
        // order.
        const Row rows[] = {
            {u"b", u"2", u"2024-01-02T00:00:00"},
            {u"A", nullptr, u"2024-01-01T12:00:00"},
            {nullptr, u"1.0", nullptr},
            {u"a", u"1", u"2024-01-01T00:00:00.000000001"},
            {u"B", u"-3", u"2024-01-01T00:00:00"},
            {nullptr, u"2.00", u"2023-12-31T23:59:59"},
            {u"中", u"10", u"2024-01-01T12:00:00"},
        };
        int id = 1;
        for (const Row& row : rows) {
            const Bookmark r = rs->appendRow();
            rs->setInt(r, 0, id++);
            // Skipping the setter leaves the column NULL, which is not the same as storing an
            // empty text.
            if (row.text)
                rs->setText(r, 1, row.text);
            if (row.number)
                rs->setText(r, 2, row.number);
            if (row.date)
                rs->setText(r, 3, row.date);
        }
    }

    std::vector<int> ids() const { return viewIds(*rs); }
    std::unique_ptr<Recordset> rs;
};

} // namespace

TEST_F(SortFixture, SortsStablyWithNullsFirstAscendingAndLastDescending) {
    struct Case {
        const char* sort;
        std::vector<int> expected;
    };
    // Descending is not the ascending list reversed. Rows 1 and 6 both hold the number 2 and stay
    // in that order under "N" and under "N DESC". A second key settles such ties: with "N ASC, T
    // DESC" row 4 comes before row 3, whose text is NULL and so goes last.
    const Case cases[] = {
        // Texts ignore case, so "b"/"B" and "A"/"a" tie and keep their storage order.
        {"T", {3, 6, 2, 4, 1, 5, 7}},
        {"t asc", {3, 6, 2, 4, 1, 5, 7}},
        {"T DESC", {7, 1, 5, 2, 4, 3, 6}},
        {"N", {2, 5, 3, 4, 1, 6, 7}},
        {"N DESC", {7, 1, 6, 3, 4, 5, 2}},
        {"D", {3, 6, 5, 4, 2, 7, 1}},
        {"N ASC, T DESC", {2, 5, 4, 3, 1, 6, 7}},
        {"T, N DESC", {6, 3, 4, 2, 1, 5, 7}},
        {"[T] DESC , [ID] desc", {7, 5, 1, 4, 2, 6, 3}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rs->SetSort(c.sort)) << c.sort << ": " << rs->lastError().toStdString();
        EXPECT_EQ(ids(), c.expected) << c.sort;
        // The text comes back as it was given, with its case, brackets and spaces.
        EXPECT_EQ(rs->Sort(), c.sort);
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
    // An empty text removes the sort and restores storage order.
    ASSERT_TRUE(rs->SetSort(""));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SortFixture, SortStartsFromStorageOrderEachTime) {
    // Leaves the rows in reverse. If the next sort started from there, its ties would turn round
    // and the result would be 6, 3, 4, 2, 5, 1, 7.
    ASSERT_TRUE(rs->SetSort("ID DESC"));
    ASSERT_TRUE(rs->SetSort("T"));
    EXPECT_EQ(ids(), (std::vector<int>{3, 6, 2, 4, 1, 5, 7}))
        << "ties in storage order, not in the previous sort's";
}

TEST(RecordsetSort, FieldNamesWithSpacesWithOrWithoutBrackets) {
    FieldDef spaced;
    spaced.name = "Field Space Text";
    spaced.type = FieldType::Integer;
    Recordset rs({spaced});
    // Stored in an order that none of the expected lists has, so a sort that did nothing would be
    // noticed.
    for (const int value : {2, 3, 1})
        rs.setInt(rs.appendRow(), 0, value);
    // A name may contain spaces without brackets: in "field space text DESC" only the last word is
    // the direction.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"Field Space Text", {1, 2, 3}},
        {"field space text DESC", {3, 2, 1}},
        {"[Field Space Text] desc", {3, 2, 1}},
    };
    for (const auto& [text, expected] : cases) {
        ASSERT_TRUE(rs.SetSort(text)) << text << ": " << rs.lastError().toStdString();
        EXPECT_EQ(viewIds(rs), expected) << text;
    }
}

TEST_F(SortFixture, BadSortTextsAreRefusedAndTheSortStays) {
    ASSERT_TRUE(rs->SetSort("ID DESC"));
    // An empty item is reported at the position, counted from 1, where a name should have stood: 3
    // in "T,", which is one past its end, and 1 in ", T".
    const std::pair<const char*, const char*> cases[] = {
        {"X", "unknown sort field 'X'"},
        {"T UP", "sort direction must be ASC or DESC, found 'UP'"},
        {"T,", "empty sort item at position 3"},
        {", T", "empty sort item at position 1"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_FALSE(rs->SetSort(text)) << text;
        EXPECT_EQ(rs->lastError().toStdString(),
                  QStringLiteral("Sort \"%1\": %2").arg(text, message).toStdString());
        EXPECT_EQ(rs->Sort(), "ID DESC");
        // ID 7 in front shows that the rows are still in descending order, not just that the sort
        // text was kept.
        EXPECT_EQ(ids().front(), 7);
    }
}
