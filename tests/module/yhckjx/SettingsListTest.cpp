/*
 * Works the settings window against a host with canned answers, then checks the requests sent, the
 * messages shown and the files written. A test sets its rows, opens the window, ticks rows and
 * clicks a button; the window narrows the ticked rows to those the action permits, asks once and
 * sends one request per record. Answers to questions and handlers for dialogs must be queued
 * before the click that needs them. Open forgets the calls made while loading, so the requests
 * counted later come from the test's own actions.
 */
#include "module/yhckjx/SettingsFixture.h"
#include "qvLib/qvMsgBox.h"
#include "reports/TPrintPreviewForm.h"
#include "reports/TSaveFileForm.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/PdfReader.h"
#include "support/host/SaveFileAnswer.h"
#include "support/host/XlsxReader.h"
#include "vcl/Button.h"

#include <QTemporaryDir>

namespace {

// The default list holds five settings in two fund account sets: three in state 1, which can be
// deleted, then one each in states 3 and 2. Grid rows count from 0, so row 0 is setting 1.
class SettingsListTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // The fields are number, fund account set, state and last modifier. The host's answer
        // reads this list at each request, so a test may replace it until it opens the window.
        rows = {{1, 1, 1, QStringLiteral("8")},
                {2, 1, 1, QStringLiteral("8")},
                {3, 2, 1, QStringLiteral("8")},
                {4, 2, 3, QStringLiteral("7")},
                {5, 2, 2, QStringLiteral("8")}};
    }
};

TEST_F(SettingsListTest, ShowsTheColumnsWithTheirTitlesAndCodeTexts) {
    Open(QStringLiteral("2"));
    EXPECT_EQ(list->LookField(), QStringLiteral("L_BH;L_ZTBH"));
    EXPECT_EQ(list->DBGridEh1->FrozenCols(), 4) << "two of the list's, the check boxes and the state";
    QStringList titles;
    for (int i = 0; i < list->DBGridEh1->Columns()->Count(); ++i)
        titles << list->DBGridEh1->Columns()->Items(i)->Title()->Caption();
    // The check box and state columns stand before the list's own columns. Only the first six
    // titles are compared in order, so columns further right can be added without touching this
    // check.
    EXPECT_EQ(titles.mid(0, 6), (QStringList{QStringLiteral("选择"), QStringLiteral("状态"),
                                             QStringLiteral("账套"), QStringLiteral("存款账户名称"),
                                             QStringLiteral("存款账号"), QStringLiteral("计息类别")}));
    EXPECT_TRUE(titles.contains(QStringLiteral("记账日期(T+N)"))) << "titles are upper-cased";
    // The cells show texts for stored codes: fund account set 1 becomes 1_甲基金, type 01 becomes 积数法
    // and user 8 becomes 李四.
    EXPECT_EQ(list->GetColumn(QStringLiteral("L_ZTBH"), false)->DisplayText(0), QStringLiteral("1_甲基金"));
    EXPECT_EQ(list->GetColumn(QStringLiteral("VC_JXLB"), false)->DisplayText(0), QStringLiteral("积数法"));
    EXPECT_EQ(list->GetColumn(QStringLiteral("VC_LLR"), false)->DisplayText(0), QStringLiteral("李四"));
    EXPECT_EQ(list->GetColumn(QStringLiteral("VC_JXLB"), false)->Width(), 220);
    // The identity of the current row is the list of the LookField values in their order: setting
    // number first, then fund account set.
    EXPECT_EQ(list->GetCurrentID(), QVariant(QVariantList{1, 1}));
}

TEST_F(SettingsListTest, AFailedLoadShowsTheErrorAndKeepsTheRows) {
    Open(QStringLiteral("2"));
    // The failure is put in place after Open, so the five rows are already loaded when the reload
    // goes wrong.
    host.AnswerMethod(QStringLiteral("Get_YHCKJX_List"), TestHost::Failure(QStringLiteral("数据库忙")));
    Reload();
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("获取银行存款计息数据错误"));
    EXPECT_EQ(host.Messages()[0].flags, 16);
    EXPECT_EQ(list->ADODataSet1->RecordCount(), 5);
}

