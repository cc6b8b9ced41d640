/*
 * Drives the list frame's actions, popup menu, shortcuts and row colours through simulated input
 * and compares what the user would see. Node events are replaced by recorders that note the event
 * with the first key value of the node and answer true or false; the answer decides whether the
 * list loads again, which the fixture's load counter shows. The colour tests attach the module to
 * a shared memory block before the grid is painted, then read pixels from a grabbed image.
 */
#include "base/SharedMemory.h"
#include "module/listframe/ListFrameFixture.h"
#include "qvYhckjx/GlobalMemory.h"
#include "support/gui/WaitFor.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Clipboard.h"
#include "vcl/KeyCodes.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <cstring>

namespace {

class ListFrameActionsTest : public ListFrameFixture {
protected:
    // Every node event records "<event> <bh>" and answers `answer`.
    void RecordNodeEvents(bool answer = true) {
        // The inner handler keeps the event name as a bare pointer, which stays valid because the
        // names passed in are string literals.
        const auto record = [this, answer](const char* event) {
            return [this, answer, event](const QVariant& NodeID) {
                events << QStringLiteral("%1 %2").arg(QString::fromLatin1(event),
                                                      VarToStr(NodeID.toList().value(0)));
                return answer;
            };
        };
        frame->OnEditNode = record("edit");
        // Open goes through a setter where the others are plain assignments: setting this handler
        // also makes the action and its separator visible.
        frame->SetOnOpenNode(record("open"));
        frame->OnDelNode = record("del");
        frame->OnVerifyNode = record("verify");
        frame->OnUndoNode = record("undo");
        frame->OnUnVerifyNode = record("unverify");
    }
    // OnExecute is called directly, past shortcuts and the Enabled state, so the order of events
    // and any refusal come from the handlers themselves.
    void RunAll() {
        for (TAction* action :
             {frame->acOpen, frame->acEdit, frame->acDel, frame->acVerify, frame->acUndo, frame->acUnVerify})
            action->OnExecute(action);
    }
    QStringList events;
};

// A fresh frame keeps the open and verification actions hidden until a handler or a feature calls
// for them. Function keys are counted from F1, so VK_F1 + 4 is F5.
TEST_F(ListFrameActionsTest, ActionsAndMenuCarryTheirCaptionsImagesAndShortcuts) {
    Make(SettingsXml({{1, 10, 0}}));
    const struct {
        TAction* action;
        const char* caption;
        int image;
        TShortCut shortCut;
        bool visible;
    } actions[] = {
        {frame->acAdd, "新建", 15, ShortCut(VK_INSERT, {}), true},
        {frame->acOpen, "查看", 17, ShortCut(VK_RETURN, {}), false},
        {frame->acEdit, "编辑", 8, scNone, true},
        {frame->acDel, "删除", 0, ShortCut(VK_DELETE, {}), true},
        {frame->acUndo, "撤销", 0, scNone, false},
        {frame->acVerify, "复核", 1, scNone, false},
        {frame->acUnVerify, "取消复核", 2, scNone, false},
        {frame->acRefresh, "刷新", 20, ShortCut(VK_F1 + 4, {}), true},
        {frame->acFind, "查找", 17, ShortCut('F', ssCtrl), true},
        {frame->acClose, "关闭", 3, scNone, true},
    };
    for (const auto& a : actions) {
        EXPECT_EQ(a.action->Caption(), QString::fromUtf8(a.caption));
        EXPECT_EQ(a.action->Hint(), QString::fromUtf8(a.caption));
        EXPECT_EQ(a.action->ImageIndex(), a.image) << a.caption;
        EXPECT_EQ(a.action->ShortCut(), a.shortCut) << a.caption;
        EXPECT_EQ(a.action->Visible(), a.visible) << a.caption;
    }
    EXPECT_FALSE(frame->acVerify->Enabled());
    // The names are collected from the item tree, which holds hidden items too; the order is
    // therefore the full layout, not what a user sees at this point.
    QStringList menu;
    for (int i = 0; i < frame->PopupMenu1->Items()->Count(); ++i)
        menu << frame->PopupMenu1->Items()->Items(i)->Name();
    EXPECT_EQ(menu, (QStringList{"NacOpen", "NacVerify", "Nac_Sep1", "NacAdd", "NacEdit", "NacDel", "NacUndo",
                                 "Nac_SepCheck", "NacUnVerify", "Nac_Sep2", "NacRefresh", "NacFind"}));
    // Menu items may differ from their actions: this caption is not the one of acUndo, and F2
    // belongs to the edit item while acEdit has no shortcut.
    EXPECT_EQ(frame->NacUndo->Caption(), QStringLiteral("撤回"));
    EXPECT_EQ(frame->NacEdit->ShortCut(), ShortCut(VK_F1 + 1, {}));
    EXPECT_TRUE(frame->NacOpen->Default());
    EXPECT_FALSE(frame->Nac_Sep1->Visible());
    // The answer of the handler does not matter here; its presence alone brings up the open action
    // and the first separator.
    frame->SetOnOpenNode([](const QVariant&) { return false; });
    EXPECT_TRUE(frame->acOpen->Visible());
    EXPECT_TRUE(frame->Nac_Sep1->Visible());
}

// Which node each action hands its event, and whether the list reloads after it.
TEST_F(ListFrameActionsTest, EachActionTakesItsNodeAndReloadsOnTrue) {
    Make(SettingsXml(CountedRows(4)));
    RecordNodeEvents();
    dataSet->SetRecNo(3);
    RunAll();
    // Five of the handlers cause a reload in between, so the repeated 3 also shows that a reload
    // returns to the same node.
    EXPECT_EQ(events, (QStringList{"open 3", "edit 3", "del 3", "verify 3", "undo 3", "unverify 3"}));
    // One load comes from Make and one from each of edit, del, verify, undo and unverify, which
    // makes 6.
    EXPECT_EQ(loads, 1 + 5) << "every event but open reloads";

    events.clear();
    frame->SetMultiSelect(true); // selects the current node 3
    // Row 1 holds node 2, and Ctrl adds it to the selection, which is then 3, 2 in order of
    // selecting. Moving to record 4 leaves that selection as it is.
    Click(QStringLiteral("VC_NAME"), 1, Qt::ControlModifier);
    dataSet->SetRecNo(4);
    RunAll();
    EXPECT_EQ(events, (QStringList{"open 3", "edit 3", "del 3", "verify 3", "undo 3", "unverify 3"}))
        << "the first selected node, not the current one";

    events.clear();
    ClickTitle(QStringLiteral("_Select")); // clears
    dataSet->SetRecNo(4);
    RunAll();
    // Delete and the three verification actions stay silent without a selection, so under
    // multi-selection they cannot hit a node that is merely current.
    EXPECT_EQ(events, (QStringList{"open 4", "edit 4"}))
        << "nothing selected: open and edit take the current node";
}

TEST_F(ListFrameActionsTest, AddTakesTheNewNodeFromItsHandlerAndFalseLeavesTheListAlone) {
    Make(SettingsXml(CountedRows(2)));
    // The node arrives as null and goes back filled in. The new row has to be in rowsXml before
    // the handler returns true, because the reload that follows looks for the returned key.
    frame->OnAddNode = [this](QVariant& NodeID) {
        EXPECT_TRUE(VarIsNull(NodeID));
        rowsXml = SettingsXml(CountedRows(3));
        NodeID = Id(3);
        return true;
    };
    QTest::keyClick(Grid(), Qt::Key_Insert);
    // The first load is the one in Make, the second follows the add; the cursor then stands on the
    // new record 3.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(dataSet->RecNo(), 3);
    RecordNodeEvents(false);
    frame->acEdit->OnExecute(frame->acEdit);
    EXPECT_EQ(events, QStringList{"edit 3"});
    EXPECT_EQ(loads, 2);
}

TEST_F(ListFrameActionsTest, SelectUpdateNeedsRowsAHandlerAndUnderMultiSelectionASelectedNode) {
    Make(SettingsXml(CountedRows(2)));
    RecordNodeEvents();
    // Update is called by hand so that the states are fresh when read. The result has one digit
    // per action in the order open, edit, delete, so "110" means that delete is off.
    const auto enabled = [this] {
        for (TAction* action : {frame->acOpen, frame->acEdit, frame->acDel})
            action->Update();
        return QString("%1%2%3")
            .arg(frame->acOpen->Enabled())
            .arg(frame->acEdit->Enabled())
            .arg(frame->acDel->Enabled());
    };
    EXPECT_EQ(enabled(), "111");
    frame->SetMultiSelect(true);
    // Switching multi-selection on has selected the current node, so the title click is needed to
    // reach an empty selection.
    ClickTitle(QStringLiteral("_Select"));
    EXPECT_EQ(enabled(), "000");
    Click(QStringLiteral("VC_NAME"), 0);
    EXPECT_EQ(enabled(), "111");
    // Taking away the delete action's own OnExecute must disable that action and leave the other
    // two alone.
    frame->acDel->OnExecute = nullptr;
    EXPECT_EQ(enabled(), "110");
    // An empty list disables the three actions even though handlers are still set.
    rowsXml = SettingsXml({});
    frame->RefreshData();
    EXPECT_EQ(enabled(), "000");
}

TEST_F(ListFrameActionsTest, ADoubleClickOnARowRunsEditThenOpenAndOnTheTitleNothing) {
    Make(SettingsXml(CountedRows(3)));
    // Answering false keeps the list from reloading between the edit and open events of one double
    // click.
    RecordNodeEvents(false);
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, Cell(QStringLiteral("VC_NAME"), 1));
    EXPECT_EQ(events, (QStringList{"edit 2", "open 2"}));
    events.clear();
    // Three pixels below the top edge lies in the title row; the x position is borrowed from a
    // data cell of the same column.
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {},
                       QPoint(Cell(QStringLiteral("VC_NAME"), 0).x(), 3));
    EXPECT_EQ(events, QStringList{});
    // A hidden edit item is skipped; an item without action runs its own click.
    frame->NacEdit->SetAction(nullptr);
    // With its action taken away, the edit item runs this click in place of the edit event, so the
    // record has no node number. Open still follows through its own action.
    frame->NacEdit->OnClick = [this](TObject*) { events << QStringLiteral("edit item"); };
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, Cell(QStringLiteral("VC_NAME"), 2));
    EXPECT_EQ(events, (QStringList{"edit item", "open 3"}));
}

