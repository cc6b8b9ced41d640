/*
 * Exercises TADODataSet over small record sets built in memory: cursor moves, Locate, deletes,
 * filters, sorts, bookmarks and the signals sent to controls. Most tests start from the five rows
 * of settings(), opened anew for each test, then act on the data set and read back position,
 * fields or error text. Some act on the record set or a clone of it instead, to show that both
 * sides share rows and filter. RecNo counts from 1 and is 0 without a current row, while signals
 * and the At readers count positions from 0.
 */
#include "dataset/ADODataSet.h"

#include "base/Variants.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "support/gui/QtPrinters.h"
#include "support/host/TestRowset.h"

#include <QDate>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using data::FieldType;

// Five settings rows: key L_BH;L_ZTBH, a text, a rate, a date, the change flag, a hidden key column.
std::shared_ptr<data::Recordset> settings() {
    // This column tells fields from record set columns: FindField must not see it, yet Locate can
    // search it.
    data::FieldDef hidden = fieldDef("VC_KEY", FieldType::WideString);
    hidden.hidden = true;
    // L_BH and L_ZTBH each repeat, but the pair is unique, so a search on both has one answer.
    // Rows 1 and 2 have names that differ only in case, row 4 holds the NULLs, and l_xgbz is above
    // 1 in rows 2 and 4 only. Many expected numbers below depend on this order.
    return makeRecordset({fieldDef("L_BH", FieldType::Integer), fieldDef("L_ZTBH", FieldType::Integer),
                          fieldDef("VC_YH", FieldType::WideString),
                          fieldDef("EN_NLL", FieldType::Numeric, 18, 4), fieldDef("D_BEGIN", FieldType::Date),
                          fieldDef("l_xgbz", FieldType::Integer), hidden},
                         {
                             {1, 10, "Bank of Yantai", "2.25", QDate(2024, 1, 1), 1, "k1"},
                             {2, 10, "bank of yantai", "1.5", QDate(2024, 2, 1), 3, "k2"},
                             {1, 20, "Harbour Bank", "0.35", QDate(2024, 3, 1), 1, "k3"},
                             {3, 20, Null(), Null(), Null(), 2, "k4"},
                             {2, 20, "Harbour Bank", "1.5", QDate(2024, 2, 1), 1, "k5"},
                         });
}

class DataSetTest : public testing::Test {
protected:
    DataSetTest() {
        // The object name becomes the prefix of the error messages that the tests compare.
        ds.setObjectName(QStringLiteral("ADODataSet1"));
        // Setting a record set also opens the data set, so no Open call follows.
        ds.SetRecordset(settings());
    }

    // The L_BH values of every row, walked as code walks a data set.
    std::vector<int> walk() {
        std::vector<int> seen;
        // This moves the data set's own cursor and ends at Eof, so a position that matters must be
        // checked before the walk.
        for (ds.First(); !ds.Eof(); ds.Next())
            seen.push_back(ds.FieldByName(u"L_BH")->AsInteger());
        return seen;
    }

    // Gives the message of an EDatabaseError, or a fixed text when nothing was thrown, so a
    // comparison with an expected message fails readably. Other exceptions pass through to the
    // test.
    QString errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EDatabaseError& error) {
            return error.Message();
        }
        return QStringLiteral("(nothing raised)");
    }

    TADODataSet ds;
};

TEST_F(DataSetTest, OpensOnTheFirstRow) {
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.FieldCount(), 6); // the hidden record-set column is no field
    EXPECT_EQ(ds.Fields()[2]->FieldName(), "VC_YH");
    EXPECT_EQ(ds.Fields()[2]->Index(), 2);
}

