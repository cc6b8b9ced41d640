// Verifying from 待办事项: a double click opens the module's verify dialog through dbsx, and OK
// verifies the setting on the service.
#include "app/HostApplication.h"
#include "app/MainWindow.h"
#include "app/PendingTaskPanel.h"
#include "app/YhckjxModule.h"
#include "host/HostTestSupport.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/RadioButton.h"
#include "vcl/Panel.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QTest>
#include <QTreeWidget>

namespace host::test {
namespace {

// Both tests queue a handler for the modal verify dialog first, then double-click a row of the
// pending-task tree, because the dialog has to be answered while the click is still being
// delivered. Afterwards `Pending()` at 0 shows that the handler ran, and a second reading of the
// list shows what became of the setting.
class PendingVerificationTest : public HostFixture {
protected:
    // Keeps the order of the rows on screen, so comparing the result checks the sorting as well as
    // the contents.
    QStringList pendingNumbers() {
        QStringList numbers;
        const QTreeWidget* list = host().mainWindow().pendingTasks()->list();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            numbers.append(list->topLevelItem(row)->text(0));
        return numbers;
    }

    // Double-clicks the row of a setting in the pending-task list.
    void openTask(const QString& bh) {
        QTreeWidget* list = host().mainWindow().pendingTasks()->list();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0) == bh) {
                const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
                // Events go to the viewport because `visualItemRect` gives viewport coordinates,
                // not those of the tree widget.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                // Stops here since the dialog may have changed the list: verifying setting 2
                // removes its row while this loop is still on it.
                return;
            }
        ADD_FAILURE() << "no pending task " << bh.toStdString();
    }
};

TEST_F(PendingVerificationTest, OkInTheVerifyDialogVerifiesTheSettingAndTheListFollows) {
    signIn(kChecker);
    ASSERT_TRUE(host().module() && host().module()->hasVerification());
    EXPECT_EQ(pendingNumbers(), (QStringList{"6", "2", "3", "4", "8"}));

    driver().Expect<TFrmYhckjxList_Edit>([](TFrmYhckjxList_Edit& dialog) {
        EXPECT_EQ(dialog.Mode(), TFrmYhckjxList_Edit::emVerify);
        EXPECT_EQ(dialog.Caption(), "银行存款计息－新增复核");
        EXPECT_EQ(dialog.BBtnOK->Caption(), "复核");
        QTest::mouseClick(dialog.BBtnOK, Qt::LeftButton);
    });
    openTask(QStringLiteral("2"));
    EXPECT_EQ(driver().Pending(), 0);
    // Only 2 has gone; the other four keep their order.
    EXPECT_EQ(pendingNumbers(), (QStringList{"6", "3", "4", "8"}));
    saveShot(&host().mainWindow(), QStringLiteral("host-after-verify"));
}

TEST_F(PendingVerificationTest, AModificationShowsBothRowsAndCancelLeavesItPending) {
    signIn(kChecker);
    driver().Expect<TFrmYhckjxList_Edit>([](TFrmYhckjxList_Edit& dialog) {
        EXPECT_EQ(dialog.Caption(), "银行存款计息－修改复核");
        EXPECT_TRUE(dialog.VerifyPanel->Visible());
        EXPECT_TRUE(dialog.RadioButton2->Checked());
        QTest::mouseClick(dialog.BBtnCancel, Qt::LeftButton);
    });
    openTask(QStringLiteral("3"));
    EXPECT_EQ(driver().Pending(), 0);
    // Cancel must leave the list exactly as it was at sign-in, setting 3 included.
    EXPECT_EQ(pendingNumbers(), (QStringList{"6", "2", "3", "4", "8"}));
}

} // namespace
} // namespace host::test
