#pragma once

#include <QString>

namespace server {

namespace store {
class Database;
}

// The stored code lists ("10238" accrual types, "10266" benchmark rates, ...).
namespace Dictionaries {

inline const QString kAccrualTypes = QStringLiteral("10238");
inline const QString kBenchmarkRates = QStringLiteral("10266");
// Lists made from the data itself rather than stored entries.
inline const QString kFundAccounts = QStringLiteral("用户账套");
inline const QString kOperators = QStringLiteral("用户列表");

bool contains(store::Database& db, const QString& dictionary, const QString& code);

} // namespace Dictionaries

} // namespace server
