// The setting edit dialog per mode: titles, what is read-only, what it loads and what OK sends.
#include "base/Variants.h"
#include "controls/TqvComboBook.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvEditButton.h"
#include "controls/TqvfDateTimePicker.h"
#include "module/yhckjx/EditDialogFixture.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/RadioButton.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Font.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// A window of the host's that says whether verification is on, as the settings window does.
class TVerifyingWindow : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool IsVerifyEnabled READ IsVerifyEnabled)

public:
    using TForm::TForm;
    // Q_PROPERTY publishes this getter under its name, so the value can be read through the
    // meta-object system from a plain TForm pointer, without knowing this class.
    bool IsVerifyEnabled() const { return true; }
};

namespace {

using Dialog = TFrmYhckjxList_Edit;

// One row of the mode table. The texts are string literals, so the bare pointers stay valid for as
// long as the dialog handler uses them.
struct ModeCase {
    const char* name;
    // A function rather than a result, because launching runs the dialog modally: the handler has
    // to be registered with Expect before this is called.
    std::function<bool()> launch;
    const char* title;
    const char* desc;
    bool okVisible;
    const char* okCaption;
    const char* cancelCaption;
    bool bodyReadOnly; // the body's edits
    bool fundReadOnly;
    // Not tied to fundReadOnly: in edit mode the fund account set is locked and the entry is still
    // 1. It is 0 for the two modes that lock the whole body, view and verify.
    int entryId;
    const char* loadParam; // View_YHCKJX_Item; empty: not called
};

class EditDialogModes : public EditDialogTest {};

// Every launcher with the settings window not active (no verification) except verify.
TEST_F(EditDialogModes, EachModeTitlesLocksAndLoads) {
    // Filled by the "add" case through a reference and checked after the loop. It has to be
    // declared before the table, whose lambda captures it.
    QVariant added;
    // The load parameter shows how the modes differ to the host: view, edit and copy send
    // verify="0" with no Action, while verify sends verify="1" and Action="View" on its own
    // account. Copy loads the source setting, number 3, not the new one.
    const ModeCase cases[] = {
        {"view", [] { return ShowViewSetting(Keys(3, 1)); }, "银行存款计息记录－查看", "查看银行存款计息记录",
         false, "确定", "关闭", true, true, 0, R"(<Params bh="3" ztbh="1" verify="0"/>)"},
        {"add", [&added] { return ShowAddSetting("1", added); }, "银行存款计息记录－新增",
         "维护银行存款计息记录", true, "确定", "取消", false, false, 1, ""},
        {"edit", [] { return ShowEditSetting(Keys(3, 1)); }, "银行存款计息记录－编辑", "维护银行存款计息记录",
         true, "确定", "取消", false, true, 1, R"(<Params bh="3" ztbh="1" verify="0"/>)"},
        {"verify", [] { return ShowVerifySetting(Keys(3, 1)); }, "银行存款计息记录－复核",
         "复核银行存款计息记录", true, "复核", "取消", true, true, 0,
         R"(<Params bh="3" ztbh="1" verify="1" Action="View"/>)"},
        {"copy", [] { return ShowCopySetting(Keys(3, 1)); }, "银行存款计息记录－复制", "复制银行存款计息记录",
         true, "确定", "取消", false, false, 1, R"(<Params bh="3" ztbh="1" verify="0"/>)"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Four of the five cases load through the same method, so the calls of the previous case
        // have to go before this case's single load can be checked.
        host.ClearCalls();
        // The handler runs later, inside c.launch(), when the dialog is up. Capturing c by
        // reference works because the launch happens in the same pass of the loop.
        Expect([&c](Dialog& d) {
            EXPECT_EQ(d.Caption(), c.title);
            EXPECT_EQ(d.LabelTitle->Caption(), c.title);
            EXPECT_EQ(d.LabelDesc->Caption(), c.desc);
            EXPECT_EQ(d.BBtnOK->isVisible(), c.okVisible);
            EXPECT_EQ(d.BBtnOK->Caption(), c.okCaption);
            EXPECT_EQ(d.BBtnCancel->Caption(), c.cancelCaption);
            EXPECT_EQ(d.edtZhmc->ReadOnly(), c.bodyReadOnly);
            // Locked edits are told apart by colour too: 0xF0F0F0 when read-only, the normal
            // window colour otherwise. The picker button next to them is disabled by the same
            // condition.
            EXPECT_EQ(d.edtZhmc->Color(), c.bodyReadOnly ? TColor(0xF0F0F0) : clWindow);
            EXPECT_EQ(d.btnjfkm->isEnabled(), !c.bodyReadOnly);
            EXPECT_EQ(d.cbZt->ReadOnly(), c.fundReadOnly);
            EXPECT_EQ(d.cbZt->EntryID(), c.entryId);
            // The same value by two routes: add receives "1" directly from its launcher, the other
            // modes get it with the keys (3, 1).
            EXPECT_EQ(d.cbZt->Value(), "1");
            EXPECT_FALSE(d.VerifyPanel->isVisible());
            // The rate items stay reachable in every mode; the tax box only where it can be changed.
            EXPECT_TRUE(d.btnnll->Enabled());
            if (c.bodyReadOnly) {
                EXPECT_FALSE(d.chklxsds->isEnabled());
            }
            EXPECT_TRUE(d.Bevel2->isVisible());
            EXPECT_FALSE(d.LabelTitle->isVisible());
            PressCancel(d);
        });
        // Each handler cancels, so every launcher answers false here whatever the mode.
        EXPECT_FALSE(c.launch());
        // An empty loadParam starts with the terminating zero, which selects the other branch: add
        // has no record to load and must not ask for one.
        if (*c.loadParam)
            EXPECT_EQ(OnlyParam("View_YHCKJX_Item"), c.loadParam);
        else
            EXPECT_TRUE(host.ParamsOf("View_YHCKJX_Item").isEmpty());
    }
    // The cancelled add hands back no keys.
    EXPECT_TRUE(VarIsNull(added));
}

// 656×392: every caption whole, every control inside, none over another.
TEST_F(EditDialogModes, LayoutHoldsEveryLabelAndControlWhole) {
    // The measuring is done in a new setting, where the dialog is shown without the verification
    // panel. The size is checked first because the containment test below depends on it.
    Expect([](Dialog& d) {
        EXPECT_EQ(d.ClientWidth(), 656);
        EXPECT_EQ(d.ClientHeight(), 392);
        Click(d.chklxsds); // the longer caption of the tax account's label
        QList<QWidget*> shown;
        // Only direct children are collected. Their geometry is in the dialog's own coordinates,
        // which is what makes it comparable with d.rect() and with each other; controls nested in
        // a panel are covered only through that panel.
        for (QObject* child : d.children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible())
                shown.append(widget);
        for (QWidget* widget : shown) {
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_TRUE(d.rect().contains(widget->geometry()));
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                // sizeHint is the room the current caption needs in the current font, so a
                // narrower label would cut its text. The height is held only to one line of that
                // font.
                EXPECT_GE(label->width(), label->sizeHint().width());
                EXPECT_GE(label->height(), label->fontMetrics().height());
            }
            for (QWidget* other : shown) {
                // PanelHead is left out on either side of the pair, so controls may lie over it.
                // The remaining pairs are compared in both orders, which means one overlap is
                // reported twice.
                if (other != widget && other != d.PanelHead && widget != d.PanelHead) {
                    EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                        << other->objectName().toStdString();
                }
            }
        }
        PressCancel(d);
    });
    QVariant keys;
    ShowAddSetting("1", keys);
}

// Opened from the settings window (the active MDI child), the dialog works with verification on.
TEST_F(EditDialogModes, TheActiveSettingsWindowTurnsVerificationOn) {
    // The order matters: the main form becomes an MDI form and the application's main form first,
    // then the child is created in it, shown and activated.
    auto main = std::make_unique<TForm>();
    main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(main.get());
    main->Show();
    auto* settings = new TVerifyingWindow(main.get());
    settings->SetFormStyle(fsMDIChild);
    settings->Show();
    // An MDI child lives inside a QMdiSubWindow, its parent widget, and it is that wrapper which
    // the client area can activate, not the form itself.
    main->ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(settings->parentWidget()));
    // A precondition of the test: if another window were active, the checks below would say
    // nothing about the settings window.
    ASSERT_EQ(Application->ActiveMDIChild(), settings);
    Expect([](Dialog& d) {
        EXPECT_TRUE(d.VerifyEnabled());
        PressOK(d);
    });
    EXPECT_TRUE(ShowEditSetting(Keys(3, 1)));
    // Compare the edit case of the mode table: the same launcher and keys load with verify="0" and
    // no Action when no such window is active. With verification on, the flag goes into the load
    // and again into the save.
    EXPECT_EQ(OnlyParam("View_YHCKJX_Item"), R"(<Params bh="3" ztbh="1" verify="1" Action="Edit"/>)");
    EXPECT_EQ(ParamAttribute(OnlyParam("Edit_YHCKJX_Item"), "verify"), "1");
    main.reset();
}

