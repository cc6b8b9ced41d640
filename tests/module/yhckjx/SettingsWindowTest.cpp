/*
 * Checks the settings window and its list against a host that records the calls they send, with
 * the list's rows taken from a fixed table. A test opens the window with a verification parameter,
 * selects rows by 0-based position, and compares the record numbers the list answers for an action
 * word, or whether the shared actions are enabled. Recorded calls pile up within a test, so they
 * are cleared before a check that nothing was sent. The last tests embed lists in a bare form
 * through the module's entry points and look those up by name.
 */
#include "controls/TqvComboBook.h"
#include "frames/Base_ListFrame.h"
#include "module/yhckjx/SettingsFixture.h"
#include "reports/TRepPrintAction.h"
#include "stdctrls/DateTimePicker.h"
#include "stdctrls/ToolButton.h"
#include "stdctrls/TreeView.h"
#include "vcl/Label.h"
#include "vcl/MenuItem.h"
#include "vcl/Messages.h"
#include "vcl/Panel.h"

#include <dlfcn.h>

namespace {

class SettingsWindowTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // A row is number, fund account set, state and modifier; the current operator is 7. Record
        // 1 is verified, 2 is the operator's own pending change, 3 is another operator's, 4 is
        // void and the operator's own, and 5 has state 0 and no modifier. The expected number
        // lists below rest on this mix, so changing a row shifts the answers of several tests.
        rows = {{1, 1, 1, QStringLiteral("8")},
                {2, 1, 3, QStringLiteral("7")},
                {3, 2, 2, QStringLiteral("8")},
                {4, 2, 5, QStringLiteral("7")},
                {5, 2, 0, std::nullopt}};
    }
};

TEST_F(SettingsWindowTest, VerificationModeSetsTheButtonsTheLegendAndTheParameterText) {
    const struct {
        // A missing parameter and one that does not parse as a number both leave verification off,
        // while "0" turns it on, so absence must not be read as zero.
        std::optional<QString> parameter;
        bool verifying;
        bool noteShown;
    } cases[] = {
        {QStringLiteral("1"), true, false},  {QStringLiteral("2"), true, true},
        {QStringLiteral("3"), false, false}, {QStringLiteral("0"), true, false},
        {std::nullopt, false, false},        {QStringLiteral("二"), false, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.parameter.value_or(QStringLiteral("(missing)")).toStdString();
        Open(c.parameter);
        EXPECT_EQ(window->IsVerifyEnabled(), c.verifying) << label;
        EXPECT_EQ(window->btnVerify->Visible(), c.verifying) << label;
        EXPECT_EQ(window->btnUndo->Visible(), c.verifying) << label;
        EXPECT_EQ(window->btn3->Visible(), c.verifying) << label;
        EXPECT_EQ(window->tbHint->Visible(), c.verifying) << label;
        EXPECT_EQ(window->Label12->Visible(), c.noteShown) << label;
        EXPECT_EQ(list->VerifyEnabled(), c.verifying) << label;
        EXPECT_FALSE(window->Panel1->Visible()) << "the category tree works unseen";
        Reload();
        // The request must carry the same switch as the buttons: parameter "0" verifies, so it
        // sends verify="1". value(0) gives an empty string when no call was made, so a load that
        // never happened fails the comparison instead of crashing.
        EXPECT_EQ(
            host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).value(0),
            QStringLiteral("<param ztbh=\"1,2\" begindate=\"20240115\" enddate=\"20240115\" verify=\"%1\"/>")
                .arg(c.verifying ? 1 : 0))
            << label;
        if (c.parameter == QStringLiteral("2"))
            Shot(window.get(), QStringLiteral("SettingsWindow-verify"));
        if (c.parameter == QStringLiteral("3"))
            Shot(window.get(), QStringLiteral("SettingsWindow-noverify"));
    }
}

