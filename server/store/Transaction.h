#pragma once

namespace server::store {

class Database;

// One unit of work: everything between construction and commit() is applied together or not at
// all. A transaction that is destroyed without commit() rolls back.
class Transaction {
public:
    enum class Mode { Read, Write };
    Transaction(Database& db, Mode mode);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace server::store
