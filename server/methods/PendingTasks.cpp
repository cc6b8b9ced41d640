#include "methods/PendingTasks.h"

#include "methods/CallContext.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/Params.h"
#include "methods/ResultBuilder.h"
#include "methods/VerificationPolicy.h"
#include "store/Database.h"

#include <string>

namespace server::PendingTasks {

namespace {

const QList<ResultColumn> kColumns{
    {"L_BH", ColumnKind::Integer},     {"L_ZTBH", ColumnKind::Integer},   {"VC_ZTMC", ColumnKind::Text, 200},
    {"state", ColumnKind::Integer},    {"VC_YH", ColumnKind::Text, 100},  {"VC_ZH", ColumnKind::Text, 32},
    {"VC_JXLB", ColumnKind::Text, 2},  {"D_BEGIN", ColumnKind::Date},     {"D_END", ColumnKind::Date},
    {"VC_LLR", ColumnKind::Text, 100}, {"D_XGSJ", ColumnKind::Timestamp},
};

// The settings in states 0, 2, 3 and 4 of the fund account sets on which the caller holds the
// verify right, each with the row a verifier looks at (the pending row where there is one) and
// the name of its modifier. Nothing while verification is off; with mode 2 none that the caller
// modified or contributed to, with mode 1 none without a modifier: the rules Verify_YHCKJX_Item
// applies.
MethodResult pendingTasks(const CallContext& context, const Params&) {
    MethodResult result{0, ResultBuilder::make(kColumns)};
    const VerificationPolicy policy = VerificationPolicy::read(context.db);
    if (!policy.enabled())
        return result;
    std::string sql =
        "SELECT s.bh, s.ztbh, f.name, s.state, v.deposit_name, v.deposit_no, v.accrual_type, v.begin_date, "
        "v.end_date, o.name, v.modified_at "
        "FROM accrual_setting s "
        "JOIN fund_account f ON f.ztbh = s.ztbh "
        "JOIN fund_grant g ON g.ztbh = s.ztbh AND g.operator_id = ? AND g.form = ? AND (g.rights & 4) <> 0 "
        "JOIN setting_version v ON v.ztbh = s.ztbh AND v.bh = s.bh "
        "AND v.slot = CASE WHEN s.state IN (2, 3, 4) THEN 2 ELSE 1 END "
        "LEFT JOIN operator o ON o.id = v.modifier_id "
        "WHERE s.state IN (0, 2, 3, 4)";
    if (policy.forbidsSelfVerification())
        sql += " AND (v.modifier_id IS NULL OR v.modifier_id <> ?) AND NOT EXISTS (SELECT 1 FROM "
               "setting_contributor c WHERE c.ztbh = s.ztbh AND c.bh = s.bh AND c.operator_id = ?)";
    if (policy.mode == 1)
        sql += " AND v.modifier_id IS NOT NULL";
    store::Statement query = context.db.prepare(sql + " ORDER BY v.modified_at, s.ztbh, s.bh");
    query.bind(1, context.operatorId).bind(2, Grants::kSettingsForm);
    if (policy.forbidsSelfVerification())
        query.bind(3, context.operatorId).bind(4, context.operatorId);
    result.rows = ResultBuilder::readAll(query, kColumns);
    return result;
}

} // namespace

void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("GetPendingTasks_YHCKJX"), Dispatcher::Access::Read, pendingTasks);
}

} // namespace server::PendingTasks
