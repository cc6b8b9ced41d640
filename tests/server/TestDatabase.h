#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace server::store {
class Database;
}

namespace server::test {

// The database one test runs against. The tests run once per engine: by default an SQLite file
// in the test's folder; with YHCKJX_TEST_BACKEND=postgresql a schema of its own in the cluster
// that YHCKJX_TEST_POSTGRES names (a connection URL; scripts/test starts a throwaway cluster and
// sets it), dropped again when the test ends.
class TestDatabase {
public:
    static bool postgresWanted();
    // The cluster's URL; none when the PostgreSQL run was asked for without a cluster.
    static std::optional<QString> postgresUrl();
    // Why this run has no database for a test (the PostgreSQL run without a cluster); empty when
    // it has one.
    static const char* unavailable();

    // A new, empty database: a file in `folder`, or a new schema.
    explicit TestDatabase(const QString& folder, const QString& name = QStringLiteral("service.db"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What Service::open and the server's --db take.
    const QString& locator() const { return m_locator; }
    bool isPostgres() const { return !m_schema.isEmpty(); }
    std::unique_ptr<store::Database> open() const;

private:
    QString m_locator;
    QString m_schema;
};

} // namespace server::test