// The host's answer is prepared before the launch because the record is read while the dialog
// opens. Fields not set in the row keep the SettingRow defaults, and the expected values for
// cbbJFKM, cbbDfkm and cbbLxdzkm come from those.
TEST_F(EditDialogModes, LoadingFillsEveryControlFromTheRecord) {
    SettingRow row;
    row.ztbh = "1";
    row.yh = "稳健收益债券基金托管户";
    row.zh = "0200001009012345678";
    row.jxlb = "02";
    row.nll = "1.35";
    row.jxts = "365";
    row.jzrq = "2";
    row.begin = "2024-01-01T00:00:00";
    row.end = "2024-12-31T00:00:00";
    row.dykm = "100203";
    row.lxsdskm = "222101";
    viewAnswer = ViewRows({row});
    Expect([](Dialog& d) {
        EXPECT_EQ(d.cbZt->Text(), "1_稳健收益债券基金");
        EXPECT_EQ(d.edtZhmc->Text(), "稳健收益债券基金托管户");
        EXPECT_EQ(d.edtZh->Text(), "0200001009012345678");
        EXPECT_EQ(d.cbbJxlb->Text(), "余额法");
        EXPECT_DOUBLE_EQ(d.edtLl->Value(), 1.35);
        // The type decides where the rate comes from: "02" shows the rate edit and hides the rate
        // items button. Type "04" does the opposite in
        // EditSendsTheSettingsOwnNumberAndAlignsRateDates.
        EXPECT_TRUE(d.edtLl->isVisible());
        EXPECT_FALSE(d.btnnll->isVisible());
        EXPECT_EQ(d.edtTs->Value(), 365);
        EXPECT_EQ(d.edtJzts->Value(), 2);
        EXPECT_EQ(d.dtpBegin->Date(), QDate(2024, 1, 1));
        // An end date in the record ticks the picker's box and gives it the plain format. Without
        // an end date the box is clear and the format is a single quote, as a new setting shows.
        EXPECT_TRUE(d.dtpEnd->Checked());
        EXPECT_EQ(d.dtpEnd->Date(), QDate(2024, 12, 31));
        EXPECT_EQ(d.dtpEnd->Format(), "");
        EXPECT_EQ(d.cbbdykm->Text(), "招商银行协定存款");
        EXPECT_EQ(d.cbbJFKM->Value(), "120401");
        EXPECT_EQ(d.cbbDfkm->Value(), "601101");
        EXPECT_EQ(d.cbbLxdzkm->Value(), "100202");
        // Nothing in the row says "taxed" as such: the tax account code 222101 is what ticks the
        // box, and the ticked box in turn unlocks the account list and puts the mark before its
        // label.
        EXPECT_TRUE(d.chklxsds->Checked());
        EXPECT_FALSE(d.cbblxsdskm->ReadOnly());
        EXPECT_EQ(d.lbl13->Caption(), "＊所得税科目");
        EXPECT_EQ(d.cbblxsdskm->Text(), "应交利息所得税");
        EXPECT_EQ(d.cbbLLLX->Value(), "99");
        EXPECT_TRUE(d.cbbJzll->ReadOnly());
        PressCancel(d);
    });
    EXPECT_FALSE(ShowEditSetting(Keys(3, 1)));
    // The lists are loaded once, for the record's fund account set, while loading.
    EXPECT_EQ(host.ParamsOf("Account_KMList_Leaf"), QStringList{R"(<param FundID="1" YWLB = "2000"/>)"});
}