TEST_F(SettingsListTest, BatchDeleteStopsAtTheFirstFailureAndReloads) {
    Open(QStringLiteral("2"));
    // Deleting succeeds except for setting 2, the middle one of the three ticked, so there is a
    // record before the failure and one after it.
    host.AnswerMethod(QStringLiteral("Del_YHCKJX_Item"), [](const QString& param) {
        return param.contains(QStringLiteral("bh=\"2\"")) ? TestHost::Failure(QStringLiteral("记录已被锁定"))
                                                          : TestHost::Success();
    });
    Select({0, 1, 2});
    // One answer is enough, because the second message only reports the error.
    host.AnswerMessages({IDOK});
    Click(window->btnDel);
    // The question comes first, then the error of setting 2. A message for setting 3 would show
    // that the batch had gone on.
    ASSERT_EQ(host.Messages().size(), 2);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("当前选择的记录有3条可删除，请确认是否批量删除？"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("批量删除"));
    EXPECT_EQ(host.Messages()[0].flags, 289);
    ShotMessage(host.Messages()[0], QStringLiteral("BatchDeleteQuestion"));
    EXPECT_EQ(host.Messages()[1].text, QStringLiteral("记录已被锁定"));
    EXPECT_EQ(host.Messages()[1].caption, QStringLiteral("删除银行存款计息条目"));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Del_YHCKJX_Item")),
              (QStringList{QStringLiteral("<Params verify=\"1\" bh=\"1\" ztbh=\"1\"/>"),
                           QStringLiteral("<Params verify=\"1\" bh=\"2\" ztbh=\"1\"/>")}))
        << "the third is not attempted";
    // Setting 1 is already gone on the service by the time setting 2 fails, so the grid must
    // reload in spite of the error.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).size(), 1) << "one success: the list reloads";
}

TEST_F(SettingsListTest, OnePermittedOfTwoAsksTheSingleQuestionAndCancelSendsNothing) {
    Open(QStringLiteral("2"));
    // The wording follows the number of permitted records, not of ticked ones: two are ticked but
    // one remains, so the question for a single record is asked.
    Select({0, 3}); // states 1 and 3: only the first may be deleted
    host.AnswerMessages({IDCANCEL});
    Click(window->btnDel);
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("请确认是否删除当前所选的记录？"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("确认删除"));
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("Del_YHCKJX_Item")).isEmpty());
    // After Cancel nothing has changed, so the list is not fetched again either.
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).isEmpty());
}

TEST_F(SettingsListTest, BatchUndoAndBatchVerifySendEachPermittedRecord) {
    // The signed-in user is 7. Settings 1 and 2 were changed by that user and can be undone;
    // settings 3 and 4 were changed by others and can be verified. Nobody verifies their own
    // change in this mode.
    rows = {{1, 1, 3, QStringLiteral("7")},
            {2, 1, 2, QStringLiteral("7")},
            {3, 2, 2, QStringLiteral("8")},
            {4, 2, 4, QStringLiteral("9")}};
    Open(QStringLiteral("2"));
    host.AnswerMethod(QStringLiteral("Undo_YHCKJX_Item"), TestHost::Success());
    host.AnswerMethod(QStringLiteral("Verify_YHCKJX_Item"), TestHost::Success());
    // The same four rows are ticked for both actions, so each action has to pick out its own two.
    Select({0, 1, 2, 3});
    host.AnswerMessages({IDOK});
    Click(window->btnUndo);
    // Taking the message with value(0) makes a missing question fail the comparison instead of
    // ending the run.
    EXPECT_EQ(host.Messages().value(0).text,
              QStringLiteral("当前选择的记录有2条可撤销修改，请确认是否批量撤销？"));
    EXPECT_EQ(host.Messages().value(0).caption, QStringLiteral("批量撤销"));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Undo_YHCKJX_Item")),
              (QStringList{QStringLiteral("<Params bh=\"1\" ztbh=\"1\"/>"),
                           QStringLiteral("<Params bh=\"2\" ztbh=\"1\"/>")}));

    // The undo question is dropped, so the first message is the verify question from here on.
    host.ClearMessages();
    // The canned answers change no rows, so the same four settings are listed again and can be
    // ticked anew.
    Select({0, 1, 2, 3});
    host.AnswerMessages({IDOK});
    Click(window->btnVerify);
    EXPECT_EQ(host.Messages().value(0).text,
              QStringLiteral("当前选择的记录有2条可复核，请确认是否批量复核通过？"));
    EXPECT_EQ(host.Messages().value(0).caption, QStringLiteral("批量复核"));
    ShotMessage(host.Messages().value(0), QStringLiteral("BatchVerifyQuestion"));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Verify_YHCKJX_Item")),
              (QStringList{QStringLiteral("<Params bh=\"3\" ztbh=\"2\"/>"),
                           QStringLiteral("<Params bh=\"4\" ztbh=\"2\"/>")}));
}

