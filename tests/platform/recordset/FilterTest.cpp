/*
 * Runs filter and find criteria against six fixed rows and compares the IDs that remain. Accepted
 * texts cover comparisons, wildcards, NULL, dates, nesting and the precedence of AND over OR.
 * Refused texts must name the fault and its position and leave the former filter in force. The
 * last tests check how a filter combines with a sort and where Find leaves the cursor.
 */
#include "platform/recordset/RecordsetTestRows.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace data;

namespace {

// Six rows with the kinds of columns filters meet, NULLs among them. Column ID names each row.
class FilterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rs = std::make_unique<Recordset>(
            QList<FieldDef>{fieldDef("ID", FieldType::Integer), fieldDef("l_xgbz", FieldType::Integer),
                            fieldDef("A", FieldType::WideString), fieldDef("B", FieldType::WideString),
                            fieldDef("EN_NLL", FieldType::Numeric), fieldDef("D_BEGIN", FieldType::Date),
                            fieldDef("R", FieldType::Double), fieldDef("F", FieldType::Boolean)});
        // A null pointer leaves the column unset and thus NULL, while u"" stores an empty text.
        // Rows 4 and 5 differ in this way in column A, and several criteria depend on it.
        struct Row {
            int xgbz;
            const char16_t* a;
            const char16_t* b;
            const char16_t* rate;
            const char16_t* date;
            double r;
            bool f;
        };
        const Row rows[] = {
            {1, u"abc", u"x", u"1.50", u"2024-01-01", 0.5, true},
            {2, u"ABX", u"yab", u"2.25", u"2024-06-30", 1.5, false},
            {3, u"中国银行", u"O'Brien", u"-0.5", u"2023-12-31", -2, true},
            {4, nullptr, u"Ab", nullptr, nullptr, 3, false},
            {1, u"", nullptr, u"1.5", u"2024-01-01", 0.5, true},
            {0, u"%lit", u"a*b", u"100", u"2025-02-28", 1e10, false},
        };
        int id = 1;
        for (const Row& row : rows) {
            const Bookmark r = rs->appendRow();
            // IDs run from 1 in storage order, so the expected lists below can be read as row
            // numbers of the table above.
            rs->setInt(r, 0, id++);
            rs->setInt(r, 1, row.xgbz);
            if (row.a)
                rs->setText(r, 2, row.a);
            if (row.b)
                rs->setText(r, 3, row.b);
            // Numbers and dates are given as text and converted by the column, so "1.50" and "1.5"
            // become equal values.
            if (row.rate)
                rs->setText(r, 4, row.rate);
            if (row.date)
                rs->setText(r, 5, row.date);
            rs->setDouble(r, 6, row.r);
            rs->setBool(r, 7, row.f);
        }
    }

    std::vector<int> ids() const { return viewIds(*rs); }
    std::unique_ptr<Recordset> rs;
};

} // namespace

