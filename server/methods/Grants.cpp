/*
 * Checks an operator's standing and rights against the operator, fund_account and fund_grant
 * tables. The require functions return silently when their condition holds and otherwise throw a
 * MethodError, which ends the call. requireAccess and requireRight first confirm that the fund
 * account set exists, then judge the bits that fundRights reads for the settings form.
 */
#include "methods/Grants.h"

#include "methods/CallContext.h"
#include "methods/MethodError.h"
#include "store/Database.h"

namespace server::Grants {

namespace {

QString rightName(Right right) {
    switch (right) {
    case Modify:
        return QStringLiteral("修改");
    case Delete:
        return QStringLiteral("删除");
    case Verify:
        return QStringLiteral("复核");
    }
    return {};
}

} // namespace

void requireOperator(const CallContext& context) {
    store::Statement query = context.db.prepare("SELECT active FROM operator WHERE id = ?");
    query.bind(1, context.operatorId);
    if (!query.step() || query.integer(0) == 0)
        throw MethodError(ErrorCode::NoRight,
                          QStringLiteral("操作员%1不存在或已停用，请重新登录").arg(context.operatorId));
}

void requireFund(const CallContext& context, int ztbh) {
    store::Statement query = context.db.prepare("SELECT 1 FROM fund_account WHERE ztbh = ?");
    query.bind(1, ztbh);
    if (!query.step())
        throw MethodError(ErrorCode::NotFound, QStringLiteral("账套%1不存在").arg(ztbh));
}

// A row with rights 0 still counts as a grant: it gives 0, which passes requireAccess but fails
// requireRight, while a missing row gives -1.
int fundRights(const CallContext& context, int ztbh) {
    store::Statement query =
        context.db.prepare("SELECT rights FROM fund_grant WHERE operator_id = ? AND ztbh = ? AND form = ?");
    query.bind(1, context.operatorId).bind(2, ztbh).bind(3, kSettingsForm);
    return query.step() ? static_cast<int>(query.integer(0)) : -1;
}

void requireAccess(const CallContext& context, int ztbh) {
    requireFund(context, ztbh);
    if (fundRights(context, ztbh) < 0)
        throw MethodError(ErrorCode::NoRight, QStringLiteral("您没有账套%1的权限").arg(ztbh));
}

void requireRight(const CallContext& context, int ztbh, Right right) {
    requireFund(context, ztbh);
    const int rights = fundRights(context, ztbh);
    // The sign is tested separately because -1 has all bits set and would pass the mask. With
    // rights 5, Modify (1) and Verify (4) pass and Delete (2) is refused.
    if (rights < 0 || (rights & right) == 0)
        throw MethodError(ErrorCode::NoRight,
                          QStringLiteral("您没有账套%1的%2权限").arg(ztbh).arg(rightName(right)));
}

void requireAddRight(const CallContext& context) {
    // Odd values contain the modify bit: 5 matches, 6 does not.
    store::Statement query = context.db.prepare(
        "SELECT 1 FROM fund_grant WHERE operator_id = ? AND form = ? AND rights % 2 = 1"); // bit 1: modify
    query.bind(1, context.operatorId).bind(2, kSettingsForm);
    if (!query.step())
        throw MethodError(ErrorCode::NoRight,
                          QStringLiteral("您没有任何账套的修改权限，不能新增银行存款计息设置"));
}

} // namespace server::Grants
