/*
 * Checks that repeated calls to ShowWaitForm reuse one window and replace its text, and that
 * CloseWaitForm removes both.
 */
#include "controls/WaitForm.h"

#include "support/gui/QtPrinters.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts visible top-level windows of the whole application, so only the difference from an
// earlier count means anything.
int NoticesShown() {
    int shown = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        shown += window->isVisible() ? 1 : 0;
    return shown;
}

TEST(WaitFormTest, OneNoticeShowsTheLatestTextUntilClosed) {
    const int before = NoticesShown();
    ShowWaitForm(QStringLiteral("正在努力为您筛选数据，请稍候..."));
    EXPECT_EQ(WaitFormText(), QStringLiteral("正在努力为您筛选数据，请稍候..."));
    ShowWaitForm(QStringLiteral("筛选数据成功"));
    EXPECT_EQ(WaitFormText(), QStringLiteral("筛选数据成功"));
    EXPECT_EQ(NoticesShown(), before + 1);
    CloseWaitForm();
    EXPECT_EQ(WaitFormText(), QString());
    EXPECT_EQ(NoticesShown(), before);
    // Closing with nothing open must be harmless.
    CloseWaitForm();
}

} // namespace
