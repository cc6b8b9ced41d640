#pragma once

#include <QString>
#include <QStringList>

namespace server {

namespace store {
class Database;
}

namespace LedgerAccounts {

// Codes of a comma-separated list, trimmed, empty pieces left out, in their order.
QStringList splitCodes(const QString& codes);
// The code names a leaf account of the fund account set's ledger; `role` names the account's
// use in the refusal ("借方科目").
void requireLeaf(store::Database& db, int ztbh, const QString& code, const QString& role);
bool exists(store::Database& db, int ztbh, const QString& code);

} // namespace LedgerAccounts

} // namespace server