// Each action word filters the same five rows by its own rule: copy, for instance, drops records 4
// and 5 (states 5 and 0) and answers {1, 2, 3}. A word without a rule, such as print, gives no
// answer at all.
TEST_F(SettingsWindowTest, RightsAnswerEachActionForAMixedSelection) {
    Open(QStringLiteral("2"));
    Select({0, 1, 2, 3, 4});
    ASSERT_EQ(list->SelectedNodes()->Count(), 5);
    Shot(window.get(), QStringLiteral("SettingsWindow-mixed-selection"));
    EXPECT_EQ(Answer(QStringLiteral("edit")), (QList<int>{1, 2, 3, 5})) << "not deletions or void records";
    EXPECT_EQ(Answer(QStringLiteral("DELETE")), (QList<int>{1}))
        << "verified records only; the word in any case";
    EXPECT_EQ(Answer(QStringLiteral("undo")), (QList<int>{2, 4})) << "own pending changes, void ones too";
    EXPECT_EQ(Answer(QStringLiteral("verify")), (QList<int>{3, 5})) << "not one's own changes in mode 2";
    EXPECT_EQ(Answer(QStringLiteral("copy")), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Answer(QStringLiteral("print")), std::nullopt);

    QVariant full;
    list->MultiSelectAction(list, full, QStringLiteral("delete"));
    // One of the five selected records may be deleted: the count, one identity and four empties
    // make 6.
    EXPECT_EQ(full.toList().size(), 6) << "[count, identities, empties up to the number selected]";

    host.SetBookGrant(2, 1); // modify only on fund account set 2
    // Records 3 and 5, the two that could be verified, both belong to set 2. With none left the
    // answer is absent, not an empty list.
    EXPECT_EQ(Answer(QStringLiteral("verify")), std::nullopt);
    EXPECT_EQ(Answer(QStringLiteral("edit")), (QList<int>{1, 2, 3, 5}));

    // With multi-selection off, the answer follows the dataset's current record, and SetRecNo
    // counts from 1 where Select counts from 0. Record 4 did count for undo in the mixed
    // selection, so the single case is stricter.
    list->SetMultiSelect(false);
    list->ADODataSet1->SetRecNo(4); // the void record, own change
    EXPECT_EQ(Answer(QStringLiteral("undo")), std::nullopt) << "a single void record is not withdrawn";
    list->ADODataSet1->SetRecNo(2);
    EXPECT_EQ(Answer(QStringLiteral("undo")), (QList<int>{2}));
}

// Records 1 (verified) and 4 (void) are out in each of these modes; the modes differ on record 2,
// the operator's own change.
TEST_F(SettingsWindowTest, VerificationModesDecideWhoMayVerify) {
    const struct {
        QString parameter;
        QList<int> verifiable;
    } cases[] = {
        {QStringLiteral("1"), {2, 3, 5}}, // the modifier field is there: everyone
        {QStringLiteral("2"), {3, 5}},    // not the changes of the current operator (7)
        {QStringLiteral("4"), {2, 3, 5}},
    };
    for (const auto& c : cases) {
        Open(c.parameter);
        Select({0, 1, 2, 3, 4});
        EXPECT_EQ(Answer(QStringLiteral("verify")), c.verifiable) << c.parameter.toStdString();
    }
}

TEST_F(SettingsWindowTest, WithoutVerificationDeletingNeedsOnlyTheRight) {
    Open(QStringLiteral("3"));
    Select({1, 2});
    // Records 2 and 3 are in states 3 and 2. With verification on, delete answered with the
    // verified record alone; here the state does not hold them back.
    EXPECT_EQ(Answer(QStringLiteral("delete")), (QList<int>{2, 3}));
    EXPECT_EQ(Answer(QStringLiteral("verify")), std::nullopt);
    EXPECT_EQ(Answer(QStringLiteral("undo")), std::nullopt);
    EXPECT_EQ(Answer(QStringLiteral("copy")), (QList<int>{2, 3}));
}

TEST_F(SettingsWindowTest, ButtonsFollowTheRulesOfTheSelection) {
    Open(QStringLiteral("2"));
    EXPECT_EQ(window->btnDel->Action(), list->acDel);
    EXPECT_EQ(window->btnVerify->Action(), list->acVerify);
    EXPECT_EQ(window->btnUndo->Action(), list->acUndo);
    EXPECT_EQ(window->btnCopy->Action(), list->actCopy);
    EXPECT_EQ(window->btnCopy->Style(), tbsDropDown);
    EXPECT_EQ(window->btnCopy->DropdownMenu(), window->pmCopy);
    EXPECT_EQ(window->NacCopyTo->Action(), list->actCopyto);
    EXPECT_EQ(window->btnExcel->Action(), list->actExcel) << "the list's own export";
    EXPECT_EQ(window->btnPrint->Action(), static_cast<TAction*>(window->actReportPrint));
    EXPECT_EQ(list->acUndo->Caption(), QStringLiteral("撤回"));

    // Edit needs exactly one permitted record, so two are too many. Delete and undo need just one
    // among those selected: record 1 satisfies delete, record 2 satisfies undo.
    Select({0, 1}); // states 1 and 3
    EXPECT_FALSE(Enabled(list->acOpen)) << "two selected";
    EXPECT_FALSE(Enabled(list->acEdit)) << "both editable: count 2";
    EXPECT_TRUE(Enabled(list->acDel));
    EXPECT_FALSE(Enabled(list->acVerify)) << "the second is the operator's own change";
    EXPECT_TRUE(Enabled(list->acUndo));
    EXPECT_TRUE(Enabled(list->actCopy));
    EXPECT_TRUE(Enabled(list->actExcel));

    Select({3}); // a void record
    EXPECT_TRUE(Enabled(list->acOpen));
    EXPECT_FALSE(Enabled(list->acEdit));
    EXPECT_FALSE(Enabled(list->acDel));
    EXPECT_FALSE(Enabled(list->actCopy));

    host.SetBookGrant(1, 4);
    window->cbztbh->SetValue(QStringLiteral("1"));
    Select({0});
    EXPECT_FALSE(Enabled(list->acAdd)) << "no modify right on the selected fund account set";
    EXPECT_FALSE(Enabled(list->actCopy));
    // Add depends on the set chosen in the filter, not on the selected record: moving from set 1
    // to set 2 enables it again with no change of grants.
    window->cbztbh->SetValue(QStringLiteral("2"));
    EXPECT_TRUE(Enabled(list->acAdd));
}

