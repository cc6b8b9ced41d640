/*
 * Checks that a record set and its clones share one set of rows while each view keeps its own
 * cursor, filter and sort. A small table of IDs and remainders is built, cloned and edited through
 * one view, and the IDs seen through the others are compared with the expected order. Deletes are
 * tried by hand, in a backward walk, and at random against a plain model. Bookmarks here count
 * rows from 0 in storage order while absolute positions count from 1 in view order, so the two
 * must not be mixed.
 */
#include "platform/recordset/RecordsetTestRows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace data;

namespace {

// Row n holds ID n and n % 3, so six rows give the groups 1, 2, 0, 1, 2, 0. The bookmark of ID n
// is n - 1, which the tests below rely on.
std::unique_ptr<Recordset> numbers(int count) {
    FieldDef id;
    id.name = "ID";
    id.type = FieldType::Integer;
    FieldDef group;
    group.name = "G";
    group.type = FieldType::Integer;
    auto rs = std::make_unique<Recordset>(QList<FieldDef>{id, group});
    for (int i = 1; i <= count; ++i) {
        const Bookmark row = rs->appendRow();
        rs->setInt(row, 0, i);
        rs->setInt(row, 1, i % 3);
    }
    return rs;
}

int current(const Recordset& rs) {
    return rs.Fields(0).toInt();
}

} // namespace

TEST(RecordsetClone, SharesTheDataWithItsOwnCursorAndTheSameFilterAndSort) {
    auto rs = numbers(6);
    ASSERT_TRUE(rs->SetFilter("G <> 0"));
    ASSERT_TRUE(rs->SetSort("ID DESC"));
    // Moves the original to ID 1, the end of its descending view, so that a clone copying the
    // position could be told from one opening on its first row.
    rs->MoveLast();
    auto clone = rs->Clone();
    EXPECT_EQ(clone->Filter(), "G <> 0");
    EXPECT_EQ(clone->Sort(), "ID DESC");
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{5, 4, 2, 1}));
    EXPECT_EQ(current(*clone), 5) << "a clone opens on its first row";
    EXPECT_EQ(current(*rs), 1) << "the original keeps its position";
    clone->MoveNext();
    EXPECT_EQ(current(*rs), 1);

    ASSERT_TRUE(clone->SetSort(""));
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{5, 4, 2, 1})) << "the clone's own sort leaves the original";

    // Clearing the sort has put the clone back on its first row, ID 1. The original keeps 100 in
    // last place: a changed value does not re-sort a view.
    ASSERT_TRUE(clone->setInt(clone->Bookmark(), 0, 100));
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{5, 4, 2, 100})) << "a changed value shows in every view";
}

TEST(RecordsetClone, ReadOnlyCloneRefusesChanges) {
    auto rs = numbers(3);
    auto clone = rs->Clone(true);
    EXPECT_TRUE(clone->readOnly());
    EXPECT_FALSE(rs->readOnly());
    // The clone stands on a row, so this refusal comes from the read-only flag and not from a
    // missing current row.
    EXPECT_FALSE(clone->Delete());
    EXPECT_EQ(clone->lastError(), "Delete: the record set is read-only");
    EXPECT_FALSE(clone->setInt(clone->Bookmark(), 0, 9));
    // Setters report a refusal by returning false, but appendRow returns a bookmark and so throws.
    EXPECT_THROW(clone->appendRow(), std::logic_error);
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(clone->SetFilter("ID > 1")) << "a read-only view still filters";
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{2, 3}));
}

TEST(RecordsetDelete, CurrentRowLeavesEveryViewAndTheCursorMovesOn) {
    auto rs = numbers(5);
    auto sorted = rs->Clone();
    ASSERT_TRUE(sorted->SetSort("ID DESC"));
    auto filtered = rs->Clone();
    ASSERT_TRUE(filtered->SetFilter("G = 1"));
    // The filtered view holds IDs 1 and 4, so its cursor is now on its last row. When another view
    // deletes ID 4, there is no next row and it must fall back to ID 1.
    ASSERT_TRUE(filtered->SetBookmark(3)); // ID 4
    EXPECT_EQ(current(*filtered), 4);

    rs->SetAbsolutePosition(4); // ID 4
    ASSERT_TRUE(rs->Delete());
    EXPECT_EQ(current(*rs), 5) << "next row after a delete";
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(viewIds(*sorted), (std::vector<int>{5, 3, 2, 1}));
    EXPECT_EQ(viewIds(*filtered), (std::vector<int>{1}));
    EXPECT_EQ(current(*filtered), 1) << "its current row went elsewhere: it moves as after its own delete";

    ASSERT_TRUE(rs->Delete()); // ID 5, the last
    EXPECT_EQ(current(*rs), 3) << "deleting the last row moves to the new last row";
    // IDs 1, 2 and 3 are left. From the first row, three deletes empty the set without any further
    // move, since each one lands on the next row.
    rs->MoveFirst();
    ASSERT_TRUE(rs->Delete());
    ASSERT_TRUE(rs->Delete());
    ASSERT_TRUE(rs->Delete());
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    EXPECT_FALSE(rs->Delete());
    EXPECT_EQ(rs->lastError(), "Delete: there is no current row");
    EXPECT_EQ(sorted->RecordCount(), 0);
    // Bookmark 0 was ID 1. A deleted row's bookmark has no position and cannot be selected.
    EXPECT_EQ(rs->positionOf(0), std::nullopt);
    EXPECT_FALSE(rs->SetBookmark(0));
}

