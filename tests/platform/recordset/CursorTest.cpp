/*
 * Pins down how the cursor of a record set moves, using a single integer column whose values
 * identify the rows. The cursor can stand on a row, just before the first or just past the last,
 * and an empty set counts as both ends at once. Moves beyond an end stop there, so one step back
 * reaches a row again.
 */
#include "recordset/Recordset.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// A record set of one integer column holding the given values in storage order.
std::unique_ptr<Recordset> numbers(std::initializer_list<int> values) {
    FieldDef field;
    field.name = "N";
    field.type = FieldType::Integer;
    auto rs = std::make_unique<Recordset>(QList<FieldDef>{field});
    for (const int value : values)
        rs->setInt(rs->appendRow(), 0, value);
    return rs;
}

int current(const Recordset& rs) {
    return rs.Fields(0).toInt();
}

} // namespace

TEST(RecordsetCursor, WalksForwardAndBackPastTheEnds) {
    auto rs = numbers({10, 20, 30});
    EXPECT_FALSE(rs->Bof()) << "a built record set stands on its first row";
    EXPECT_EQ(current(*rs), 10);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(current(*rs), 30);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    // Position 0 means no current row, here past the end as well, so it cannot be used to tell Bof
    // from Eof.
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_FALSE(rs->Fields(0).isValid());
    // A second step past the end must not count, or the single MovePrevious below would not get
    // back to 30.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(current(*rs), 30);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    rs->MoveNext();
    EXPECT_EQ(current(*rs), 10);
}

TEST(RecordsetCursor, MovesByOffsetAndAbsolutePosition) {
    auto rs = numbers({10, 20, 30, 40});
    rs->Move(2);
    EXPECT_EQ(current(*rs), 30);
    rs->Move(-1);
    EXPECT_EQ(current(*rs), 20);
    // From position 2 this would reach 7, but the cursor stops one past the last row, so Move(-1)
    // finds 40.
    rs->Move(5);
    EXPECT_TRUE(rs->Eof());
    rs->Move(-1);
    EXPECT_EQ(current(*rs), 40);
    rs->Move(-4);
    EXPECT_TRUE(rs->Bof());
    rs->SetAbsolutePosition(3);
    EXPECT_EQ(current(*rs), 30);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    // Valid positions are 1 to 4. The values just outside, 0 and 5, select the two ends instead of
    // being refused.
    rs->SetAbsolutePosition(0);
    EXPECT_TRUE(rs->Bof());
    rs->SetAbsolutePosition(5);
    EXPECT_TRUE(rs->Eof());
}

TEST(RecordsetCursor, EmptyRecordSetIsAtBothEnds) {
    auto rs = numbers({});
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->MoveFirst();
    rs->MoveNext();
    rs->MoveLast();
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    // With no row to name, both the bookmark and the row lookup give -1.
    EXPECT_EQ(rs->Bookmark(), -1);
    EXPECT_EQ(rs->rowAt(0), -1);
}

TEST(RecordsetCursor, BookmarksReturnToTheirRow) {
    auto rs = numbers({10, 20, 30});
    rs->MoveLast();
    const Bookmark mark = rs->Bookmark();
    rs->MoveFirst();
    EXPECT_TRUE(rs->SetBookmark(mark));
    EXPECT_EQ(current(*rs), 30);
    // An unknown bookmark is refused and the cursor stays where it was.
    EXPECT_FALSE(rs->SetBookmark(99));
    EXPECT_EQ(current(*rs), 30);
    EXPECT_EQ(rs->positionOf(mark), 2);
}
