// The settings window against the service on a fresh demo database (server/README.md), driven
// through its buttons: each button's dialog on its record, and the maker-checker cycle of a day's
// work with copy and export.
#include "base/Variants.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "module/yhckjx/SettingsFixture.h"
#include "qvLib/qvMsgBox.h"
#include "recordset/Recordset.h"
#include "reports/TSaveFileForm.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/DateTimePicker.h"
#include "support/gui/OperatorInput.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/SaveFileAnswer.h"
#include "support/host/ServiceBackedHost.h"
#include "support/host/XlsxReader.h"
#include "vcl/Edit.h"
#include "vcl/PopupMenu.h"
#include "yhckjx/SelectTgzh.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QCheckBox>
#include <QMenu>
#include <QTemporaryDir>

namespace {

using Dialog = TFrmYhckjxList_Edit;

class SettingsService : public ::testing::Test, public SettingsWindowDriver {
protected:
    void TearDown() override { window.reset(); }

    // The grid row (0-based, in the grid's order) of setting [bh, ztbh]; -1 when the list lacks it.
    int RowOf(int bh, int ztbh) const {
        const data::Recordset& rows = *list->ADODataSet1->Recordset();
        const int bhField = rows.fieldIndex(u"L_BH");
        const int ztbhField = rows.fieldIndex(u"L_ZTBH");
        for (std::int64_t p = 0; p < rows.RecordCount(); ++p) {
            const data::Bookmark row = rows.rowAt(p);
            if (rows.valueAt(row, bhField).toInt() == bh && rows.valueAt(row, ztbhField).toInt() == ztbh)
                return int(p);
        }
        return -1;
    }
    // The setting's state in the list; -1 when the list lacks it.
    int StateOf(int bh, int ztbh) const {
        const int row = RowOf(bh, ztbh);
        const data::Recordset& rows = *list->ADODataSet1->Recordset();
        return row < 0 ? -1 : rows.valueAt(rows.rowAt(row), rows.fieldIndex(u"state")).toInt();
    }
    QVariant Current() const { return list->GetCurrentID(); }

    // Fills the add dialog with a setting of type 02 (余额法) at `rate` per hundred on the fund
    // account set's first custody account (name, number and corresponding account from the
    // custody-account picker), and presses OK.
    void FillNewSetting(Dialog& d, const QString& rate) {
        driver.Expect<TSelectTgzh>(
            [](TSelectTgzh& picker) { QTest::mouseClick(picker.BBtnOK, Qt::LeftButton); });
        QTest::mouseClick(d.btnzhmc, Qt::LeftButton);
        TypeText(d.edtLl, rate);
        ChooseItem(d.cbbJFKM, QStringLiteral("应收银行存款利息"));
        ChooseItem(d.cbbDfkm, QStringLiteral("存款利息收入"));
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
        EXPECT_EQ(d.ModalResult(), mrOk) << MessagesShown();
    }
    // Every message box shown, for a failure's report.
    std::string MessagesShown() const {
        std::string shown;
        for (const TestHost::MessageShown& message : host.Messages())
            shown += (message.caption + QStringLiteral(": ") + message.text + u'\n').toStdString();
        return shown;
    }

    ServiceBackedHost host;
    TestModalDriver driver;
};

// Each button opens the edit dialog in its mode on the record the operator chose, and the list
// reloads onto the record after an OK.
TEST_F(SettingsService, EachButtonOpensTheDialogInItsModeOnItsRecord) {
    host.SignIn(ServiceBackedHost::AllRights);
    OpenWindow(QStringLiteral("1,2"));
    ASSERT_GE(RowOf(2, 1), 0);
    const QVariant setting2 = VarArrayOf({2, 1});

    // 查看: the record read only; nothing is saved or reloaded.
    Select({RowOf(2, 1)});
    driver.Expect<Dialog>([](Dialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("银行存款计息记录－查看"));
        EXPECT_EQ(d.edtZh->Text(), QStringLiteral("11050160360000000123"));
        QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
    });
    Click(window->BtnOpen);

