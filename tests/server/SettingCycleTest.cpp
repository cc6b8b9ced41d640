// The maker–checker cycle with several operators, under "JCSZ_YHCKJXSZSFFH" = 2 (the demo's
// value), and the same writes with verification off. Parameter texts as the module builds them.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// The number pair that verifying and undoing take. Setting number and account set are both plain
// integers, so keep their order in mind when calling.
QString keyParam(int bh, int ztbh) {
    return QStringLiteral("<Params bh=\"%1\" ztbh=\"%2\"/>").arg(bh).arg(ztbh);
}

// Sends verify="1", which asks for a deletion that waits for a second operator. The test with
// verification off builds its own text with "0".
QString deleteParam(int bh, int ztbh) {
    return QStringLiteral("<Params verify=\"1\" bh=\"%1\" ztbh=\"%2\"/>").arg(bh).arg(ztbh);
}

// Tests follow a setting through its state numbers: 0 written without verification, 1 verified, 2
// new, 3 modified, 4 deletion waiting, 5 void. Writes go through the service, and each check reads
// the list or view again, so it sees what an operator would see.
class SettingCycleTest : public ServerFixture {
protected:
    // A row of the list by number.
    QString listed(int bh, const QString& field) {
        // The list is fetched anew for each field, which keeps the answer current after a write.
        // "absent" stands for a missing row and differs from the "NULL" that cell gives for an
        // empty field.
        const auto list = settingsList();
        const qsizetype row = findRow(*list, QStringLiteral("L_BH"), QString::number(bh));
        return row < 0 ? QStringLiteral("absent") : cell(*list, row, field);
    }
};

// Takes one setting through states 2, 1, 3 and 1. Operator 3 adds it, 2 verifies, 1 edits and 2
// verifies again, so each refusal on the way can be traced to who did what.
TEST_F(SettingCycleTest, AddVerifyEditViewAndVerifyWithTwoOperators) {
    // The same document serves for the edit later, with two fields changed, so that its number and
    // other values stay those of the saved setting.
    SaveDocument document;
    document.bh = newNumber(kAllRights);
    ASSERT_EQ(document.bh, QStringLiteral("100"));
    const int bh = document.bh.toInt();
    ASSERT_EQ(call(kAllRights, QStringLiteral("Add_YHCKJX_Item"), document.text()).code, 1);
    EXPECT_EQ(stateOf(bh), 2);
    // VC_LLR names the operator of the latest change: 3 after adding, 1 after the edit below.
    // VC_FHR names the one who verified.
    EXPECT_EQ(listed(bh, QStringLiteral("VC_LLR")), QStringLiteral("3"));

    // Operator 3 holds the right to verify, so the answer is -3 for having made the change and not
    // -2 for a missing right.
    const CallResult own = call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(bh, 1));
    EXPECT_EQ(own.code, -3);
    EXPECT_EQ(own.error, QStringLiteral("注意：当前操作员修改的部分不能复核"));
    EXPECT_EQ(stateOf(bh), 2);

    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(bh, 1)).code, 1);
    EXPECT_EQ(stateOf(bh), 1);
    EXPECT_EQ(listed(bh, QStringLiteral("VC_FHR")), QStringLiteral("2"));

    document.annualRate = QStringLiteral("1.5");
    document.accountName = QStringLiteral("测试存款户（改）");
    ASSERT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), document.text()).code, 1);
    EXPECT_EQ(stateOf(bh), 3);
    // While the edit waits, the list already shows its rate and not the verified 0.35.
    EXPECT_EQ(listed(bh, QStringLiteral("EN_NLL")), QStringLiteral("1.5"));
    EXPECT_EQ(listed(bh, QStringLiteral("VC_LLR")), QStringLiteral("1"));

    const auto view =
        rows(kChecker, QStringLiteral("View_YHCKJX_Item"),
             QStringLiteral("<Params bh=\"%1\" ztbh=\"1\" verify=\"1\" Action=\"View\"/>").arg(bh));
    // A waiting change is viewed as two rows, the modified one first and the verified one it would
    // replace second. The two columns below follow the same order.
    EXPECT_EQ(column(*view, QStringLiteral("l_xgbz")), (QStringList{"3", "1"}));
    EXPECT_EQ(column(*view, QStringLiteral("en_nll")), (QStringList{"1.5", "0.35"}));
    EXPECT_EQ(column(*view, QStringLiteral("vc_yh")), (QStringList{"测试存款户（改）", "测试存款户"}));

    // Operator 3 created the setting, but the waiting change is operator 1's, and that decides who
    // may withdraw it.
    const CallResult foreignUndo = call(kAllRights, QStringLiteral("Undo_YHCKJX_Item"), keyParam(bh, 1));
    EXPECT_EQ(foreignUndo.code, -3);
    EXPECT_EQ(foreignUndo.error, QStringLiteral("只有修改人才能撤回该记录的修改"));

    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(bh, 1)).code, 1);
    EXPECT_EQ(stateOf(bh), 1);
    const auto verified =
        rows(kChecker, QStringLiteral("View_YHCKJX_Item"),
             QStringLiteral("<Params bh=\"%1\" ztbh=\"1\" verify=\"1\" Action=\"View\"/>").arg(bh));
    // Verification leaves one row: the new rate 1.5 has taken the place of 0.35.
    EXPECT_EQ(column(*verified, QStringLiteral("en_nll")), QStringList{"1.5"});
    EXPECT_EQ(column(*verified, QStringLiteral("VC_FHR")), QStringList{"2"});
}

