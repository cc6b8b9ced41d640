/*
 * Answers the history query for one setting from the audit trail. The handler reads the two
 * numbers, checks access to the fund account set, then copies each matching audit entry into a
 * result row and adds two derived texts, the action and the outcome. The column list, the SELECT
 * and the copying loop depend on each other by position, so a change to one must be carried into
 * the others.
 */
#include "methods/HistoryMethods.h"

#include "methods/CallContext.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/Params.h"
#include "methods/ResultBuilder.h"
#include "store/Database.h"

namespace server::HistoryMethods {

namespace {

// What each write did, as the history names it.
QString actionOf(QStringView method) {
    // Matched against the method name in the audit entry. A write method added to the catalogue
    // needs a row here, or the history shows its plain method name.
    static const struct {
        const char16_t* method;
        const char16_t* action;
    } kActions[] = {
        {u"Add_YHCKJX_Item", u"新增"},
        {u"Edit_YHCKJX_Item", u"修改"},
        {u"Verify_YHCKJX_Item", u"复核"},
        {u"Del_YHCKJX_Item", u"删除"},
        {u"Undo_YHCKJX_Item", u"撤回"},
        {u"Add_Ckll_Item", u"新增存款利率"},
        {u"Edit_Ckll_Item", u"修改存款利率"},
        {u"Del_Ckll_YHCKJX", u"删除存款利率"},
        {u"Del_TempCkll_Item", u"删除全部存款利率"},
        {u"Copy_Ckll_YHCKJX", u"复制存款利率"},
        {u"Update_Cklldate", u"更新存款利率日期"},
        {u"MultiAccountCopy_YHCKJX", u"复制到其他账套"},
    };
    for (const auto& entry : kActions)
        if (method.compare(QStringView(entry.method), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.action);
    return method.toString();
}

const QList<ResultColumn> kColumns{
    {"L_ID", ColumnKind::Integer},        {"D_TIME", ColumnKind::Timestamp},
    {"L_CZY", ColumnKind::Integer},       {"VC_CZYMC", ColumnKind::Text, 100},
    {"VC_METHOD", ColumnKind::Text, 64},  {"VC_CZ", ColumnKind::Text, 20},
    {"L_CODE", ColumnKind::Integer},      {"VC_JG", ColumnKind::Text, 10},
    {"VC_ADDRESS", ColumnKind::Text, 64},
};

// Get_YHCKJX_History <Param bh="3" ztbh="1"/>: every write that named the setting, oldest first:
// when, who, what, whether it was done (成功) or refused (拒绝, with its return code), and from
// which address. Needs access to the fund account set.
MethodResult history(const CallContext& context, const Params& params) {
    const int ztbh = params.int32(QStringLiteral("ztbh"));
    const std::int64_t bh = params.integer(QStringLiteral("bh"));
    Grants::requireAccess(context, ztbh);
    // The left join keeps entries whose operator is not in the operator table. Entries without a
    // fund account set match on bh alone.
    store::Statement query = context.db.prepare(
        "SELECT a.id, a.at, a.operator_id, o.name, a.method, a.return_code, a.client_address "
        "FROM audit_entry a LEFT JOIN operator o ON o.id = a.operator_id "
        "WHERE a.bh = ? AND (a.ztbh = ? OR a.ztbh IS NULL) ORDER BY a.id");
    query.bind(1, bh).bind(2, ztbh);
    MethodResult result{0, ResultBuilder::make(kColumns)};
    data::Recordset& rows = *result.rows;
    while (query.step()) {
        const data::Bookmark row = rows.appendRow();
        ResultBuilder::copyCell(query, 0, rows, row, 0, ColumnKind::Integer);
        ResultBuilder::copyCell(query, 1, rows, row, 1, ColumnKind::Timestamp);
        ResultBuilder::copyCell(query, 2, rows, row, 2, ColumnKind::Integer);
        ResultBuilder::copyCell(query, 3, rows, row, 3, ColumnKind::Text);
        ResultBuilder::copyCell(query, 4, rows, row, 4, ColumnKind::Text);
        // Derived from the method name and not selected, so from here on the positions differ:
        // query column 5 goes to result column 6, and query column 6 to result column 8.
        rows.setText(row, 5, actionOf(query.textView(4)));
        ResultBuilder::copyCell(query, 5, rows, row, 6, ColumnKind::Integer);
        // A negative return code means refused; 0 and above count as done.
        rows.setText(row, 7, query.integer(5) >= 0 ? u"成功" : u"拒绝");
        ResultBuilder::copyCell(query, 6, rows, row, 8, ColumnKind::Text);
    }
    return result;
}

} // namespace

void registerAll(Dispatcher& dispatcher) {
    // Registered as Read, so looking at the history adds no audit entry of its own.
    dispatcher.add(QStringLiteral("Get_YHCKJX_History"), Dispatcher::Access::Read, history);
}

} // namespace server::HistoryMethods
