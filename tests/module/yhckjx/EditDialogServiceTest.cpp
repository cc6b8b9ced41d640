// The maker-checker cycle of one setting through the edit dialog, its rate list and dbsx, against
// the service on a fresh demo database.
#include "base/Variants.h"
#include "ckll/CkllSet.h"
#include "ckll/Cklllist.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "dataset/ADODataSet.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "module/yhckjx/EditDialogFixture.h"
#include "recordset/Recordset.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/RadioButton.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/ServiceBackedHost.h"
#include "vcl/Edit.h"
#include "vcl/Font.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

// Declared by hand with C linkage, so the signature here has to match the definition: the linker
// compares the bare name and would not notice a changed parameter. ARecord takes the setting's
// number and its fund account set, in that order.
extern "C" bool dbsx(int AReserved1, QVariant ARecord, int AReserved2, int AReserved3);

namespace {

using Dialog = TFrmYhckjxList_Edit;

// Reads the colour through the published Font property, so it works for different control classes;
// the caller has to check first that Font is published. TColor keeps red in its lowest byte, so
// 0x0000FF is pure red.
bool Red(QWidget* control) {
    return GetPropValue(GetObjectProp(control, "Font"), "Color").toInt() == 0x0000FF;
}

// Handlers are registered before the call that opens the first dialog, the innermost first, though
// the dialogs open the other way round. They are therefore matched by form type, and handlers for
// the same type are used in the order they were registered.
class EditDialogService : public ::testing::Test {
protected:
    // Fills one rate item in its editor. An empty limit is not typed, so the editor keeps what it
    // shows: "100000", "", "1.1" is stored as 1.1|100000| with no upper limit. The texts are
    // captured by value because the handler runs after this call has returned.
    void ExpectTier(const QString& fdxx, const QString& fdsx, const QString& ll) {
        driver.Expect<TCkllSetForm>([=](TCkllSetForm& editor) {
            if (!fdxx.isEmpty())
                TypeText(editor.edtFdxx, fdxx);
            if (!fdsx.isEmpty())
                TypeText(editor.edtFdsx, fdsx);
            TypeText(editor.edtLL, ll);
            QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
        });
    }
    // The rate list behind btnnll: Operate, then close.
    void ExpectRateList(std::function<void(TCklllistForm&)> operate) {
        driver.Expect<TCklllistForm>([operate](TCklllistForm& list) {
            operate(list);
            QTest::mouseClick(list.tsClose, Qt::LeftButton);
        });
    }
    // "ll|fdxx|fdsx" of each rate item of the setting, as the service lists them.
    QStringList Rates(int id) {
        // Asks the service afresh, so the texts show what was stored and not what a dialog still
        // holds.
        const auto rows = host.Rows("Get_CKLL_list", QString(R"(<param id="%1"/>)").arg(id));
        QStringList texts;
        // Keeps the order in which the service lists the items. A missing upper limit turns into
        // empty text, which leaves the trailing bar in 1.1|100000|.
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
            texts << QStringList{VarToStr(rows->Fields(u"EN_LL")), VarToStr(rows->Fields(u"EN_FDXX")),
                                 VarToStr(rows->Fields(u"EN_FDSX"))}
                         .join('|');
        return texts;
    }

