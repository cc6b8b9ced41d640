// The custody-account picker, driven as an operator would.
#include "yhckjx/SelectTgzh.h"

#include "dataset/ADODataSet.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/ColumnTitleEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "stdctrls/BitBtn.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Action.h"
#include "vcl/Classes.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The picker runs on a canned list of two custody accounts of fund account set 1. The second
// differs where it matters: its name contains an ampersand and it has no corresponding account
// code.
class SelectTgzh : public ::testing::Test {
protected:
    SelectTgzh() {
        // The grid turns the fund account set's number into text with this dictionary, so 1 shows
        // as 1_稳健收益债券基金.
        host.SetDictionary("用户账套", {{"1", "稳健收益债券基金"}, {"2", "成长精选混合基金"}});
        TestRowset rows(
            {{"L_ZTBH", "i4"}, {"VC_NAME"}, {"vc_zh"}, {"vc_mc"}, {"vc_khh"}, {"vc_kmdm"}, {"dykm"}});
        rows.Row({"1", "稳健收益债券基金", "0200001009012345678", "稳健收益债券基金托管户",
                  "工商银行北京分行营业部", "100201 工商银行活期存款", "100201"})
            .Row({"1", "稳健收益债券基金", "11050160360000000123", "备付金户 A&B", "建设银行北京分行",
                  "100202 建设银行活期存款", std::nullopt});
        // A default answer: a test may replace it before opening the picker, as
        // FailedListShowsWhyAndConfirmsNothing does.
        host.AnswerMethod("TGZHSZ_YHCKJX", TestHost::Rows(rows.Xml()));
    }

    // Opens the picker for fund account set 1 and lets it write into the three members. The
    // driver's handler must already be registered, since the picker is closed from there.
    bool Select(const QString& filter = {}) {
        return SelectCustodyAccount("1", filter, name, accountNo, dykm);
    }
    // The centre of a cell in viewport coordinates, so the mouse events have to go to the grid's
    // viewport. Rows count from 0.
    static QPoint Cell(TSelectTgzh& d, const char* field, int row) {
        return d.ListFrame->DBGridEh1->CellRect(d.ListFrame->GetColumn(field, false), row).center();
    }

    TestHost host;
    TestModalDriver driver;
    // The results start as x, so an empty text afterwards proves that the picker cleared them and
    // did not merely leave them alone.
    QString name = "x";
    QString accountNo = "x";
    QString dykm = "x";
};

