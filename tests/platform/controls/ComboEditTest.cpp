#include "ComboEdit.h"
#include "Edit.h"
#include "QtPrinters.h"
#include "TestWindow.h"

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

TEST_F(ComboEditTest, TheButtonAndCtrlEnterRunTheHandler) {
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->Text(), QStringLiteral("picked"));
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(edit->Button()->hasFocus()) << "the button never takes the focus";
}

TEST_F(ComboEditTest, WithoutDirectInputTheOperatorCannotTypeButCanPick) {
    edit->SetDirectInput(false);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("typed"));
    EXPECT_EQ(edit->Text(), QString());
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(edit->Text(), QStringLiteral("picked"));
}

TEST_F(ComboEditTest, ReadOnlyRefusesTypingAndTheButton) {
    edit->SetText(QStringLiteral("kept"));
    edit->SetReadOnly(true);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->Text(), QStringLiteral("kept"));
}

} // namespace
