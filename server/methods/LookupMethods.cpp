/*
 * Answers lookups on ledger accounts, custody accounts, system parameters and fund account sets,
 * and hands out new setting numbers. registerAll ties each handler to the name callers use. A
 * handler that takes parameters reads them first, so malformed input is refused before the grant
 * is checked, and the grant is checked before the data is queried. The answer is a return code
 * with a record set; apart from fundCategory the code is 0.
 */
#include "methods/LookupMethods.h"

#include "methods/CallContext.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/Params.h"
#include "methods/PublicSequence.h"
#include "methods/ResultBuilder.h"
#include "methods/SystemParameters.h"
#include "methods/TemporaryRates.h"
#include "store/Database.h"

#include <string>

namespace server::LookupMethods {

namespace {

// Account_KMList_Leaf: the leaf accounts of a fund account set's ledger for one business type.
MethodResult leafAccounts(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("FundID"));
    // Absent or blank means accounts of every business type; text that is no number is still
    // refused.
    const std::optional<std::int64_t> businessType = params.optionalInteger(QStringLiteral("YWLB"));
    Grants::requireAccess(context, fund);
    // The second placeholder exists only when a business type was given, and the second bind below
    // depends on the same condition. Change the two together, or the statement and its values no
    // longer match.
    store::Statement query = context.db.prepare(
        std::string("SELECT direction, name, code FROM ledger_account WHERE ztbh = ? AND is_leaf = 1") +
        (businessType ? " AND business_type = ?" : "") + " ORDER BY code");
    query.bind(1, fund);
    if (businessType)
        query.bind(2, *businessType);
    return {0, ResultBuilder::readAll(query, {{"l_jdfx", ColumnKind::Integer},
                                              {"vc_name", ColumnKind::Text, 200},
                                              {"VC_CODE", ColumnKind::Text, 50}})};
}

// TGZHSZ_YHCKJX: the custody accounts of a fund account set whose name holds the filter text.
MethodResult custodyAccounts(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("FundID"));
    // A missing or blank filter becomes an empty string, which the loop below takes as no filter
    // at all.
    const QString filter = params.optionalText(QStringLiteral("mc")).value_or(QString()).trimmed();
    Grants::requireAccess(context, fund);
    // Both joins are inner, so a custody account whose ledger_code names no account in the same
    // set is left out. The ledger join needs ztbh as well as the code, as another set may use the
    // same code. Code 1002 with the name Bank comes out as "1002 Bank" in the sixth column and as
    // plain "1002" in the seventh.
    store::Statement query = context.db.prepare(
        "SELECT c.ztbh, f.name, c.account_no, c.name, c.bank, c.ledger_code || ' ' || l.name, c.ledger_code "
        "FROM custody_account c JOIN fund_account f ON f.ztbh = c.ztbh "
        "JOIN ledger_account l ON l.ztbh = c.ztbh AND l.code = c.ledger_code "
        "WHERE c.ztbh = ? ORDER BY c.account_no");
    query.bind(1, fund);
    // Cells are copied by position: entry i here receives column i of the SELECT, so both lists
    // must keep the same order and length.
    static const QList<ResultColumn> columns{
        {"L_ZTBH", ColumnKind::Integer},   {"VC_NAME", ColumnKind::Text, 200},
        {"vc_zh", ColumnKind::Text, 32},   {"vc_mc", ColumnKind::Text, 100},
        {"vc_khh", ColumnKind::Text, 100}, {"vc_kmdm", ColumnKind::Text, 260},
        {"dykm", ColumnKind::Text, 50},
    };
    MethodResult result{0, ResultBuilder::make(columns)};
    // Result columns count from 0, unlike the bound values, which count from 1; column 3 is
    // therefore c.name, the custody account's own name, not the fund's.
    while (query.step()) {
        // The filter is matched here, the same way on every database (LIKE differs in case).
        if (!filter.isEmpty() && !query.textView(3).contains(filter, Qt::CaseInsensitive))
            continue;
        // The row is appended only once the account has passed the filter, so a skipped one leaves
        // no empty row behind.
        const data::Bookmark row = result.rows->appendRow();
        for (int i = 0; i < columns.size(); ++i)
            ResultBuilder::copyCell(query, i, *result.rows, row, i, columns[i].kind);
    }
    return result;
}

// Get_Account_SysParam: a system parameter of a fund account set (0: the whole system), or the
// caller's default when it is not set.
MethodResult systemParameter(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("FundID"));
    const QString name = params.text(QStringLiteral("Param")).trimmed();
    const QString fallback = params.optionalText(QStringLiteral("Default")).value_or(QString());
    if (fund != 0)
        Grants::requireAccess(context, fund); // a fund account set's parameters: only where granted
    MethodResult result{0, ResultBuilder::make({{"VALUE", ColumnKind::Text, 200}})};
    // One row is appended whether or not the parameter is set; without a Default from the caller
    // the fallback is an empty string.
    result.rows->setText(result.rows->appendRow(), 0,
                         SystemParameters::value(context.db, fund, name, fallback));
    return result;
}