// Each record is a call of its own, so a refusal in the middle neither undoes the first deletion
// nor stops the third.
TEST_F(SettingCycleTest, BatchOfThreeDeletesWhoseSecondIsRefused) {
    // As the list sends them: one document, "bh" and "ztbh" replaced per record.
    const CallResult first = call(kMaker, QStringLiteral("Del_YHCKJX_Item"), deleteParam(1, 1));
    const CallResult second = call(kMaker, QStringLiteral("Del_YHCKJX_Item"), deleteParam(2, 1));
    const CallResult third = call(kMaker, QStringLiteral("Del_YHCKJX_Item"), deleteParam(7, 1));
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(second.code, -3);
    // Setting 2 is still new and was never verified, which is why it cannot be deleted.
    EXPECT_EQ(second.error, QStringLiteral("只有已复核的记录才能删除，该记录状态为“新增”"));
    EXPECT_EQ(third.code, 1);
    EXPECT_EQ(stateOf(1), 4);
    EXPECT_EQ(stateOf(2), 2);
    EXPECT_EQ(stateOf(7), 4);
    // The deletion counts as a change, and the operator who asked for it is entered as its maker.
    EXPECT_EQ(listed(1, QStringLiteral("VC_LLR")), QStringLiteral("1"));
}

// Demo setting 4 starts in state 4. Verifying its deletion moves it to 5 and does not remove it,
// so the list still shows it and its two rate items can still be read.
TEST_F(SettingCycleTest, VerifyingADeletionVoidsTheSettingAndKeepsItsRates) {
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(4, 2)).code, 1);
    EXPECT_EQ(stateOf(4), 5);
    EXPECT_EQ(listed(4, QStringLiteral("VC_FHR")), QStringLiteral("2"));
    EXPECT_EQ(
        rows(kChecker, QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"4\"/>"))->RecordCount(),
        2);
    // A void setting is finished: no edit, no second verification; its maker may withdraw it.
    EXPECT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(4, 2)).code, -3);
    SaveDocument edit;
    edit.bh = QStringLiteral("4");
    edit.ztbh = QStringLiteral("2");
    edit.corresponding = QStringLiteral("100201");
    EXPECT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), edit.text()).code, -3);
    // Withdrawing goes from void straight to verified, without stopping at the waiting deletion
    // the setting came from.
    ASSERT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(4, 2)).code, 1);
    EXPECT_EQ(stateOf(4), 1);
}

// The rate is what the list must show after the undo, as canonical text. It is not looked at when
// the setting is gone.
struct UndoCase {
    int bh;
    int ztbh;
    int stateAfter; // -1: the setting is gone
    const char* rate;
};

// The four demo settings all carry a change by the maker, one of each kind. Each case uses a
// different setting, so their order does not matter.
TEST_F(SettingCycleTest, UndoByTheModifierWithdrawsEachKindOfChange) {
    const UndoCase cases[] = {
        {2, 1, -1, ""},    // new: gone
        {3, 1, 1, "1.15"}, // modified: the stored row is back
        {4, 2, 1, "0"},    // deletion: back to verified
        {5, 2, 1, "0.3"},  // void: back to verified
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.bh);
        ASSERT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(c.bh, c.ztbh)).code, 1);
        EXPECT_EQ(stateOf(c.bh), c.stateAfter);
        // A setting that is gone has no rate to compare; listed would return "absent" for it.
        if (c.stateAfter >= 0) {
            EXPECT_EQ(listed(c.bh, QStringLiteral("EN_NLL")), QString::fromLatin1(c.rate));
        }
    }
    // Setting 3 is left with a single row that names operator 3 as maker and 2 as verifier. The
    // undo brought back the stored row with its own names, not those of the operator who withdrew
    // the change.
    const auto view = rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
                           QStringLiteral(R"(<Params bh="3" ztbh="1" verify="1" Action="View"/>)"));
    EXPECT_EQ(column(*view, QStringLiteral("l_xgbz")), QStringList{"1"});
    EXPECT_EQ(column(*view, QStringLiteral("VC_LLR")), QStringList{"3"});
    EXPECT_EQ(column(*view, QStringLiteral("VC_FHR")), QStringList{"2"});
}