TEST_F(SettingsWindowTest, FilterChangesAndTheSelectFundMessageReload) {
    Open(QStringLiteral("3"));
    SendMessage(window->Handle(), TFrmYhckjxSet::WM_SELECTFUND, 9999, 3);
    EXPECT_EQ(window->cbztbh->Value(), QStringLiteral("3"));
    // Comparing the whole list proves a single load, already with the new set 3.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")),
              QStringList{QStringLiteral(
                  "<param ztbh=\"3\" begindate=\"20240115\" enddate=\"20240115\" verify=\"0\"/>")});
    host.ClearCalls();
    // The first message parameter decides whether the message counts: 9999 was accepted with set
    // 3, while 1 is ignored and set 2 is never applied.
    SendMessage(window->Handle(), TFrmYhckjxSet::WM_SELECTFUND, 1, 2);
    EXPECT_EQ(window->cbztbh->Value(), QStringLiteral("3"));
    EXPECT_TRUE(host.Calls().isEmpty());

    // The operator steps the begin date's year up.
    window->dtpBeginDate->setFocus();
    // The key steps whichever section is current, so the year must be chosen first to get from
    // 2024-01-15 to 2025-01-15.
    window->dtpBeginDate->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(window->dtpBeginDate, Qt::Key_Up);
    EXPECT_EQ(window->dtpBeginDate->Date(), QDate(2025, 1, 15));
    // last() must not be called on an empty list, hence the assertion before it.
    ASSERT_FALSE(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).isEmpty());
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("Get_YHCKJX_List"))
                    .last()
                    .contains(QStringLiteral("begindate=\"20250115\"")));
}

TEST_F(SettingsWindowTest, RebuildingTheTreeKeepsTheOneList) {
    Open(QStringLiteral("3"));
    void* intf = nullptr;
    ASSERT_EQ(window->QueryInterface(IYwlbForm::IID, &intf), 0);
    auto* form = static_cast<IYwlbForm*>(intf);
    EXPECT_EQ(form->GetYwlbState(), 0);
    form->RefreshYwlb();
    // The rebuilt tree must still point at the frame created on opening. findChildren searches all
    // levels, so a second list left anywhere in the window would raise the count.
    EXPECT_EQ(window->SelectedFrame(), list);
    EXPECT_EQ(window->findChildren<TFramYhckjxList*>().size(), 1);
    ASSERT_EQ(window->tvYwlb->Items()->Count(), 1);
    EXPECT_EQ(window->tvYwlb->Items()->Item(0)->Text(), QStringLiteral("银行存款计息"));
    EXPECT_EQ(window->actReportPrint->Title(), QStringLiteral("银行存款计息"));
}

bool AnswerFalse(void*, QString&) {
    return false;
}

// Copies the string behind data into param on each request, so the caller must keep that string
// alive as long as the list can load.
bool AnswerFixed(void* data, QString& param) {
    param = *static_cast<QString*>(data);
    return true;
}

TEST_F(SettingsWindowTest, AnyContainerEmbedsListsThatAskTheirProvider) {
    TForm container;
    QString param =
        QStringLiteral("<param ztbh=\"2\" begindate=\"20240101\" enddate=\"20241231\" verify=\"0\"/>");
    // Each list keeps its own provider and data, even within one container. They are refreshed
    // separately, with the calls cleared between, so the first list's request cannot hide one from
    // the second.
    TFrame* first = SHOW_YHCKJXSZ(&container, 5, AnswerFixed, &param);
    TFrame* second = SHOW_YHCKJXSZ(&container, 5, AnswerFalse, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), QString());
    EXPECT_EQ(first->Align(), alClient);
    EXPECT_EQ(first->parentWidget(), &container);
    static_cast<TBaseListFrame*>(first)->RefreshData();
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")), QStringList{param});
    host.ClearCalls();
    static_cast<TBaseListFrame*>(second)->RefreshData();
    EXPECT_TRUE(host.Calls().isEmpty()) << "a provider that refuses stops the load";
}

// dlsym looks for the literal name, so an entry point that lost its C linkage would not be found
// although the code still compiles.
TEST_F(SettingsWindowTest, TheEntryPointsAreExportedUnmangled) {
    for (const char* name : {"Show_YHCKJX", "SHOW_YHCKJXSZ", "dbsx"})
        EXPECT_TRUE(::dlsym(RTLD_DEFAULT, name)) << name;
    // Equal addresses show that the exported name leads to this very function and not to a
    // namesake.
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "Show_YHCKJX"), reinterpret_cast<void*>(&Show_YHCKJX));
}

} // namespace
