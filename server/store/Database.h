#pragma once

#include "store/Statement.h"

#include <QString>
#include <memory>
#include <string_view>

struct sqlite3;

namespace server::store {

// One connection to the service's database file: write-ahead log, foreign keys enforced, the
// schema brought up to date by the migrations when opened. Used by one thread at a time.
class Database {
public:
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 30'000;

    // Opens (creating when absent) and migrates the file. Throws SqlError when the file cannot be
    // opened or is not a database of this service.
    static std::unique_ptr<Database> open(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs SQL text that may hold several statements and binds nothing.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    int schemaVersion() const;

private:
    explicit Database(sqlite3* db)
        : m_db(db) {}
    sqlite3* m_db;
};

} // namespace server::store
