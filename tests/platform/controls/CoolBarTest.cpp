/*
 * Checks how a bar lays out its bands: side by side with the last one stretched, then in two rows
 * after a break.
 */
#include "stdctrls/CoolBar.h"

#include "platform/controls/TestWindow.h"
#include "stdctrls/ToolBar.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Panel.h"

#include <gtest/gtest.h>

namespace {

TEST(CoolBarTest, BandsShareTheirRowAndTheLastOneTakesWhatIsLeft) {
    TestWindow window;
    auto* bar = window.Add<TCoolBar>(0, 400, 57);
    // A frame would take space from the 400 pixels the expected positions are computed from.
    bar->setFrameStyle(QFrame::NoFrame);
    auto* tools = new TToolBar(window.Form());
    tools->SetBounds(0, 0, 258, 53);
    auto* right = new TPanel(window.Form());
    right->SetBounds(0, 0, 100, 53);
    bar->AddBand(tools, 264);
    bar->AddBand(right);
    ASSERT_TRUE(window.Show());
    EXPECT_EQ(tools->Parent(), bar);
    EXPECT_EQ(tools->BoundsRect(), QRect(6, 0, 258, 53));
    // The first band takes 264 pixels, 6 before the control and 258 for it. The second starts at
    // 264, and its control again sits 6 further on, at 270.
    EXPECT_EQ(right->Left(), 270);
    EXPECT_EQ(right->Width(), 400 - 270);
    bar->SetWidth(500);
    EXPECT_EQ(right->Width(), 500 - 270) << "the last band follows the bar";
    bar->Bands(1).Break = true;
    // The break is in effect for the check only after the bands are laid out again.
    bar->ArrangeBands();
    EXPECT_EQ(right->Top(), 53) << "a breaking band starts a row below";
    EXPECT_EQ(right->Left(), 6);
}

} // namespace