// Demo setting 3 already has a change by the maker waiting. A second edit by operator 3 replaces
// that change and does not add a third row: the view shows 1.4 over the verified 1.15.
TEST_F(SettingCycleTest, EditingAPendingChangeKeepsOnePendingRow) {
    SaveDocument document;
    document.bh = QStringLiteral("3");
    document.corresponding = QStringLiteral("100203");
    document.annualRate = QStringLiteral("1.4");
    ASSERT_EQ(call(kAllRights, QStringLiteral("Edit_YHCKJX_Item"), document.text()).code, 1);
    const auto view = rows(kChecker, QStringLiteral("View_YHCKJX_Item"),
                           QStringLiteral(R"(<Params bh="3" ztbh="1" verify="1" Action="View"/>)"));
    EXPECT_EQ(column(*view, QStringLiteral("l_xgbz")), (QStringList{"3", "1"}));
    EXPECT_EQ(column(*view, QStringLiteral("en_nll")), (QStringList{"1.4", "1.15"}));
    // The last editor is the modifier now: the first maker may no longer withdraw it.
    EXPECT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(3, 1)).code, -3);
    // Operator 3 may verify in general, but is now the one who made the waiting change.
    EXPECT_EQ(call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(3, 1)).code, -3);
}

// Rate items are part of what gets verified. Adding one to setting 1 moves it from state 1 to 3
// and its items from four to five; an undo takes both back, and a verification keeps the fifth.
TEST_F(SettingCycleTest, ChangingRatesOfAVerifiedSettingWaitsForVerification) {
    const QString item = QStringLiteral(
        R"(<Param ksrq="2024-01-01" dqrq="" ll="2.5" id="1" ywlb="2000" jxlb="04" fdxx="5000000" wscl="0" fdsx="null"/>)");
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), item).code, 1);
    EXPECT_EQ(stateOf(1), 3);
    EXPECT_EQ(
        rows(kMaker, QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"))->RecordCount(), 5);

    // There was no edit of the setting itself, so this undo has the added item as its only change
    // to withdraw.
    ASSERT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(1, 1)).code, 1);
    EXPECT_EQ(stateOf(1), 1);
    EXPECT_EQ(
        rows(kMaker, QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"))->RecordCount(), 4);

    // The same item is accepted a second time because the undo removed it.
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), item).code, 1);
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(1, 1)).code, 1);
    EXPECT_EQ(stateOf(1), 1);
    EXPECT_EQ(
        rows(kChecker, QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"))->RecordCount(),
        5);
}

// With the parameter at 3, adding, editing and deleting take effect without a second operator, and
// the setting stays in state 0 throughout.
TEST_F(SettingCycleTest, WithVerificationOffChangesApplyAtOnce) {
    setParameter(0, QStringLiteral("JCSZ_YHCKJXSZSFFH"), QStringLiteral("3"));
    SaveDocument document;
    document.bh = newNumber(kMaker);
    document.verify = QStringLiteral("1"); // the caller's word does not count
    const int bh = document.bh.toInt();
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_YHCKJX_Item"), document.text()).code, 1);
    // The document asked for verification, yet the setting is not left waiting in state 2: the
    // system parameter decides.
    EXPECT_EQ(stateOf(bh), 0);

    document.annualRate = QStringLiteral("0.5");
    ASSERT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), document.text()).code, 1);
    EXPECT_EQ(stateOf(bh), 0);
    EXPECT_EQ(listed(bh, QStringLiteral("EN_NLL")), QStringLiteral("0.5"));

    // A change that waited before verification was switched off is taken with the edit.
    SaveDocument pending;
    // Setting 3 starts with a waiting change over a verified rate of 1.15. The edit carries the
    // default rate 0.35, and afterwards one row with that rate and state 0 remains, so neither
    // earlier row survives.
    pending.bh = QStringLiteral("3");
    pending.corresponding = QStringLiteral("100203");
    ASSERT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), pending.text()).code, 1);
    const auto view = rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
                           QStringLiteral(R"(<Params bh="3" ztbh="1" verify="0"/>)"));
    EXPECT_EQ(column(*view, QStringLiteral("en_nll")), QStringList{"0.35"});
    EXPECT_EQ(column(*view, QStringLiteral("state")), QStringList{"0"});

    // In state 0 nothing waits, so there is nothing to verify or to withdraw, whatever rights the
    // operator has.
    EXPECT_EQ(call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(bh, 1)).code, -3);
    EXPECT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(bh, 1)).code, -3);
    ASSERT_EQ(call(kMaker, QStringLiteral("Del_YHCKJX_Item"),
                   QStringLiteral("<Params verify=\"0\" bh=\"%1\" ztbh=\"1\"/>").arg(bh))
                  .code,
              1);
    // The row is gone at once, where a deletion under verification would have left it in state 4.
    EXPECT_EQ(stateOf(bh), -1);
}