TEST_F(DataSetTest, CursorStopsAtBothEnds) {
    struct Step {
        const char* move;
        qint64 recNo;
        bool bof, eof;
        qint64 moved;
    };
    // The steps share one cursor, so each starts where the one before ended. MoveBy returns the
    // rows really moved: +9 from row 4 stops at row 5 and gives 1, -9 from there gives -4. Landing
    // exactly on row 5 leaves Eof false; it takes a move cut short, or Last, to set it. SetRecNo
    // outside 1 to 5 changes nothing.
    const Step steps[] = {
        {"Next", 2, false, false, 1},    {"MoveBy+2", 4, false, false, 2}, {"Next", 5, false, false, 1},
        {"Next", 5, false, true, 0},     {"Next", 5, false, true, 0},      {"Prior", 4, false, false, -1},
        {"MoveBy+9", 5, false, true, 1}, {"MoveBy-9", 1, true, false, -4}, {"Prior", 1, true, false, 0},
        {"Last", 5, false, true, 0},     {"First", 1, true, false, 0},     {"RecNo=3", 3, false, false, 0},
        {"RecNo=9", 3, false, false, 0}, {"RecNo=0", 3, false, false, 0},
    };
    for (const Step& step : steps) {
        // "MoveBy" and "RecNo=" are both six characters long, so mid(6) leaves the number for
        // either, such as "+2" or "3".
        const QString move = QString::fromLatin1(step.move);
        qint64 moved = 0;
        if (move == "Next")
            moved = ds.MoveBy(1);
        else if (move == "Prior")
            moved = ds.MoveBy(-1);
        else if (move.startsWith("MoveBy"))
            moved = ds.MoveBy(move.mid(6).toLongLong());
        else if (move == "Last")
            ds.Last();
        else if (move == "First")
            ds.First();
        else
            ds.SetRecNo(move.mid(6).toLongLong());
        EXPECT_EQ(ds.RecNo(), step.recNo) << step.move;
        EXPECT_EQ(ds.Bof(), step.bof) << step.move;
        EXPECT_EQ(ds.Eof(), step.eof) << step.move;
        EXPECT_EQ(moved, step.moved) << step.move;
    }
}

TEST_F(DataSetTest, WalksVisitEveryRowOnce) {
    EXPECT_EQ(walk(), (std::vector<int>{1, 2, 1, 3, 2}));
    std::vector<int> backwards;
    // Bof turns true only when Prior is tried on the first row, not on arriving there, so this
    // loop still reads row 1.
    for (ds.Last(); !ds.Bof(); ds.Prior())
        backwards.push_back(ds.FieldByName(u"L_BH")->AsInteger());
    EXPECT_EQ(backwards, (std::vector<int>{2, 3, 1, 2, 1}));
}

TEST_F(DataSetTest, EmptyDataSetIsAtBothEndsAndReadsNull) {
    ds.SetRecordset(makeRecordset({fieldDef("A", FieldType::Integer)}, {}));
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_EQ(ds.MoveBy(1), 0);
    // On a set with rows Last clears Bof; with no rows both ends must stay true.
    ds.Last();
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.FieldByName(u"A")->IsNull());
    EXPECT_TRUE(VarIsNull(ds.FieldByName(u"A")->Value()));
    EXPECT_EQ(ds.FieldByName(u"A")->AsString(), "");
    EXPECT_FALSE(ds.Locate("A", 1));
    EXPECT_EQ(errorOf([&] { ds.Delete(); }),
              "ADODataSet1: Cannot perform this operation on an empty dataset");
}

TEST_F(DataSetTest, ClosedDataSetRefusesMovesAndHasNoFields) {
    // Counts and positions of a closed set read as 0, while moves and Locate raise an error.
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_EQ(errorOf([&] { ds.Next(); }), "ADODataSet1: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(errorOf([&] { ds.Locate("L_BH", 1); }),
              "ADODataSet1: Cannot perform this operation on a closed dataset");
    // Close kept the record set, so Open works without a new one and starts at row 1 again.
    ds.Open();
    EXPECT_EQ(ds.RecNo(), 1);
    // This one never got a record set or an object name, so Open raises an error and the message
    // has no prefix.
    TADODataSet bare;
    EXPECT_EQ(errorOf([&] { bare.Open(); }), "Cannot open the dataset: it has no record set");
}

