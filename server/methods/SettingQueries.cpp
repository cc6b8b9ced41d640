/*
 * Answers three read requests about settings from one shared join of accrual_setting and
 * setting_version, copying the selected columns into a recordset. registerAll hands the handlers
 * to the dispatcher; each reads its parameters, checks access to the account sets it is asked
 * about before it queries their settings, and lets readsPending decide whether pending rows come
 * first. Columns are found by position throughout, so the Column enum, the select list in
 * settingQuery and the cell tables have to change together.
 */
#include "methods/SettingQueries.h"

#include "methods/AccountNames.h"
#include "methods/CallContext.h"
#include "methods/DateText.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/MethodError.h"
#include "methods/Params.h"
#include "methods/ResultBuilder.h"
#include "methods/SettingStore.h"
#include "methods/VerificationPolicy.h"
#include "store/Database.h"

#include <string>

namespace server::SettingQueries {

namespace {

// Columns of the setting query that list and view share.
enum Column {
    // The values are positions in settingQuery's select list, counted from 0. Those from
    // cDepositName to cBenchmark, 4 to 18, must match the order and number of
    // SettingStore::kValueColumns; a column added there without a twin here would shift the
    // modifier and verifier as well.
    cBh,
    cZtbh,
    cState,
    cSlot,
    cDepositName,
    cDepositNo,
    cAccrualType,
    cAnnualRate,
    cDaysPerYear,
    cPostingLag,
    cBegin,
    cEnd,
    cCorresponding,
    cDebit,
    cCredit,
    cInterest,
    cTax,
    cRateType,
    cBenchmark,
    cModifier,
    cVerifier,
};

// slotChoice extends the join condition and so has to begin with a space and AND; its parameters
// stand before those of where and are bound first. Left empty, it lets every version of a setting
// through.
std::string settingQuery(const std::string& slotChoice, const std::string& where) {
    return "SELECT s.bh, s.ztbh, s.state, v.slot, " + std::string(SettingStore::kValueColumns) +
           ", v.modifier_id, v.verifier_id FROM accrual_setting s JOIN setting_version v ON v.ztbh = s.ztbh "
           "AND "
           "v.bh = s.bh" +
           slotChoice + " WHERE " + where;
}

// The row a reader sees: with preferPending (parameter 1) the pending row when there is one,
// else the stored row when there is one (the same rule as SettingHeader::workingSlot).
constexpr const char* kWorkingSlot =
    " AND v.slot = CASE WHEN ? = 1 THEN (CASE WHEN s.state IN (2, 3, 4) THEN 2 ELSE 1 END) "
    "ELSE (CASE WHEN s.state = 2 THEN 2 ELSE 1 END) END";

// Copies the query column to the result field at position field, counted from 0 in the matching
// ResultColumn list.
struct Cell {
    Column column;
    int field;
    ColumnKind kind;
};
// Fills a result field with the names that belong to the codes in one query column.
struct NameCell {
    Column codes;
    int field;
};

void fillCells(const store::Statement& query, data::Recordset& rows, data::Bookmark row,
               const QList<Cell>& cells) {
    for (const Cell& cell : cells)
        ResultBuilder::copyCell(query, cell.column, rows, row, cell.field, cell.kind);
}

// The account-name columns: the names of the codes in the query's code columns.
void fillNames(const store::Statement& query, data::Recordset& rows, data::Bookmark row,
               const QList<NameCell>& names, AccountNames& accounts) {
    // Taken from the row itself, because a list can mix account sets and a code has to be looked
    // up in the ledger of its own set.
    const int ztbh = static_cast<int>(query.integer(cZtbh));
    for (const NameCell& name : names) {
        // A setting without the account gets a null name, which keeps "not set" apart from empty
        // text.
        if (query.isNull(name.codes)) {
            rows.setNull(row, name.field);
            continue;
        }
        rows.setText(row, name.field, accounts.join(ztbh, query.textView(name.codes)));
    }
}

// Get_YHCKJX_List: the columns of the settings list.
const QList<ResultColumn> kListColumns{
    {"L_BH", ColumnKind::Integer},      {"L_ZTBH", ColumnKind::Integer},
    {"VC_YH", ColumnKind::Text, 100},   {"VC_ZH", ColumnKind::Text, 32},
    {"VC_JXLB", ColumnKind::Text, 2},   {"EN_NLL", ColumnKind::Rate},
    {"L_JXTS", ColumnKind::Integer},    {"D_BEGIN", ColumnKind::Date},
    {"D_END", ColumnKind::Date},        {"VC_DYKMMC", ColumnKind::Text},
    {"VC_JFKMMC", ColumnKind::Text},    {"VC_DFKMMC", ColumnKind::Text},
    {"VC_LXDZKMMC", ColumnKind::Text},  {"VC_LXSDSKMMC", ColumnKind::Text},
    {"L_JZRQ", ColumnKind::Integer},    {"L_LLLB", ColumnKind::Integer},
    {"VC_JZLL", ColumnKind::Text, 50},  {"VC_LLR", ColumnKind::IdText, 20},
    {"VC_FHR", ColumnKind::IdText, 20}, {"state", ColumnKind::Integer},
};
// Fields 9 to 13 are left out because kListNames fills them; between them the two tables cover all
// 20 columns.
const QList<Cell> kListCells{
    {cBh, 0, ColumnKind::Integer},
    {cZtbh, 1, ColumnKind::Integer},
    {cDepositName, 2, ColumnKind::Text},
    {cDepositNo, 3, ColumnKind::Text},
    {cAccrualType, 4, ColumnKind::Text},
    {cAnnualRate, 5, ColumnKind::Rate},
    {cDaysPerYear, 6, ColumnKind::Integer},
    {cBegin, 7, ColumnKind::Date},
    {cEnd, 8, ColumnKind::Date},
    {cPostingLag, 14, ColumnKind::Integer},
    {cRateType, 15, ColumnKind::Integer},
    {cBenchmark, 16, ColumnKind::Text},
    {cModifier, 17, ColumnKind::IdText},
    {cVerifier, 18, ColumnKind::IdText},
    {cState, 19, ColumnKind::Integer},
};
const QList<NameCell> kListNames{
    {cCorresponding, 9}, {cDebit, 10}, {cCredit, 11}, {cInterest, 12}, {cTax, 13}};

// View_YHCKJX_Item: codes and names of every account, and the change flag l_xgbz.
const QList<ResultColumn> kViewColumns{
    {"L_BH", ColumnKind::Integer},        {"l_ztbh", ColumnKind::Integer},
    {"vc_yh", ColumnKind::Text, 100},     {"vc_zh", ColumnKind::Text, 32},
    {"vc_jxlb", ColumnKind::Text, 2},     {"en_nll", ColumnKind::Rate},
    {"l_jxts", ColumnKind::Integer},      {"l_jzrq", ColumnKind::Integer},
    {"d_begin", ColumnKind::Date},        {"D_END", ColumnKind::Date},
    {"VC_DYKM", ColumnKind::Text},        {"vc_dykmmc", ColumnKind::Text},
    {"vc_jfkm", ColumnKind::Text, 50},    {"vc_jfkmmc", ColumnKind::Text},
    {"vc_dfkm", ColumnKind::Text, 50},    {"vc_dfkmmc", ColumnKind::Text},
    {"vc_lxdzkm", ColumnKind::Text, 50},  {"vc_lxdzkmmc", ColumnKind::Text},
    {"vc_lxsdskm", ColumnKind::Text, 50}, {"vc_lxsdskmmc", ColumnKind::Text},
    {"L_LLLB", ColumnKind::Integer},      {"VC_JZLL", ColumnKind::Text, 50},
    {"l_xgbz", ColumnKind::Integer},      {"state", ColumnKind::Integer},
    {"VC_LLR", ColumnKind::IdText, 20},   {"VC_FHR", ColumnKind::IdText, 20},
};
// The odd fields from 11 to 19 belong to kViewNames, each next to the code it explains, and field
// 22 is set by view itself.
const QList<Cell> kViewCells{
    {cBh, 0, ColumnKind::Integer},          {cZtbh, 1, ColumnKind::Integer},
    {cDepositName, 2, ColumnKind::Text},    {cDepositNo, 3, ColumnKind::Text},
    {cAccrualType, 4, ColumnKind::Text},    {cAnnualRate, 5, ColumnKind::Rate},
    {cDaysPerYear, 6, ColumnKind::Integer}, {cPostingLag, 7, ColumnKind::Integer},
    {cBegin, 8, ColumnKind::Date},          {cEnd, 9, ColumnKind::Date},
    {cCorresponding, 10, ColumnKind::Text}, {cDebit, 12, ColumnKind::Text},
    {cCredit, 14, ColumnKind::Text},        {cInterest, 16, ColumnKind::Text},
    {cTax, 18, ColumnKind::Text},           {cRateType, 20, ColumnKind::Integer},
    {cBenchmark, 21, ColumnKind::Text},     {cState, 23, ColumnKind::Integer},
    {cModifier, 24, ColumnKind::IdText},    {cVerifier, 25, ColumnKind::IdText},
};
const QList<NameCell> kViewNames{
    {cCorresponding, 11}, {cDebit, 13}, {cCredit, 15}, {cInterest, 17}, {cTax, 19}};
// Position of l_xgbz in kViewColumns. It has no query column behind it, so it has to be moved by
// hand when the columns before it change.
constexpr int kViewChangeFlag = 22;

// Readers say whether they work inside the verification cycle; without a word, the service's
// own parameter decides.
bool readsPending(const CallContext& context, const Params& params) {
    return params.flag(QStringLiteral("verify"), VerificationPolicy::read(context.db).enabled());
}

MethodResult list(const CallContext& context, const Params& params) {
    const QList<int> funds = params.int32List(QStringLiteral("ztbh"));
    const QDate begin = params.date(QStringLiteral("begindate"));
    const QDate end = params.date(QStringLiteral("enddate"));
    const bool preferPending = readsPending(context, params);
    // Runs over all requested sets before any setting is read, so a refusal for one set fails the
    // whole request instead of quietly leaving its rows out.
    for (const int ztbh : funds)
        Grants::requireAccess(context, ztbh);

    MethodResult result{0, ResultBuilder::make(kListColumns)};
    // The placeholder text below starts with one "?", which would have nothing to bind for an
    // empty list. The caller gets the columns without rows.
    if (funds.isEmpty())
        return result;
    std::string placeholders = "?";
    // Adds one placeholder for each further set: three sets give "?, ?, ?". The same text serves
    // the count query.
    for (qsizetype i = 1; i < funds.size(); ++i)
        placeholders += ", ?";
    store::Statement query = context.db.prepare(
        settingQuery(kWorkingSlot, "s.ztbh IN (" + placeholders +
                                       ") AND v.begin_date <= ? AND (v.end_date IS NULL OR v.end_date >= ?) "
                                       "ORDER BY s.ztbh, s.bh"));
    int index = 1;
    // Bound first because the slot choice sits in the join, ahead of the WHERE clause. The account
    // sets follow, then the two dates.
    query.bind(index++, preferPending ? 1 : 0);
    for (const int ztbh : funds)
        query.bind(index++, ztbh);
    // The end of the period is compared with the setting's begin and the begin with its end, which
    // finds overlaps: asked for days 10 to 20, a setting running from day 5 to 12 is listed, one
    // starting on day 21 is not. A setting without an end date only has to begin in time.
    query.bind(index++, DateText::toSql(end));
    query.bind(index, DateText::toSql(begin));

    // The sets' settings bound the rows: one reservation instead of growing every column.
    store::Statement count =
        context.db.prepare("SELECT COUNT(*) FROM accrual_setting WHERE ztbh IN (" + placeholders + ")");
    // Counts without the date filter, so the figure may exceed the rows returned; it is used for
    // the reservation only.
    for (qsizetype i = 0; i < funds.size(); ++i)
        count.bind(int(i) + 1, funds[i]);
    data::Recordset& rows = *result.rows;
    if (count.step())
        rows.reserve(count.integer(0));

    // Made once for the whole request with all its sets, so the rows share one name lookup object.
    AccountNames accounts(context.db, funds);
    while (query.step()) {
        const data::Bookmark row = rows.appendRow();
        fillCells(query, rows, row, kListCells);
        fillNames(query, rows, row, kListNames, accounts);
    }
    return result;
}

// View_YHCKJX_Item: the setting's row; with verify 1 and Action "View" a pending modification
// comes with the stored row it replaces (pending first).
MethodResult view(const CallContext& context, const Params& params) {
    const SettingKey key{params.int32(QStringLiteral("ztbh")), params.integer(QStringLiteral("bh"))};
    const bool preferPending = readsPending(context, params);
    const QString action =
        params.optionalText(QStringLiteral("Action")).value_or(QStringLiteral("View")).trimmed();
    // Compared without regard to case, and a missing Action counts as "View"; anything other than
    // the two words is refused, not treated as a default.
    if (action.compare(u"View", Qt::CaseInsensitive) != 0 &&
        action.compare(u"Edit", Qt::CaseInsensitive) != 0)
        throw MethodError(ErrorCode::BadParameter,
                          QStringLiteral("参数“Action”的值“%1”无效，应为View或Edit").arg(excerpt(action)));
    Grants::requireAccess(context, key.ztbh);
    const SettingHeader setting = SettingStore::require(context.db, key);
    // Limited to Modified because only there do two differing versions exist: a new setting has no
    // stored row yet, and the pending row of a deletion is a copy of the stored one. "Edit" gets
    // the working row alone.
    const bool bothRows = preferPending && setting.state == SettingState::Modified &&
                          action.compare(u"View", Qt::CaseInsensitive) == 0;
    const int shownSlot = int(setting.workingSlot(preferPending));

    // No slot choice is passed, so both versions may come back and the loop does the choosing.
    // Descending order puts the pending row, slot 2, before the stored one, slot 1.
    store::Statement query =
        context.db.prepare(settingQuery("", "s.ztbh = ? AND s.bh = ? ORDER BY v.slot DESC"));
    query.bind(1, key.ztbh).bind(2, key.bh);
    MethodResult result{0, ResultBuilder::make(kViewColumns)};
    AccountNames accounts(context.db, {key.ztbh});
    while (query.step()) {
        const int slot = static_cast<int>(query.integer(cSlot));
        // Unless both rows are wanted, only the version picked by workingSlot gets through.
        if (!bothRows && slot != shownSlot)
            continue;
        const data::Bookmark row = result.rows->appendRow();
        fillCells(query, *result.rows, row, kViewCells);
        fillNames(query, *result.rows, row, kViewNames, accounts);
        // The pending row carries the setting's state and the stored row 1, so a modification
        // shown with both rows is flagged 3 on the first and 1 on the second.
        result.rows->setInt(row, kViewChangeFlag, slot == int(Slot::Pending) ? setting.state : 1);
    }
    return result;
}

// GetAccount_YHCKJX: the accounts and period of a setting, for the copy checks. A setting that
// does not exist gives no row.
MethodResult accounts(const CallContext& context, const Params& params) {
    const SettingKey key{params.int32(QStringLiteral("ztbh")), params.integer(QStringLiteral("bh"))};
    const bool preferPending = readsPending(context, params);
    Grants::requireAccess(context, key.ztbh);
    store::Statement query = context.db.prepare(settingQuery(kWorkingSlot, "s.ztbh = ? AND s.bh = ?"));
    // The slot choice comes first here too, ahead of the two key parts.
    query.bind(1, preferPending ? 1 : 0).bind(2, key.ztbh).bind(3, key.bh);
    static const QList<ResultColumn> columns{
        {"VC_LXDZKM", ColumnKind::Text, 50},  {"vc_dfkm", ColumnKind::Text, 50},
        {"vc_jfkm", ColumnKind::Text, 50},    {"vc_dykm", ColumnKind::Text, 500},
        {"VC_LXSDSKM", ColumnKind::Text, 50}, {"d_begin", ColumnKind::Date},
        {"d_end", ColumnKind::Date},
    };
    // The result has its own column order, starting with the interest account, so each field is
    // paired with its query column here instead of following the enum.
    static const QList<Cell> cells{
        {cInterest, 0, ColumnKind::Text},      {cCredit, 1, ColumnKind::Text}, {cDebit, 2, ColumnKind::Text},
        {cCorresponding, 3, ColumnKind::Text}, {cTax, 4, ColumnKind::Text},    {cBegin, 5, ColumnKind::Date},
        {cEnd, 6, ColumnKind::Date},
    };
    MethodResult result{0, ResultBuilder::make(columns)};
    // One step is enough, as the slot choice admits a single version of the setting. Without a
    // match the columns are returned with no row, where view would go through
    // SettingStore::require.
    if (query.step())
        fillCells(query, *result.rows, result.rows->appendRow(), cells);
    return result;
}

} // namespace

// The handlers are local to this source file, so this registration is the way to reach them. The
// names are the ones requests carry, and all three are entered with read access.
void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("Get_YHCKJX_List"), Dispatcher::Access::Read, list);
    dispatcher.add(QStringLiteral("View_YHCKJX_Item"), Dispatcher::Access::Read, view);
    dispatcher.add(QStringLiteral("GetAccount_YHCKJX"), Dispatcher::Access::Read, accounts);
}

} // namespace server::SettingQueries