// GetZTMC_List_Trade: the names of fund account sets, in the order asked.
MethodResult fundNames(const CallContext& context, const Params& params) {
    // Repeated numbers are already dropped here, so a set is answered at most once. The attribute
    // must be present, but an empty list is accepted and gives no rows.
    const QList<int> funds = params.int32List(QStringLiteral("ZTBH"));
    MethodResult result{
        0, ResultBuilder::make({{"l_ztbh", ColumnKind::Integer}, {"vc_name", ColumnKind::Text, 200}})};
    store::Statement query = context.db.prepare("SELECT ztbh, name FROM fund_account WHERE ztbh = ?");
    for (const int fund : funds) {
        // Checked for each set inside the loop: a refusal thrown for one of them ends the whole
        // call, and the names gathered so far are not returned.
        Grants::requireAccess(context, fund);
        query.reset();
        query.bind(1, fund);
        // A number without a fund account adds no row, so the answer can be shorter than the list
        // asked for; l_ztbh tells which set a name belongs to.
        if (query.step()) {
            const data::Bookmark row = result.rows->appendRow();
            ResultBuilder::copyCell(query, 0, *result.rows, row, 0, ColumnKind::Integer);
            ResultBuilder::copyCell(query, 1, *result.rows, row, 1, ColumnKind::Text);
        }
    }
    return result;
}

// Getztlb_YHCKJX: the fund account set's category as the return value (0 when it has none).
MethodResult fundCategory(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("ztbh"));
    Grants::requireAccess(context, fund);
    store::Statement query = context.db.prepare("SELECT category FROM fund_account WHERE ztbh = ?");
    query.bind(1, fund);
    query.step();
    const std::int64_t category = query.optionalInteger(0).value_or(0);
    // Negative return codes stand for refusals (see ErrorCode), so a category below zero must not
    // get through as one. A stored 3 returns 3, while NULL or -2 returns 0; the row below is
    // copied from the query and not from this adjusted number.
    MethodResult result{category > 0 ? static_cast<int>(category) : 0,
                        ResultBuilder::make({{"l_ztlb", ColumnKind::Integer}})};
    ResultBuilder::copyCell(query, 0, *result.rows, result.rows->appendRow(), 0, ColumnKind::Integer);
    return result;
}

// GetZtsj_YHCKJX: the fund account set's creation and closing dates.
MethodResult fundDates(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("ztbh"));
    Grants::requireAccess(context, fund);
    store::Statement query =
        context.db.prepare("SELECT created_on, closed_on FROM fund_account WHERE ztbh = ?");
    query.bind(1, fund);
    return {0,
            ResultBuilder::readAll(query, {{"d_create", ColumnKind::Date}, {"d_destory", ColumnKind::Date}})};
}

// get_publicseq_YHCKJX: a new setting number for the caller.
MethodResult nextNumber(const CallContext& context, const Params&) {
    // The right is checked before anything is changed, so a refused caller neither clears expired
    // rates nor uses up a number.
    Grants::requireAddRight(context);
    TemporaryRates::removeExpired(context);
    MethodResult result{0, ResultBuilder::make({{"nextid", ColumnKind::Integer}})};
    result.rows->setInt(result.rows->appendRow(), 0, PublicSequence::next(context));
    return result;
}

} // namespace

// The handlers are local to this file, so a new one can be called by name only after it is added
// here. The access kind must fit what the handler does: nextNumber is registered as Write because
// it removes expired rates and draws from the sequence.
void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("Account_KMList_Leaf"), Dispatcher::Access::Read, leafAccounts);
    dispatcher.add(QStringLiteral("TGZHSZ_YHCKJX"), Dispatcher::Access::Read, custodyAccounts);
    dispatcher.add(QStringLiteral("Get_Account_SysParam"), Dispatcher::Access::Read, systemParameter);
    dispatcher.add(QStringLiteral("GetZTMC_List_Trade"), Dispatcher::Access::Read, fundNames);
    dispatcher.add(QStringLiteral("Getztlb_YHCKJX"), Dispatcher::Access::Read, fundCategory);
    dispatcher.add(QStringLiteral("GetZtsj_YHCKJX"), Dispatcher::Access::Read, fundDates);
    dispatcher.add(QStringLiteral("get_publicseq_YHCKJX"), Dispatcher::Access::Write, nextNumber);
}

} // namespace server::LookupMethods