    // 编辑: the holder's name changed; the list shows it on the same record.
    Select({RowOf(3, 1)});
    driver.Expect<Dialog>([](Dialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("银行存款计息记录－编辑"));
        TypeText(d.edtZhmc, QStringLiteral("协定存款户"));
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    Click(window->btnEdit);
    EXPECT_EQ(Current(), QVariant(VarArrayOf({3, 1})));
    EXPECT_EQ(list->GetColumn(QStringLiteral("VC_YH"), false)->DisplayText(RowOf(3, 1)),
              QStringLiteral("协定存款户"));

    // 复核 on one permitted record: the verify dialog at once, no question.
    Select({RowOf(2, 1)});
    driver.Expect<Dialog>([](Dialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("银行存款计息－新增复核"));
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    Click(window->btnVerify);
    EXPECT_TRUE(host.Messages().isEmpty()) << host.Messages().value(0).text.toStdString();
    EXPECT_EQ(StateOf(2, 1), 1);
    EXPECT_EQ(Current(), setting2);

    // 复制: the copy dialog on the record; the list then holds the copy, new.
    const int before = list->ADODataSet1->RecordCount();
    Select({RowOf(2, 1)});
    driver.Expect<Dialog>([](Dialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("银行存款计息记录－复制"));
        EXPECT_EQ(d.edtZh->Text(), QStringLiteral("11050160360000000123"));
        TypeText(d.edtZhmc, QStringLiteral("备付金户二"));
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    Click(window->btnCopy);
    EXPECT_EQ(list->ADODataSet1->RecordCount(), before + 1);
    const int copy = RowOf(100, 1);
    ASSERT_GE(copy, 0) << "the copy takes the next number";
    EXPECT_EQ(StateOf(100, 1), 2);
    EXPECT_EQ(list->GetColumn(QStringLiteral("VC_YH"), false)->DisplayText(copy),
              QStringLiteral("备付金户二"));

    // 新建: the add dialog on the first fund account set of the window; the list lands on the new
    // record.
    driver.Expect<Dialog>([this](Dialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("银行存款计息记录－新增"));
        EXPECT_EQ(d.cbZt->Value(), QStringLiteral("1"));
        FillNewSetting(d, QStringLiteral("0.8"));
    });
    Click(window->btnAdd);
    EXPECT_TRUE(host.Messages().isEmpty()) << MessagesShown();
    EXPECT_EQ(Current(), QVariant(VarArrayOf({101, 1})));
    EXPECT_EQ(StateOf(101, 1), 2);
    EXPECT_EQ(driver.Pending(), 0);
}

// A day's work: operator 1 adds a setting in each of fund account sets 1 and 2 and deletes a
// verified one; operator 2 verifies the three changes in one batch (the deletion leaves the
// setting void); operator 1 copies the setting of set 2 to sets 1 and 3 (set 3 keeps another
// ledger-account system, so the copy there fails for reason 1; a setting of set 1 would pass set
// 3's account check without a call, set 1 allowing several corresponding accounts and set 3 not,
// and the service would then refuse the whole copy) and exports the list, which holds exactly the
// rows the grid shows.
TEST_F(SettingsService, AddDeleteBatchVerifyCopyAndExport) {
    OpenWindow(QStringLiteral("1,2"));
    // The operator steps the period's begin a year back, to 2023-04-01.
    window->dtpBeginDate->setFocus();
    window->dtpBeginDate->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(window->dtpBeginDate, Qt::Key_Down);
    ASSERT_EQ(window->dtpBeginDate->Date(), QDate(2023, 4, 1));

    driver.Expect<Dialog>([this](Dialog& d) {
        EXPECT_EQ(d.cbZt->Value(), QStringLiteral("1"));
        FillNewSetting(d, QStringLiteral("0.8"));
    });
    Click(window->btnAdd);
    const QVariant added1 = Current();
    driver.Expect<Dialog>([this](Dialog& d) {
        ChooseItem(d.cbZt, QStringLiteral("2_成长精选混合基金"));
        // 2023: set 1 uses every corresponding account from 2024 on
        d.dtpBegin->SetDate(QDate(2023, 1, 1));
        QTest::mouseClick(d.dtpEnd->CheckBox(), Qt::LeftButton);
        d.dtpEnd->SetDate(QDate(2023, 12, 31));
        FillNewSetting(d, QStringLiteral("0.6"));
    });
    Click(window->btnAdd);
    const QVariant added2 = Current();
    ASSERT_EQ(added1.toList().value(1).toInt(), 1);
    ASSERT_EQ(added2.toList().value(1).toInt(), 2);
    const int bh1 = added1.toList().value(0).toInt();
    const int bh2 = added2.toList().value(0).toInt();
    EXPECT_EQ(StateOf(bh1, 1), 2);
    EXPECT_EQ(StateOf(bh2, 2), 2);

    Select({RowOf(1, 1)}); // verified
    host.AnswerMessages({IDOK});
    Click(window->btnDel);
    EXPECT_EQ(host.Messages().value(0).text, QStringLiteral("请确认是否删除当前所选的记录？"));
    EXPECT_EQ(StateOf(1, 1), 4);
    host.ClearMessages();

    host.SignIn(ServiceBackedHost::Checker);
    Click(window->btnRefresh);
    Select({RowOf(bh1, 1), RowOf(bh2, 2), RowOf(1, 1)});
    host.AnswerMessages({IDOK});
    Click(window->btnVerify);
    ASSERT_EQ(host.Messages().size(), 1) << MessagesShown();
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("当前选择的记录有3条可复核，请确认是否批量复核通过？"));
    EXPECT_EQ(StateOf(bh1, 1), 1);
    EXPECT_EQ(StateOf(bh2, 2), 1);
    EXPECT_EQ(StateOf(1, 1), 5) << "the verified deletion is void";
    host.ClearMessages();

    host.SignIn(ServiceBackedHost::Maker);
    Click(window->btnRefresh);
    Select({RowOf(bh2, 2)});
    host.AnswerSelectFund({true, QStringLiteral("1,3")});
    QTest::mouseClick(window->btnCopy, Qt::LeftButton, {},
                      QPoint(window->btnCopy->width() - 4, window->btnCopy->height() / 2));
    QMenu* menu = window->pmCopy->Menu();
    ASSERT_TRUE(menu && menu->isVisible()) << "the copy button's arrow opens its menu";
    ASSERT_EQ(menu->actions().value(0)->text(), QStringLiteral("复制到账套"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    ASSERT_EQ(host.SelectFundCalls().size(), 1);
    EXPECT_EQ(host.SelectFundCalls()[0].selection, QStringLiteral("2"));
    ASSERT_EQ(host.Messages().size(), 1) << MessagesShown();
    EXPECT_EQ(host.Messages()[0].text,
              QStringLiteral("复制操作成功!\r\r以下帐套由于科目体系不同复制失败：    \r共失败：1 个\r\r3"));
    EXPECT_EQ(host.Messages()[0].flags, MB_ICONINFORMATION);
    ShotMessage(host.Messages()[0], QStringLiteral("CopyReport"));
    const int copy = bh2 + 1;
    EXPECT_EQ(StateOf(copy, 1), 2) << "the copy in set 1, new";

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.xlsx"));
    driver.Expect<TSaveFileForm>([&](TSaveFileForm& dialog) { AnswerSaveFile(dialog, path); });
    Click(window->btnExcel);
    const XlsxSheet sheet = XlsxWorkbook::Read(path).sheets.value(0);
    const QStringList titles = sheet.RowValues(2);
    const int rows = list->ADODataSet1->RecordCount();
    ASSERT_EQ(sheet.rows, 2 + rows);
    for (const QString& field : {QStringLiteral("state"), QStringLiteral("L_ZTBH"), QStringLiteral("VC_YH"),
                                 QStringLiteral("VC_ZH"), QStringLiteral("VC_JXLB")}) {
        TColumnEh* column = list->GetColumn(field, false);
        const int at = int(titles.indexOf(column->Title()->Caption()));
        ASSERT_GE(at, 0) << field.toStdString();
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(sheet.RowValues(3 + row).value(at), column->DisplayText(row))
                << field.toStdString() << " row " << row;
    }
    EXPECT_EQ(driver.Pending(), 0);
}

} // namespace