TEST_F(FilterFixture, CriteriaSelectTheMatchingRows) {
    struct Case {
        const char* criteria;
        std::vector<int> expected;
    };
    // A NULL matches only = NULL: row 4 is missing from A <> 'abc' and from A like '%', which does
    // take the empty text of row 5. Text ignores case, and both % and * are wildcards. AND binds
    // tighter than OR, so "l_xgbz = 1 or l_xgbz = 4 and B = 'Ab'" keeps rows 1, 4 and 5, while
    // brackets around the OR leave only row 4.
    const Case cases[] = {
        {"l_xgbz>1", {2, 3, 4}},
        {"l_xgbz=1", {1, 5}},
        {"L_XGBZ <> 1", {2, 3, 4, 6}},
        {"l_xgbz>=3", {3, 4}},
        {"l_xgbz <= 0", {6}},
        {"l_xgbz < 1.5", {1, 5, 6}},
        {"l_xgbz = 1.5", {}},
        {"l_xgbz > '2'", {3, 4}},
        {"(A like '%ab%') or (B like '%ab%')", {1, 2, 4}},
        {"A like 'ab*'", {1, 2}},
        {"A LIKE '%行'", {3}},
        {"A like '%'", {1, 2, 3, 5, 6}},
        {"A like ''", {5}},
        {"A = 'abc'", {1}},
        {"A = 'ABC'", {1}},
        {"A = ''", {5}},
        {"A <> 'abc'", {2, 3, 5, 6}},
        {"A < 'b'", {1, 2, 5, 6}},
        {"B = 'O''Brien'", {3}},
        {"A = NULL", {4}},
        {"B <> null", {1, 2, 3, 4, 6}},
        {"EN_NLL = 1.5", {1, 5}},
        {"EN_NLL > 2", {2, 6}},
        {"EN_NLL < 0", {3}},
        {"EN_NLL = '2.250'", {2}},
        {"D_BEGIN = #2024-01-01#", {1, 5}},
        {"D_BEGIN > #6/1/2024#", {2, 6}},
        {"D_BEGIN < '2024-01-01'", {3}},
        {"R >= 1e3", {6}},
        {"R = -2", {3}},
        {"F = true", {1, 3, 5}},
        {"F = 0", {2, 4, 6}},
        {"l_xgbz = 1 and A = ''", {5}},
        {"l_xgbz = 1 or l_xgbz = 4 and B = 'Ab'", {1, 4, 5}},
        {"(l_xgbz = 1 or l_xgbz = 4) and B = 'Ab'", {4}},
        {"((l_xgbz = 2)) OR (EN_NLL = 100 AND F = FALSE)", {2, 6}},
        {"[l_xgbz] = 3", {3}},
    };
    for (const Case& c : cases) {
        // Each filter replaces the one before and looks at all rows again. Otherwise l_xgbz=1
        // after l_xgbz>1 would find nothing.
        ASSERT_TRUE(rs->SetFilter(c.criteria)) << c.criteria << ": " << rs->lastError().toStdString();
        EXPECT_EQ(ids(), c.expected) << c.criteria;
        EXPECT_EQ(rs->Filter(), c.criteria);
    }
    // The 99 opening brackets are followed by one more inside the text, so the second comparison
    // sits exactly at depth 100, the deepest allowed.
    const QString deepest = QString(99, u'(') + "l_xgbz = 3 or (l_xgbz = 2" + QString(100, u')');
    ASSERT_TRUE(rs->SetFilter(deepest)) << rs->lastError().toStdString();
    EXPECT_EQ(ids(), (std::vector<int>{2, 3})) << "100 levels of '(' are taken";
    ASSERT_TRUE(rs->SetFilter(""));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rs->Filter(), "");
}