TEST_F(SelectTgzh, ShowsTheAccountsOfTheFundAccountSet) {
    driver.Expect<TSelectTgzh>([](TSelectTgzh& d) {
        EXPECT_EQ(d.Caption(), "托管账户设置");
        EXPECT_EQ(d.ClientWidth(), 887);
        EXPECT_EQ(d.ClientHeight(), 506);
        EXPECT_FALSE(d.PanelHead->isVisible());
        EXPECT_EQ(d.lb_Caption->Caption(), "托管账户设置");
        EXPECT_TRUE(d.lb_Caption->font().bold());
        EXPECT_EQ(d.lb_Content->Caption(), "选择托管账户设置");
        EXPECT_EQ(d.dsKmsx->RecordCount(), 2);
        // The expected grid layout. The column 账套名称 exists but is hidden, so it has to be found
        // here even though an operator never sees it.
        const struct {
            const char* field;
            const char* title;
            int width;
            bool visible;
        } columns[] = {{"L_ZTBH", "账套", 163, true},    {"VC_NAME", "账套名称", 114, false},
                       {"vc_zh", "银行账户", 130, true}, {"vc_mc", "账户名称", 130, true},
                       {"vc_khh", "开户行", 217, true},  {"vc_kmdm", "对应科目", 217, true}};
        for (const auto& c : columns) {
            SCOPED_TRACE(c.field);
            // The columns are looked up in lower case, so L_ZTBH is asked for as l_ztbh.
            TColumnEh* column = FindColumn(d.ListFrame->DBGridEh1, QString(c.field).toLower());
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->Title()->Caption(), c.title);
            EXPECT_EQ(column->Width(), c.width);
            EXPECT_EQ(column->Visible(), c.visible);
        }
        // The code dykm comes with the data but has no grid column. It is still handed back to the
        // caller, so the result cannot be read from what the grid shows.
        EXPECT_EQ(FindColumn(d.ListFrame->DBGridEh1, "dykm"), nullptr);
        // The fund account set shows by name.
        TColumnEh* fund = FindColumn(d.ListFrame->DBGridEh1, "l_ztbh");
        // Keys and texts run in parallel: key 1 at position 0 belongs to the text 1_稳健收益债券基金.
        EXPECT_EQ(fund->KeyList()->ToStringList(), (QStringList{"1", "2"}));
        EXPECT_EQ(fund->PickList()->ToStringList(),
                  (QStringList{"1_稳健收益债券基金", "2_成长精选混合基金"}));
        EXPECT_TRUE(d.ListFrame->acOpen->Visible());
        EXPECT_FALSE(d.ListFrame->acFind->Visible());
        // Hiding the action is not enough: with no shortcut left it cannot be started from the
        // keyboard either.
        EXPECT_EQ(d.ListFrame->acFind->ShortCut(), 0);
        QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(Select("托管"));
    // The filter travels to the service as mc, beside the fund account set, so the service does
    // the searching.
    EXPECT_EQ(host.ParamsOf("TGZHSZ_YHCKJX"), QStringList{R"(<Params FundID="1" mc="托管"/>)"});
    EXPECT_EQ(name, "");
    EXPECT_EQ(accountNo, "");
    EXPECT_EQ(dykm, "");
}

TEST_F(SelectTgzh, DoubleClickHandsBackThatRow) {
    driver.Expect<TSelectTgzh>([](TSelectTgzh& d) {
        // The selection goes to the second row and back before the double click. The result must
        // therefore follow the row double-clicked, not one the picker remembered earlier. The
        // double click also confirms, without OK.
        QTest::mouseClick(d.ListFrame->DBGridEh1->viewport(), Qt::LeftButton, {}, Cell(d, "vc_mc", 1));
        QTest::mouseClick(d.ListFrame->DBGridEh1->viewport(), Qt::LeftButton, {}, Cell(d, "vc_mc", 0));
        QTest::mouseDClick(d.ListFrame->DBGridEh1->viewport(), Qt::LeftButton, {}, Cell(d, "vc_mc", 0));
    });
    EXPECT_TRUE(Select());
    EXPECT_EQ(name, "稳健收益债券基金托管户");
    EXPECT_EQ(accountNo, "0200001009012345678");
    EXPECT_EQ(dykm, "100201");
}

TEST_F(SelectTgzh, OkHandsBackTheCurrentRow) {
    driver.Expect<TSelectTgzh>([](TSelectTgzh& d) {
        d.ListFrame->DBGridEh1->setFocus();
        // Moves from the first row to the second, so OK has to hand back the current row and not
        // simply the first.
        QTest::keyClick(d.ListFrame->DBGridEh1, Qt::Key_Down);
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(Select());
    EXPECT_EQ(name, "备付金户 A&B");
    EXPECT_EQ(accountNo, "11050160360000000123");
    // This row has no code for the corresponding account, which arrives as empty text and replaces
    // the x.
    EXPECT_EQ(dykm, "");
}

TEST_F(SelectTgzh, FailedListShowsWhyAndConfirmsNothing) {
    host.AnswerMethod("TGZHSZ_YHCKJX", TestHost::Failure("没有权限"));
    driver.Expect<TSelectTgzh>([](TSelectTgzh& d) {
        EXPECT_TRUE(d.dsKmsx->IsEmpty());
        // The picker stays open with an empty list after the failure, and OK still closes it.
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    // True means that OK was pressed, not that an account was found. A caller has to look at the
    // texts too, which are empty here.
    EXPECT_TRUE(Select());
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, "没有权限");
    EXPECT_EQ(host.Messages()[0].caption, "获取托管账户列表");
    EXPECT_EQ(host.Messages()[0].flags, 48);
    EXPECT_EQ(name, "");
    EXPECT_EQ(accountNo, "");
    EXPECT_EQ(dykm, "");
}

} // namespace
