/*
 * Drives two speed buttons in one group with mouse clicks and checks their down state, the click
 * event and that an edit beside them keeps the focus.
 */
#include "stdctrls/SpeedButton.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Edit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SpeedButtonTest, GroupedButtonsStayDownReleaseEachOtherAndNeverTakeTheFocus) {
    TestWindow window;
    auto* edit = window.Add<TEdit>(10);
    auto* first = window.Add<TSpeedButton>(40, 25, 25);
    auto* second = window.Add<TSpeedButton>(70, 25, 25);
    int clicks = 0;
    first->OnClick = [&](TObject*) { ++clicks; };
    for (TSpeedButton* button : {first, second})
        button->SetGroupIndex(1);
    ASSERT_TRUE(window.Show());
    // The edit must hold the focus before the first click, or the later hasFocus check would prove
    // nothing about the buttons.
    ASSERT_TRUE(TestWindow::Focus(edit));

    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(edit->hasFocus()) << "the focus stays where it was";
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->Down()) << "without AllowAllUp a down button stays down";
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    // Set only after the release by the other button is checked; a repeated click on the down
    // button, which changed nothing for first, now lets second up.
    second->SetAllowAllUp(true);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(second->Down());
}

} // namespace
