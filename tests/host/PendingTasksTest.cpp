// GetPendingTasks_YHCKJX: which settings wait for whose verification.
#include "server/ServerFixture.h"

#include <QStringList>

namespace server::test {
namespace {

class PendingTasksTest : public ServerFixture {
protected:
    // Sorting makes the comparison independent of the row order. It sorts as text, which suits the
    // one-digit demo numbers; "10" would come before "2".
    QStringList pendingNumbers(int operatorId) {
        const auto tasks = rows(operatorId, QStringLiteral("GetPendingTasks_YHCKJX"));
        QStringList numbers = column(*tasks, QStringLiteral("L_BH"));
        numbers.sort();
        return numbers;
    }
};

// Demo: 2 new, 3 modified, 4 deletion (all by operator 1), 6 unverified and 8 new (by operator 3).
TEST_F(PendingTasksTest, ListsWhatEachOperatorMayVerifyUnderEachMode) {
    struct Case {
        QString mode;
        int operatorId;
        QStringList expected;
    };
    // Operator 3 made changes 6 and 8, so mode 2 leaves that operator 2, 3 and 4, while modes 1
    // and 0 list all five. Operator 2 changed nothing and sees all five under mode 2.
    const QList<Case> cases{
        {"2", kChecker, {"2", "3", "4", "6", "8"}},
        {"2", kAllRights, {"2", "3", "4"}}, // not their own changes
        {"2", kMaker, {}},                  // no verify right
        {"1", kAllRights, {"2", "3", "4", "6", "8"}},
        {"0", kAllRights, {"2", "3", "4", "6", "8"}},
        {"3", kChecker, {}}, // verification off
    };
    for (const Case& c : cases) {
        // The parameter stays set from one case to the next, so every case sets its own mode
        // before asking.
        setParameter(0, QStringLiteral("JCSZ_YHCKJXSZSFFH"), c.mode);
        EXPECT_EQ(pendingNumbers(c.operatorId), c.expected)
            << "mode " << c.mode.toStdString() << ", operator " << c.operatorId;
    }
}

TEST_F(PendingTasksTest, ShowsThePendingRowWithItsFundAndModifier) {
    const auto tasks = rows(kChecker, QStringLiteral("GetPendingTasks_YHCKJX"));
    const qsizetype modified = findRow(*tasks, QStringLiteral("L_BH"), QStringLiteral("3"));
    // findRow gives a negative index when no row matches; stopping here keeps it out of the cell
    // calls.
    ASSERT_GE(modified, 0);
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("L_ZTBH")), "1");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("VC_ZTMC")), "稳健收益债券基金");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("state")), "3");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("VC_LLR")), "张敏");
}

TEST_F(PendingTasksTest, AnOperatorWhoContributedToAChangeDoesNotSeeIt) {
    // Operator 3 edits setting 3, whose pending modification operator 1 began; then operator 1
    // edits it again and is its modifier once more.
    SaveDocument edit;
    edit.bh = QStringLiteral("3");
    edit.corresponding = QStringLiteral("100203");
    edit.interest = QStringLiteral("100203");
    // The order matters: operator 3 edits first, so the last modifier is operator 1 again and only
    // the earlier edit ties operator 3 to the change.
    for (const auto& [operatorId, rate] : {std::pair{kAllRights, "1.45"}, {kMaker, "1.55"}}) {
        edit.annualRate = QString::fromLatin1(rate);
        const CallResult saved = call(operatorId, QStringLiteral("Edit_YHCKJX_Item"), edit.text());
        ASSERT_EQ(saved.code, 1) << saved.error.toStdString();
    }
    // Setting 3 is gone although its current modifier is someone else. The mode is not set in this
    // test; 6 and 8 are absent too, so own changes are excluded from the start, as under mode 2.
    // The next check shows that setting 3 is still pending for operator 2.
    EXPECT_EQ(pendingNumbers(kAllRights), (QStringList{"2", "4"}));
    EXPECT_EQ(pendingNumbers(kChecker), (QStringList{"2", "3", "4", "6", "8"}));
}

TEST_F(PendingTasksTest, AVerifiedSettingLeavesTheList) {
    // The call must report 1 first, or the shorter list would prove nothing. The other tests still
    // expect setting 2, so this change must not outlast the test.
    ASSERT_EQ(
        call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral(R"(<Params bh="2" ztbh="1"/>)"))
            .code,
        1);
    EXPECT_EQ(pendingNumbers(kChecker), (QStringList{"3", "4", "6", "8"}));
}

} // namespace
} // namespace server::test
