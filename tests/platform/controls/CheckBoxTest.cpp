/*
 * Checks when OnClick runs for check boxes and radio buttons, using real mouse and key events as
 * well as calls from the program. Each test builds its controls in a TestWindow, attaches handlers
 * that append to a local list, and shows the window before sending input. The list is then
 * compared as a whole, so a missing, extra or misplaced event fails the test.
 */
#include "stdctrls/CheckBox.h"

#include "platform/controls/TestWindow.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/RadioButton.h"
#include "support/gui/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(CheckBoxTest, ClickRunsOnEveryChangeOfStateByTheOperatorOrTheProgram) {
    TestWindow window;
    auto* box = window.Add<TCheckBox>(10);
    box->SetCaption(QStringLiteral("计提利息所得税"));
    QList<bool> seen;
    box->OnClick = [&](TObject*) { seen << box->Checked(); };
    ASSERT_TRUE(window.Show());
    box->SetChecked(true);
    // The box is already checked here, so this call must add nothing: seen stays {true} until the
    // mouse adds false and Space adds true.
    box->SetChecked(true);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(TestWindow::Focus(box));
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(seen, (QList<bool>{true, false, true})) << "setting the state it has runs nothing";
}

TEST(CheckBoxTest, RadioButtonsOfOneParentExcludeEachOtherAndClickWhenChecked) {
    TestWindow window;
    auto* group = window.Add<TGroupBox>(10, 200, 100);
    auto* original = new TRadioButton(group);
    original->SetBounds(10, 20, 150, 20);
    original->SetCaption(QStringLiteral("查看原始数据"));
    auto* changed = new TRadioButton(group);
    changed->SetBounds(10, 50, 150, 20);
    changed->SetCaption(QStringLiteral("查看修改数据"));
    QStringList clicks;
    original->OnClick = [&](TObject*) { clicks << QStringLiteral("original"); };
    changed->OnClick = [&](TObject*) { clicks << QStringLiteral("changed"); };
    ASSERT_TRUE(window.Show());
    changed->SetChecked(true);
    QTest::mouseClick(original, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(original->Checked());
    EXPECT_FALSE(changed->Checked());
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("changed"), QStringLiteral("original")}));
    // Clearing the checked button must not pass the check mark on to its neighbour.
    original->SetChecked(false);
    EXPECT_FALSE(original->Checked());
    EXPECT_FALSE(changed->Checked()) << "the program may clear the group";
}

} // namespace