TEST_F(DataSetTest, FieldsAreFoundIgnoringCase) {
    // The pointers are compared, so both spellings must lead to the same field object. For an
    // unknown name FindField gives null, while FieldByName raises an error.
    EXPECT_EQ(ds.FieldByName(u"l_bh"), ds.FindField(u"L_BH"));
    EXPECT_EQ(ds.FindField(u"NOPE"), nullptr);
    EXPECT_EQ(ds.FindField(u"VC_KEY"), nullptr); // hidden in the record set
    EXPECT_EQ(errorOf([&] { ds.FieldByName(u"NOPE"); }), "ADODataSet1: Field 'NOPE' not found");
}

struct LocateCase {
    const char* fields;
    // One plain value for a single field, or an array with one value for each name in the
    // semicolon list.
    QVariant values;
    TLocateOptions options;
    qint64 recNo; // 0: not found, the position stays
};

TEST_F(DataSetTest, LocateFindsTheFirstMatchingRow) {
    // Where several rows match, the first counts: "BANK OF YANTAI" without regard to case gives
    // row 1, although row 2 matches too. Adding a key narrows it: 1.50 fits rows 2 and 5, and
    // L_ZTBH 20 leaves row 5. Values are compared after conversion to the field's type, so 2.0
    // finds the integer 2 and 2.5 finds nothing.
    const LocateCase cases[] = {
        {"L_BH", 2, {}, 2},
        {"L_BH;L_ZTBH", VarArrayOf({2, 20}), {}, 5},
        {"l_bh;l_ztbh", VarArrayOf({1, 20}), {}, 3},
        {"L_BH;L_ZTBH", VarArrayOf({3, 10}), {}, 0},
        {"L_BH", QStringLiteral("3"), {}, 4}, // text for an integer field
        {"L_BH", 2.0, {}, 2},                 // a double for an integer field
        {"L_BH", 2.5, {}, 0},
        {"L_BH", QStringLiteral("x"), {}, 0}, // no number: matches nothing
        {"VC_YH", QStringLiteral("bank of yantai"), {}, 2},
        {"VC_YH", QStringLiteral("BANK OF YANTAI"), loCaseInsensitive, 1},
        {"VC_YH", QStringLiteral("Harbour"), {}, 0},
        {"VC_YH", QStringLiteral("harbour"), loCaseInsensitive | loPartialKey, 3},
        {"VC_YH", Null(), {}, 4}, // Null matches NULL
        {"EN_NLL", 1.5, {}, 2},   // a double for an exact decimal
        {"EN_NLL", QStringLiteral("0.3500"), {}, 3},
        {"EN_NLL;L_ZTBH", VarArrayOf({QVariant::fromValue(data::Decimal(150, 2)), 20}), {}, 5},
        {"D_BEGIN", QDate(2024, 2, 1), {}, 2},
        {"D_BEGIN", QStringLiteral("2024-03-01"), {}, 3},
        {"VC_KEY", QStringLiteral("k4"), {}, 4}, // hidden columns are reached too
        {"L_ZTBH;VC_YH", VarArrayOf({20, QStringLiteral("harbour bank")}), loCaseInsensitive, 3},
    };
    for (const LocateCase& c : cases) {
        // Standing on row 2 also shows that the search begins at the top, since the case expecting
        // row 1 lies behind the cursor.
        ds.SetRecNo(1);
        ds.Next(); // start away from the first row: not found must keep this one
        const bool found = ds.Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.recNo != 0) << c.fields << " " << VarToStr(c.values).toStdString();
        EXPECT_EQ(ds.RecNo(), c.recNo == 0 ? 2 : c.recNo)
            << c.fields << " " << VarToStr(c.values).toStdString();
    }
}