TEST(RecordsetDelete, FilteringAfterDeletesKeepsThemDeleted) {
    auto rs = numbers(6);
    // Position 2 is ID 2, one of the two rows in group 2. The filter below must then find just ID
    // 5, and clearing it must not bring ID 2 back.
    rs->SetAbsolutePosition(2);
    ASSERT_TRUE(rs->Delete());
    ASSERT_TRUE(rs->SetFilter("G = 2"));
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{5}));
    ASSERT_TRUE(rs->SetFilter(""));
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{1, 3, 4, 5, 6}));
    auto clone = rs->Clone();
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{1, 3, 4, 5, 6}));
    // Only the ID of the new row is set, so its group stays NULL.
    const Bookmark added = rs->appendRow();
    rs->setInt(added, 0, 7);
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{1, 3, 4, 5, 6, 7})) << "unfiltered views see appended rows";

    ASSERT_TRUE(rs->SetSort("ID DESC"));
    // Bookmarks ignore the sort: 0 is still ID 1, although that row is now last in the descending
    // view.
    ASSERT_TRUE(rs->SetBookmark(0));
    ASSERT_TRUE(rs->Delete());
    const Bookmark another = rs->appendRow();
    rs->setInt(another, 0, 8);
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{7, 6, 5, 4, 3, 8}))
        << "a sorted view shows its own new rows at its end";
    // positionOf counts from 0, so the last of six rows is 5, where AbsolutePosition would give 6.
    EXPECT_EQ(rs->positionOf(another), 5);
    EXPECT_EQ(viewIds(*clone), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

// The find walk: from the last row back, delete the rows that fail, step back over those that pass.
TEST(RecordsetDelete, WalkFromTheLastRowBackDeletingFailures) {
    auto rs = numbers(10);
    rs->MoveLast();
    std::vector<int> deletedPositions;
    while (!rs->Bof()) {
        if (rs->Fields(1).toInt() == 0) {
            rs->MovePrevious();
        } else {
            deletedPositions.push_back(int(rs->AbsolutePosition()));
            // Deleting moves the cursor forward to a row that has already passed, or to the new
            // last row. Deleting ID 8 lands on ID 9, which passes again and is stepped over to ID
            // 7. That is why the loop needs no move of its own here.
            ASSERT_TRUE(rs->Delete());
        }
    }
    EXPECT_EQ(viewIds(*rs), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(deletedPositions, (std::vector<int>{10, 8, 7, 5, 4, 2, 1}));
}

// Random deletes, moves and re-sorts through three views checked against a plain model.
TEST(RecordsetDelete, ViewsAgreeWithAModelUnderRandomDeletes) {
    constexpr int count = 2000;
    auto base = numbers(count);
    auto byDesc = base->Clone();
    ASSERT_TRUE(byDesc->SetSort("ID DESC"));
    auto byGroup = base->Clone();
    ASSERT_TRUE(byGroup->SetFilter("G <> 1"));
    ASSERT_TRUE(byGroup->SetSort("G, ID DESC"));
    std::vector<Recordset*> views{base.get(), byDesc.get(), byGroup.get()};

    // Indexed by ID, so slot 0 is unused.
    std::vector<bool> alive(count + 1, true);
    // Rebuilds from the alive flags the IDs a view should show: 0 is storage order, 1 is
    // descending, 2 leaves out group 1 and sorts by group, then by descending ID.
    const auto expected = [&](int view) {
        std::vector<int> result;
        for (int i = 1; i <= count; ++i)
            if (alive[i] && (view != 2 || i % 3 != 1))
                result.push_back(i);
        if (view == 1)
            std::reverse(result.begin(), result.end());
        if (view == 2)
            std::stable_sort(result.begin(), result.end(),
                             [](int a, int b) { return a % 3 != b % 3 ? a % 3 < b % 3 : a > b; });
        return result;
    };

    // A fixed seed and plain remainders, rather than a library distribution, give the same steps
    // on every platform.
    std::mt19937 random(12345);
    for (int step = 0; step < 1500; ++step) {
        const int view = int(random() % 3);
        Recordset& rs = *views[view];
        const auto rows = expected(view);
        if (rows.empty())
            continue;
        const auto position = std::int64_t(random() % rows.size());
        rs.SetAbsolutePosition(position + 1);
        ASSERT_EQ(current(rs), rows[position]) << "step " << step;
        ASSERT_TRUE(rs.Delete());
        alive[rows[position]] = false;
        const auto after = expected(view);
        if (!after.empty()) {
            // The row after the deleted one takes over its index. If the last row went, the index
            // is held to the new last one: deleting index 4 of 5 leaves the cursor on index 3.
            const std::size_t next = std::min<std::size_t>(position, after.size() - 1);
            ASSERT_EQ(current(rs), after[next]) << "step " << step;
            ASSERT_EQ(rs.AbsolutePosition(), std::int64_t(next) + 1);
        }
        // Comparing whole views is costly, so it is done only at every hundredth step, and once
        // more after the loop.
        if (step % 100 == 0) {
            for (int v = 0; v < 3; ++v)
                ASSERT_EQ(viewIds(*views[v]), expected(v)) << "view " << v << " step " << step;
        }
    }
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(viewIds(*views[v]), expected(v));
}
