/*
 * Checks that a label's accelerator moves the focus to its linked edit, that a click runs its
 * handler, and that font changes reach the widget.
 */
#include "vcl/Label.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"
#include "vcl/Font.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LabelTest, TheAcceleratorFocusesTheFocusControlAndAClickRunsOnClick) {
    TestWindow window;
    auto* label = window.Add<TLabel>(10);
    auto* other = window.Add<TEdit>(40);
    auto* edit = window.Add<TEdit>(70);
    // The ampersand makes N the accelerator, pressed below as Alt+N.
    label->SetCaption(QStringLiteral("利率设置说明(&N)"));
    label->SetFocusControl(edit);
    EXPECT_EQ(label->FocusControl(), edit);
    int clicks = 0;
    label->OnClick = [&](TObject*) { ++clicks; };
    label->Font()->SetStyle(fsUnderline);
    label->Font()->SetColor(clBlue);
    ASSERT_TRUE(window.Show());
    // Starting from an edit that is not the linked one shows that the key moved the focus.
    ASSERT_TRUE(TestWindow::Focus(other));
    QTest::keyClick(other, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->Font()->Color(), clBlue);
}

} // namespace
