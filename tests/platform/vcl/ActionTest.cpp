/*
 * Exercises actions from three sides: when OnUpdate runs, what Execute does before it runs
 * OnExecute, and how a menu item and a button mirror the action bound to them. An action reaches a
 * window through its list: the list's owner decides whether idle updates include it. Bound
 * controls take the action's values at SetAction and follow later changes, and clicks on them
 * travel back into OnExecute.
 */
#include "vcl/Action.h"

#include "support/gui/QtPrinters.h"
#include "vcl/ActionList.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/MenuItem.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ActionTest : public ::testing::Test {};

} // namespace

TEST_F(ActionTest, UpdateHandlersRunWhenTheApplicationIsIdle) {
    TForm shown;
    TForm hidden;
    auto* shownAction = new TAction(new TActionList(&shown));
    auto* hiddenAction = new TAction(new TActionList(&hidden));
    auto* freeAction = new TAction(new TActionList(Application));
    int shownUpdates = 0, hiddenUpdates = 0, freeUpdates = 0;
    QEventLoop loop;
    shownAction->OnUpdate = [&](TObject* Sender) {
        // quit() only marks the loop to end and then returns, so whatever follows this handler in
        // the same idle pass still gets its turn.
        ++shownUpdates;
        static_cast<TAction*>(Sender)->SetEnabled(false);
        loop.quit();
    };
    hiddenAction->OnUpdate = [&](TObject*) { ++hiddenUpdates; };
    freeAction->OnUpdate = [&](TObject*) { ++freeUpdates; };
    shown.Show();

    // Only going idle ends this loop; the timer is a guard against a hang, not a wait.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    guard.start(10000);
    // quit() in the handler yields 0 and the guard yields 1, so the exit code tells an idle update
    // from a timeout.
    ASSERT_EQ(loop.exec(), 0) << "no idle update came";
    EXPECT_GE(shownUpdates, 1);
    EXPECT_FALSE(shownAction->Enabled());
    EXPECT_EQ(hiddenUpdates, 0) << "the window of this list is not shown";
    EXPECT_GE(freeUpdates, 1) << "a list outside any window always takes part";

    hiddenAction->ActionList()->UpdateActions();
    EXPECT_EQ(hiddenUpdates, 1) << "on demand";
    // The application outlives this test, so its list is removed by hand before the counter its
    // handler refers to goes away.
    delete freeAction->ActionList();
}

TEST_F(ActionTest, ExecuteRefreshesFirstAndRunsOnlyWhenEnabled) {
    TActionList list;
    TAction action(&list);
    EXPECT_EQ(action.ActionList(), &list);
    EXPECT_FALSE(action.Execute()) << "no handler";
    int runs = 0;
    action.OnExecute = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &action);
        ++runs;
    };
    bool allow = false;
    action.OnUpdate = [&](TObject*) { action.SetEnabled(allow); };
    // The action is still enabled when Execute is called; OnUpdate runs first and disables it, so
    // OnExecute is not reached.
    EXPECT_FALSE(action.Execute());
    allow = true;
    // The reverse case: disabled on entry, enabled by the refresh, then run once.
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(runs, 1);
}

TEST_F(ActionTest, BoundClientsFollowTheActionUntilTheySetTheirOwnValue) {
    TForm form;
    auto* list = new TActionList(&form);
    auto* action = new TAction(list);
    action->SetCaption(QStringLiteral("撤销"));
    action->SetShortCut(ShortCut(0x2E, TShiftState()));
    action->SetEnabled(false);
    auto* item = new TMenuItem(&form);
    item->SetAction(action);
    auto* button = new TButton(&form);
    button->SetAction(action);
    EXPECT_EQ(item->Caption(), QStringLiteral("撤销"));
    EXPECT_EQ(item->ShortCut(), action->ShortCut());
    EXPECT_FALSE(item->Enabled());
    EXPECT_EQ(button->text(), QStringLiteral("撤销"));
    EXPECT_FALSE(button->isEnabled());

    // Only the caption is detached here; Enabled and Visible of the same item keep following the
    // action.
    item->SetCaption(QStringLiteral("撤回")); // the menu's own caption
    action->SetCaption(QStringLiteral("撤销2"));
    action->SetEnabled(true);
    action->SetVisible(false);
    EXPECT_EQ(item->Caption(), QStringLiteral("撤回")) << "its own caption stays";
    EXPECT_TRUE(item->Enabled());
    EXPECT_FALSE(item->Visible());
    EXPECT_EQ(button->text(), QStringLiteral("撤销2"));
    EXPECT_FALSE(button->Visible());

    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    // The button must be visible and enabled again before a mouse click can reach it.
    action->SetVisible(true);
    form.Show();
    item->Click();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    action->SetEnabled(false);
    item->Click();
    EXPECT_EQ(runs, 2) << "a disabled item does nothing";

    // Clients must drop their pointer when the action goes, or the click below would use freed
    // memory.
    delete action;
    EXPECT_EQ(item->Action(), nullptr);
    item->Click(); // nothing left to run
}