TEST_F(ListFrameActionsTest, TheColumnMenuShowsEveryColumnAndHidesAllButTheLast) {
    Make(SettingsXml(CountedRows(2)));
    frame->SetColVisibility(true);
    // A right click, and the context-menu request the window system makes of it.
    const QPoint point = Cell(QStringLiteral("VC_NAME"), 1);
    // QTest delivers just the press and release of the button, so the context-menu request is sent
    // separately, with the position in both viewport and screen coordinates.
    Click(QStringLiteral("VC_NAME"), 1, {}, Qt::RightButton);
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, Grid()->viewport()->mapToGlobal(point));
    QApplication::sendEvent(Grid()->viewport(), &request);
    ASSERT_TRUE(WaitFor([this] {
        return frame->PopupMenu1->Menu() && frame->PopupMenu1->Menu()->isVisible();
    })) << "a right click opens the grid's menu";
    // A Qt menu lists invisible actions as well, and the loop drops separators alone. Hidden items
    // such as open must therefore not be in the menu at all.
    QStringList shown;
    for (const QAction* action : frame->PopupMenu1->Menu()->actions())
        if (!action->isSeparator())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"新建\tIns", "编辑\tF2", "删除\tDel", "刷新\tF5", "查找\tCtrl+F", "显示"}));
    frame->PopupMenu1->Menu()->close();
    TMenuItem* show = frame->PopupMenu1->Items()->Find(QStringLiteral("显示"));
    ASSERT_NE(show, nullptr);
    // The index is kept because the separator in front of the column submenu has to be found again
    // when the submenu is hidden at the end.
    const int at = show->MenuIndex();
    EXPECT_TRUE(frame->PopupMenu1->Items()->Items(at - 1)->IsLine());
    ASSERT_EQ(show->Count(), 3);
    EXPECT_EQ(show->Items(2)->Caption(), QStringLiteral("VC_NAME"));
    EXPECT_TRUE(show->Items(2)->Checked());
    // A click toggles a column. The first two hide, and the third is refused because its column is
    // the last one visible.
    for (int i = 0; i < 3; ++i)
        show->Items(i)->Click();
    int visible = 0;
    for (int i = 0; i < Grid()->Columns()->Count(); ++i)
        visible += Grid()->Columns()->Items(i)->Visible();
    EXPECT_EQ(visible, 1) << "the last visible column stays";
    // The check marks are compared after the menu has been opened again, when they must match the
    // columns: the first hidden, the third visible.
    frame->PopupMenu1->Popup(0, 0);
    EXPECT_FALSE(show->Items(0)->Checked());
    EXPECT_TRUE(show->Items(2)->Checked());
    show->Items(0)->Click();
    EXPECT_TRUE(Grid()->Columns()->Items(0)->Visible());
    frame->PopupMenu1->Menu()->close();

    // Turning the feature off hides the submenu and its separator but keeps both items, so show
    // can still be read.
    frame->SetColVisibility(false);
    EXPECT_FALSE(show->Visible());
    EXPECT_FALSE(frame->PopupMenu1->Items()->Items(at - 1)->Visible());
}

