/*
 * Picks the engine from the environment and gives each test an empty database on it. The
 * constructor makes the choice once and keeps it as a locator, with a schema name only if it
 * created a schema. Later connections go through that locator, so they reach the same database,
 * and the destructor takes the schema name as its sign that there is something to drop.
 */
#include "server/TestDatabase.h"

#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

namespace server::test {

namespace {

// The cluster's URL with the schema as the connection's search path.
QString withSchema(const QString& url, const QString& schema) {
    QUrl located(url);
    QUrlQuery query(located);
    // PostgreSQL applies this option when a session starts, so unqualified table names resolve to
    // the test's schema.
    query.addQueryItem(QStringLiteral("options"), QStringLiteral("-csearch_path=") + schema);
    located.setQuery(query);
    return located.toString(QUrl::FullyEncoded);
}

QString newSchemaName() {
    // The process number separates parallel runs, the counter separates databases within one run.
    static std::atomic<int> counter{0};
    return QStringLiteral("t%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter++)
        .arg(QRandomGenerator::global()->generate() % 1000000);
}

} // namespace

bool TestDatabase::postgresWanted() {
    return qEnvironmentVariable("YHCKJX_TEST_BACKEND") == QLatin1StringView("postgresql");
}

std::optional<QString> TestDatabase::postgresUrl() {
    const QString url = qEnvironmentVariable("YHCKJX_TEST_POSTGRES");
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

const char* TestDatabase::unavailable() {
    if (postgresWanted() && !postgresUrl())
        return "no PostgreSQL cluster: YHCKJX_TEST_POSTGRES is not set (scripts/test starts one)";
    return "";
}

TestDatabase::TestDatabase(const QString& folder, const QString& name) {
    // PostgreSQL wanted without a URL also falls through to the file, so unavailable has to be
    // asked first.
    const std::optional<QString> cluster = postgresWanted() ? postgresUrl() : std::nullopt;
    if (!cluster) {
        m_locator = QDir(folder).filePath(name);
        return;
    }
    m_schema = newSchemaName();
    store::Database::open(*cluster)->exec("CREATE SCHEMA " + m_schema.toStdString());
    m_locator = withSchema(*cluster, m_schema);
}

TestDatabase::~TestDatabase() {
    if (m_schema.isEmpty())
        return;
    // An exception leaving a destructor would end the whole test program.
    try {
        store::Database::open(*postgresUrl())->exec("DROP SCHEMA " + m_schema.toStdString() + " CASCADE");
    } catch (...) {
        // The cluster is thrown away after the run; a schema left behind harms nothing.
    }
}

std::unique_ptr<store::Database> TestDatabase::open() const {
    return store::Database::open(m_locator);
}

} // namespace server::test