TEST_F(FilterFixture, RefusedCriteriaSayWhatAndWhereAndKeepThePreviousFilter) {
    // Leaves rows 1 and 5, the state each refusal below is checked against.
    ASSERT_TRUE(rs->SetFilter("l_xgbz=1"));
    struct Case {
        const char* criteria;
        const char* message;
    };
    // Positions count from 1. Where the text ends too soon, the position is one past its last
    // character: "l_xgbz" has six, so 7. An unclosed quote or bracket is reported where it opens,
    // and a value of the wrong kind where the value starts.
    const Case cases[] = {
        {"nosuch = 1", "unknown field 'nosuch' at position 1"},
        {"l_xgbz",
         "a comparison (=, <>, <, >, <=, >=, LIKE) expected after 'l_xgbz', the text ends at position 7"},
        {"l_xgbz ! 1",
         "a comparison (=, <>, <, >, <=, >=, LIKE) expected after 'l_xgbz', found '!' at position 8"},
        {"l_xgbz =", "a value expected for 'l_xgbz', the text ends at position 9"},
        {"A = 'abc", "the quoted text is not closed at position 5"},
        {"(A = 'x'", "missing ')' for the '(' at position 1"},
        {"A = 'x')", "')' without a matching '(' at position 8"},
        {"A = 'x' B = 'y'", "AND or OR expected, found 'B' at position 9"},
        {"A = 'x' and", "a field name expected, the text ends at position 12"},
        {"l_xgbz = 'abc'", "'abc' is not a number, as field 'l_xgbz' needs at position 10"},
        {"D_BEGIN = #2024-13-01#",
         "'2024-13-01' is not a date (yyyy-mm-dd or m/d/yyyy, optionally hh:mm:ss) at position 11"},
        {"D_BEGIN = 'soon'", "'soon' is not a date, as field 'D_BEGIN' needs at position 11"},
        {"l_xgbz like '1%'", "LIKE needs a text field; 'l_xgbz' is Integer at position 13"},
        {"A > NULL", "NULL can only be compared with = or <> at position 5"},
        {"A = abc", "a value ('text', number, #date#, NULL) expected for 'A', found 'abc' at position 5"},
        {"l_xgbz = 12abc", "'12abc' is not a number at position 10"},
        {"   ", "empty criteria"},
    };
    for (const Case& c : cases) {
        if (QString(c.criteria).trimmed().isEmpty())
            continue; // an empty filter text removes the filter, see below
        EXPECT_FALSE(rs->SetFilter(c.criteria)) << c.criteria;
        // The message is prefixed with the criteria. Passing both texts to one arg() call fills
        // them in a single pass, so a percent sign in the criteria is not taken for a placeholder.
        EXPECT_EQ(rs->lastError().toStdString(),
                  QStringLiteral("Filter \"%1\": %2").arg(c.criteria, c.message).toStdString());
        EXPECT_EQ(rs->Filter(), "l_xgbz=1");
        EXPECT_EQ(ids(), (std::vector<int>{1, 5}));
    }
    // Nesting is bounded, so no text can drive the parser's recursion past the stack.
    for (const int levels : {101, 100'000}) {
        // The first size is one level over the limit, the second far over it. Both must stop at
        // the 101st bracket, so the reported position is the same.
        EXPECT_FALSE(rs->SetFilter(QString(levels, u'(') + "l_xgbz = 1" + QString(levels, u')')));
        // Only the end is compared, because the message begins with the whole criteria, over
        // 200,000 characters in the second round.
        EXPECT_TRUE(rs->lastError().endsWith("more than 100 nested '(' at position 101"))
            << rs->lastError().left(200).toStdString();
        EXPECT_EQ(ids(), (std::vector<int>{1, 5}));
    }
}

TEST_F(FilterFixture, FilterPutsTheCursorOnTheFirstRowAndIsAppliedBeforeSort) {
    // Moves away from the first row, so that the reset of the cursor by the filter can be seen.
    rs->MoveLast();
    ASSERT_TRUE(rs->SetSort("l_xgbz DESC"));
    // The sort was set first and still holds for the filtered rows: values 4, 3, 2 belong to IDs
    // 4, 3, 2.
    ASSERT_TRUE(rs->SetFilter("l_xgbz>1"));
    EXPECT_EQ(ids(), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->Fields(u"ID").toInt(), 4);
    // A filter matching no row is still accepted. It leaves an empty view, and the sort text is
    // kept.
    ASSERT_TRUE(rs->SetFilter("l_xgbz=7"));
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    EXPECT_EQ(rs->Sort(), "l_xgbz DESC");
}

TEST_F(FilterFixture, FindMovesToTheNextMatchFromTheCurrentRowIncluded) {
    EXPECT_TRUE(rs->Find("l_xgbz = 1"));
    EXPECT_EQ(rs->Fields(0).toInt(), 1) << "the current row itself matches";
    // Find looks at the current row first, so without this step it would stop on ID 1 again.
    rs->MoveNext();
    EXPECT_TRUE(rs->Find("l_xgbz = 1"));
    EXPECT_EQ(rs->Fields(0).toInt(), 5);
    // Going back from row 5, the empty text, the NULL and row 3 fail, and "ABX" in row 2 is the
    // first match.
    EXPECT_TRUE(rs->Find("A like 'ab%'", true));
    EXPECT_EQ(rs->Fields(0).toInt(), 2);
    EXPECT_FALSE(rs->Find("A = 'none'"));
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Find("A = 'abc'", true)) << "backward from Eof starts at the last row";
    EXPECT_EQ(rs->Fields(0).toInt(), 1);
    EXPECT_FALSE(rs->Find("A = 'zzz'", true));
    EXPECT_TRUE(rs->Bof());
    // The failed backward search left the cursor before the first row. It needs a row to stand on
    // if the refused find is to show that it stays.
    rs->MoveFirst();
    EXPECT_FALSE(rs->Find("bad ="));
    // There is no field 'bad' here, yet the missing value is what gets reported, at one past the
    // five characters.
    EXPECT_EQ(rs->lastError(), "Find \"bad =\": a value expected for 'bad', the text ends at position 6");
    EXPECT_EQ(rs->Fields(0).toInt(), 1) << "a refused find leaves the cursor";
}
