#include "store/SqliteBackend.h"

#include "store/Database.h"
#include "store/SqlError.h"

#include <sqlite3.h>
#include <string>

namespace server::store {

namespace {

class SqliteStatement : public StatementBackend {
public:
    SqliteStatement(sqlite3* db, std::string_view sql)
        : m_db(db) {
        const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindInteger(int index, std::int64_t value) override {
        check(sqlite3_bind_int64(m_stmt, index, value));
    }

    void bindText(int index, QStringView value) override {
        // A null view would bind SQL NULL; an empty text stays an empty text.
        static const char16_t empty = 0;
        const void* data = value.isNull() ? &empty : static_cast<const void*>(value.utf16());
        check(sqlite3_bind_text16(m_stmt, index, data, static_cast<int>(value.size() * 2), SQLITE_TRANSIENT));
    }

    void bindNull(int index) override { check(sqlite3_bind_null(m_stmt, index)); }

    bool step() override {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // sqlite3_step returns the extended code; the message belongs to the connection.
        throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    void reset() override {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }

    QByteArrayView utf8(int column) const override {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        if (!data)
            return {};
        return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK)
            throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

class SqliteConnection : public ConnectionBackend {
public:
    explicit SqliteConnection(sqlite3* db)
        : m_db(db) {}
    ~SqliteConnection() override { sqlite3_close(m_db); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(std::string_view sql) override {
        const std::string text(sql);
        char* message = nullptr;
        const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const QString error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
            sqlite3_free(message);
            throw SqlError(rc, error);
        }
    }

    std::unique_ptr<StatementBackend> prepare(std::string_view sql) override {
        return std::make_unique<SqliteStatement>(m_db, sql);
    }

    int changes() const override { return sqlite3_changes(m_db); }

    // A writer takes the write lock at once, so two writers never deadlock on an upgrade.
    void begin(TransactionMode mode) override {
        exec(mode == TransactionMode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
    }

    bool isUsable() override { return true; }

private:
    sqlite3* m_db;
};

} // namespace

std::unique_ptr<ConnectionBackend> openSqlite(const QString& path) {
    // SQLite counts every allocation under one process-wide mutex unless told not to: with
    // calls on many threads that mutex, not the database, would set the pace. Only possible
    // before SQLite starts; a later call changes nothing.
    static const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)uncounted;
    sqlite3* handle = nullptr;
    const QByteArray file = path.toUtf8();
    // One thread at a time uses a connection, so SQLite's own per-call locking is not needed.
    const int rc = sqlite3_open_v2(file.constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        sqlite3_close(handle);
        throw SqlError(rc, message);
    }
    auto connection = std::make_unique<SqliteConnection>(handle);
    sqlite3_extended_result_codes(handle, 1);
    // A writer waits this long for the others' transactions before the call fails with a
    // message to try again (server/README.md).
    sqlite3_busy_timeout(handle, Database::kBusyTimeoutMs);
    connection->exec("PRAGMA journal_mode = WAL");
    connection->exec("PRAGMA synchronous = NORMAL");
    connection->exec("PRAGMA foreign_keys = ON");
    return connection;
}

} // namespace server::store
