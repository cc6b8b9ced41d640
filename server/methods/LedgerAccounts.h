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
// The codes, in their order, that name no account of the fund account set's ledger.
QStringList missing(store::Database& db, int ztbh, const QStringList& codes);

} // namespace LedgerAccounts

} // namespace server