// At 1, a setting still goes through verification, but the operator who entered it may do it. The
// same two calls by operator 3 end in -3 while the parameter is 2.
TEST_F(SettingCycleTest, UnderParameterOneTheMakerMayVerify) {
    setParameter(0, QStringLiteral("JCSZ_YHCKJXSZSFFH"), QStringLiteral("1"));
    SaveDocument document;
    document.bh = newNumber(kAllRights);
    ASSERT_EQ(call(kAllRights, QStringLiteral("Add_YHCKJX_Item"), document.text()).code, 1);
    EXPECT_EQ(call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(document.bh.toInt(), 1)).code,
              1);
    EXPECT_EQ(stateOf(document.bh.toInt()), 1);
}

// One step of a scenario: who calls what.
struct Step {
    int operatorId;
    const char* method;
    QString param;
};

// The save document of demo setting 1 (verified, set 1) or 6 (state 0, set 3) with a changed rate.
SaveDocument demoSetting(int bh) {
    SaveDocument document;
    document.bh = QString::number(bh);
    document.annualRate = QStringLiteral("0.9");
    // The accrual type agrees with the jxlb value in the rate item texts below, "03" for setting 6
    // and "04" for setting 1.
    document.accrualType = bh == 6 ? QStringLiteral("03") : QStringLiteral("04");
    // Setting 1 belongs to the default set and needs just its corresponding account changed.
    // Setting 6 lies in set 3, which has account codes of its own, so the remaining lines replace
    // them all.
    if (bh != 6) {
        document.corresponding = QStringLiteral("100201");
        return document;
    }
    document.ztbh = QStringLiteral("3");
    document.corresponding = document.interest = QStringLiteral("102101");
    document.debit = QStringLiteral("113101");
    document.credit = QStringLiteral("611101");
    return document;
}

const QString kRateOfSix = QStringLiteral(
    R"(<Param ksrq="2024-01-01" dqrq="2024-06-30" ll="2.5" id="6" ywlb="2000" jxlb="03" fdxx="9000000" wscl="0" fdsx="null"/>)");
const QString kRateOfOne = QStringLiteral(
    R"(<Param ksrq="2024-01-01" dqrq="" ll="2.5" id="1" ywlb="2000" jxlb="04" fdxx="5000000" wscl="0" fdsx="null"/>)");