TEST_F(DataSetTest, LocateRefusesUnknownFieldsAndWrongValueCounts) {
    EXPECT_EQ(errorOf([&] {
                  ds.Locate("L_BH;NOPE", VarArrayOf({1, 2}));
              }),
              "ADODataSet1: Field 'NOPE' not found");
    // A plain value counts as one, which is too few for two key fields.
    EXPECT_EQ(errorOf([&] { ds.Locate("L_BH;L_ZTBH", 1); }),
              "ADODataSet1: Locate on 2 key fields was given 1 values");
}

// Repeated locates on the same fields go through an index; it must agree with a plain scan after
// sorting, filtering and deleting, and always name the first match in view order.
TEST(DataSetLocate, RepeatedLocatesAgreeWithAScanInViewOrder) {
    std::vector<QVariantList> rows;
    // A and B repeat together every 37 * 5 = 185 rows, so some pairs occur twice: IDs 1 and 186
    // both have A 1 and B 1. Only such pairs show whether the first match in view order is taken.
    for (int i = 0; i < 300; ++i)
        rows.push_back({i % 37, i % 5, QStringLiteral("Name %1").arg(i % 11), i});
    auto recordset = makeRecordset({fieldDef("A", FieldType::Integer), fieldDef("B", FieldType::Integer),
                                    fieldDef("C", FieldType::WideString), fieldDef("ID", FieldType::Integer)},
                                   QList<QVariantList>(rows.begin(), rows.end()));
    TADODataSet ds;
    ds.SetRecordset(recordset);
    // The view now runs against the order in which the rows were added, so for the pair 1, 1 the
    // row with ID 186 must be found before ID 1.
    ds.SetSort("ID DESC");
    for (int i = 0; i < 40; ++i) { // delete every row whose ID is a multiple of 7 (from the top)
        // Locate puts the cursor on the row that Delete then removes. As the two alternate,
        // whatever Locate keeps about ID must stay right after each delete.
        ASSERT_TRUE(ds.Locate("ID", i * 7) || i * 7 >= 300);
        if (i * 7 < 300)
            ds.Delete();
    }
    // The plain reference search. ValueAt reads by position without moving the cursor, and the
    // result is a RecNo, with 0 for no match.
    auto scan = [&](int a, int b) -> qint64 {
        for (qint64 p = 0; p < ds.RecordCount(); ++p)
            if (ds.FieldByName(u"A")->ValueAt(p).toInt() == a &&
                ds.FieldByName(u"B")->ValueAt(p).toInt() == b)
                return p + 1;
        return 0;
    };
    for (int round = 0; round < 2; ++round) {
        // A runs only to 36 and B to 4, so the upper ends of both loops ask for pairs that do not
        // exist and must leave the cursor on row 1.
        for (int a = 0; a < 40; ++a) {
            for (int b = 0; b < 6; ++b) {
                const qint64 expected = scan(a, b);
                ds.SetRecNo(1);
                EXPECT_EQ(ds.Locate("A;B", VarArrayOf({a, b})), expected != 0) << a << "," << b;
                EXPECT_EQ(ds.RecNo(), expected == 0 ? 1 : expected) << a << "," << b;
            }
        }
        // Pairs with B 3 could be found in the first round and must now miss, so an answer
        // remembered from before the filter would show up as a difference.
        ds.SetFiltered(true); // the second round under a filter
        ds.SetFilter("B <> 3");
    }
    // Done twice so that the second call takes the path for repeated locates, this time without
    // regard to case.
    ds.Locate("C", QStringLiteral("NAME 4"), loCaseInsensitive);
    ds.Locate("C", QStringLiteral("NAME 4"), loCaseInsensitive);
    EXPECT_EQ(ds.FieldByName(u"C")->AsString(), "Name 4");
    // The lambda counts the rows in front of the first "Name 4" in view order; one more than that
    // is its RecNo.
    EXPECT_EQ(
        ds.RecNo(), 1 + [&] {
            qint64 p = 0;
            while (ds.FieldByName(u"C")->AsStringAt(p) != "Name 4")
                ++p;
            return p;
        }());
}

