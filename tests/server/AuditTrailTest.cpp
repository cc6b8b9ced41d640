// The audit trail: every write and every refused one, with who, from where, what and the
// result, in the transaction of the write; Get_YHCKJX_History gives a setting's own.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

class AuditTrailTest : public ServerFixture {
protected:
    std::unique_ptr<data::Recordset> history(int operatorId, int bh, int ztbh) {
        return rows(operatorId, QStringLiteral("Get_YHCKJX_History"),
                    QStringLiteral("<Param bh=\"%1\" ztbh=\"%2\"/>").arg(bh).arg(ztbh));
    }
    std::int64_t entries() {
        const std::unique_ptr<store::Database> db = openDatabase();
        store::Statement query = db->prepare("SELECT COUNT(*) FROM audit_entry");
        return query.step() ? query.integer(0) : -1;
    }
};

QString keyParam(const QString& bh) {
    return QStringLiteral("<Params bh=\"%1\" ztbh=\"1\"/>").arg(bh);
}

TEST_F(AuditTrailTest, AFullCycleIsOnRecordInItsOrder) {
    SaveDocument document;
    document.bh = newNumber(kMaker);
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_YHCKJX_Item"), document.text()).code, 1);
    EXPECT_EQ(call(kMaker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(document.bh)).code, -2); // no right
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(document.bh)).code, 1);
    document.annualRate = QStringLiteral("1.2");
    ASSERT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), document.text()).code, 1);
    const QString rate = QStringLiteral(R"(<Param ksrq="2024-04-01" dqrq="" ll="1.5" id="%1" ywlb="2000" )"
                                        R"(jxlb="02" fdxx="0" wscl="0" fdsx="null"/>)")
                             .arg(document.bh);
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), rate).code, 1);
    ASSERT_EQ(call(kMaker, QStringLiteral("Undo_YHCKJX_Item"), keyParam(document.bh)).code, 1);
    ASSERT_EQ(call(kMaker, QStringLiteral("Del_YHCKJX_Item"),
                   QStringLiteral("<Params verify=\"1\" bh=\"%1\" ztbh=\"1\"/>").arg(document.bh))
                  .code,
              1);
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(document.bh)).code, 1);
    // Reads are not recorded; another setting's writes are not in this history.
    settingsList();
    ASSERT_EQ(call(kChecker, QStringLiteral("Verify_YHCKJX_Item"), keyParam(QStringLiteral("2"))).code, 1);

    const auto trail = history(kChecker, document.bh.toInt(), 1);
    EXPECT_EQ(column(*trail, QStringLiteral("VC_CZ")),
              (QStringList{"新增", "复核", "复核", "修改", "新增存款利率", "撤回", "删除", "复核"}));
    EXPECT_EQ(column(*trail, QStringLiteral("L_CZY")), (QStringList{"1", "1", "2", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(column(*trail, QStringLiteral("VC_CZYMC")).first(), QStringLiteral("张敏"));
    EXPECT_EQ(column(*trail, QStringLiteral("VC_JG")),
              (QStringList{"成功", "拒绝", "成功", "成功", "成功", "成功", "成功", "成功"}));
    EXPECT_EQ(column(*trail, QStringLiteral("L_CODE")),
              (QStringList{"1", "-2", "1", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(column(*trail, QStringLiteral("VC_ADDRESS")).first(), QStringLiteral("local"));
    EXPECT_EQ(column(*trail, QStringLiteral("D_TIME")).first(), QStringLiteral("2024-04-01 10:00:00"));
    // The number was issued by a write too, which names no setting; one entry is setting 2's.
    EXPECT_EQ(entries(), 1 + 8 + 1);
}

TEST_F(AuditTrailTest, ARefusalIsRecordedAndItsEffectIsNot) {
    // Nobody verifies their own change (setting 8 is operator 3's): refused, state unchanged,
    // on record.
    const std::int64_t before = entries();
    const CallResult own = call(kAllRights, QStringLiteral("Verify_YHCKJX_Item"),
                                QStringLiteral("<Params bh=\"8\" ztbh=\"3\"/>"));
    ASSERT_EQ(own.code, -3);
    EXPECT_EQ(stateOf(8), 2);
    EXPECT_EQ(entries(), before + 1);
    const auto trail = history(kAllRights, 8, 3);
    ASSERT_EQ(trail->RecordCount(), 1);
    EXPECT_EQ(cell(*trail, 0, QStringLiteral("L_CODE")), QString::number(own.code));
    EXPECT_EQ(cell(*trail, 0, QStringLiteral("VC_JG")), QStringLiteral("拒绝"));
    // A parameter text that is no XML names no setting but is recorded all the same.
    EXPECT_EQ(call(kMaker, QStringLiteral("Edit_YHCKJX_Item"), QStringLiteral("<Param")).code, -1);
    EXPECT_EQ(entries(), before + 2);
    // The history needs access to the fund account set.
    openDatabase()->exec("DELETE FROM fund_grant WHERE operator_id = 2 AND ztbh = 1");
    EXPECT_EQ(
        call(kChecker, QStringLiteral("Get_YHCKJX_History"), QStringLiteral("<Param bh=\"2\" ztbh=\"1\"/>"))
            .code,
        -2);
}

} // namespace
} // namespace server::test
