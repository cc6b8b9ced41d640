// The typical change, end to end through the host's windows: operator 1 opens the settings
// window, picks a fund account set, adds a tiered setting with its ledger accounts and rate items;
// operator 2 verifies it from the pending-task list; the settings window then shows it verified.
// Every dialog is answered through its window: the fund selection, the ledger-account picker,
// the rate item list and editor, the edit and verify dialogs.
#include "CustForm/LedgerAccountPicker.h"
#include "app/HistoryPanel.h"
#include "app/HostApplication.h"
#include "app/MainWindow.h"
#include "app/PendingTaskPanel.h"
#include "ckll/CkllSet.h"
#include "ckll/Cklllist.h"
#include "controls/TqvComboBook.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvEditButton.h"
#include "e2e/E2eSteps.h"
#include "host/HostTestSupport.h"
#include "qvCommon/FundSelectionDialog.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"
#include "vcl/Panel.h"
#include "yhckjx/qvYhckjxList.h"
#include "yhckjx/qvYhckjxList_Edit.h"
#include "yhckjx/qvYhckjxSet.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace host::test {
namespace {

class TypicalChangeTest : public HostFixture {
protected:
    // Opens the settings window from the business menu; it is the active MDI child.
    TFrmYhckjxSet& openSettingsWindow() {
        MainWindow& window = host().mainWindow();
        EXPECT_TRUE(window.settingsAction());
        window.settingsAction()->trigger();
        auto* form = dynamic_cast<TFrmYhckjxSet*>(window.workspace()->ActiveMDIChild());
        EXPECT_TRUE(form);
        return *form;
    }

    // Picks fund account sets through the book combo's button and the host's selection window.
    void pickFunds(TFrmYhckjxSet& form, const QStringList& codes) {
        driver().Expect<FundSelectionDialog>([codes](FundSelectionDialog& dialog) {
            for (const QString& code : codes)
                checkPickerRow(*dialog.list(), code);
            click(dialog.okButton());
        });
        click(form.cbztbh->EditButton());
    }

    TFramYhckjxList& listOf(TFrmYhckjxSet& form) {
        auto* frame = form.findChild<TFramYhckjxList*>();
        EXPECT_TRUE(frame);
        return *frame;
    }

    // Answers the ledger-account picker: ticks (several) or clicks (one) the account, then OK.
    void expectAccount(const QString& code) {
        driver().Expect<LedgerAccountPicker>([code](LedgerAccountPicker& picker) {
            if (picker.tree()->checkable())
                checkPickerRow(*picker.tree(), code);
            else
                clickPickerRow(*picker.tree(), code);
            click(picker.okButton());
        });
    }

    // Answers the rate item editor with one tier.
    void expectTier(const QString& floor, const QString& ceiling, const QString& rate) {
        driver().Expect<TCkllSetForm>([=](TCkllSetForm& editor) {
            retype(editor.edtFdxx, floor);
            if (!ceiling.isEmpty())
                retype(editor.edtFdsx, ceiling);
            retype(editor.edtLL, rate);
            click(editor.BBtnOK);
        });
    }

