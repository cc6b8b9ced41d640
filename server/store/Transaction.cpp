#include "store/Transaction.h"

#include "store/Backend.h"
#include "store/Database.h"

namespace server::store {

Transaction::Transaction(Database& db, Mode mode)
    : m_db(db) {
    m_db.m_connection->begin(mode == Mode::Write ? ConnectionBackend::TransactionMode::Write
                                                 : ConnectionBackend::TransactionMode::Read);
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