TEST_F(DataSetTest, DeleteStandsOnTheNextRowOrTheNewLast) {
    ds.SetRecNo(2);
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 4);
    // The following row moves up into the gap, so the number stays 2 while the row is another one.
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName(u"L_ZTBH")->AsInteger(), 20); // the former third row
    ds.Last();
    ds.Delete();
    // The last row has no successor, so the cursor falls back from 4 to 3, and the Eof that Last
    // had set is cleared.
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(walk(), (std::vector<int>{1, 1, 3}));
    // The row leaves the record set itself, so a clone no longer sees it either.
    EXPECT_EQ(ds.Recordset()->Clone()->RecordCount(), 3);
    // This ends only because each Delete leaves the cursor on a remaining row until none is left.
    while (!ds.IsEmpty())
        ds.Delete();
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);
}

TEST_F(DataSetTest, FindWalkDeletesFailingRowsFromTheLastBack) {
    // The filter dialog's walk: from the last row back, keep passing rows, delete failing ones.
    for (ds.Last(); !ds.Bof();) {
        // Rows 5, 4 and 3 are kept. Deleting row 2 puts the cursor on the former row 3, which
        // passes again, and Prior goes on to row 1. That is deleted too, the row after it passes
        // once more, and the next Prior sets Bof. A kept row may thus be tested twice, but none is
        // skipped.
        if (ds.FieldByName(u"L_ZTBH")->AsInteger() == 20)
            ds.Prior();
        else
            ds.Delete();
    }
    EXPECT_EQ(walk(), (std::vector<int>{1, 3, 2}));
}

TEST_F(DataSetTest, RowsDeletedThroughAnotherViewEndTheWalk) {
    // The clone works on the same rows, so emptying it empties the data set, whose Eof and Bof
    // must show this without a Resync.
    const std::unique_ptr<data::Recordset> clone = ds.Recordset()->Clone();
    while (clone->RecordCount() > 0)
        clone->Delete();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(walk().empty());
}

TEST_F(DataSetTest, DeleteOnAReadOnlyRecordSetIsRefused) {
    // The record set from settings() is gone after this statement, so the read-only clone has to
    // keep the rows alive by itself.
    ds.SetRecordset(std::shared_ptr<data::Recordset>(settings()->Clone(true)));
    EXPECT_EQ(errorOf([&] { ds.Delete(); }), "ADODataSet1: Cannot delete: the record set is read-only");
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(DataSetTest, FilterIsTheRecordSetsOwnWhileFiltered) {
    ds.SetFilter("l_xgbz>1");
    EXPECT_EQ(ds.RecordCount(), 5); // not filtered yet
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.Recordset()->Filter(), "l_xgbz>1");
    EXPECT_EQ(ds.Recordset()->Clone(true)->RecordCount(), 2); // clones carry it
    ds.SetFilter("l_xgbz=1");
    EXPECT_EQ(walk(), (std::vector<int>{1, 1, 2}));
    // Only the first 43 characters are compared, so the rest of the message is left open. A
    // refused filter must leave the previous text and its three rows in force.
    EXPECT_EQ(errorOf([&] { ds.SetFilter("l_xgbz >"); }).left(43),
              "ADODataSet1: The filter \"l_xgbz >\" is refus");
    EXPECT_EQ(ds.Filter(), "l_xgbz=1");
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(DataSetTest, FilterSetWhileClosedAppliesOnOpen) {
    ds.Close();
    // Kept while closed and applied by Open. The pattern ignores case, as it matches "Harbour
    // Bank" in rows 3 and 5; row 4 has the right L_ZTBH but a NULL name, so it drops out.
    ds.SetFilter("(VC_YH like '%bank%') and L_ZTBH = 20");
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 0);
    ds.Open();
    EXPECT_EQ(walk(), (std::vector<int>{1, 2}));
    ds.SetRecordset(settings()); // a new record set gets the same filter
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
    ds.SetFiltered(false); // switched off while closed: the record set loses the filter on open
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.Recordset()->Filter(), "");
}

