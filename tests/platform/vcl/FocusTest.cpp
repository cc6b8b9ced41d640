/*
 * Tests how keyboard focus moves between controls, by Tab, by message and by direct calls, and
 * which enter and exit events follow. The fixture places two edits and a panel on a form, with a
 * third edit inside the panel. Tests that need real focus first show the form and wait until its
 * window is active; the others query or preset state on a hidden form.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Messages.h"
#include "vcl/Panel.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        // Created in this order; the tab order below differs from it.
        first = AddEdit(form.get(), "first", 10);
        panel = new TPanel(form.get());
        panel->SetName(QStringLiteral("panel"));
        panel->SetBounds(0, 100, 300, 100);
        inner = AddEdit(panel, "inner", 10);
        last = AddEdit(form.get(), "last", 50);
    }

    TEdit* AddEdit(QObject* parent, const char* name, int top) {
        auto* edit = new TEdit(parent);
        edit->SetName(QString::fromLatin1(name));
        edit->SetBounds(10, top, 100, 24);
        return edit;
    }

    // Goes from Qt's focus widget to the control it belongs to and returns that control's name, or
    // an empty string when there is none.
    QString Focused() const {
        TWinControl* control = FindWinControl(QApplication::focusWidget());
        return control ? control->Name() : QString();
    }

    // Focus is set only after the window is active, since Qt gives no widget the focus in an
    // inactive one. A failed ASSERT leaves just this helper, not the calling test.
    void ShowAndFocus(TWinControl* control) {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        control->SetFocus();
    }

    std::unique_ptr<TForm> form;
    TEdit* first = nullptr;
    TPanel* panel = nullptr;
    TEdit* inner = nullptr;
    TEdit* last = nullptr;
};

} // namespace

// Tab order counts siblings within one parent, so inner does not appear among 0, 1 and 2.
TEST_F(FocusTest, TabFollowsTheTabOrderDepthFirst) {
    EXPECT_EQ(first->TabOrder(), 0);
    EXPECT_EQ(panel->TabOrder(), 1);
    EXPECT_EQ(last->TabOrder(), 2);
    // Moving last to 0 pushes the other two back by one instead of leaving two controls with the
    // same number.
    last->SetTabOrder(0);
    EXPECT_EQ(last->TabOrder(), 0);
    EXPECT_EQ(first->TabOrder(), 1);
    EXPECT_EQ(panel->TabOrder(), 2);

    ShowAndFocus(last);
    std::vector<QString> visited;
    // Starting on last, the steps wrap to first, descend through the panel to inner, and come back
    // to last.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, (std::vector<QString>{"first", "inner", "last"}));

    first->SetTabStop(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("inner")) << "a control without tab stop is passed by";
}

TEST_F(FocusTest, NextDialogControlMessageMovesTheFocus) {
    ShowAndFocus(first);
    SendMessage(form->Handle(), WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(Focused(), QStringLiteral("inner"));
    SendMessage(form->Handle(), WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(Focused(), QStringLiteral("first")) << "WParam 1 goes back";
    EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(FocusTest, OnlyVisibleEnabledControlsCanFocus) {
    EXPECT_TRUE(inner->CanFocus()) << "the form itself need not be shown";
    // Focus needs the whole chain of parents to be enabled and visible, yet a parent's state must
    // not overwrite the child's own flags.
    panel->SetEnabled(false);
    EXPECT_FALSE(inner->CanFocus());
    EXPECT_TRUE(inner->Enabled()) << "its own flag is unchanged";
    panel->SetEnabled(true);
    panel->Hide();
    EXPECT_FALSE(inner->CanFocus());
    EXPECT_TRUE(inner->Visible());
    EXPECT_THROW(inner->SetFocus(), EInvalidOperation);
    EXPECT_FALSE(panel->CanFocus()) << "a panel takes no focus";
}

TEST_F(FocusTest, EnterAndExitRunForControlsAndTheirContainers) {
    std::vector<QString> log;
    for (TWinControl* control : std::vector<TWinControl*>{first, panel, inner, last}) {
        control->OnEnter = [&log, control](TObject*) { log.push_back("enter " + control->Name()); };
        control->OnExit = [&log, control](TObject*) { log.push_back("exit " + control->Name()); };
    }
    ShowAndFocus(first);
    // Drops the events caused by showing the form and focusing first.
    log.clear();
    inner->SetFocus();
    last->SetFocus();
    // Containers wrap their children: the panel is entered before inner and left after it.
    EXPECT_EQ(log, (std::vector<QString>{"exit first", "enter panel", "enter inner", "exit inner",
                                         "exit panel", "enter last"}));
}

TEST_F(FocusTest, ActiveControlOfAHiddenFormTakesTheFocusWhenShown) {
    // Set before there is a window to focus, so the form has to remember the choice until it is
    // shown.
    form->SetActiveControl(last);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(Focused(), QStringLiteral("last"));
}