// The first checks fix the defaults of a new setting, since the untouched ones, type 02 and 360
// days, reappear in the expected parameter as vc_jxlb and l_jxts.
TEST_F(EditDialogModes, AddSendsWhatTheOperatorEnteredEscaped) {
    Expect([](Dialog& d) {
        EXPECT_EQ(d.dtpBegin->Date(), QDate(2024, 3, 15)); // the account date
        EXPECT_FALSE(d.dtpEnd->Checked());
        EXPECT_EQ(d.dtpEnd->Format(), "'");
        EXPECT_EQ(d.cbbJxlb->Value(), "02");
        EXPECT_EQ(d.edtTs->Value(), 360);
        // The text holds all five characters that XML reserves, so the expected parameter shows
        // each of them as an entity.
        TypeText(d.edtZhmc, R"(A&B <托管> "户" 'x')");
        // The blanks at both ends are dropped before sending: "  0200&<1>  " arrives as
        // 0200&amp;&lt;1&gt;.
        TypeText(d.edtZh, "  0200&<1>  ");
        TypeText(d.edtLl, "2.25");
        TypeText(d.edtJzts, "2");
        ChooseItem(d.cbbdykm, "建设银行活期存款");
        ChooseItem(d.cbbJFKM, "应收银行存款利息");
        ChooseItem(d.cbbDfkm, "存款利息收入");
        ChooseItem(d.cbbLxdzkm, "工商银行活期存款");
        // Ticked before the tax account is chosen, because the list is locked while the box is
        // clear.
        Click(d.chklxsds);
        EXPECT_EQ(d.lbl13->Caption(), "＊所得税科目");
        ChooseItem(d.cbblxsdskm, "应交利息所得税");
        // Ticked before the date is set. The tick changes the format from the single quote back to
        // plain, and d_end is then sent as 2024-12-31 instead of empty.
        Click(d.dtpEnd->CheckBox());
        EXPECT_EQ(d.dtpEnd->Format(), "");
        d.dtpEnd->SetDate(QDate(2024, 12, 31));
        PressOK(d);
        // The result can be read here because the handler still runs inside the dialog's modal
        // loop, before the launcher returns.
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    QVariant keys;
    ASSERT_TRUE(ShowAddSetting("1", keys));
    EXPECT_EQ(
        OnlyParam("Add_YHCKJX_Item"),
        R"(<Param bh="100" verify="0" ztbh="1" d_begin="2024-03-15" d_end="2024-12-31" )"
        R"(vc_zh="0200&amp;&lt;1&gt;" vc_dykm="100202" vc_jfkm="120401" vc_dfkm="601101" vc_lxdzkm="100201" )"
        R"(en_nll="2.25" l_jxts="360" l_jzrq="2" vc_yh="A&amp;B &lt;托管&gt; &quot;户&quot; &apos;x&apos;" )"
        R"(vc_jxlb="02" vc_lxsdskm="222101" l_lllb="99" vc_jzll=""/>)");
    // The keys have three elements: the new number as an integer, the fund account set as a string
    // and an invalid third one. Type and size are asserted first, so that the indexing below can't
    // run past the end.
    ASSERT_TRUE(VarIsArray(keys));
    const QVariantList list = keys.toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], QVariant(100));
    EXPECT_EQ(list[1], QVariant(QString("1")));
    EXPECT_FALSE(list[2].isValid());
    // A type that takes its rate from the edit keeps no rate items.
    EXPECT_EQ(OnlyParam("Del_TempCkll_Item"), R"(<param ID="100"/>)");
    // Only the opening calls are compared, in order: the number is drawn last, after the fund
    // account set has been looked up. The save and what follows it lie beyond the sixth call.
    EXPECT_EQ(Methods().mid(0, 6),
              (QStringList{"Get_Account_SysParam", "Account_KMList_Leaf", "Get_Account_SysParam",
                           "Getztlb_YHCKJX", "GetZtsj_YHCKJX", "get_publicseq_YHCKJX"}));
}