    QStringList pendingNumbers() {
        QStringList numbers;
        const QTreeWidget* list = host().mainWindow().pendingTasks()->list();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            numbers.append(list->topLevelItem(row)->text(0));
        return numbers;
    }
};

TEST_F(TypicalChangeTest, MakerAddsATieredSettingAndCheckerVerifiesItFromThePendingTasks) {
    signIn(kMaker);
    TFrmYhckjxSet& form = openSettingsWindow();
    pickFunds(form, {QStringLiteral("1")});
    EXPECT_EQ(form.cbztbh->Value(), "1");
    TFramYhckjxList& list = listOf(form);
    const QHash<QString, int> before = statesOf(*list.ADODataSet1);
    EXPECT_TRUE(before.contains(QStringLiteral("1")));
    EXPECT_FALSE(before.contains(QStringLiteral("100")));

    // The edit dialog in add mode, filled as the operator fills it.
    driver().Expect<TFrmYhckjxList_Edit>([this](TFrmYhckjxList_Edit& dialog) {
        EXPECT_EQ(dialog.Mode(), TFrmYhckjxList_Edit::emAdd);
        EXPECT_EQ(dialog.cbZt->Value(), "1");
        dialog.edtZhmc->setFocus();
        typeText(dialog.edtZhmc, QStringLiteral("稳健收益债券基金定期户"));
        retype(dialog.edtZh, QStringLiteral("6222020200009999"));
        ASSERT_TRUE(
            chooseByKeys(dialog.cbbJxlb, dialog.cbbJxlb->ShownValues()->IndexOf(QStringLiteral("04"))));
        ASSERT_TRUE(dialog.btnnll->isVisible()); // a tiered type keeps its rates as items

        expectTier(QStringLiteral("0"), QStringLiteral("100000"), QStringLiteral("0.30"));
        expectTier(QStringLiteral("100000"), QString(), QStringLiteral("0.90"));
        driver().Expect<TCklllistForm>([](TCklllistForm& rates) {
            click(rates.tsAdd);
            click(rates.tsAdd);
            EXPECT_EQ(rates.adockll->RecordCount(), 2);
            click(rates.tsClose);
        });
        click(dialog.btnnll);

        // Fund account set 1 holds several corresponding accounts: the edit's button picks them.
        expectAccount(QStringLiteral("100202"));
        click(dialog.edtDykm->Button());
        EXPECT_EQ(dialog.edtDykm->Text(), "建设银行活期存款");
        expectAccount(QStringLiteral("120401"));
        click(dialog.btnjfkm);
        expectAccount(QStringLiteral("601101"));
        click(dialog.btndfkm);
        EXPECT_EQ(dialog.cbbJFKM->Value(), "120401");
        EXPECT_EQ(dialog.cbbDfkm->Value(), "601101");
        saveShot(&dialog, QStringLiteral("e2e-add-setting"));
        click(dialog.BBtnOK);
    });
    click(form.btnAdd);
    EXPECT_EQ(driver().Pending(), 0);
    EXPECT_EQ(statesOf(*list.ADODataSet1).value(QStringLiteral("100"), -1), 2); // new, waiting
    saveShot(&host().mainWindow(), QStringLiteral("e2e-settings-window"));
    saveShot(&form, QStringLiteral("e2e-settings-form"));
    EXPECT_GT(form.ToolBar1->height(), 20); // the window's bars keep their designed heights in the MDI area
    EXPECT_GT(form.Panel2->height(), 20);

    // The checker signs in; the host closes the maker's windows.
    expectSignIn(kChecker);
    host().mainWindow().switchOperatorAction()->trigger();
    EXPECT_TRUE(host().mainWindow().childForms().isEmpty());
    ASSERT_TRUE(pendingNumbers().contains(QStringLiteral("100")));
    // 历史 shows what the maker did to the selected setting.
    QTreeWidget* pending = host().mainWindow().pendingTasks()->list();
    QTest::mouseClick(
        pending->viewport(), Qt::LeftButton, {},
        pending->visualItemRect(pending->topLevelItem(int(pendingNumbers().indexOf(QStringLiteral("100")))))
            .center());
    const QTreeWidget* history = host().mainWindow().history()->list();
    QStringList rows; // operator, action and result of each row, oldest first
    for (int row = 0; row < history->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = history->topLevelItem(row);
        rows.append(item->text(1).section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + item->text(2) +
                    QLatin1Char(' ') + item->text(3));
    }
    EXPECT_EQ(rows, (QStringList{"1 新增存款利率 成功", "1 新增存款利率 成功", "1 新增 成功",
                                 "1 更新存款利率日期 成功"}));
    saveShot(&host().mainWindow(), QStringLiteral("e2e-history"));
    driver().Expect<TFrmYhckjxList_Edit>([](TFrmYhckjxList_Edit& dialog) {
        EXPECT_EQ(dialog.Caption(), "银行存款计息－新增复核");
        EXPECT_EQ(dialog.edtZh->Text(), "6222020200009999");
        click(dialog.BBtnOK);
    });
    host().mainWindow().pendingTasks()->openTask(int(pendingNumbers().indexOf(QStringLiteral("100"))));
    EXPECT_FALSE(pendingNumbers().contains(QStringLiteral("100")));

    TFrmYhckjxSet& checked = openSettingsWindow();
    pickFunds(checked, {QStringLiteral("1")});
    EXPECT_EQ(statesOf(*listOf(checked).ADODataSet1).value(QStringLiteral("100"), -1), 1); // verified
}

} // namespace
} // namespace host::test
