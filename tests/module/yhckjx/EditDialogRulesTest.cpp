// The rules between the setting edit dialog's controls, and its OK checks.
#include "controls/TqvComboBook.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvEditButton.h"
#include "controls/TqvfDateTimePicker.h"
#include "module/yhckjx/EditDialogFixture.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>

namespace {

using Dialog = TFrmYhckjxList_Edit;

// Tests of how the dialog's controls act on one another. A handler is registered first and runs
// while the Show call keeps the dialog open, so checks on controls belong inside the handler and
// checks on what was sent come after the call returns.
class EditDialogRules : public EditDialogTest {
protected:
    // Runs Handler in an add dialog for fund account set 1, then cancels it.
    void InAdd(std::function<void(Dialog&)> Handler, const QString& Fund = "1") {
        // Registered before ShowAddSetting, which opens the dialog that the handler works on.
        // Cancel comes after Handler has finished, so a test that presses OK itself has to check
        // ModalResult inside its own handler.
        Expect([Handler](Dialog& d) {
            Handler(d);
            PressCancel(d);
        });
        QVariant keys;
        ShowAddSetting(Fund, keys);
    }
    // Waits for the focus instead of reading it once, since it can arrive through the event loop.
    // Focus on a child counts too: a compound control such as the date picker may pass it to an
    // inner widget.
    static bool HasFocus(QWidget* Control) {
        return WaitFor(
            [Control] { return Control->hasFocus() || Control->isAncestorOf(QApplication::focusWidget()); });
    }
};

TEST_F(EditDialogRules, InterbankRateFixesTheTypeAndTheRate) {
    InAdd([](Dialog& d) {
        // A rate other than 0 is typed first, so the 0 expected below proves that choosing the
        // rate type cleared it.
        TypeText(d.edtLl, "2.5");
        ChooseItem(d.cbbLLLX, "按同业拆放利率");
        EXPECT_FALSE(d.cbbJzll->ReadOnly());
        EXPECT_EQ(d.cbbJzll->Color(), clWindow);
        EXPECT_EQ(d.cbbJzll->Value(), "01"); // its first benchmark
        EXPECT_TRUE(d.cbbJxlb->ReadOnly());
        // The three bytes are equal, so this is the same grey whichever byte order the colour
        // uses.
        EXPECT_EQ(d.cbbJxlb->Color(), TColor(0xF0F0F0));
        EXPECT_EQ(d.cbbJxlb->Value(), "02");
        EXPECT_TRUE(d.edtLl->ReadOnly());
        EXPECT_EQ(d.edtLl->Value(), 0);
        // Going back reverses the locks: the benchmark empties and becomes read-only, while the
        // calculation type and the rate can be edited again.
        ChooseItem(d.cbbLLLX, "自定义利率");
        EXPECT_TRUE(d.cbbJzll->ReadOnly());
        EXPECT_EQ(d.cbbJzll->Value(), "");
        EXPECT_FALSE(d.cbbJxlb->ReadOnly());
        EXPECT_FALSE(d.edtLl->ReadOnly());
        EXPECT_EQ(d.edtLl->Color(), clWindow);
    });
}

TEST_F(EditDialogRules, CalculationTypeChoosesBetweenRateEditAndRateItems) {
    InAdd([](Dialog& d) {
        // The plain rate edit belongs to 余额法 alone; the other types here show the button for the
        // rate items. 余额法 comes twice, with item types around it, so the swap is tried repeatedly
        // in both directions within one dialog.
        const struct {
            const char* type;
            bool items;
        } cases[] = {{"积数法", true},          {"余额法", false},
                     {"积数+分段", true},       {"余额+累进分段", true},
                     {"余额+非累进分段", true}, {"余额+当日买入-当日卖出(积数法)", true},
                     {"余额法", false},         {"余额+当日买入-当日卖出(余额法)", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.type);
            // Typed again before each choice, so a 0 left by an earlier pass cannot satisfy the
            // check below.
            TypeText(d.edtLl, "3");
            ChooseItem(d.cbbJxlb, c.type);
            EXPECT_EQ(d.btnnll->isVisible(), c.items);
            EXPECT_EQ(d.edtLl->isVisible(), !c.items);
            // The button and the edit share one place on the form, so moving or resizing one of
            // them means doing the same to the other.
            EXPECT_EQ(d.btnnll->geometry(), d.edtLl->geometry());
            // The single rate is cleared when rate items take over. For 余额法 the value is
            // deliberately left out of the check.
            if (c.items) {
                EXPECT_EQ(d.edtLl->Value(), 0);
            }
        }
    });
}

TEST_F(EditDialogRules, CalculationTypeListDropsDownWideEnough) {
    InAdd([](Dialog& d) {
        d.cbbJxlb->showPopup();
        // The longest item is measured in the combo's own font, so the limit follows the font of
        // the machine that runs the test. The 20 pixels on top are the room demanded beyond the
        // bare text.
        const int widest =
            QFontMetrics(d.cbbJxlb->font()).horizontalAdvance("余额+当日买入-当日卖出(积数法)");
        EXPECT_GE(d.cbbJxlb->DroppedWidth(), widest + 20);
        // The same width asked for through the window message: the list may not be narrower than
        // the combo itself.
        EXPECT_GE(d.cbbJxlb->Perform(CB_GETDROPPEDWIDTH, 0, 0), d.cbbJxlb->Width());
        d.cbbJxlb->hidePopup();
    });
}

TEST_F(EditDialogRules, TaxBoxFollowsTheSystemParameter) {
    InAdd([](Dialog& d) {
        EXPECT_TRUE(d.chklxsds->isEnabled());
        EXPECT_FALSE(d.chklxsds->Checked());
        EXPECT_TRUE(d.cbblxsdskm->ReadOnly());
        EXPECT_EQ(d.lbl13->Caption(), "所得税科目");
        // Ticking the box opens the tax account for editing and puts the ＊ in front of its label.
        // OK then insists on the field, as OkNamesTheFirstMissingField shows.
        Click(d.chklxsds);
        EXPECT_FALSE(d.cbblxsdskm->ReadOnly());
        EXPECT_EQ(d.lbl13->Caption(), "＊所得税科目");
        // An account is chosen here so that the empty value expected after the fund change proves
        // it was removed.
        ChooseItem(d.cbblxsdskm, "应交利息所得税");
        // Fund account set 3 accrues no tax: the box clears and the account goes.
        ChooseItem(d.cbZt, "3_货币市场基金");
        EXPECT_FALSE(d.chklxsds->isEnabled());
        EXPECT_FALSE(d.chklxsds->Checked());
        EXPECT_TRUE(d.cbblxsdskm->ReadOnly());
        EXPECT_EQ(d.cbblxsdskm->Value(), "");
        EXPECT_EQ(d.lbl13->Caption(), "所得税科目");
    });
    // The parameter is asked for again when the fund account set changes: the last request carries
    // FundID 3, although the dialog was opened for set 1.
    EXPECT_EQ(host.ParamsOf("Get_Account_SysParam").last(),
              R"(<Param FundID="3" Param="PTSZ_HSZCSRSJ" Default="0" Desc=""/>)");
}

TEST_F(EditDialogRules, FundChangeCarriesTheAccountsOverByCode) {
    InAdd([](Dialog& d) {
        // Accounts are chosen by name but compared by code below: 招商银行协定存款 is 100203, 应收银行存款利息 is
        // 120401 and 建设银行活期存款 is 100202.
        ChooseItem(d.cbbdykm, "招商银行协定存款");
        ChooseItem(d.cbbJFKM, "应收银行存款利息");
        ChooseItem(d.cbbLxdzkm, "建设银行活期存款");
        ChooseItem(d.cbZt, "2_成长精选混合基金"); // the same accounts
        EXPECT_EQ(d.cbbdykm->Value(), "100203");
        EXPECT_EQ(d.cbbJFKM->Value(), "120401");
        EXPECT_EQ(d.cbbLxdzkm->Value(), "100202");
        ChooseItem(d.cbZt, "3_货币市场基金"); // other accounts: nothing carried over
        EXPECT_EQ(d.cbbdykm->Value(), "");
        // An index of -1 means nothing is selected. A code that the new set lacks must not fall
        // back to the first entry, or a wrong account could be saved unnoticed.
        EXPECT_EQ(d.cbbdykm->ItemIndex(), -1);
        EXPECT_EQ(d.cbbJFKM->Value(), "");
        EXPECT_EQ(d.cbbdykm->Items()->Count(), 2);
        // What was clicked in the picker is what the lists hold.
        EXPECT_EQ(d.cbbDfkm->Items()->ToStringList(), QStringList{"存款利息收入"});
        // Items and Values run in parallel: entry 0 shows 存款利息收入 and stands for code 611101. Both
        // must be refilled together when the fund account set changes.
        EXPECT_EQ(d.cbbDfkm->Values()->ToStringList(), QStringList{"611101"});
    });
}

TEST_F(EditDialogRules, SeveralCorrespondingAccountsKeepTheNamesTheNewSetHas) {
    // With this setting at 1 the dialog shows edtDykm, which takes several accounts, in place of
    // the combo and its button. It is set for the three fund account sets because the test moves
    // through them in one dialog.
    multiAccount["1"] = "1";
    multiAccount["2"] = "1";
    multiAccount["3"] = "1";
    // Picker answers are used in order, one for each ButtonClick below: the first under set 1, the
    // second under set 2.
    picker.Answer(TestAccountPicker::Pick("100201,100203", "工商银行活期存款,招商银行协定存款"));
    picker.Answer(TestAccountPicker::Pick("102101,100201", "中国银行活期存款,工商银行活期存款"));
    InAdd([](Dialog& d) {
        EXPECT_TRUE(d.edtDykm->isVisible());
        EXPECT_FALSE(d.cbbdykm->isVisible());
        EXPECT_FALSE(d.btndykm->isVisible());
        d.edtDykm->ButtonClick();
        EXPECT_EQ(d.edtDykm->Text(), "工商银行活期存款,招商银行协定存款");
        ChooseItem(d.cbZt, "2_成长精选混合基金");
        // Set 2 has both accounts, so the text survives the change whole.
        EXPECT_EQ(d.edtDykm->Text(), "工商银行活期存款,招商银行协定存款");
        d.edtDykm->ButtonClick();
        EXPECT_EQ(d.edtDykm->Text(), "中国银行活期存款,工商银行活期存款");
        ChooseItem(d.cbZt, "3_货币市场基金"); // only the first name is an account of set 3
        EXPECT_EQ(d.edtDykm->Text(), "中国银行活期存款");
        // OK refuses empty debit and credit accounts, so they are filled by code with accounts of
        // set 3 before saving.
        d.cbbJFKM->SetValue("113101");
        d.cbbDfkm->SetValue("611101");
        TypeText(d.edtZhmc, "户");
        TypeText(d.edtZh, "1");
        PressOK(d);
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    // The edit shows names, but codes are saved. Of the picked 102101,100201 only 102101 is left,
    // so the account dropped at the change to set 3 is gone from the saved codes as well as from
    // the text.
    EXPECT_EQ(ParamAttribute(OnlyParam("Add_YHCKJX_Item"), "vc_dykm"), "102101");
    EXPECT_EQ(picker.Calls().at(0).function, "Select_KM");
    EXPECT_EQ(picker.Params().at(0),
              R"(<Params KM="" FundID="1" LeafOnly="True" MultiSelected="True" Ywlb="2000" Jdfx="0"/>)");
    // The second call hands the picker the codes chosen so far and the new fund account set, so
    // the choice carried over from set 1 is what it starts from.
    EXPECT_EQ(picker.Params().at(1), R"(<Params KM="100201,100203" FundID="2" LeafOnly="True" )"
                                     R"(MultiSelected="True" Ywlb="2000" Jdfx="0"/>)");
}

// OK refuses a missing mandatory field by its label, with the focus on it, before any save.
TEST_F(EditDialogRules, OkNamesTheFirstMissingField) {
    // One mandatory field: how to empty it, which control must then get the focus, and the
    // message. The controls are reached through functions because each pass opens a new dialog.
    struct Case {
        const char* missing;
        std::function<void(Dialog&)> clear;
        std::function<QWidget*(Dialog&)> control;
        const char* message;
    };
    const Case cases[] = {
        {"fund account set", [](Dialog& d) { d.cbZt->SetValue(""); }, [](Dialog& d) { return d.cbZt; },
         "请输入『账    套』"},
        {"account name", [](Dialog& d) { d.edtZhmc->SetText(""); }, [](Dialog& d) { return d.edtZhmc; },
         "请输入『存款账户名称』"},
        {"account number", [](Dialog& d) { d.edtZh->SetText(""); }, [](Dialog& d) { return d.edtZh; },
         "请输入『存款账号』"},
        {"debit account", [](Dialog& d) { d.cbbJFKM->SetItemIndex(-1); }, [](Dialog& d) { return d.cbbJFKM; },
         "请输入『借方科目』"},
        {"credit account", [](Dialog& d) { d.cbbDfkm->SetItemIndex(-1); },
         [](Dialog& d) { return d.cbbDfkm; }, "请输入『贷方科目』"},
        {"corresponding account", [](Dialog& d) { d.cbbdykm->SetItemIndex(-1); },
         [](Dialog& d) { return d.cbbdykm; }, "请输入『对应科目』"},
        {"tax account of a ticked box",
         [](Dialog& d) {
             // The tax account is mandatory only while the box is ticked, so the box is ticked
             // before the account is emptied.
             Click(d.chklxsds);
             d.cbblxsdskm->SetItemIndex(-1);
         },
         [](Dialog& d) { return d.cbblxsdskm; }, "请输入『所得税科目』"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Calls and messages of the previous pass are dropped, so the single message and the
        // missing save below belong to this dialog alone.
        host.ClearCalls();
        host.ClearMessages();
        // Fills the mandatory fields and then empties one, so the message can be about that field
        // only. Capturing c by reference works because the handler runs inside ShowAddSetting,
        // within the same pass of the loop.
        Expect([&c, this](Dialog& d) {
            TypeText(d.edtZhmc, "托管户");
            TypeText(d.edtZh, "123");
            d.cbbdykm->SetValue("100201");
            d.cbbJFKM->SetValue("120401");
            d.cbbDfkm->SetValue("601101");
            c.clear(d);
            PressOK(d);
            EXPECT_EQ(d.ModalResult(), mrNone);
            ASSERT_EQ(host.Messages().size(), 1);
            EXPECT_EQ(host.Messages()[0].text, c.message);
            EXPECT_EQ(host.Messages()[0].caption, "提示");
            EXPECT_EQ(host.Messages()[0].flags, 48);
            EXPECT_TRUE(HasFocus(c.control(d)));
            PressCancel(d);
        });
        QVariant keys;
        EXPECT_FALSE(ShowAddSetting("1", keys));
        EXPECT_TRUE(host.ParamsOf("Add_YHCKJX_Item").isEmpty());
    }
}

TEST_F(EditDialogRules, EndDateMayEqualTheBeginDateButNotPrecedeIt) {
    Expect([this](Dialog& d) {
        d.dtpBegin->SetDate(QDate(2024, 5, 1));
        // The end date needs its box ticked to count; without the tick an empty d_end is sent, as
        // the next test shows.
        Click(d.dtpEnd->CheckBox());
        d.dtpEnd->SetDate(QDate(2024, 4, 30));
        PressOK(d);
        EXPECT_EQ(d.ModalResult(), mrNone);
        ASSERT_EQ(host.Messages().size(), 1);
        EXPECT_EQ(host.Messages()[0].text, "结束日期不能小于开始日期,请重新设置！");
        EXPECT_EQ(host.Messages()[0].caption, "提示");
        EXPECT_TRUE(HasFocus(d.dtpEnd));
        // The refusal leaves the dialog open, so the same handler corrects the date and presses OK
        // again. One day later, 2024-05-01, equals the begin date and is accepted.
        d.dtpEnd->SetDate(QDate(2024, 5, 1));
        PressOK(d);
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    EXPECT_TRUE(ShowEditSetting(Keys(3, 1)));
    const QString param = OnlyParam("Edit_YHCKJX_Item");
    EXPECT_EQ(ParamAttribute(param, "d_begin"), "2024-05-01");
    EXPECT_EQ(ParamAttribute(param, "d_end"), "2024-05-01");
}

TEST_F(EditDialogRules, UntickingTheEndDateBlanksItAndSendsNone) {
    SettingRow row;
    // The setting needs an end date of its own, so that the box starts ticked and there is a date
    // to bring back.
    row.end = "2024-12-31T00:00:00";
    viewAnswer = ViewRows({row});
    Expect([](Dialog& d) {
        ASSERT_TRUE(d.dtpEnd->Checked());
        Click(d.dtpEnd->CheckBox());
        EXPECT_FALSE(d.dtpEnd->Checked());
        // The blank comes from the display format, not from erasing the date. That is why ticking
        // the box again brings 2024-12-31 back.
        EXPECT_EQ(d.dtpEnd->Format(), "'");
        EXPECT_EQ(d.dtpEnd->DisplayText(), "");
        Click(d.dtpEnd->CheckBox());
        EXPECT_EQ(d.dtpEnd->DisplayText(), "2024-12-31");
        // The third click leaves the box unticked for the save, although the picker still
        // remembers a date.
        Click(d.dtpEnd->CheckBox());
        PressOK(d);
    });
    EXPECT_TRUE(ShowEditSetting(Keys(3, 1)));
    EXPECT_EQ(ParamAttribute(OnlyParam("Edit_YHCKJX_Item"), "d_end"), "");
}

TEST_F(EditDialogRules, EmptyRateEditSendsZero) {
    Expect([](Dialog& d) {
        TypeText(d.edtLl, "");
        PressOK(d);
    });
    EXPECT_TRUE(ShowEditSetting(Keys(3, 1)));
    // An emptied rate edit is sent as the number 0 and not as an empty attribute.
    EXPECT_EQ(ParamAttribute(OnlyParam("Edit_YHCKJX_Item"), "en_nll"), "0");
}

} // namespace