TEST_F(SettingsListTest, ExportNamesTheFileAfterTheFundAndThePeriod) {
    // With a known name the file carries the fund account set's number and name. Without one both
    // are left out, together with their underscores. The dates go in as 20240101 and come out as
    // 2024-01-01.
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {QStringLiteral("甲基金"), QStringLiteral("银行存款计息_1_甲基金_[2024-01-01_2024-01-31]")},
        {QString(), QStringLiteral("银行存款计息[2024-01-01_2024-01-31]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFramYhckjxList::ExportFileName(QStringLiteral("1"), c.name, QStringLiteral("20240101"),
                                                  QStringLiteral("20240131")),
                  c.file);
}

TEST_F(SettingsListTest, ExportWritesTheRowsTheGridShows) {
    Open(QStringLiteral("2"), QStringLiteral("1"));
    // The name lookup fails on purpose, to show that the export goes on under the shorter file
    // name.
    host.AnswerMethod(QStringLiteral("GetZTMC_List_Trade"), TestHost::Failure(QStringLiteral("无此账套")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.xlsx"));
    QString offered;
    TestModalDriver driver;
    // Registered before the click, because the save dialog opens and closes while the click is
    // being handled.
    driver.Expect<TSaveFileForm>([&](TSaveFileForm& dialog) { offered = AnswerSaveFile(dialog, path); });
    Click(window->btnExcel);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("GetZTMC_List_Trade")),
              QStringList{QStringLiteral("<param ZTBH=\"1\"/>")});
    // The failed lookup must be the first message. More may follow, so their number is left open.
    ASSERT_GE(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("获取指定账套的账套名称"));
    EXPECT_EQ(host.Messages()[0].flags, 16);
    EXPECT_EQ(offered, QStringLiteral("银行存款计息[2024-01-15_2024-01-15].xlsx"));
    const XlsxSheet sheet = XlsxWorkbook::Read(path).sheets.value(0);
    // Two rows stand above the data, the second of them the titles, so the five settings begin in
    // row 3. The canned answer ignores the chosen fund account set, which is why the settings of
    // set 2 are counted too.
    EXPECT_EQ(sheet.rows, 2 + 5);
    // The sheet begins with the state: the check box column, first in the grid, is not exported.
    EXPECT_EQ(sheet.Cell(QStringLiteral("A2")).value, QStringLiteral("状态"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A3")).value, QStringLiteral("复核"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B3")).value, QStringLiteral("1_甲基金"));
}

TEST_F(SettingsListTest, PrintPreviewsTheListUnderItsCaption) {
    Open(QStringLiteral("2"));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
    TestModalDriver driver;
    // The save dialog opens from within this handler, when btnPdf is clicked, so its own handler
    // is also registered before printing starts.
    driver.Expect<TPrintPreviewForm>([](TPrintPreviewForm& preview) {
        // The check below reads page 1 only, so the whole list has to fit on that page.
        EXPECT_EQ(preview.PageCount(), 1);
        QTest::mouseClick(preview.btnPdf, Qt::LeftButton);
        QTest::mouseClick(preview.btnClose, Qt::LeftButton);
    });
    driver.Expect<TSaveFileForm>([&](TSaveFileForm& dialog) { AnswerSaveFile(dialog, pdf); });
    Click(window->btnPrint);
    const QString page = PdfText(pdf, 1);
    // The account number 622205 belongs to setting 5, the last row, so finding it shows that the
    // print reaches the end of the list.
    for (const QString& text : {QStringLiteral("银行存款计息"), QStringLiteral("存款账户名称"),
                                QStringLiteral("1_甲基金"), QStringLiteral("622205"), QStringLiteral("修改")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << " not in:\n" << page.toStdString();
}

} // namespace
