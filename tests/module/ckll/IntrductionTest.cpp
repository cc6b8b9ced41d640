/*
 * Shows the explanation dialog twice, closing it once by its button and once by Esc. The layout,
 * text and modal result are checked inside the handlers, while the dialog exists; the return
 * values are checked after each call.
 */
#include "ckll/Intrduction.h"

#include "stdctrls/BitBtn.h"
#include "stdctrls/RichEdit.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "vcl/Panel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The dialog must match this exactly, including the leading line break and the indents. The text
// defines a tier as open below and closed above: with bounds 100000 and 1000000, an amount of
// 100000 falls outside and 1000000 falls inside.
const QString Explanation =
    QStringLiteral("\n"
                   "对存款利率设置分段上下限做如下说明：\n"
                   "        计息时，包含分段上限，不包含分段下限，集合为（分段下限，分段上限]\n"
                   "        当不设置分段上限时，意为分段上限为无穷大");

class IntrductionTest : public ::testing::Test {
protected:
    TestHost host;
    TestModalDriver driver;
};

TEST_F(IntrductionTest, ExplainsTheTierBoundsInTextThatCannotBeChanged) {
    driver.Expect<Tintroduction_ll>([](Tintroduction_ll& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("利率设置说明"));
        EXPECT_EQ(QSize(dialog.ClientWidth(), dialog.ClientHeight()), QSize(503, 167));
        EXPECT_FALSE(dialog.PanelHead->isVisible());
        EXPECT_FALSE(dialog.PanelFoot->isVisible());
        EXPECT_EQ(dialog.pnl4->Height(), 42);
        EXPECT_EQ(dialog.btnClose->Caption(), QStringLiteral("关闭"));
        EXPECT_EQ(dialog.btnClose->BoundsRect(), QRect(406, 8, 85, 25));
        TRichEdit* text = dialog.RichEdit1;
        EXPECT_EQ(text->toPlainText(), Explanation);
        EXPECT_TRUE(text->ReadOnly());
        EXPECT_FALSE(text->TabStop());
        EXPECT_EQ(text->Color(), clReadOnlyBackground);
        // Leaving the tab order does not stop the control from taking focus, so it is focused here
        // and typed into to show that the text still stays the same.
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("x"));
        QTest::keyClick(text, Qt::Key_Backspace);
        EXPECT_EQ(text->toPlainText(), Explanation);
        QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
        EXPECT_EQ(dialog.ModalResult(), mrCancel);
    });
    driver.Expect<Tintroduction_ll>([](Tintroduction_ll& dialog) {
        // Esc is sent once the dialog is the active window; activation can arrive later than the
        // call, hence the wait.
        dialog.activateWindow();
        EXPECT_TRUE(WaitFor([&] { return dialog.isActiveWindow(); }));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(ShowRateIntroduction()) << "关闭 cancels";
    EXPECT_FALSE(ShowRateIntroduction()) << "so does Esc";
    EXPECT_EQ(driver.Shown().size(), 2);
}

} // namespace
