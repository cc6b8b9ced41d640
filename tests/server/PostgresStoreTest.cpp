// The PostgreSQL engine of the store: placeholders numbered outside quotes and comments, a new
// schema migrated, its failures told apart as SQLite's are (constraint, newer schema).
#include "server/TestDatabase.h"
#include "store/Database.h"
#include "store/Migrations.h"
#include "store/PostgresBackend.h"
#include "store/SqlError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace server::store {
namespace {

TEST(PostgresPlaceholders, AreNumberedOutsideQuotesAndComments) {
    // A line comment ends at its newline, so the mark after it is numbered again and becomes $2. A
    // doubled quote inside a text does not end it, so the mark in 'it''s ?' stays as it is.
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT 1", "SELECT 1"},
        {"WHERE a = ? AND b IN (?, ?)", "WHERE a = $1 AND b IN ($2, $3)"},
        {"WHERE a = '?' AND b = ?", "WHERE a = '?' AND b = $1"},
        {"WHERE \"odd?\" = ? -- what?\nAND c = ?", "WHERE \"odd?\" = $1 -- what?\nAND c = $2"},
        {"WHERE a = 'it''s ?' AND b = ?", "WHERE a = 'it''s ?' AND b = $1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberedPlaceholders(c.sql), c.expected) << c.sql;
}

class PostgresStoreTest : public ::testing::Test {
protected:
    // A skip here returns before m_database is made and keeps the test body from running, so the
    // tests can use the pointer unchecked. An empty text from unavailable() means that the server
    // can be used.
    void SetUp() override {
        if (!test::TestDatabase::postgresWanted())
            GTEST_SKIP() << "the PostgreSQL run only";
        if (*test::TestDatabase::unavailable())
            GTEST_SKIP() << test::TestDatabase::unavailable();
        m_database = std::make_unique<test::TestDatabase>(m_dir.path());
    }
    // Declared before m_database so that it is destroyed after it, and the directory outlives the
    // database object that was given its path.
    QTemporaryDir m_dir;
    std::unique_ptr<test::TestDatabase> m_database;
};

TEST_F(PostgresStoreTest, NewSchemaIsMigratedAndKeepsItsRules) {
    const std::unique_ptr<Database> db = m_database->open();
    EXPECT_EQ(db->engine(), Database::Engine::Postgres);
    EXPECT_EQ(db->schemaVersion(), Migrations::latestVersion());
    // The insert must fail on the reference to fund account set 42, and the error must be
    // recognisable as a constraint violation rather than just any SQL error.
    try {
        db->exec("INSERT INTO accrual_setting (ztbh, bh, state) VALUES (42, 1, 0)");
        ADD_FAILURE() << "a setting of a fund account set that does not exist was stored";
    } catch (const SqlError& error) {
        EXPECT_TRUE(error.isConstraintViolation()) << error.what();
    }
    // Texts travel as UTF-8 both ways, and changes() counts the rows of the last write.
    db->exec("INSERT INTO ledger_system (id, name) VALUES (1, '新会计准则')");
    // Placeholders are bound from 1, while result columns, as in text(0) below, are read from 0.
    db->prepare("UPDATE ledger_system SET name = ? WHERE id = ?").bind(1, u"旧制度").bind(2, 1).run();
    EXPECT_EQ(db->changes(), 1);
    Statement query = db->prepare("SELECT name FROM ledger_system WHERE id = ?");
    query.bind(1, 1);
    // Moves to the first row; without one there would be no column to read, so the test stops
    // here.
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), QStringLiteral("旧制度"));
}

TEST_F(PostgresStoreTest, NewerSchemaIsRefused) {
    // The connection is a temporary and closes at the end of this statement, so the next open
    // reads the version afresh. The test relies on 99 staying above the latest migration.
    m_database->open()->exec("INSERT INTO schema_version (version) VALUES (99)");
    try {
        m_database->open();
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const SqlError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("高于本程序支持的版本"))) << error.what();
    }
}

} // namespace
} // namespace server::store