TEST_F(ListFrameActionsTest, CtrlCCopiesTheTextTheCurrentCellShows) {
    Make(SettingsXml({{1, 10, 3}, {2, 10, 1}}));
    // The state column exists just while verification is on, and the click below needs it. The
    // record holds 3, but the copied text must be the word shown for it.
    frame->SetVerifyEnabled(true);
    Click(QStringLiteral("state"), 0);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("修改"));
    Click(QStringLiteral("VC_NAME"), 1);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("设置2"));
}

TEST_F(ListFrameActionsTest, TheFrontFrameShortcutsWin) {
    Make(SettingsXml(CountedRows(2)));
    auto* second = new TBaseListFrame(form.get());
    int secondLoads = 0;
    second->OnRefresh = [&](TADODataSet*&) { ++secondLoads; };
    // The first action list of the form belongs to the first frame until the other comes to the
    // front. Both frames use F5, so this order decides which one reloads.
    ASSERT_EQ(form->ActionLists(0), frame->ActionList1);
    second->BringToFront();
    EXPECT_EQ(form->ActionLists(0), second->ActionList1);
    EXPECT_EQ(form->focusWidget(), second->DBGridEh1);
    QTest::keyClick(second->DBGridEh1, Qt::Key_F5);
    EXPECT_EQ(secondLoads, 1);
    // Still the single load from Make: the key press did not reach the first frame.
    EXPECT_EQ(loads, 1);
}

