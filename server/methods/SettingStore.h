#pragma once

#include "methods/SettingValues.h"

#include <QDateTime>
#include <optional>

namespace server {

namespace store {
class Database;
class Statement;
} // namespace store

// The stored settings: their headers (state) and their versions (stored and pending rows).
namespace SettingStore {

std::optional<SettingHeader> find(store::Database& db, const SettingKey& key);
// The setting, or a refusal (NotFound) that tells the operator to refresh the list.
SettingHeader require(store::Database& db, const SettingKey& key);
std::optional<SettingHeader> findByNumber(store::Database& db, std::int64_t bh);
std::optional<SettingValues> loadValues(store::Database& db, const SettingKey& key, Slot slot);
std::optional<int> modifierOf(store::Database& db, const SettingKey& key, Slot slot);

// A new setting under a number issued for it, which it takes over.
void create(store::Database& db, const SettingKey& key, int state);
void setState(store::Database& db, const SettingKey& key, int state);
void setRatesPending(store::Database& db, const SettingKey& key, bool pending);
void setPriorState(store::Database& db, const SettingKey& key, std::optional<int> state);

// Who contributed to the row of a slot (slot 1: a row written without verification; slot 2:
// the pending change) since the setting was last verified.
void addContributor(store::Database& db, const SettingKey& key, Slot slot, int operatorId);
void dropContributors(store::Database& db, const SettingKey& key, std::optional<Slot> slot); // none: all
// The pending change's contributors become those of the stored row (it was applied unverified).
void promoteContributors(store::Database& db, const SettingKey& key);
bool hasContributed(store::Database& db, const SettingKey& key, int operatorId);
// Writes the values of a slot (created when absent) and makes the operator its modifier.
void writeValues(store::Database& db, const SettingKey& key, Slot slot, const SettingValues& values,
                 int modifier, const QDateTime& now);
// A copy of the stored row as the pending row, modified by the operator.
void copyStoredToPending(store::Database& db, const SettingKey& key, int modifier, const QDateTime& now);
// The pending row replaces the stored row.
void promotePending(store::Database& db, const SettingKey& key);
void dropVersion(store::Database& db, const SettingKey& key, Slot slot);
void setModifier(store::Database& db, const SettingKey& key, Slot slot, int modifier, const QDateTime& now);
void setVerifier(store::Database& db, const SettingKey& key, Slot slot, std::optional<int> verifier,
                 const QDateTime& now);
// Removes the setting, its versions and every rate item of its number.
void remove(store::Database& db, const SettingKey& key);

// The version columns in the order readValues expects, for queries that select them.
inline constexpr const char* kValueColumns =
    "deposit_name, deposit_no, accrual_type, annual_rate_e6, days_per_year, posting_lag, begin_date, "
    "end_date, "
    "corresponding_accounts, debit_account, credit_account, interest_account, tax_account, rate_type, "
    "benchmark_rate";
inline constexpr int kValueColumnCount = 15;
// The values of a query's current row, starting at column `first`.
SettingValues readValues(const store::Statement& query, int first);

} // namespace SettingStore

} // namespace server
