#pragma once

#include "store/Statement.h"

#include <QString>
#include <memory>
#include <string_view>

namespace server::store {

class ConnectionBackend;

// One connection to the service's database, brought up to date by the migrations when opened.
// Used by one thread at a time. The database is an SQLite file (write-ahead log, foreign keys
// enforced) or a PostgreSQL database; the SQL is the same for both.
class Database {
public:
    enum class Engine { Sqlite, Postgres };
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 30'000;

    // Opens and migrates the database a locator names: "postgresql://..." (or "postgres://..."),
    // a libpq connection URL; "sqlite:FILE" or a plain FILE, created when absent. Throws SqlError
    // when the database cannot be used or is not a database of this service.
    static std::unique_ptr<Database> open(const QString& locator);
    static Engine engineOf(const QString& locator);
    // The locator as a message may show it: without the password a URL may hold.
    static QString describe(const QString& locator);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Engine engine() const { return m_engine; }
    // Runs SQL text that may hold several statements and binds nothing.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    int schemaVersion();
    // False once the connection to a database server is lost.
    bool isUsable();

private:
    friend class Transaction;
    Database(std::unique_ptr<ConnectionBackend> connection, Engine engine);
    std::unique_ptr<ConnectionBackend> m_connection;
    Engine m_engine;
};

} // namespace server::store