    ServiceBackedHost host;
    TestModalDriver driver;
};

TEST_F(EditDialogService, AddVerifyModifyAndVerifyAgain) {
    // Holds the characters that XML must escape, and both kinds of quote. The name is compared
    // again after each stage, so an escaping error in either direction shows up.
    const QString accountName = R"(成长精选托管户 A&B <"1"> '2')";
    // Operator 1 adds a setting of type 04 with two tiers.
    ExpectTier("0", "100000", "0.35");
    // The second tier begins where the first one ends, at 100000, and is open at the top.
    ExpectTier("100000", "", "1.1");
    ExpectRateList([](TCklllistForm& list) {
        QTest::mouseClick(list.tsAdd, Qt::LeftButton);
        QTest::mouseClick(list.tsAdd, Qt::LeftButton);
        // The two tiers are held in the list's dataset at this point, while the new setting itself
        // has not been saved yet.
        EXPECT_EQ(list.adockll->RecordCount(), 2);
    });
    driver.Expect<Dialog>([&](Dialog& d) {
        EXPECT_EQ(d.dtpBegin->Date(), QDate(2023, 1, 1)); // the fund account set's dates
        EXPECT_EQ(d.dtpEnd->Date(), QDate(2025, 12, 31));
        TypeText(d.edtZhmc, accountName);
        TypeText(d.edtZh, "0200001009087654321");
        // Chosen before the click on btnnll, because the button is visible only for the types that
        // work with rate items.
        ChooseItem(d.cbbJxlb, "余额+累进分段");
        QTest::mouseClick(d.btnnll, Qt::LeftButton);
        ChooseItem(d.cbbdykm, "工商银行活期存款");
        ChooseItem(d.cbbJFKM, "应收银行存款利息");
        ChooseItem(d.cbbDfkm, "存款利息收入");
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    QVariant keys;
    ASSERT_TRUE(ShowAddSetting("2", keys));
    EXPECT_TRUE(host.Messages().isEmpty()) << host.Messages().value(0).text.toStdString();
    // The service gives the new setting its number and ShowAddSetting returns it with the fund
    // account set. The later steps find the record by this number, so the test stops here if there
    // is none.
    const int bh = keys.toList().value(0).toInt();
    ASSERT_GT(bh, 0);
    EXPECT_EQ(keys.toList().value(1), QVariant(QString("2")));
    // The tiers entered before the setting had a number are now stored under it.
    EXPECT_EQ(Rates(bh), (QStringList{"0.35|0|100000", "1.1|100000|"}));

    // Operator 2 verifies it from the pending tasks.
    host.SignIn(ServiceBackedHost::Checker);
    driver.Expect<Dialog>([&](Dialog& d) {
        EXPECT_EQ(d.Caption(), "银行存款计息－新增复核");
        EXPECT_EQ(d.edtZhmc->Text(), accountName);
        // A new setting has no earlier values to compare with, so the panel for switching between
        // old and new stays hidden.
        EXPECT_FALSE(d.VerifyPanel->isVisible());
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(dbsx(0, VarArrayOf({bh, 2}), 0, 0));
    EXPECT_TRUE(host.Messages().isEmpty()) << host.Messages().value(0).text.toStdString();

    // Operator 1 changes the second tier's rate and the interest-received account (the demo fund
    // account sets have one debit account each).
    host.SignIn(ServiceBackedHost::Maker);
    // Only the rate is retyped, so the tier must keep its lower limit of 100000 and its open top.
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        TypeText(editor.edtLL, "1.25");
        QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
    });
    ExpectRateList([](TCklllistForm& list) {
        TDBGridEh* grid = list.frmckll->DBGridEh1;
        // Grid rows count from 0, so row 1 is the second tier. The click makes it the current row,
        // which is the one tsEdit then opens.
        const QRect second = grid->CellRect(list.frmckll->GetColumn("EN_LL", false), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(list.tsEdit, Qt::LeftButton);
    });
    driver.Expect<Dialog>([&](Dialog& d) {
        EXPECT_EQ(d.edtZhmc->Text(), accountName);
        QTest::mouseClick(d.btnnll, Qt::LeftButton);
        ChooseItem(d.cbbLxdzkm, "建设银行活期存款");
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    ASSERT_TRUE(ShowEditSetting(VarArrayOf({bh, 2})));
    EXPECT_TRUE(host.Messages().isEmpty()) << host.Messages().value(0).text.toStdString();

    // Operator 2 sees both rows, exactly the interest-received account in red, and verifies.
    host.SignIn(ServiceBackedHost::Checker);
    driver.Expect<Dialog>([&](Dialog& d) {
        EXPECT_EQ(d.Caption(), "银行存款计息－修改复核");
        ASSERT_TRUE(d.VerifyPanel->isVisible());
        // The combo and its label are marked together. The second tier's rate changed as well, but
        // no control is listed for it: the red marks do not cover rate items.
        const QList<QWidget*> changed{d.cbbLxdzkm, d.lbl15};
        for (QWidget* control : d.findChildren<QWidget*>()) {
            // Looks only at the dialog's own direct children that publish a Font. The parts inside
            // compound controls and panels are left out.
            if (!IsPublishedProp(control, "Font") || control->parentWidget() != &d)
                continue;
            // Tests both directions: the two changed controls must be red, and the other controls
            // looked at must not be.
            EXPECT_EQ(Red(control), changed.contains(control)) << control->objectName().toStdString();
        }
        // The first button shows the values before the change, when there was no interest-received
        // account yet. The second returns to the new values before OK verifies them.
        QTest::mouseClick(d.RadioButton1, Qt::LeftButton);
        EXPECT_EQ(d.cbbLxdzkm->Value(), "");
        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        QTest::mouseClick(d.BBtnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(dbsx(0, VarArrayOf({bh, 2}), 0, 0));
    EXPECT_TRUE(host.Messages().isEmpty()) << host.Messages().value(0).text.toStdString();

    // The list shows it verified, with the new values.
    const auto list = host.Rows("Get_YHCKJX_List",
                                R"(<Params ztbh="2" begindate="20230101" enddate="20301231" verify="1"/>)");
    // Find also moves to the record, so the fields below are read from it. Without a match they
    // would describe some other setting, hence the assertion.
    ASSERT_TRUE(list->Find(QString("L_BH = %1").arg(bh)));
    EXPECT_EQ(VarToStr(list->Fields(u"state")), "1");
    EXPECT_EQ(VarToStr(list->Fields(u"VC_YH")), accountName);
    EXPECT_EQ(VarToStr(list->Fields(u"VC_LXDZKMMC")), "建设银行活期存款");
    EXPECT_EQ(VarToStr(list->Fields(u"VC_JFKMMC")), "应收银行存款利息");
    EXPECT_EQ(VarToStr(list->Fields(u"VC_JXLB")), "04");
    // Verifying keeps the tiers as modified: the first is untouched and the second has its new
    // rate within the old limits.
    EXPECT_EQ(Rates(bh), (QStringList{"0.35|0|100000", "1.25|100000|"}));
}

} // namespace
