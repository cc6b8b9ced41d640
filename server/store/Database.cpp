#include "store/Database.h"

#include "store/Migrations.h"
#include "store/SqlError.h"

#include <sqlite3.h>
#include <string>

namespace server::store {

std::unique_ptr<Database> Database::open(const QString& path) {
    sqlite3* handle = nullptr;
    const QByteArray file = path.toUtf8();
    // One caller at a time uses a connection (the service serializes its calls), so SQLite's own
    // per-call locking is not needed.
    const int rc = sqlite3_open_v2(file.constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        sqlite3_close(handle);
        throw SqlError(rc, message);
    }
    std::unique_ptr<Database> db(new Database(handle));
    sqlite3_extended_result_codes(handle, 1);
    // A writer waits this long for the others' transactions before the call fails with a
    // message to try again (server/README.md).
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    db->exec("PRAGMA journal_mode = WAL");
    db->exec("PRAGMA synchronous = NORMAL");
    db->exec("PRAGMA foreign_keys = ON");
    Migrations::apply(*db);
    return db;
}

Database::~Database() {
    sqlite3_close(m_db);
}

void Database::exec(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw SqlError(rc, error);
    }
}

Statement Database::prepare(std::string_view sql) {
    return Statement(m_db, sql);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

int Database::schemaVersion() const {
    Statement query(m_db, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

} // namespace server::store