TEST_F(DataSetTest, SortKeepsTheCurrentRow) {
    // The cursor belongs to the row, not to the number: the row 1/20 is third now and first after
    // the sort, so RecNo goes from 3 to 1.
    ds.SetRecNo(3); // 1/20
    ds.SetSort("L_ZTBH DESC, L_BH ASC");
    EXPECT_EQ(ds.Sort(), "L_ZTBH DESC, L_BH ASC");
    EXPECT_EQ(ds.FieldByName(u"L_BH")->AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName(u"L_ZTBH")->AsInteger(), 20);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(walk(), (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_FALSE(errorOf([&] { ds.SetSort("NOPE ASC"); }).isEmpty());
    // A sort on an unknown column leaves the earlier one in place.
    EXPECT_EQ(ds.Sort(), "L_ZTBH DESC, L_BH ASC");
}

TEST_F(DataSetTest, BookmarksSurviveSortAndNameDeletedRowsInvalid) {
    ds.SetRecNo(4);
    // The bookmark names the row itself, here the one with L_BH 3, so it holds when a sort moves
    // that row from fourth to first place and ends only when the row is deleted.
    const data::Bookmark mark = ds.Bookmark();
    ds.SetSort("L_BH DESC");
    ds.First();
    ds.SetBookmark(mark);
    EXPECT_EQ(ds.FieldByName(u"L_BH")->AsInteger(), 3);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(mark));
    EXPECT_FALSE(errorOf([&] { ds.SetBookmark(mark); }).isEmpty());
}

// ---- notifications

class DataSetSignals : public DataSetTest {
protected:
    // As members of the derived class the spies connect after the base constructor has opened the
    // data set, so that opening is in none of the counts.
    QSignalSpy reset{&ds, &TADODataSet::rowsReset};
    QSignalSpy current{&ds, &TADODataSet::currentChanged};
    QSignalSpy aboutToDelete{&ds, &TADODataSet::rowAboutToBeDeleted};
    QSignalSpy deleted{&ds, &TADODataSet::rowDeleted};
    QSignalSpy disabled{&ds, &TADODataSet::controlsDisabledChanged};
    QSignalSpy active{&ds, &TADODataSet::activeChanged};
    QSignalSpy layout{&ds, &TADODataSet::layoutChanged};
};

TEST_F(DataSetSignals, MovesAndDeletesAreReportedWithPositions) {
    ds.Next();
    ASSERT_EQ(current.size(), 1);
    // The two values are the old and the new position, counted from 0.
    EXPECT_EQ(current[0], (QVariantList{0LL, 1LL}));
    ds.Last();
    ds.Next(); // at Eof already: no move
    EXPECT_EQ(current.size(), 2);
    std::vector<std::pair<QString, qint64>> order;
    QObject::connect(&ds, &TADODataSet::rowAboutToBeDeleted, [&](qint64 p) {
        order.emplace_back("about", p);
        EXPECT_EQ(ds.RecordCount(), 5); // still there
    });
    QObject::connect(&ds, &TADODataSet::rowDeleted, [&](qint64 p) {
        order.emplace_back("deleted", p);
        EXPECT_EQ(ds.RecordCount(), 4);
    });
    ds.Delete();
    // Both signals carry the position the row had, 4, the first while it still exists and the
    // second once it is gone. Then currentChanged reports the step from 4 to the new last row, 3,
    // and no reset is sent.
    EXPECT_EQ(order, (std::vector<std::pair<QString, qint64>>{{"about", 4}, {"deleted", 4}}));
    EXPECT_EQ(current.last(), (QVariantList{4LL, 3LL}));
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(DataSetSignals, RowsResetOnFilterSortOpenAndClose) {
    ds.Close();
    ds.SetFilter("l_xgbz=1"); // closed: nothing to show yet
    ds.Open();
    ds.SetFiltered(true);
    ds.SetSort("L_BH DESC");
    // Close, Open, SetFiltered and SetSort give one reset each; the filter set while closed gives
    // none.
    EXPECT_EQ(reset.size(), 4);
    EXPECT_EQ(active.size(), 2);
    ds.FieldByName(u"EN_NLL")->SetDisplayFormat(",##0.00");
    ds.FieldByName(u"EN_NLL")->SetDisplayFormat(",##0.00"); // unchanged: no signal
    ds.SetEnableBCD(false);
    // One for the first display format and one for SetEnableBCD.
    EXPECT_EQ(layout.size(), 2);
}

TEST_F(DataSetSignals, DisabledControlsHearNothingUntilTheLastEnable) {
    int scrolls = 0;
    ds.AfterScroll = [&](TADODataSet* dataSet) {
        EXPECT_EQ(dataSet, &ds);
        ++scrolls;
    };
    // The calls nest: two disables need two enables, and controlsDisabledChanged is sent only at
    // the outermost pair.
    ds.DisableControls();
    ds.DisableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    ds.Next();
    ds.Delete();
    ds.Last();
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_EQ(reset.size() + current.size() + deleted.size() + aboutToDelete.size(), 0);
    // One each for Next, Delete and Last, although the controls are told nothing.
    EXPECT_EQ(scrolls, 3); // AfterScroll runs all the same
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(disabled.size(), 2);
    EXPECT_EQ(disabled[0], QVariantList{true});
    EXPECT_EQ(disabled[1], QVariantList{false});
    // A row was deleted in the meantime, so one reset stands for all the signals held back.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(current.size(), 0); // the reset says it all
    ds.EnableControls();          // one too many: ignored
    EXPECT_EQ(disabled.size(), 2);
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST_F(DataSetSignals, OnlyAMoveWhileDisabledIsOneCurrentChange) {
    ds.DisableControls();
    ds.Next();
    ds.Next();
    ds.EnableControls();
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(current.size(), 1);
    // The two moves are merged into one change from the position before DisableControls to the one
    // at the last enable.
    EXPECT_EQ(current[0], (QVariantList{0LL, 2LL}));
    ds.DisableControls();
    ds.Next();
    ds.Prior(); // back where it was: nothing to tell
    ds.EnableControls();
    EXPECT_EQ(current.size(), 1);
}

TEST_F(DataSetSignals, ResyncTellsOfChangesMadeOnTheRecordSet) {
    int scrolls = 0;
    ds.AfterScroll = [&](TADODataSet*) { ++scrolls; };
    // This filter bypasses the data set, which sends nothing until Resync.
    ASSERT_TRUE(ds.Recordset()->SetFilter("l_xgbz>1")); // behind the data set's back
    ds.Recordset()->MoveLast();
    ds.Recordset()->MoveNext(); // off the end
    EXPECT_EQ(ds.RecNo(), 0);
    ds.Resync();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(ds.RecordCount(), 2);
    // The record set stood past its end, and Resync brings the cursor back to the last of the two
    // filtered rows, the one with L_BH 3.
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName(u"L_BH")->AsInteger(), 3);
}

TEST_F(DataSetSignals, AfterScrollRunsOnOpenAndEveryMove) {
    QStringList seen;
    // Reading a field here shows that the handler runs after the cursor has reached the new row.
    ds.AfterScroll = [&](TADODataSet* dataSet) { seen << dataSet->FieldByName(u"VC_YH")->AsString(); };
    ds.SetRecordset(settings());
    ds.Next();
    ds.Locate("L_BH;L_ZTBH", VarArrayOf({2, 20}));
    ds.Locate("L_BH", 99); // not found: no scroll
    ds.SetRecNo(1);
    // The four entries come from the opening by SetRecordset, from Next, from the Locate that
    // found row 5, and from SetRecNo.
    EXPECT_EQ(seen, (QStringList{"Bank of Yantai", "bank of yantai", "Harbour Bank", "Bank of Yantai"}));
}

} // namespace
