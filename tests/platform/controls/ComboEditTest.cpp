/*
 * Tests an edit field with a built-in button: how the button's handler is reached, and which kinds
 * of input the field refuses. The fixture's handler counts its runs and writes a fixed text, so a
 * test can see both that it ran and that its result arrived. A template shared by two line edit
 * classes checks that they treat MaxLength alike.
 */
#include "rxlib/ComboEdit.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Edit.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ComboEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit = window.Add<TComboEdit>(10);
        edit->OnButtonClick = [this](TObject*) {
            ++clicks;
            edit->SetText(QStringLiteral("picked"));
        };
        ASSERT_TRUE(window.Show());
    }
    TestWindow window;
    TComboEdit* edit = nullptr;
    int clicks = 0;
};

// The handler runs once for the mouse and once for Ctrl+Enter, so the count goes from 1 to 2.
TEST_F(ComboEditTest, TheButtonAndCtrlEnterRunTheHandler) {
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->Text(), QStringLiteral("picked"));
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(edit->Button()->hasFocus()) << "the button never takes the focus";
}

// Turning direct input off blocks only the keyboard. The button still works, and its handler may
// still set the text.
TEST_F(ComboEditTest, WithoutDirectInputTheOperatorCannotTypeButCanPick) {
    edit->SetDirectInput(false);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("typed"));
    EXPECT_EQ(edit->Text(), QString());
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(edit->Text(), QStringLiteral("picked"));
}

// Read-only goes further than switching direct input off: the button is refused too, so the
// handler's text never replaces the old one.
TEST_F(ComboEditTest, ReadOnlyRefusesTypingAndTheButton) {
    edit->SetText(QStringLiteral("kept"));
    edit->SetReadOnly(true);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->Text(), QStringLiteral("kept"));
}

// The line edits count MaxLength alike: typing stops at the limit, and 0 (or less) lifts it.
template <class LineEdit> void ExpectMaxLengthLimitsTyping() {
    TestWindow window;
    auto* edit = window.Add<LineEdit>(10);
    ASSERT_TRUE(window.Show());
    EXPECT_EQ(edit->MaxLength(), 0) << "no limit by default";
    edit->SetMaxLength(3);
    EXPECT_EQ(edit->MaxLength(), 3);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("12345"));
    EXPECT_EQ(edit->Text(), QStringLiteral("123"));
    // A negative limit reads back as 0, the value that stands for no limit.
    edit->SetMaxLength(-1);
    EXPECT_EQ(edit->MaxLength(), 0);
    // The caret is still behind 123, so the two digits that were refused before now complete the
    // text to 12345.
    QTest::keyClicks(edit, QStringLiteral("45"));
    EXPECT_EQ(edit->Text(), QStringLiteral("12345"));
}

TEST(LineEditMaxLength, TypingStopsAtTheLimitAndZeroLiftsIt) {
    ExpectMaxLengthLimitsTyping<TEdit>();
    ExpectMaxLengthLimitsTyping<TComboEdit>();
}

} // namespace
