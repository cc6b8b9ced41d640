// GetPendingTasks_YHCKJX: which settings wait for whose verification.
#include "server/ServerFixture.h"

#include <QStringList>

namespace server::test {
namespace {

class PendingTasksTest : public ServerFixture {
protected:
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
    const QList<Case> cases{
        {"2", kChecker, {"2", "3", "4", "6", "8"}},
        {"2", kAllRights, {"2", "3", "4"}}, // not their own changes
        {"2", kMaker, {}},                  // no verify right
        {"1", kAllRights, {"2", "3", "4", "6", "8"}},
        {"0", kAllRights, {"2", "3", "4", "6", "8"}},
        {"3", kChecker, {}}, // verification off
    };
    for (const Case& c : cases) {
        setParameter(0, QStringLiteral("JCSZ_YHCKJXSZSFFH"), c.mode);
        EXPECT_EQ(pendingNumbers(c.operatorId), c.expected) << "mode " << c.mode.toStdString() << ", operator "
                                                            << c.operatorId;
    }
}

TEST_F(PendingTasksTest, ShowsThePendingRowWithItsFundAndModifier) {
    const auto tasks = rows(kChecker, QStringLiteral("GetPendingTasks_YHCKJX"));
    const qsizetype modified = findRow(*tasks, QStringLiteral("L_BH"), QStringLiteral("3"));
    ASSERT_GE(modified, 0);
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("L_ZTBH")), "1");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("VC_ZTMC")), "稳健收益债券基金");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("state")), "3");
    EXPECT_EQ(cell(*tasks, modified, QStringLiteral("VC_LLR")), "张敏");
}

TEST_F(PendingTasksTest, AVerifiedSettingLeavesTheList) {
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral(R"(<Params bh="2" ztbh="1"/>)")).code,
              1);
    EXPECT_EQ(pendingNumbers(kChecker), (QStringList{"3", "4", "6", "8"}));
}

} // namespace
} // namespace server::test
