/*
 * Checks what the list frame keeps across loads and sorts: the key fields, the current node, the
 * sort order, the wait cursor and the disabled controls. The usual pattern is to load rows, move
 * the cursor or sort, swap the XML and refresh, then compare the record number with where the node
 * has gone. Keys that the data set cannot supply in full are covered too, by editing the XML
 * before it is loaded.
 */
#include "dataset/DatabaseError.h"
#include "module/listframe/ListFrameFixture.h"
#include "vcl/Screen.h"

namespace {

class ListFrameLoadTest : public ListFrameFixture {};

TEST_F(ListFrameLoadTest, WithoutLookFieldTheFirstLoadNamesTheFirstFieldAsKey) {
    // With no key given, the load picks the first field of the data. One field means that the
    // identity is a plain value, not an array.
    Make(SettingsXml({{5, 10, 0}, {6, 10, 1}}), QString());
    EXPECT_EQ(frame->LookField(), QStringLiteral("L_BH"));
    EXPECT_EQ(frame->GetCurrentID(), QVariant(5));
}

TEST_F(ListFrameLoadTest, AReloadFindsTheCurrentNodeAgainWhereverItMoved) {
    Make(SettingsXml({{1, 10, 0}, {2, 10, 0}, {3, 10, 0}}));
    dataSet->SetRecNo(2);
    // Node 2 was record 2 and is last in the new order, so the cursor has to end on record 4.
    rowsXml = SettingsXml({{9, 10, 0}, {3, 10, 0}, {1, 10, 0}, {2, 10, 0}});
    frame->RefreshData();
    EXPECT_EQ(dataSet->RecNo(), 4);
    EXPECT_TRUE(VarEquals(frame->GetCurrentID(), Id(2)));
    // A node given by its owner is found ignoring case.
    frame->RefreshData(Id(9));
    EXPECT_EQ(dataSet->RecNo(), 1);
}

TEST_F(ListFrameLoadTest, AReloadThatLostTheNodeFallsBackToItsRecordNumberClamped) {
    const struct {
        QList<SettingRow> after;
        qint64 recNo;
    } cases[] = {
        {{{1, 10, 0}, {2, 10, 0}, {4, 10, 0}, {5, 10, 0}}, 3}, // same record number
        {{{1, 10, 0}, {2, 10, 0}}, 2},                         // fewer rows: the last
    };
    for (const auto& c : cases) {
        // Each case gets a new form, so the cursor and rows of the case before have no influence.
        Make(SettingsXml({{1, 10, 0}, {2, 10, 0}, {3, 10, 0}, {4, 10, 0}, {5, 10, 0}}));
        dataSet->SetRecNo(3);
        rowsXml = SettingsXml(c.after);
        // Node 3 is missing from the new rows. With four of them record 3 still exists and is
        // kept; with two the cursor stops at 2.
        frame->RefreshData(Id(3));
        EXPECT_EQ(dataSet->RecNo(), c.recNo);
    }
}

TEST_F(ListFrameLoadTest, AReloadKeepsTheSortAndRestoresCursorAndControlsEvenWhenLoadingFails) {
    Make(SettingsXml({{1, 10, 0}, {2, 10, 0}, {3, 10, 0}}));
    frame->SetSortEnabled(true);
    // The first click sorts upwards and the second turns the order round.
    ClickTitle(QStringLiteral("L_BH"));
    ClickTitle(QStringLiteral("L_BH"));
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_BH DESC"));
    frame->RefreshData();
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_BH DESC"));
    // The sort text alone could be kept without being applied, so the first row is read as well:
    // descending, it holds 3.
    EXPECT_EQ(dataSet->FieldByName(QStringLiteral("L_BH"))->AsStringAt(0), QStringLiteral("3"));

    // Both start with values other than those expected, so the checks fail if the handler never
    // runs.
    TCursor cursorDuringLoad = crDefault;
    bool disabledDuringLoad = false;
    frame->OnRefresh = [&](TADODataSet*& ADataSet) {
        cursorDuringLoad = Screen->Cursor();
        disabledDuringLoad = ADataSet->ControlsDisabled();
        // Throwing from inside the handler shows that the cursor and the controls are restored on
        // the error path, and that the exception still reaches the caller.
        throw EDatabaseError(QStringLiteral("the server went away"));
    };
    EXPECT_THROW(frame->RefreshData(), EDatabaseError);
    EXPECT_EQ(cursorDuringLoad, crHourGlass);
    EXPECT_TRUE(disabledDuringLoad);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(dataSet->ControlsDisabled());
}

TEST_F(ListFrameLoadTest, WithoutARefreshHandlerNothingHappens) {
    Make(SettingsXml({{1, 10, 0}}));
    frame->OnRefresh = nullptr;
    frame->RefreshData();
    // The one load is from Make; the refresh without a handler adds none and leaves no hourglass
    // behind.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// Keys that a data set cannot give whole (a hidden column; a decimal with more than four places
// while the data set reads decimals as floats) are read from the record set.
TEST_F(ListFrameLoadTest, KeysTheDataSetCannotGiveWholeAreReadFromTheRecordSet) {
    TestRowset rowset({{"EN_KEY", "number", "numeric"}, {"VC_NAME"}});
    rowset.Row({"1.123456789", "甲"}).Row({"2.5", "乙"});
    QString xml = rowset.Xml();
    // The row set is written with scale 4, so the text is patched to 9. A replace that finds
    // nothing changes nothing, which is why the scale is asserted after loading.
    xml.replace(QStringLiteral("rs:scale='4'"), QStringLiteral("rs:scale='9'"));
    Make(xml, QStringLiteral("EN_KEY"));
    ASSERT_EQ(dataSet->FieldByName(QStringLiteral("EN_KEY"))->NumericScale(), 9);
    EXPECT_EQ(VarToStr(frame->GetCurrentID()), QStringLiteral("1.123456789"));
    dataSet->SetRecNo(2);
    EXPECT_EQ(VarToStr(frame->GetCurrentID()), QStringLiteral("2.5"));
    // Descending order puts 2.5 first, so record 2 is now the long number. A key read by the old
    // position would give 2.5.
    dataSet->SetSort(QStringLiteral("EN_KEY DESC"));
    dataSet->SetRecNo(2);
    EXPECT_EQ(VarToStr(frame->GetCurrentID()), QStringLiteral("1.123456789"))
        << "the clone follows a new order";

    TestRowset hidden({{"L_ID", "i4"}, {"VC_NAME"}});
    hidden.Row({"41", "甲"});
    QString hiddenXml = hidden.Xml();
    hiddenXml.replace(QStringLiteral("name='L_ID'"), QStringLiteral("name='L_ID' rs:hidden='true'"));
    rowsXml = hiddenXml;
    // The key field is changed before the refresh because the new rows no longer contain EN_KEY.
    frame->SetLookField(QStringLiteral("L_ID"));
    frame->RefreshData();
    ASSERT_EQ(dataSet->FindField(QStringLiteral("L_ID")), nullptr) << "the column is hidden";
    EXPECT_EQ(frame->GetCurrentID(), QVariant(41));
}

TEST_F(ListFrameLoadTest, TitleClicksSortTurnByTurnAndKeepTheCurrentNode) {
    // The two key columns order the rows differently, so the record number tells which column is
    // sorted.
    Make(SettingsXml({{2, 10, 0}, {3, 12, 0}, {1, 11, 0}}));
    frame->SetSortEnabled(true);
    dataSet->SetRecNo(3); // bh 1
    const auto marker = [this](const char* field) {
        return frame->GetColumn(QString::fromLatin1(field), false)->Title()->SortMarker();
    };
    ClickTitle(QStringLiteral("L_BH"));
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_BH ASC"));
    EXPECT_EQ(marker("L_BH"), smUpEh);
    // Node 1 was record 3 and comes first in ascending order.
    EXPECT_EQ(dataSet->RecNo(), 1) << "the noted node is found again";
    ClickTitle(QStringLiteral("L_BH"));
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_BH DESC"));
    EXPECT_EQ(marker("L_BH"), smDownEh);
    ClickTitle(QStringLiteral("L_ZTBH")); // another column sorts in the previous direction
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_ZTBH DESC"));
    EXPECT_EQ(marker("L_BH"), smNoneEh);
    EXPECT_EQ(marker("L_ZTBH"), smDownEh);
    // Sorted downwards by L_ZTBH the rows run 12, 11, 10, so node 1 with 11 is now in the middle
    // and still current.
    EXPECT_TRUE(VarEquals(frame->GetCurrentID(), Id(1, 11)));

    // The click has to leave the sort alone; otherwise it would name L_BH.
    frame->SetbShowSerialNO(true);
    ClickTitle(QStringLiteral("L_BH"));
    EXPECT_EQ(dataSet->Sort(), QStringLiteral("L_ZTBH DESC")) << "serial numbers stop sorting by title";
}

} // namespace
