#include "store/Transaction.h"

#include "store/Database.h"

namespace server::store {

Transaction::Transaction(Database& db, Mode mode)
    : m_db(db) {
    // A writer takes the write lock at once, so two writers never deadlock on an upgrade.
    m_db.exec(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_db.exec("ROLLBACK");
    } catch (...) {
        // The connection rolls back by itself when the statement that failed ended the transaction.
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    m_open = false;
}

} // namespace server::store
