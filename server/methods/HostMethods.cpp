#include "methods/HostMethods.h"

#include "methods/CallContext.h"
#include "methods/Dictionaries.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/Params.h"
#include "methods/ResultBuilder.h"
#include "store/Database.h"

#include <string>

namespace server::HostMethods {

namespace {

const QList<ResultColumn> kDictionaryColumns{{"vc_code", ColumnKind::Text, 50},
                                             {"vc_text", ColumnKind::Text, 200}};

// GetDictionary_YHCKJX <Param name="..."/>: the entries of a dictionary in their order, as code
// and text. "用户账套" lists the fund account sets granted to the caller, "用户列表" the active
// operators; an unknown dictionary has no entries.
MethodResult dictionary(const CallContext& context, const Params& params) {
    const QString name = params.text(QStringLiteral("name")).trimmed();
    store::Statement query = [&] {
        if (name == Dictionaries::kFundAccounts) {
            store::Statement funds =
                context.db.prepare("SELECT CAST(f.ztbh AS VARCHAR(20)), f.name FROM fund_account f JOIN "
                                   "fund_grant g ON g.ztbh = f.ztbh "
                                   "WHERE g.operator_id = ? AND g.form = ? ORDER BY f.ztbh");
            funds.bind(1, context.operatorId).bind(2, Grants::kSettingsForm);
            return funds;
        }
        if (name == Dictionaries::kOperators)
            return context.db.prepare(
                "SELECT CAST(id AS VARCHAR(20)), name FROM operator WHERE active = 1 ORDER BY id");
        store::Statement entries = context.db.prepare(
            "SELECT code, text FROM dictionary_entry WHERE dictionary = ? ORDER BY position, code");
        entries.bind(1, name);
        return entries;
    }();
    return {0, ResultBuilder::readAll(query, kDictionaryColumns)};
}

// GetGrants_YHCKJX <Param form="..."/>: the caller's rights bits on a form (default the
// settings form): a row with l_ztbh 0 for the form itself, then one per fund account set.
MethodResult grants(const CallContext& context, const Params& params) {
    const QString form =
        params.optionalText(QStringLiteral("form")).value_or(Grants::kSettingsForm).trimmed();
    store::Statement query = context.db.prepare(
        "SELECT 0, rights FROM form_grant WHERE operator_id = ? AND form = ? "
        "UNION ALL SELECT ztbh, rights FROM fund_grant WHERE operator_id = ? AND form = ? ORDER BY 1");
    query.bind(1, context.operatorId).bind(2, form).bind(3, context.operatorId).bind(4, form);
    return {0, ResultBuilder::readAll(query,
                                      {{"l_ztbh", ColumnKind::Integer}, {"l_rights", ColumnKind::Integer}})};
}

// GetOperators_YHCKJX: the active operators.
MethodResult operators(const CallContext& context, const Params&) {
    store::Statement query = context.db.prepare("SELECT id, name FROM operator WHERE active = 1 ORDER BY id");
    return {0, ResultBuilder::readAll(query,
                                      {{"l_id", ColumnKind::Integer}, {"vc_name", ColumnKind::Text, 100}})};
}

// GetDatabaseDate_YHCKJX: the service's date and time.
MethodResult databaseDate(const CallContext& context, const Params&) {
    MethodResult result{0, ResultBuilder::make({{"d_date", ColumnKind::Timestamp}})};
    result.rows->setTimestamp(result.rows->appendRow(), 0, ResultBuilder::timestampOf(context.now));
    return result;
}

// GetFunds_YHCKJX: the fund account sets granted to the caller, with their dates, category,
// ledger-account system and the caller's rights bits on the settings form.
MethodResult funds(const CallContext& context, const Params&) {
    store::Statement query = context.db.prepare(
        "SELECT f.ztbh, f.name, f.created_on, f.closed_on, f.category, f.ledger_system, g.rights "
        "FROM fund_account f JOIN fund_grant g ON g.ztbh = f.ztbh WHERE g.operator_id = ? AND g.form = ? "
        "ORDER BY f.ztbh");
    query.bind(1, context.operatorId).bind(2, Grants::kSettingsForm);
    return {0, ResultBuilder::readAll(query, {{"l_ztbh", ColumnKind::Integer},
                                              {"vc_name", ColumnKind::Text, 200},
                                              {"d_create", ColumnKind::Date},
                                              {"d_destory", ColumnKind::Date},
                                              {"l_ztlb", ColumnKind::Integer},
                                              {"l_kmtx", ColumnKind::Integer},
                                              {"l_rights", ColumnKind::Integer}})};
}

// GetLedgerAccounts_YHCKJX <Param FundID="1" LeafOnly="True" Ywlb="2000" Jdfx="0"/>: the ledger
// accounts for the account picker; each filter but FundID may be left out.
MethodResult ledgerAccounts(const CallContext& context, const Params& params) {
    const int fund = params.int32(QStringLiteral("FundID"));
    const bool leafOnly = params.flag(QStringLiteral("LeafOnly"), false);
    const std::optional<std::int64_t> businessType = params.optionalInteger(QStringLiteral("Ywlb"));
    const std::optional<std::int64_t> direction = params.optionalInteger(QStringLiteral("Jdfx"));
    Grants::requireAccess(context, fund);
    std::string sql =
        "SELECT code, name, direction, is_leaf, business_type FROM ledger_account WHERE ztbh = ?";
    if (leafOnly)
        sql += " AND is_leaf = 1";
    if (businessType)
        sql += " AND business_type = ?";
    if (direction)
        sql += " AND direction = ?";
    store::Statement query = context.db.prepare(sql + " ORDER BY code");
    int index = 1;
    query.bind(index++, fund);
    if (businessType)
        query.bind(index++, *businessType);
    if (direction)
        query.bind(index, *direction);
    return {0, ResultBuilder::readAll(query, {{"VC_CODE", ColumnKind::Text, 50},
                                              {"vc_name", ColumnKind::Text, 200},
                                              {"l_jdfx", ColumnKind::Integer},
                                              {"l_leaf", ColumnKind::Integer},
                                              {"l_ywlb", ColumnKind::Integer}})};
}

} // namespace

void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("GetDictionary_YHCKJX"), Dispatcher::Access::Read, dictionary);
    dispatcher.add(QStringLiteral("GetGrants_YHCKJX"), Dispatcher::Access::Read, grants);
    dispatcher.add(QStringLiteral("GetOperators_YHCKJX"), Dispatcher::Access::Read, operators);
    dispatcher.add(QStringLiteral("GetDatabaseDate_YHCKJX"), Dispatcher::Access::Read, databaseDate);
    dispatcher.add(QStringLiteral("GetFunds_YHCKJX"), Dispatcher::Access::Read, funds);
    dispatcher.add(QStringLiteral("GetLedgerAccounts_YHCKJX"), Dispatcher::Access::Read, ledgerAccounts);
}

} // namespace server::HostMethods