TEST_F(EditDialogModes, AddTakesTheFundAccountSetDates) {
    // Set 2 has dates of its own, so they replace the account date 2024-03-15 and tick the end box
    // without a click.
    Expect([](Dialog& d) {
        EXPECT_EQ(d.dtpBegin->Date(), QDate(2023, 1, 1));
        EXPECT_TRUE(d.dtpEnd->Checked());
        EXPECT_EQ(d.dtpEnd->Date(), QDate(2025, 12, 31));
        EXPECT_EQ(d.dtpEnd->Format(), "");
        PressCancel(d);
    });
    QVariant keys;
    EXPECT_FALSE(ShowAddSetting("2", keys));
    EXPECT_EQ(OnlyParam("Getztlb_YHCKJX"), R"(<Param ztbh="2" />)");
    EXPECT_EQ(OnlyParam("GetZtsj_YHCKJX"), R"(<Param ztbh="2" />)");
    // Fund account set 3 has no category: its dates are not asked for.
    host.ClearCalls();
    // Without dates from the fund account set, the begin date falls back to the account date.
    Expect([](Dialog& d) {
        EXPECT_EQ(d.dtpBegin->Date(), QDate(2024, 3, 15));
        PressCancel(d);
    });
    EXPECT_FALSE(ShowAddSetting("3", keys));
    EXPECT_TRUE(host.ParamsOf("GetZtsj_YHCKJX").isEmpty());
}

