// The setting edit dialog's pickers (the host's ledger-account picker, the custody accounts) and
// what it does when a business method fails.
#include "controls/TqvComboBook.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvEditButton.h"
#include "controls/TqvfDateTimePicker.h"
#include "dataset/ADODataSet.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "module/yhckjx/EditDialogFixture.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"
#include "yhckjx/SelectTgzh.h"

#include <QApplication>
#include <QTest>

namespace {

using Dialog = TFrmYhckjxList_Edit;

class EditDialogPickers : public EditDialogTest {
protected:
    // Runs Handler in the edit dialog of the default setting, then cancels it.
    void InEdit(std::function<void(Dialog&)> Handler) {
        // Handler is copied into the lambda, which runs only when ShowEditSetting opens the
        // dialog. The handler must leave the dialog open, since the cancel comes after it.
        Expect([Handler](Dialog& d) {
            Handler(d);
            PressCancel(d);
        });
        ShowEditSetting(Keys(3, 1));
    }
    // Builds the exact request expected from the picker buttons; only the held code and the
    // direction vary. Passing both texts to a single arg call replaces them in one pass, so a
    // percent sign in the first would not be expanded again.
    static QString Picked(const char* km, const char* jdfx) {
        return QString(
                   R"(<Params KM="%1" FundID="1" LeafOnly="True" MultiSelected="False" Ywlb="2000" Jdfx="%2"/>)")
            .arg(km, jdfx);
    }
};

// Button and list are given as functions because the dialog they belong to does not exist until
// the case is launched.
struct PickerCase {
    const char* button;
    std::function<TBitBtn*(Dialog&)> pick;
    std::function<TqvComboBoxValue*(Dialog&)> combo;
    const char* held; // the loaded code
    const char* jdfx;
    const char* code;
    const char* name;
};

TEST_F(EditDialogPickers, EachPickerAsksForItsDirectionAndSelectsThePick) {
    // The tax account has to be loaded: it ticks the tax box, without which the tax picker's
    // button does nothing.
    SettingRow row;
    row.lxsdskm = "222101";
    viewAnswer = ViewRows({row});
    const PickerCase cases[] = {
        {"corresponding", [](Dialog& d) { return d.btndykm; }, [](Dialog& d) { return d.cbbdykm; }, "100201",
         "0", "100203", "招商银行协定存款"},
        {"debit", [](Dialog& d) { return d.btnjfkm; }, [](Dialog& d) { return d.cbbJFKM; }, "120401", "1",
         "120401", "应收银行存款利息"},
        {"credit", [](Dialog& d) { return d.btndfkm; }, [](Dialog& d) { return d.cbbDfkm; }, "601101", "2",
         "601101", "存款利息收入"},
        {"interest received", [](Dialog& d) { return d.btnLxdzkm; }, [](Dialog& d) { return d.cbbLxdzkm; },
         "100202", "0", "100201", "工商银行活期存款"},
        {"tax", [](Dialog& d) { return d.btnlxsdskm; }, [](Dialog& d) { return d.cbblxsdskm; }, "222101", "3",
         "222101", "应交利息所得税"},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Hides the fixture's picker of the same name, so that each case starts with no answers or
        // calls left over.
        TestAccountPicker picker; // this case's answers and calls
        // The answers are used up in order: the first click gets the pick, the second the cancel.
        picker.Answer(TestAccountPicker::Pick(c.code, c.name));
        picker.Answer(TestAccountPicker::Cancel());
        InEdit([&c](Dialog& d) {
            Click(c.pick(d));
            EXPECT_EQ(c.combo(d)->Value(), c.code);
            // The operator chooses another account in the list and cancels the picker: the
            // last picked one comes back.
            c.combo(d)->SetItemIndex(-1);
            // The remembered code is separate from the list's selection: although the list is now
            // empty, the request still carries the picked code and the cancel restores it.
            Click(c.pick(d));
            EXPECT_EQ(c.combo(d)->Value(), c.code);
        });
        ASSERT_EQ(picker.Params().size(), 2);
        // Traced for the corresponding account: the first request holds the loaded 100201, the
        // pick returns 100203, and the second request holds 100203.
        EXPECT_EQ(picker.Params()[0], Picked(c.held, c.jdfx));
        EXPECT_EQ(picker.Params()[1], Picked(c.code, c.jdfx));
    }
}

TEST_F(EditDialogPickers, TaxPickerWorksOnlyWhileTheBoxIsTicked) {
    // One answer is enough for three clicks on the button, since only the middle one, made while
    // the box is ticked, reaches the picker.
    picker.Answer(TestAccountPicker::Pick("222101", "应交利息所得税"));
    InEdit([](Dialog& d) {
        ASSERT_FALSE(d.chklxsds->Checked());
        Click(d.btnlxsdskm);
        Click(d.chklxsds);
        Click(d.btnlxsdskm);
        EXPECT_EQ(d.cbblxsdskm->Value(), "222101");
        // Clearing the box also drops the chosen account, and the button is dead again.
        Click(d.chklxsds);
        EXPECT_EQ(d.cbblxsdskm->Value(), "");
        Click(d.btnlxsdskm);
    });
    EXPECT_EQ(picker.Calls().size(), 1);
}

TEST_F(EditDialogPickers, PickerFailuresAndOddAnswersChangeNothing) {
    // Four ways to get no account, one per click below: a failure with a reason, one without, text
    // that is not XML, and XML that lacks the code. Only the first has something to tell the
    // operator, hence the single message.
    picker.Answer(TestAccountPicker::Failure("科目表尚未建立"));
    picker.Answer(TestAccountPicker::Failure(""));
    picker.Answer(TestAccountPicker::Raw(1, "不是XML"));
    picker.Answer(TestAccountPicker::Raw(1, R"(<Result ValueText="无代码"/>)"));
    InEdit([this](Dialog& d) {
        for (int i = 0; i < 4; ++i) {
            Click(d.btnjfkm);
            EXPECT_EQ(d.cbbJFKM->Value(), "120401");
        }
        ASSERT_EQ(host.Messages().size(), 1);
        EXPECT_EQ(host.Messages()[0].text, "科目表尚未建立");
        EXPECT_EQ(host.Messages()[0].caption, "选取科目");
        EXPECT_EQ(host.Messages()[0].flags, 48);
    });
}

TEST_F(EditDialogPickers, WithoutTheHostsPickerTheButtonsOnlyReselect) {
    // Set before the dialog opens, so that the click on the button finds no picker to call.
    host.SetLibraryFolder(TestHost::BareLibraries());
    InEdit([this](Dialog& d) {
        // The selection is emptied first, otherwise the check could not tell a reselect from a
        // button that does nothing.
        d.cbbJFKM->SetItemIndex(-1);
        Click(d.btnjfkm);
        EXPECT_EQ(d.cbbJFKM->Value(), "120401");
        EXPECT_TRUE(host.Messages().isEmpty());
    });
    EXPECT_TRUE(picker.Calls().isEmpty());
}

TEST_F(EditDialogPickers, CustodyAccountNeedsAFundAccountSet) {
    Expect([this](Dialog& d) {
        ASSERT_EQ(d.cbZt->Value(), "");
        Click(d.btnzhmc);
        ASSERT_EQ(host.Messages().size(), 1);
        EXPECT_EQ(host.Messages()[0].text, "请选择账套");
        EXPECT_EQ(host.Messages()[0].caption, "存款计息");
        EXPECT_EQ(host.Messages()[0].flags, 48);
        // The focus may arrive only after further events have run, so it is waited for. It may
        // also sit on a child of the list, which the second condition accepts.
        EXPECT_TRUE(WaitFor(
            [&d] { return d.cbZt->hasFocus() || d.cbZt->isAncestorOf(QApplication::focusWidget()); }));
        PressCancel(d);
    });
    QVariant keys;
    EXPECT_FALSE(ShowAddSetting("", keys));
    EXPECT_TRUE(host.ParamsOf("TGZHSZ_YHCKJX").isEmpty());
}

TEST_F(EditDialogPickers, CustodyAccountFillsNameNumberAndCorrespondingAccount) {
    // Both answers are queued before the edit dialog opens, because each custody dialog runs
    // modally inside a click on btnzhmc. The first takes the second row, the next cancels.
    driver.Expect<TSelectTgzh>([](TSelectTgzh& s) {
        // Rows count from 0, so 1 is the second row. The rectangle is in viewport coordinates,
        // which is why the double click goes to the viewport and not to the grid.
        const QPoint second =
            s.ListFrame->DBGridEh1->CellRect(s.ListFrame->GetColumn("vc_mc", false), 1).center();
        QTest::mouseDClick(s.ListFrame->DBGridEh1->viewport(), Qt::LeftButton, {}, second);
    });
    driver.Expect<TSelectTgzh>([](TSelectTgzh& s) { Click(s.BBtnCancel); });
    InEdit([](Dialog& d) {
        Click(d.btnzhmc);
        EXPECT_EQ(d.edtZhmc->Text(), "稳健收益债券基金备付金户");
        EXPECT_EQ(d.edtZh->Text(), "11050160360000000123");
        EXPECT_EQ(d.cbbdykm->Value(), "100202");
        Click(d.btnzhmc); // cancelled: nothing changes
        EXPECT_EQ(d.edtZhmc->Text(), "稳健收益债券基金备付金户");
        EXPECT_EQ(d.cbbdykm->Value(), "100202");
    });
    // Two clicks make two requests; the first is checked. value(0) gives an empty string instead
    // of failing when there is none.
    EXPECT_EQ(host.ParamsOf("TGZHSZ_YHCKJX").value(0), R"(<Params FundID="1" mc=""/>)");
}

// With several corresponding accounts the custody account's one replaces them, name and code.
TEST_F(EditDialogPickers, CustodyAccountReplacesSeveralCorrespondingAccounts) {
    // Switches fund account set 1 to several corresponding accounts, so the dialog works with the
    // edit edtDykm in place of the list.
    multiAccount["1"] = "1";
    SettingRow row;
    row.dykm = "100201,100203";
    row.dykmmc = "工商银行活期存款,招商银行协定存款";
    viewAnswer = ViewRows({row});
    // OK without choosing takes the row the dialog opens on, 工商银行活期存款 with code 100201.
    driver.Expect<TSelectTgzh>([](TSelectTgzh& s) { Click(s.BBtnOK); });
    Expect([](Dialog& d) {
        EXPECT_EQ(d.edtDykm->Text(), "工商银行活期存款,招商银行协定存款");
        Click(d.btnzhmc);
        EXPECT_EQ(d.edtDykm->Text(), "工商银行活期存款");
        PressOK(d);
    });
    EXPECT_TRUE(ShowEditSetting(Keys(3, 1)));
    // The edit shows only names, so the code has to be checked in what is sent: 100201 alone,
    // without the 100203 loaded before.
    EXPECT_EQ(ParamAttribute(OnlyParam("Edit_YHCKJX_Item"), "vc_dykm"), "100201");
}

// A failing business method: its message, and what the dialog does next.
TEST_F(EditDialogPickers, FailuresAreReportedAndTheDialogGoesOn) {
    // One failure per row: which method fails, how the dialog is launched and used, and the single
    // message expected. Several rows can share a method, told apart by a parameter text.
    struct Case {
        const char* method;
        const char* only; // fails the calls whose parameter holds this text; empty: every call
        std::function<bool()> launch;
        std::function<void(Dialog&)> act;
        const char* text;
        const char* caption;
        // What the launcher must answer. Only the last case is true: by then the setting itself is
        // saved, and the failed date update does not undo that.
        bool closesWithOk;
    };
    // Fills what a new setting lacks, so that OK gets as far as calling the add method. It works
    // by code and needs no list to be opened.
    const auto OkAfterFilling = [](Dialog& d) {
        TypeText(d.edtZhmc, "户");
        TypeText(d.edtZh, "1");
        d.cbbdykm->SetValue("100201");
        d.cbbJFKM->SetValue("120401");
        d.cbbDfkm->SetValue("601101");
        PressOK(d);
    };
    QVariant keys;
    const Case cases[] = {
        {"View_YHCKJX_Item", "", [] { return ShowEditSetting(Keys(3, 1)); },
         [](Dialog& d) {
             // A failed load doesn't keep the dialog from opening; it comes up with empty
             // controls.
             EXPECT_EQ(d.edtZhmc->Text(), "");
             PressCancel(d);
         },
         "记录不存在", "获取银行存款计息记录", false},
        {"get_publicseq_YHCKJX", "", [&keys] { return ShowAddSetting("1", keys); },
         [](Dialog& d) {
             EXPECT_EQ(d.ID(), 0);
             PressCancel(d);
         },
         "序列已用完", "获取公共序列编号", false},
        {"Getztlb_YHCKJX", "", [&keys] { return ShowAddSetting("1", keys); },
         [](Dialog& d) { PressCancel(d); }, "账套不存在", "银行存款计息记录－新增", false},
        {"Account_KMList_Leaf", "", [&keys] { return ShowAddSetting("1", keys); },
         [](Dialog& d) {
             EXPECT_EQ(d.cbbJFKM->count(), 0);
             PressCancel(d);
         },
         "科目读取失败", "获取科目信息", false},
        {"Get_Account_SysParam", "ZZYQ_LXJSDYKM", [&keys] { return ShowAddSetting("1", keys); },
         [](Dialog& d) {
             EXPECT_TRUE(d.cbbdykm->Visible()); // one corresponding account
             PressCancel(d);
         },
         "参数读取失败", "判断是否允许多选科目", false},
        {"Get_Account_SysParam", "PTSZ_HSZCSRSJ", [&keys] { return ShowAddSetting("1", keys); },
         [](Dialog& d) {
             EXPECT_FALSE(d.chklxsds->isEnabled()); // its default "0": no tax
             PressCancel(d);
         },
         "参数读取失败", "获取参数", false},
        {"Add_YHCKJX_Item", "", [&keys] { return ShowAddSetting("1", keys); },
         [OkAfterFilling](Dialog& d) {
             OkAfterFilling(d);
             // mrNone means the dialog is still open after OK, so the handler has to cancel it for
             // the launcher to return.
             EXPECT_EQ(d.ModalResult(), mrNone);
             EXPECT_EQ(d.edtZhmc->Text(), "户"); // kept for another try
             PressCancel(d);
         },
         "账号已存在", "新增银行存款计息记录", false},
        {"Edit_YHCKJX_Item", "", [] { return ShowEditSetting(Keys(3, 1)); },
         [](Dialog& d) {
             PressOK(d);
             EXPECT_EQ(d.ModalResult(), mrNone);
             PressCancel(d);
         },
         "记录已被锁定", "修改银行存款计息记录", false},
        {"Verify_YHCKJX_Item", "", [] { return ShowVerifySetting(Keys(3, 1)); },
         [](Dialog& d) {
             PressOK(d);
             EXPECT_EQ(d.ModalResult(), mrNone);
             PressCancel(d);
         },
         "不能复核自己的修改", "复核银行存款计息记录", false},
        {"Copy_Ckll_YHCKJX", "", [] { return ShowCopySetting(Keys(3, 1)); },
         [](Dialog& d) { PressCancel(d); }, "利率复制失败", "复制存款利率", false},
        {"Del_TempCkll_Item", "", [] { return ShowCopySetting(Keys(3, 1)); },
         [](Dialog& d) { PressCancel(d); }, "删除失败", "删除存款利率条目", false},
        {"Update_Cklldate", "", [] { return ShowEditSetting(Keys(1, 1)); },
         [](Dialog& d) {
             d.cbbJxlb->SetValue("05");
             PressOK(d);
         },
         "更新存款利率日期失败", "银行存款计息记录－编辑", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host.ClearMessages();
        const QString method = c.method;
        const QString only = c.only;
        // For the date update the host's reason differs from the text expected on screen, which
        // shows that the dialog reports its own wording there and not the reason it was given.
        const QString error = method == "Update_Cklldate" ? "内部错误" : c.text;
        // The working script is kept for two uses: it answers the calls the filter doesn't match,
        // and it is put back at the end of the pass so that the next case starts with a working
        // method.
        const TestHost::MethodScript succeeding = scripts.value(method);
        host.AnswerMethod(method, [=](const QString& param) {
            return param.contains(only) ? TestHost::Failure(error) : succeeding(param);
        });
        Expect(c.act);
        EXPECT_EQ(c.launch(), c.closesWithOk);
        // One message exactly: the failure is neither repeated nor followed by further ones from
        // later steps.
        ASSERT_EQ(host.Messages().size(), 1);
        EXPECT_EQ(host.Messages()[0].text, c.text);
        EXPECT_EQ(host.Messages()[0].caption, c.caption);
        EXPECT_EQ(host.Messages()[0].flags, 48);
        host.AnswerMethod(method, succeeding);
    }
}

TEST_F(EditDialogPickers, FailedCopyOfRatesIsShownEvenWithoutAReason) {
    // The two failures are treated differently although neither gives a reason: the rate copy
    // shows a box with empty text, the add shows nothing. That leaves one message for both.
    host.AnswerMethod("Copy_Ckll_YHCKJX", TestHost::Failure(""));
    host.AnswerMethod("Add_YHCKJX_Item", TestHost::Failure(""));
    Expect([](Dialog& d) {
        PressOK(d); // the add fails without a reason: no box, the dialog stays
        EXPECT_EQ(d.ModalResult(), mrNone);
        PressCancel(d);
    });
    EXPECT_FALSE(ShowCopySetting(Keys(3, 1)));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, "");
    EXPECT_EQ(host.Messages()[0].caption, "复制存款利率");
    // The copied rate items stay through the failed save and go with the cancel.
    EXPECT_EQ(OnlyParam("Del_TempCkll_Item"), R"(<param ID="100"/>)");
    // The delete comes after the failed add, so the items were still there for another try at
    // saving.
    EXPECT_EQ(Methods().last(), "Del_TempCkll_Item");
}

} // namespace
