// 银行存款计息列表: the host's page embedding the module's settings list through SHOW_YHCKJXSZ,
// with the host's own parameter provider and a tool bar running the list's actions.
#include "app/SettingsListPage.h"

#include "app/HostApplication.h"
#include "app/MainWindow.h"
#include "e2e/E2eSteps.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "host/HostTestSupport.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/ToolButton.h"
#include "yhckjx/qvYhckjxList.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QAction>

namespace host::test {
namespace {

// The tests reach the page as an operator does, through the main window's list action, and then
// look inside the embedded module frame. Dialog handlers are queued before the click that opens
// the dialog.
class SettingsListPageTest : public HostFixture {
protected:
    // Takes the page from the active MDI child right after the trigger, so it has to run before
    // another window is activated. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    SettingsListPage& openPage() {
        MainWindow& window = host().mainWindow();
        EXPECT_TRUE(window.listAction());
        window.listAction()->trigger();
        auto* page = dynamic_cast<SettingsListPage*>(window.workspace()->ActiveMDIChild());
        EXPECT_TRUE(page);
        return *page;
    }

    // Matches the caption exactly; a missing button records a failure and gives nullptr.
    static TToolButton* button(const SettingsListPage& page, const QString& caption) {
        for (int i = 0; i < page.toolBar()->ButtonCount(); ++i)
            if (page.toolBar()->Buttons(i)->Caption() == caption)
                return page.toolBar()->Buttons(i);
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
};

TEST_F(SettingsListPageTest, ListsTheOperatorsFundsOfTheYearAndRunsTheListsActions) {
    signIn(kAllRights);
    SettingsListPage& page = openPage();
    // The host supplies the filter: the three fund account sets and the whole of 2024, which is
    // why setting 5 is missing below.
    EXPECT_EQ(page.lastParam(),
              R"(<param ztbh="1,2,3" begindate="20240101" enddate="20241231" verify="1"/>)");
    auto* list = dynamic_cast<TFramYhckjxList*>(page.frame());
    ASSERT_TRUE(list);
    QStringList numbers = statesOf(*list->ADODataSet1).keys();
    // The keys come from a hash in no fixed order. This sorts them as text, which equals numeric
    // order only while the numbers have one digit; "10" would come before "2".
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "6", "7", "8"})); // 5 ended in 2023
    QStringList captions;
    for (int i = 0; i < page.toolBar()->ButtonCount(); ++i)
        captions.append(page.toolBar()->Buttons(i)->Caption());
    EXPECT_EQ(captions, (QStringList{"查看", "新建", "编辑", "删除", "复核", "撤回", "刷新"}));
    saveShot(&host().mainWindow(), QStringLiteral("e2e-list-page"));

    // The list selects several rows by their check boxes: the first one ticked, 查看 opens it
    // read-only.
    TDBGridEh* grid = list->DBGridEh1;
    // Ticks row 0 through the cell of the `_Select` column, looked up by name so that the test
    // does not depend on the column's position.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(list->GetColumn(QStringLiteral("_Select"), false), 0).center());
    driver().Expect<TFrmYhckjxList_Edit>([](TFrmYhckjxList_Edit& dialog) {
        EXPECT_EQ(dialog.Mode(), TFrmYhckjxList_Edit::emView);
        // View mode offers no OK, so the dialog is left through Cancel.
        EXPECT_FALSE(dialog.BBtnOK->isVisible());
        click(dialog.BBtnCancel);
    });
    click(button(page, QStringLiteral("查看")));
    EXPECT_EQ(driver().Pending(), 0);
}

// Two child windows are opened, the list page and the settings window, so that exit has to close
// more than the active one.
TEST_F(SettingsListPageTest, ClosingTheMainWindowClosesItsWindows) {
    signIn(kMaker);
    openPage();
    host().mainWindow().settingsAction()->trigger();
    EXPECT_EQ(host().mainWindow().childForms().size(), 2);
    host().mainWindow().exitAction()->trigger();
    EXPECT_FALSE(host().mainWindow().isVisible());
    EXPECT_TRUE(host().mainWindow().childForms().isEmpty());
}

} // namespace
} // namespace host::test