// Makes a change, withdraws it and compares the setting and its rate items with what they were. An
// undo that always ended in state 1 would fail the cases that begin at 0.
TEST_F(SettingCycleTest, WithdrawingAChangeRestoresTheStateItBeganFrom) {
    // Several cases use the same setting one after another. This works because each undo puts back
    // the state the next case starts from.
    const struct {
        const char* what;
        int bh;
        int ztbh;
        Step change;
        int stateBefore;
    } cases[] = {
        {"state 0, edited", 6, 3, {kMaker, "Edit_YHCKJX_Item", demoSetting(6).text()}, 0},
        {"state 0, a rate item added", 6, 3, {kMaker, "Add_Ckll_Item", kRateOfSix}, 0},
        {"state 0, a rate item removed",
         6,
         3,
         {kMaker, "Del_Ckll_YHCKJX",
          QStringLiteral(R"(<param id="6" ywlb="2000" ksrq="2024-07-01" fdxx="0" wscl="0" />)")},
         0},
        {"state 1, edited", 1, 1, {kMaker, "Edit_YHCKJX_Item", demoSetting(1).text()}, 1},
        {"state 1, a rate item added", 1, 1, {kMaker, "Add_Ckll_Item", kRateOfOne}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString view =
            QStringLiteral(R"(<Params bh="%1" ztbh="%2" verify="1" Action="View"/>)").arg(c.bh).arg(c.ztbh);
        // The answers are kept as raw bytes, so a difference in a field no one thought to name
        // would still be noticed when they are compared after the undo.
        const QByteArray rowBefore = call(kMaker, QStringLiteral("View_YHCKJX_Item"), view).xml;
        const QString rates = QStringLiteral(R"(<param id="%1"/>)").arg(c.bh);
        const QByteArray ratesBefore = call(kMaker, QStringLiteral("Get_CKLL_list"), rates).xml;
        // Stops the test if the starting state is not the expected one, since the comparison after
        // the undo would then say little.
        ASSERT_EQ(stateOf(c.bh), c.stateBefore);

        const CallResult changed =
            call(c.change.operatorId, QString::fromLatin1(c.change.method), c.change.param);
        ASSERT_EQ(changed.code, 1) << changed.error.toStdString();
        // The change waits in state 3 whether the setting began at 0 or at 1, so the state alone
        // does not tell where an undo must return to.
        EXPECT_EQ(stateOf(c.bh), 3);
        ASSERT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(c.bh, c.ztbh)).code, 1);

        EXPECT_EQ(stateOf(c.bh), c.stateBefore);
        EXPECT_EQ(call(kMaker, QStringLiteral("View_YHCKJX_Item"), view).xml, rowBefore);
        EXPECT_EQ(call(kMaker, QStringLiteral("Get_CKLL_list"), rates).xml, ratesBefore);
    }
    // Only a verification makes a setting verified.
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(6, 3)).code, 1);
    // The last undo left setting 6 at 0. It is the checker's call that moves it to 1.
    EXPECT_EQ(stateOf(6), 1);
}

// Operator 3 has a part in each change, though often not the last one, and must be refused; the
// checker, who has none, then succeeds. In the last case operator 3 takes no step here: the
// refusal comes from the unverified row that the maker's edit builds on.
TEST_F(SettingCycleTest, NobodyWhoContributedToAChangeMayVerifyIt) {
    const struct {
        const char* what;
        // Run in order before the verification is tried. When another operator saves last, looking
        // only at the latest editor would let operator 3 through.
        QList<Step> steps;
        int bh;
        int ztbh;
    } cases[] = {
        {"edited, then saved again unchanged by another",
         {{kAllRights, "Edit_YHCKJX_Item", demoSetting(1).text()},
          {kMaker, "Edit_YHCKJX_Item", demoSetting(1).text()}},
         1,
         1},
        {"a rate item added, then the setting saved by another",
         {{kAllRights, "Add_Ckll_Item", kRateOfOne}, {kMaker, "Edit_YHCKJX_Item", demoSetting(1).text()}},
         1,
         1},
        {"a deletion asked",
         {{kAllRights, "Del_YHCKJX_Item", QStringLiteral(R"(<Params verify="1" bh="7" ztbh="1"/>)")}},
         7,
         1},
        {"written without verification, then edited by another",
         {{kMaker, "Edit_YHCKJX_Item", demoSetting(6).text()}},
         6,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) {
            const CallResult result = call(step.operatorId, QString::fromLatin1(step.method), step.param);
            // A step that fails would leave no change, and the refusal checked below could then
            // come from a different rule.
            ASSERT_EQ(result.code, 1) << step.method << ": " << result.error.toStdString();
        }
        const CallResult own = call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(c.bh, c.ztbh));
        EXPECT_EQ(own.code, -3);
        EXPECT_EQ(own.error, QStringLiteral("注意：当前操作员修改的部分不能复核"));
        // Also clears the way for the next case: the first two share setting 1, and the second
        // must begin with no change waiting.
        ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(c.bh, c.ztbh)).code, 1);
    }
    // Once verified, a new change starts a new list: its maker alone is kept from verifying it.
    ASSERT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), demoSetting(1).text()).code, 1);
    // Operator 3 had a part in earlier changes to setting 1, which no longer counts. The document
    // saved here equals the one already verified, so even a save without differences opens a
    // change that can be verified.
    EXPECT_EQ(call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"), keyParam(1, 1)).code, 1);
}

} // namespace
} // namespace server::test
