/*
 * Opens the engine that a locator's prefix selects and passes calls on to its backend, so callers
 * use one Database type for both. A connection from open has been through Migrations::apply before
 * the caller gets it.
 */
#include "store/Database.h"

#include "store/Backend.h"
#include "store/Migrations.h"
#include "store/PostgresBackend.h"
#include "store/SqliteBackend.h"

#include <QUrl>

namespace server::store {

namespace {

const QLatin1StringView kSqlitePrefix("sqlite:");

bool isPostgresUrl(const QString& locator) {
    return locator.startsWith(QLatin1StringView("postgresql://")) ||
           locator.startsWith(QLatin1StringView("postgres://"));
}

} // namespace

Database::Engine Database::engineOf(const QString& locator) {
    return isPostgresUrl(locator) ? Engine::Postgres : Engine::Sqlite;
}

QString Database::describe(const QString& locator) {
    if (!isPostgresUrl(locator))
        return locator;
    QUrl url(locator);
    url.setPassword(QString());
    url.setQuery(QString()); // may name a password too
    return url.toString();
}

// "sqlite:a.db" passes on a.db, and "sqlite::memory:" passes on ":memory:". If the migrations
// throw, db closes the new connection on the way out.
std::unique_ptr<Database> Database::open(const QString& locator) {
    std::unique_ptr<Database> db;
    if (isPostgresUrl(locator))
        db.reset(new Database(openPostgres(locator), Engine::Postgres));
    else if (locator.startsWith(kSqlitePrefix))
        db.reset(new Database(openSqlite(locator.mid(kSqlitePrefix.size())), Engine::Sqlite));
    else
        db.reset(new Database(openSqlite(locator), Engine::Sqlite));
    Migrations::apply(*db);
    return db;
}

Database::Database(std::unique_ptr<ConnectionBackend> connection, Engine engine)
    : m_connection(std::move(connection))
    , m_engine(engine) {}

// Defined here because destroying m_connection needs the complete ConnectionBackend.
Database::~Database() = default;

void Database::exec(std::string_view sql) {
    m_connection->exec(sql);
}

Statement Database::prepare(std::string_view sql) {
    return Statement(m_connection->prepare(sql));
}

int Database::changes() const {
    return m_connection->changes();
}

// Needs the schema_version table, which Migrations::apply creates first; with no rows COALESCE
// turns the null maximum into 0, so a new database counts as version 0.
int Database::schemaVersion() {
    Statement query = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

bool Database::isUsable() {
    return m_connection->isUsable();
}

} // namespace server::store
