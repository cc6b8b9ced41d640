/*
 * Checks account codes against the ledger of one fund account set; a row must match both ztbh and
 * code, so the same code in another set does not count. requireLeaf throws on the first fault of a
 * single code, while missing runs through a whole list, such as splitCodes yields, and collects
 * the failures.
 */
#include "methods/LedgerAccounts.h"

#include "methods/MethodError.h"
#include "store/Database.h"

namespace server::LedgerAccounts {

QStringList splitCodes(const QString& codes) {
    QStringList result;
    for (const QString& piece : codes.split(u','))
        if (const QString code = piece.trimmed(); !code.isEmpty())
            result.append(code);
    return result;
}

void requireLeaf(store::Database& db, int ztbh, const QString& code, const QString& role) {
    store::Statement query = db.prepare("SELECT is_leaf FROM ledger_account WHERE ztbh = ? AND code = ?");
    query.bind(1, ztbh).bind(2, code);
    if (!query.step())
        throw MethodError(ErrorCode::BadParameter,
                          QStringLiteral("%1“%2”在账套%3中不存在").arg(role, excerpt(code)).arg(ztbh));
    if (query.integer(0) == 0)
        throw MethodError(ErrorCode::BadParameter,
                          QStringLiteral("%1“%2”不是末级科目").arg(role, excerpt(code)));
}

QStringList missing(store::Database& db, int ztbh, const QStringList& codes) {
    QStringList result;
    store::Statement query = db.prepare("SELECT 1 FROM ledger_account WHERE ztbh = ? AND code = ?");
    for (const QString& code : codes) {
        // One prepared statement serves the whole list, so it is reset before the next code is
        // bound.
        query.reset();
        query.bind(1, ztbh).bind(2, code);
        if (!query.step())
            result.append(code);
    }
    return result;
}

} // namespace server::LedgerAccounts
