// The database file: opened in write-ahead-log mode with foreign keys on, migrated once,
// refused when it is not ours or newer than this program.
#include "store/Database.h"
#include "store/DemoData.h"
#include "store/Migrations.h"
#include "store/SqlError.h"
#include "transport/Service.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace server::store {
namespace {

// Works on the store directly and so does without ServerFixture. Each test gets a fresh temporary
// folder, removed with its files when the fixture goes; databases held in a test's local variables
// are closed before that.
class StoreTest : public ::testing::Test {
protected:
    // Only builds the path; the file appears when something opens or writes it.
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

QString pragma(Database& db, const char* name) {
    Statement query = db.prepare(std::string("PRAGMA ") + name);
    return query.step() ? query.text(0) : QString();
}

TEST_F(StoreTest, NewFileIsMigratedWithWalAndForeignKeys) {
    const std::unique_ptr<Database> db = Database::open(file("new.db"));
    // Compared with latestVersion and not a fixed number, so adding a migration needs no change
    // here.
    EXPECT_EQ(db->schemaVersion(), Migrations::latestVersion());
    EXPECT_EQ(pragma(*db, "journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma(*db, "foreign_keys"), QStringLiteral("1"));
    // Foreign keys hold: a setting of a fund account set that does not exist is refused.
    EXPECT_THROW(db->exec("INSERT INTO accrual_setting (ztbh, bh, state) VALUES (42, 1, 0)"), SqlError);
}

TEST_F(StoreTest, ReopeningKeepsDataAndAppliesNothingTwice) {
    {
        // The inner block closes this connection before the file is opened again, so the second
        // half reads what reached the disk.
        const std::unique_ptr<Database> db = Database::open(file("kept.db"));
        QString error;
        ASSERT_TRUE(DemoData::load(*db, &error)) << error.toStdString();
        // A second load is refused because account sets are already there.
        EXPECT_FALSE(DemoData::load(*db, &error));
        EXPECT_EQ(error, QStringLiteral("数据库中已有账套数据，演示数据只能装入新数据库"));
    }
    const std::unique_ptr<Database> db = Database::open(file("kept.db"));
    Statement versions = db->prepare("SELECT COUNT(*) FROM schema_version");
    ASSERT_TRUE(versions.step());
    // There is one row for each migration applied, so a migration run again on reopening would
    // raise the count above latestVersion.
    EXPECT_EQ(versions.integer(0), Migrations::latestVersion());
    Statement settings = db->prepare("SELECT COUNT(*) FROM accrual_setting");
    ASSERT_TRUE(settings.step());
    // Eight is the number of demo settings: they survived the reopening, and the refused second
    // load added none.
    EXPECT_EQ(settings.integer(0), 8);
}

TEST_F(StoreTest, FilesThatAreNotOursAreRefused) {
    {
        const std::unique_ptr<Database> db = Database::open(file("future.db"));
        // The file starts out valid and is then marked with version 99, higher than this program
        // knows.
        db->exec("INSERT INTO schema_version (version) VALUES (99)");
    }
    try {
        Database::open(file("future.db"));
        // Without this the test would pass silently if the open succeeded; the try block is used
        // because the message is checked too.
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const SqlError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("高于本程序支持的版本"))) << error.what();
    }

    QFile text(file("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Filler that lacks the header of an SQLite file.
    text.write(QByteArray(4096, 'x'));
    text.close();
    QString error;
    // Service::open reports failure with a null pointer and a text, where Database::open throws.
    EXPECT_EQ(Service::open(file("notes.txt"), &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("无法打开数据库"))) << error.toStdString();
    // The parent folders do not exist, and opening does not create them.
    EXPECT_EQ(Service::open(file("missing/folder/x.db"), &error), nullptr);
}

} // namespace
} // namespace server::store