// Colours of the shared appearance block: normal, alternate and selected rows, and the font of rows
// not yet verified.
TEST_F(ListFrameActionsTest, RowsAreColouredFromTheAppearanceBlock) {
    // A fresh handle gives the block a name of its own. The block is created and filled here
    // first, so that opening the global memory below finds the host's colours.
    const qintptr handle = TestHost::FreshApplicationHandle();
    SharedMemory block(GlobalMemoryName(handle));
    ASSERT_TRUE(block.Create(kGlobalMemorySize) && block.Map());
    auto* bytes = static_cast<unsigned char*>(block.Data());
    // Colours are stored with blue in the high byte and red in the low one, so 0x00FF0000 is blue.
    // Copying the bytes avoids any demand on alignment.
    const auto put = [&](std::size_t at, std::uint32_t colour) { std::memcpy(bytes + at, &colour, 4); };
    put(gcGridRow, 0x00FFFFFF);
    put(gcGridAlternateRow, 0x0000FF00); // green
    put(gcGridSelectedRow, 0x00FF0000);  // blue
    put(gcUnverifiedFont, 0x000000FF);   // red
    // An attachment left open earlier would hide the new block, so it is closed before the one for
    // this handle is opened.
    CloseGlobalMemory();
    OpenGlobalMemory(handle);

    Make(SettingsXml({{1, 10, 1}, {2, 10, 0}, {3, 10, 1}}));
    frame->SetVerifyEnabled(true);
    frame->SetMultiSelect(true);
    // Multi-selection starts with the current row selected. The plain click replaces that with row
    // 2, which leaves row 0 in its normal colour.
    Click(QStringLiteral("VC_NAME"), 2);
    const QImage shot = Grid()->viewport()->grab().toImage();
    // The sample is taken two pixels inside the top right corner, away from the left-aligned text.
    const auto background = [&](qint64 row) {
        const QRect cell = Grid()->CellRect(frame->GetColumn(QStringLiteral("VC_NAME"), false), row);
        return shot.pixelColor(cell.right() - 2, cell.top() + 2);
    };
    // Smoothed text blends into the background at its edges, so one pixel of the exact colour
    // counts as a match.
    const auto hasInk = [&](qint64 row, QColor ink) {
        const QRect cell = Grid()->CellRect(frame->GetColumn(QStringLiteral("VC_NAME"), false), row);
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y)
                if (shot.pixelColor(x, y) == ink)
                    return true;
        return false;
    };
    EXPECT_EQ(background(0), QColor(255, 255, 255));
    EXPECT_EQ(background(1), QColor(0, 255, 0));
    EXPECT_EQ(background(2), QColor(0, 0, 255)) << "the selected row";
    EXPECT_TRUE(hasInk(0, Qt::black)) << "a verified row";
    EXPECT_FALSE(hasInk(0, Qt::red));
    EXPECT_TRUE(hasInk(1, Qt::red)) << "a row not yet verified";
    frame->SetVerifyEnabled(false);
    // A new picture and a new cell rectangle are needed: without verification the state column is
    // gone and the name column has moved.
    const QImage plain = Grid()->viewport()->grab().toImage();
    const QRect cell = Grid()->CellRect(frame->GetColumn(QStringLiteral("VC_NAME"), false), 1);
    bool red = false;
    for (int x = cell.left(); x < cell.right(); ++x)
        for (int y = cell.top(); y < cell.bottom(); ++y)
            red = red || plain.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_FALSE(red) << "only while verification is on";
    CloseGlobalMemory();
}

// A block the module makes and no block at all colour rows not yet verified alike: red.
TEST_F(ListFrameActionsTest, UnverifiedRowsAreRedByDefault) {
    CloseGlobalMemory();
    OpenGlobalMemory(TestHost::FreshApplicationHandle()); // no host block: the module makes one
    Make(SettingsXml({{1, 10, 1}, {2, 10, 0}}));
    frame->SetVerifyEnabled(true);
    // The grid is painted again on each call, so the second call shows the colours in force after
    // the block was closed.
    const auto unverifiedInk = [&] {
        const QImage shot = Grid()->viewport()->grab().toImage();
        const QRect cell = Grid()->CellRect(frame->GetColumn(QStringLiteral("VC_NAME"), false), 1);
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y)
                if (shot.pixelColor(x, y) == QColor(Qt::red))
                    return true;
        return false;
    };
    // 0x000000FF is pure red, the low byte being the red part.
    EXPECT_EQ(ReadGlobalColor(gcUnverifiedFont), 0x000000FFu);
    EXPECT_TRUE(unverifiedInk()) << "the module's block";
    CloseGlobalMemory();
    EXPECT_TRUE(unverifiedInk()) << "no block";
}

} // namespace
