// 历史 beside 待办事项: the history of the selected pending task, read again on each selection,
// empty without one, the service's reason on a failure.
#include "app/HistoryPanel.h"

#include "app/HostApplication.h"
#include "app/MainWindow.h"
#include "app/PendingTaskPanel.h"
#include "host/HostTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace host::test {
namespace {

class HistoryPanelTest : public HostFixture {
protected:
    HistoryPanel& history() { return *host().mainWindow().history(); }

    // Clicks the row of a setting in the pending-task list.
    void selectTask(const QString& bh) {
        QTreeWidget* list = host().mainWindow().pendingTasks()->list();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0) == bh) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(row)).center());
                return;
            }
        ADD_FAILURE() << "no pending task " << bh.toStdString();
    }
};

TEST_F(HistoryPanelTest, FollowsTheSelectedTaskAndEmptiesWithoutOne) {
    signIn(kChecker);
    EXPECT_EQ(history().summary()->text(), "在待办事项中选择一项，查看其历史");
    selectTask(QStringLiteral("2"));
    EXPECT_TRUE(history().summary()->text().startsWith(QStringLiteral("设置 2（账套 1）")))
        << history().summary()->text().toStdString();
    selectTask(QStringLiteral("3"));
    EXPECT_TRUE(history().summary()->text().startsWith(QStringLiteral("设置 3（账套 1）")))
        << history().summary()->text().toStdString();

    // Reading the list again drops the selection, and with it the history.
    host().mainWindow().pendingTasks()->refresh();
    EXPECT_EQ(history().summary()->text(), "在待办事项中选择一项，查看其历史");
    EXPECT_EQ(history().list()->topLevelItemCount(), 0);
}

TEST_F(HistoryPanelTest, AFailureShowsTheServicesReason) {
    signIn(kChecker);
    history().showSetting(1, 999);
    EXPECT_EQ(history().list()->topLevelItemCount(), 0);
    EXPECT_TRUE(history().summary()->text().startsWith(QStringLiteral("历史读取失败：")))
        << history().summary()->text().toStdString();
    EXPECT_GT(history().summary()->text().size(), QStringLiteral("历史读取失败：").size());
}

} // namespace
} // namespace host::test
