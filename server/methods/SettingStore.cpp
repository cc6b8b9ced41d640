/*
 * Keeps settings in three tables: accrual_setting for the header with its state, setting_version
 * for the values of a slot (1 stored, 2 pending), and setting_contributor for the operators who
 * worked on a slot. A change reaches slot 2 through writeValues or copyStoredToPending, and
 * promotePending later turns that row into slot 1. The functions that write or move versions leave
 * the header and the contributors alone, so callers update those in separate calls. No function
 * here begins a transaction, though several run more than one statement, so holding such steps
 * together is up to the caller.
 */
#include "methods/SettingStore.h"

#include "methods/DateText.h"
#include "methods/MethodError.h"
#include "methods/RateStore.h"
#include "store/Database.h"

#include <string>

namespace server::SettingStore {

namespace {

// NULL becomes no value, so it stays distinct from a stored empty text.
std::optional<QString> optionalText(const store::Statement& query, int column) {
    if (query.isNull(column))
        return std::nullopt;
    return query.text(column);
}

// Steps the query itself, so the query must arrive bound but not yet stepped. Columns are taken by
// position: ztbh, bh, state, rates_pending, prior_state. The prior state is read as an optional
// because 0 is itself a state, Unverified, and could not stand for "none".
std::optional<SettingHeader> readHeader(store::Statement& query) {
    if (!query.step())
        return std::nullopt;
    const std::optional<std::int64_t> prior = query.optionalInteger(4);
    return SettingHeader{SettingKey{static_cast<int>(query.integer(0)), query.integer(1)},
                         static_cast<int>(query.integer(2)), query.integer(3) != 0,
                         prior ? std::optional<int>(int(*prior)) : std::nullopt};
}

// Binds the fifteen values from parameter `first` on.
void bindValues(store::Statement& query, int first, const SettingValues& values) {
    // The order must match kValueColumns and the SET list in writeValues, since position alone
    // ties a value to its column. With first = 4 the deposit name goes to parameter 4 and the
    // benchmark rate to parameter 18.
    query.bind(first, values.depositName)
        .bind(first + 1, values.depositNo)
        .bind(first + 2, values.accrualType)
        .bind(first + 3, values.annualRateE6)
        .bind(first + 4, values.daysPerYear)
        .bind(first + 5, values.postingLag)
        .bind(first + 6, DateText::toSql(values.beginDate))
        .bind(first + 7, DateText::toSql(values.endDate))
        .bind(first + 8, values.correspondingAccounts)
        .bind(first + 9, values.debitAccount)
        .bind(first + 10, values.creditAccount)
        .bind(first + 11, values.interestAccount)
        .bind(first + 12, values.taxAccount)
        .bind(first + 13, values.rateType)
        .bind(first + 14, values.benchmarkRate);
}

// Takes two parameters, so whatever follows the key starts at first + 2.
void bindKey(store::Statement& query, int first, const SettingKey& key) {
    query.bind(first, key.ztbh).bind(first + 1, key.bh);
}

} // namespace

// The counterpart of bindValues, in the order of kValueColumns. Result columns count from 0
// whereas parameters count from 1, so a query selecting just these columns passes first = 0.
SettingValues readValues(const store::Statement& query, int first) {
    SettingValues values;
    values.depositName = query.text(first);
    values.depositNo = query.text(first + 1);
    values.accrualType = query.text(first + 2);
    // Stays an integer count of millionths, so no rounding enters here: 15000 stands for 0.015.
    values.annualRateE6 = query.integer(first + 3);
    values.daysPerYear = static_cast<int>(query.integer(first + 4));
    values.postingLag = static_cast<int>(query.integer(first + 5));
    // A begin date that fromSql cannot read becomes a null QDate instead of failing the whole
    // read; isValid() is false for it.
    values.beginDate = DateText::fromSql(query.textView(first + 6)).value_or(QDate());
    values.endDate = query.isNull(first + 7) ? std::nullopt : DateText::fromSql(query.textView(first + 7));
    values.correspondingAccounts = query.text(first + 8);
    values.debitAccount = query.text(first + 9);
    values.creditAccount = query.text(first + 10);
    values.interestAccount = optionalText(query, first + 11);
    values.taxAccount = optionalText(query, first + 12);
    values.rateType = static_cast<int>(query.integer(first + 13));
    values.benchmarkRate = optionalText(query, first + 14);
    return values;
}

std::optional<SettingHeader> find(store::Database& db, const SettingKey& key) {
    store::Statement query = db.prepare(
        "SELECT ztbh, bh, state, rates_pending, prior_state FROM accrual_setting WHERE ztbh = ? AND bh = ?");
    bindKey(query, 1, key);
    return readHeader(query);
}

SettingHeader require(store::Database& db, const SettingKey& key) {
    const std::optional<SettingHeader> setting = find(db, key);
    if (!setting)
        throw MethodError(
            ErrorCode::NotFound,
            QStringLiteral("未找到账套%1中编号为%2的银行存款计息设置，可能已被删除，请刷新后重试")
                .arg(key.ztbh)
                .arg(key.bh));
    return *setting;
}

// The number is enough to find the setting because numbers are unique across fund account sets.
// The key in the returned header tells which set it belongs to.
std::optional<SettingHeader> findByNumber(store::Database& db, std::int64_t bh) {
    store::Statement query =
        db.prepare("SELECT ztbh, bh, state, rates_pending, prior_state FROM accrual_setting WHERE bh = ?");
    query.bind(1, bh);
    return readHeader(query);
}

std::optional<SettingValues> loadValues(store::Database& db, const SettingKey& key, Slot slot) {
    store::Statement query = db.prepare(std::string("SELECT ") + kValueColumns +
                                        " FROM setting_version WHERE ztbh = ? AND bh = ? AND slot = ?");
    bindKey(query, 1, key);
    query.bind(3, int(slot));
    if (!query.step())
        return std::nullopt;
    return readValues(query, 0);
}

// A missing row and a row without a modifier give the same empty answer.
std::optional<int> modifierOf(store::Database& db, const SettingKey& key, Slot slot) {
    store::Statement query =
        db.prepare("SELECT modifier_id FROM setting_version WHERE ztbh = ? AND bh = ? AND slot = ?");
    bindKey(query, 1, key);
    query.bind(3, int(slot));
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return static_cast<int>(query.integer(0));
}

// Writes the header alone; the values need a writeValues call. Taking the number out of
// issued_number also protects its rate items: TemporaryRates::removeExpired deletes the items of
// numbers still listed there once they are too old.
void create(store::Database& db, const SettingKey& key, int state) {
    store::Statement query =
        db.prepare("INSERT INTO accrual_setting (ztbh, bh, state, rates_pending) VALUES (?, ?, ?, 0)");
    bindKey(query, 1, key);
    query.bind(3, state).run();
    // The number is used now: it is no longer one waiting to be used.
    db.prepare("DELETE FROM issued_number WHERE number = ?").bind(1, key.bh).run();
}

void setState(store::Database& db, const SettingKey& key, int state) {
    store::Statement query = db.prepare("UPDATE accrual_setting SET state = ? WHERE ztbh = ? AND bh = ?");
    query.bind(1, state);
    bindKey(query, 2, key);
    query.run();
}

void setPriorState(store::Database& db, const SettingKey& key, std::optional<int> state) {
    store::Statement query =
        db.prepare("UPDATE accrual_setting SET prior_state = ? WHERE ztbh = ? AND bh = ?");
    query.bind(1, state);
    bindKey(query, 2, key);
    query.run();
}

// An operator may work on the same slot repeatedly; ON CONFLICT DO NOTHING lets the repeated
// insert pass without an error.
void addContributor(store::Database& db, const SettingKey& key, Slot slot, int operatorId) {
    store::Statement query = db.prepare("INSERT INTO setting_contributor (ztbh, bh, slot, operator_id) "
                                        "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING");
    bindKey(query, 1, key);
    query.bind(3, int(slot)).bind(4, operatorId).run();
}

// Without a slot the extra condition is left out and the contributors of both slots go. Parameter
// 3 exists only when that condition does, so the SQL text and the bind below must test the same
// optional.
void dropContributors(store::Database& db, const SettingKey& key, std::optional<Slot> slot) {
    store::Statement query =
        db.prepare(std::string("DELETE FROM setting_contributor WHERE ztbh = ? AND bh = ?") +
                   (slot ? " AND slot = ?" : ""));
    bindKey(query, 1, key);
    if (slot)
        query.bind(3, int(*slot));
    query.run();
}

// Merges rather than replaces: with operator 7 on the stored row and 7 and 9 on the pending one,
// the stored row ends up with 7 and 9. The pending entries are dropped last because the INSERT
// reads them.
void promoteContributors(store::Database& db, const SettingKey& key) {
    store::Statement insert = db.prepare(
        "INSERT INTO setting_contributor (ztbh, bh, slot, operator_id) SELECT ztbh, bh, 1, operator_id "
        "FROM setting_contributor WHERE ztbh = ? AND bh = ? AND slot = 2 ON CONFLICT DO NOTHING");
    bindKey(insert, 1, key);
    insert.run();
    dropContributors(db, key, Slot::Pending);
}

// Looks at both slots, so work on either the stored row or the pending change counts.
bool hasContributed(store::Database& db, const SettingKey& key, int operatorId) {
    store::Statement query =
        db.prepare("SELECT 1 FROM setting_contributor WHERE ztbh = ? AND bh = ? AND operator_id = ?");
    bindKey(query, 1, key);
    query.bind(3, operatorId);
    return query.step();
}

void setRatesPending(store::Database& db, const SettingKey& key, bool pending) {
    store::Statement query =
        db.prepare("UPDATE accrual_setting SET rates_pending = ? WHERE ztbh = ? AND bh = ?");
    query.bind(1, pending ? 1 : 0);
    bindKey(query, 2, key);
    query.run();
}

// Tries an UPDATE first and inserts only when no row matched, so the caller need not know whether
// the slot is filled. Either way the row ends up unverified, because setModifier clears the
// verifier.
void writeValues(store::Database& db, const SettingKey& key, Slot slot, const SettingValues& values,
                 int modifier, const QDateTime& now) {
    store::Statement update = db.prepare(
        "UPDATE setting_version SET deposit_name = ?, deposit_no = ?, accrual_type = ?, annual_rate_e6 = ?, "
        "days_per_year = ?, posting_lag = ?, begin_date = ?, end_date = ?, corresponding_accounts = ?, "
        "debit_account = ?, credit_account = ?, interest_account = ?, tax_account = ?, rate_type = ?, "
        "benchmark_rate = ? WHERE ztbh = ? AND bh = ? AND slot = ?");
    bindValues(update, 1, values);
    // The fifteen values take parameters 1 to 15, so the key goes to 16 and 17 and the slot to 18.
    // The INSERT below starts with key and slot instead, and its values run from 4 to 18.
    bindKey(update, kValueColumnCount + 1, key);
    update.bind(kValueColumnCount + 3, int(slot)).run();
    // This count belongs to the UPDATE just run, so no other statement may come between them.
    if (db.changes() == 0) {
        store::Statement insert =
            db.prepare(std::string("INSERT INTO setting_version (ztbh, bh, slot, ") + kValueColumns +
                       ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bindKey(insert, 1, key);
        insert.bind(3, int(slot));
        bindValues(insert, 4, values);
        insert.run();
    }
    // Must follow the insert: setModifier is an UPDATE and would find no row before it.
    setModifier(db, key, slot, modifier, now);
}

// Copies the value columns inside the database; the verifier of the stored row is not carried
// over. If there is no stored row, the SELECT yields nothing and setModifier changes nothing,
// without an error.
void copyStoredToPending(store::Database& db, const SettingKey& key, int modifier, const QDateTime& now) {
    store::Statement query = db.prepare(std::string("INSERT INTO setting_version (ztbh, bh, slot, ") +
                                        kValueColumns + ") SELECT ztbh, bh, 2, " + kValueColumns +
                                        " FROM setting_version WHERE ztbh = ? AND bh = ? AND slot = 1");
    bindKey(query, 1, key);
    query.run();
    setModifier(db, key, Slot::Pending, modifier, now);
}

// The stored row goes first so that two rows never share slot 1. The pending row is renumbered,
// not copied, so its modifier and verifier columns move with it. Call this only when a pending row
// exists: the stored row is deleted in either case.
void promotePending(store::Database& db, const SettingKey& key) {
    dropVersion(db, key, Slot::Stored);
    store::Statement query =
        db.prepare("UPDATE setting_version SET slot = 1 WHERE ztbh = ? AND bh = ? AND slot = 2");
    bindKey(query, 1, key);
    query.run();
}

void dropVersion(store::Database& db, const SettingKey& key, Slot slot) {
    store::Statement query = db.prepare("DELETE FROM setting_version WHERE ztbh = ? AND bh = ? AND slot = ?");
    bindKey(query, 1, key);
    query.bind(3, int(slot)).run();
}

// Changing a row voids its verification, so verifier and time are cleared in the same UPDATE. A
// setVerifier call for the slot must therefore come after this one.
void setModifier(store::Database& db, const SettingKey& key, Slot slot, int modifier, const QDateTime& now) {
    store::Statement query = db.prepare(
        "UPDATE setting_version SET modifier_id = ?, modified_at = ?, verifier_id = NULL, verified_at = NULL "
        "WHERE ztbh = ? AND bh = ? AND slot = ?");
    query.bind(1, modifier).bind(2, DateText::timestampToSql(now));
    bindKey(query, 3, key);
    query.bind(5, int(slot)).run();
}

// Verifier and time go together: without a verifier the time is set to NULL and now is ignored.
void setVerifier(store::Database& db, const SettingKey& key, Slot slot, std::optional<int> verifier,
                 const QDateTime& now) {
    store::Statement query = db.prepare(
        "UPDATE setting_version SET verifier_id = ?, verified_at = ? WHERE ztbh = ? AND bh = ? AND slot = ?");
    query.bind(1, verifier);
    if (verifier)
        query.bind(2, DateText::timestampToSql(now));
    else
        query.bindNull(2);
    bindKey(query, 3, key);
    query.bind(5, int(slot)).run();
}

// Rate items hang on the number, not on the full key, so they are removed through RateStore with
// key.bh alone.
void remove(store::Database& db, const SettingKey& key) {
    store::Statement query = db.prepare("DELETE FROM accrual_setting WHERE ztbh = ? AND bh = ?");
    bindKey(query, 1, key);
    query.run();
    RateStore::removeNumber(db, key.bh);
}

} // namespace server::SettingStore
