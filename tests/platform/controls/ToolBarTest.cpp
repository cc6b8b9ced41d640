/*
 * Checks how a tool bar lays out its buttons, how a button follows an action, and how a drop-down
 * button splits into a menu arrow and a main part. The fixture builds the same bar for each test:
 * a button, a separator and two captioned buttons, all shown before the test body starts. The
 * tests then change a button, the bar or the action and read the result back from the widgets, so
 * the layout has to follow at once, without a new Show.
 */
#include "stdctrls/ToolBar.h"

#include "platform/controls/TestWindow.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Action.h"
#include "vcl/ImageList.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar = window.Add<TToolBar>(10, 380, 53);
        images = new TImageList(window.Form());
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        // Only slot 5 is filled, and the action test later asks for image index 5 and looks for
        // this red.
        images->SetIcon(5, QIcon(pixmap));
        bar->SetImages(images);
        bar->SetShowCaptions(true);
        bar->SetButtonWidth(43);
        bar->SetButtonHeight(53);
        // Nothing here sets a position: the order in which the buttons are created on the bar is
        // the order they line up in.
        open = new TToolButton(bar);
        separator = new TToolButton(bar);
        separator->SetStyle(tbsSeparator);
        copy = new TToolButton(bar);
        copy->SetCaption(QStringLiteral("复制"));
        close = new TToolButton(bar);
        close->SetCaption(QStringLiteral("关闭"));
        ASSERT_TRUE(window.Show());
    }

    TestWindow window;
    TToolBar* bar = nullptr;
    TImageList* images = nullptr;
    TToolButton* open = nullptr;
    TToolButton* separator = nullptr;
    TToolButton* copy = nullptr;
    TToolButton* close = nullptr;
};

TEST_F(ToolBarTest, ButtonsLineUpInOrderAndHiddenOnesLeaveNoGap) {
    EXPECT_EQ(bar->ButtonCount(), 4);
    EXPECT_EQ(open->BoundsRect(), QRect(0, 0, 43, 53));
    // Each Left is the sum of the widths before it: 43 for open, plus 8 for the separator gives 51
    // for copy, plus 43 gives 94 for close. The separator keeps its own width of 8 instead of
    // ButtonWidth.
    EXPECT_EQ(separator->BoundsRect(), QRect(43, 0, 8, 53));
    EXPECT_EQ(copy->Left(), 51);
    EXPECT_EQ(close->Left(), 94);
    copy->SetVisible(false);
    EXPECT_EQ(close->Left(), 51);
    copy->SetVisible(true);
    EXPECT_EQ(close->Left(), 94);
    EXPECT_EQ(copy->text(), QStringLiteral("复制")) << "captions shown";
    bar->SetShowCaptions(false);
    EXPECT_EQ(copy->text(), QString());
}

TEST_F(ToolBarTest, AButtonBoundToAnActionFollowsAndRunsIt) {
    // A local of the test body, so it is destroyed before the fixture's window and the button
    // bound to it.
    TAction action(window.Form());
    int runs = 0;
    action.OnExecute = [&](TObject*) { ++runs; };
    action.SetCaption(QStringLiteral("查看"));
    action.SetHint(QStringLiteral("查看|查看记录"));
    action.SetImageIndex(5);
    open->SetAction(&action);
    EXPECT_EQ(open->Caption(), QStringLiteral("查看"));
    // The hint has two parts split by a bar character; the tool tip takes just the part in front.
    EXPECT_EQ(open->toolTip(), QStringLiteral("查看"));
    EXPECT_EQ(open->icon().pixmap(16, 16).toImage().pixelColor(4, 4), QColor(Qt::red));
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    action.SetEnabled(false);
    EXPECT_FALSE(open->isEnabled());
    action.SetVisible(false);
    EXPECT_FALSE(open->Visible());
    // With open hidden only the separator stands before copy, which leaves 8.
    EXPECT_EQ(copy->Left(), 43 + 8 - 43) << "the tool bar closed the gap";
}

TEST_F(ToolBarTest, TheArrowOfADropDownButtonOpensItsMenuAndTheMainPartClicks) {
    TPopupMenu menu(window.Form());
    auto* item = new TMenuItem(&menu);
    item->SetCaption(QStringLiteral("复制到账套&"));
    menu.Items()->Add(item);
    int clicks = 0;
    copy->OnClick = [&](TObject*) { ++clicks; };
    copy->SetStyle(tbsDropDown);
    copy->SetDropdownMenu(&menu);

    // The arrow is no widget of its own, so the style is asked where it draws it. The option needs
    // the MenuButtonPopup feature, as a style reserves the arrow's part only for that kind of
    // button.
    QStyleOptionToolButton option;
    option.initFrom(copy);
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow =
        copy->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, copy);
    ASSERT_FALSE(arrow.isEmpty());
    QTest::mouseClick(copy, Qt::LeftButton, Qt::NoModifier, arrow.center());
    // Menu() is tested before it is used, because it may still be null while waiting.
    ASSERT_TRUE(WaitFor([&] { return menu.Menu() && menu.Menu()->isVisible(); }));
    EXPECT_EQ(menu.Menu()->actions().value(0)->text(), QStringLiteral("复制到账套&"));
    EXPECT_EQ(clicks, 0);
    // The popup is closed first so that the second click concerns the button alone; the point (5,
    // 5) lies in the main part, away from the arrow.
    menu.Menu()->close();
    QTest::mouseClick(copy, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

} // namespace