// Cancelling an add removes the rate items made under the new number only for the types whose
// items are temporary.
TEST_F(EditDialogModes, CancelledAddRemovesTemporaryRatesByType) {
    // The types are chosen by their list text. 余额法 is worth noting: cancelling leaves number 100
    // alone, whereas saving an add of that type does send the delete.
    const struct {
        const char* type;
        bool deletes;
    } cases[] = {{"余额法", false},
                 {"余额+累进分段", true},
                 {"余额+非累进分段", true},
                 {"积数+分段", true},
                 {"积数法", true},
                 {"余额+当日买入-当日卖出(积数法)", false},
                 {"余额+当日买入-当日卖出(余额法)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        host.ClearCalls();
        Expect([&c](Dialog& d) {
            ChooseItem(d.cbbJxlb, c.type);
            PressCancel(d);
        });
        // Starts as 1, so that a null afterwards can only have been put there by the launcher.
        QVariant keys = 1;
        EXPECT_FALSE(ShowAddSetting("1", keys));
        EXPECT_TRUE(VarIsNull(keys));
        EXPECT_EQ(host.ParamsOf("Del_TempCkll_Item"),
                  c.deletes ? QStringList{R"(<param ID="100"/>)"} : QStringList{});
    }
}

// Type 04 works with rate items. Their dates have to follow the setting's, so moving the begin
// date to 2024-02-01 must reach both the saved record and the rate update; the missing end date
// travels as an empty attribute in both.
TEST_F(EditDialogModes, EditSendsTheSettingsOwnNumberAndAlignsRateDates) {
    SettingRow row;
    row.jxlb = "04";
    row.nll = "0";
    viewAnswer = ViewRows({row});
    host.SetCurrentUserID(1);
    Expect([](Dialog& d) {
        EXPECT_TRUE(d.btnnll->isVisible());
        EXPECT_FALSE(d.edtLl->isVisible());
        d.dtpBegin->SetDate(QDate(2024, 2, 1));
        PressOK(d);
    });
    ASSERT_TRUE(ShowEditSetting(Keys(1, 1)));
    const QString param = OnlyParam("Edit_YHCKJX_Item");
    EXPECT_EQ(ParamAttribute(param, "bh"), "1");
    EXPECT_EQ(ParamAttribute(param, "d_begin"), "2024-02-01");
    EXPECT_EQ(ParamAttribute(param, "d_end"), "");
    EXPECT_EQ(ParamAttribute(param, "en_nll"), "0");
    EXPECT_EQ(OnlyParam("Update_Cklldate"), R"(<param id="1" begindate="2024-02-01" enddate="" />)");
    // Saving keeps the items of such a type, unlike the add with type 02.
    EXPECT_TRUE(host.ParamsOf("Del_TempCkll_Item").isEmpty());
}

// The copy draws number 100 and duplicates the rate items of setting 3 under it as the dialog
// opens. Cancelling therefore has to delete by 100; the items of setting 3 stay.
TEST_F(EditDialogModes, CopyWorksOnANewNumberAndDropsItsRatesWhenCancelled) {
    Expect([](Dialog& d) {
        EXPECT_EQ(d.ID(), 100);
        EXPECT_EQ(d.edtZhmc->Text(), "稳健收益债券基金托管户");
        PressCancel(d);
    });
    EXPECT_FALSE(ShowCopySetting(Keys(3, 1)));
    EXPECT_EQ(OnlyParam("Copy_Ckll_YHCKJX"), R"(<Param oldID="3" ItemID="100"/>)");
    EXPECT_EQ(OnlyParam("Del_TempCkll_Item"), R"(<param ID="100"/>)");

    host.ClearCalls();
    Expect([](Dialog& d) {
        // Changing the fund account set loads the account lists a second time, now for set 2. The
        // load for set 1 is still among the calls, which is why the last one is checked below.
        ChooseItem(d.cbZt, "2_成长精选混合基金");
        PressOK(d);
    });
    EXPECT_TRUE(ShowCopySetting(Keys(3, 1)));
    // A copy is saved through the add method under its new number, not as an edit of setting 3.
    const QString param = OnlyParam("Add_YHCKJX_Item");
    EXPECT_EQ(ParamAttribute(param, "bh"), "100");
    EXPECT_EQ(ParamAttribute(param, "ztbh"), "2");
    // The accounts of the new fund account set, carried over by code.
    EXPECT_EQ(ParamAttribute(param, "vc_jfkm"), "120401");
    EXPECT_EQ(host.ParamsOf("Account_KMList_Leaf").last(), R"(<param FundID="2" YWLB = "2000"/>)");
}

// Verification of each kind of pending change, as the host's pending-task list opens it.
TEST_F(EditDialogModes, VerifyShowsThePendingChange) {
    // The stored row keeps the defaults and the pending one differs in rate, days and end date.
    // The two accounts set on it equal the defaults.
    SettingRow stored;
    SettingRow pending;
    pending.nll = "1.35";
    pending.jzrq = "2";
    pending.jfkm = "120401";
    pending.dfkm = "601101";
    pending.end = "2024-12-31T00:00:00";
    const struct {
        const char* xgbz;
        const char* caption;
        bool twoRows;
    } cases[] = {{"2", "银行存款计息－新增复核", false},
                 {"3", "银行存款计息－修改复核", true},
                 {"4", "银行存款计息－删除复核", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xgbz);
        host.ClearCalls();
        pending.xgbz = c.xgbz;
        // The pending row comes first. Only a modification has a stored row to compare with, and
        // that second row is what makes the panel appear.
        viewAnswer = c.twoRows ? ViewRows({pending, stored}) : ViewRows({pending});
        Expect([&c](Dialog& d) {
            EXPECT_EQ(d.Caption(), c.caption);
            EXPECT_EQ(d.LabelTitle->Caption(), c.caption);
            EXPECT_DOUBLE_EQ(d.edtLl->Value(), 1.35); // the pending row
            EXPECT_EQ(d.VerifyPanel->isVisible(), c.twoRows);
            PressOK(d);
        });
        EXPECT_TRUE(ShowVerifySetting(Keys(3, 1)));
        EXPECT_EQ(OnlyParam("Verify_YHCKJX_Item"), R"(<Params bh="3" ztbh="1"/>)");
    }
}

TEST_F(EditDialogModes, ModificationMarksExactlyTheChangedFieldsRed) {
    SettingRow stored;
    SettingRow pending;
    pending.xgbz = "3";
    pending.nll = "1.35";
    pending.jzrq = "2";
    pending.jfkm = "120401"; // unchanged
    pending.dfkm = "601101"; // unchanged
    pending.end = "2024-12-31T00:00:00";
    viewAnswer = ViewRows({pending, stored});
    Expect([](Dialog& d) {
        ASSERT_TRUE(d.VerifyPanel->isVisible());
        EXPECT_TRUE(d.RadioButton2->Checked());
        // The font is reached by property name, so one check serves labels, edits and lists alike.
        // TColor keeps red in the lowest byte, hence 0xFF.
        const auto red = [](QWidget* w) {
            return GetPropValue(GetObjectProp(w, "Font"), "Color").toInt() == 0xFF;
        };
        // A changed field is marked together with its label: three controls and their three
        // labels.
        for (QWidget* changed :
             std::initializer_list<QWidget*>{d.edtLl, d.edtJzts, d.dtpEnd, d.lbl10, d.lbl4, d.lbl5})
            EXPECT_TRUE(red(changed)) << changed->objectName().toStdString();
        // cbbJFKM and cbbDfkm matter most here: the pending row names their accounts explicitly,
        // but with the stored values, and so they must not be marked.
        for (QWidget* same : std::initializer_list<QWidget*>{
                 d.cbZt, d.edtZhmc, d.edtZh, d.cbbJxlb, d.edtTs, d.dtpBegin, d.cbbJFKM, d.cbbDfkm,
                 d.cbbLxdzkm, d.cbblxsdskm, d.cbbLLLX, d.cbbJzll, d.cbbdykm, d.lbl1, d.lbl12})
            EXPECT_FALSE(red(same)) << same->objectName().toStdString();
        // The stored values, then the pending ones again; the marks stay.
        Click(d.RadioButton1);
        // 1.15 is the default rate of the stored row. Switching reloads the controls, including
        // the end date's box, which is clear because the stored row has no end.
        EXPECT_DOUBLE_EQ(d.edtLl->Value(), 1.15);
        EXPECT_EQ(d.edtJzts->Value(), 0);
        EXPECT_FALSE(d.dtpEnd->Checked());
        Click(d.RadioButton2);
        EXPECT_DOUBLE_EQ(d.edtLl->Value(), 1.35);
        EXPECT_TRUE(d.dtpEnd->Checked());
        EXPECT_TRUE(red(d.edtLl));
        PressCancel(d);
    });
    EXPECT_FALSE(ShowVerifySetting(Keys(3, 1)));
    EXPECT_TRUE(host.ParamsOf("Verify_YHCKJX_Item").isEmpty());
}

// Without verification the order of the rows alone decides: the first is shown, even though the
// second carries a change mark.
TEST_F(EditDialogModes, ViewWithoutVerificationShowsTheFirstOfTwoRows) {
    SettingRow first;
    first.nll = "2.5";
    SettingRow second;
    second.nll = "9";
    second.xgbz = "3";
    viewAnswer = ViewRows({first, second});
    Expect([](Dialog& d) {
        EXPECT_DOUBLE_EQ(d.edtLl->Value(), 2.5);
        EXPECT_FALSE(d.VerifyPanel->isVisible());
        PressCancel(d);
    });
    EXPECT_FALSE(ShowViewSetting(Keys(3, 1)));
}

} // namespace

// The export the host's pending-task list calls.
extern "C" bool dbsx(int AReserved1, QVariant ARecord, int AReserved2, int AReserved3);

namespace {

// No settings window is active, yet verification is on, because the export opens the dialog in
// verify mode itself.
TEST_F(EditDialogModes, DbsxOpensTheVerifyDialogAndAnswersWhetherItWasVerified) {
    Expect([](Dialog& d) {
        EXPECT_EQ(d.Mode(), Dialog::emVerify);
        EXPECT_TRUE(d.VerifyEnabled());
        PressCancel(d);
    });
    EXPECT_FALSE(dbsx(0, Keys(3, 1), 0, 0));
    Expect([](Dialog& d) { PressOK(d); });
    // The keys are accepted as strings as well as numbers, and other values in the three reserved
    // arguments make no difference.
    EXPECT_TRUE(dbsx(7, VarArrayOf({"3", "1"}), 8, 9));
    // The calls were not cleared after the first launch, so a single one also shows that the
    // cancelled dialog sent nothing.
    EXPECT_EQ(OnlyParam("Verify_YHCKJX_Item"), R"(<Params bh="3" ztbh="1"/>)");
}

} // namespace

#include "EditDialogModesTest.moc"
