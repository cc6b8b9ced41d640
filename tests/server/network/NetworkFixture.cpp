/*
 * Gives each network test a fresh demo database, servers and signed-in clients to work on it, and
 * checks that read its tables directly. SetUp fills the database before a server starts, and the
 * servers get the same locator, so several can share it. The checks open connections of their own
 * and so see what the servers have stored, not what they answer.
 */
#include "server/network/NetworkFixture.h"

#include "store/Database.h"
#include "transport/Service.h"

namespace server::test {

void NetworkFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // The reason is an empty text when a database can be had, so its first character decides. A
    // skip here keeps the test body from running with m_database still null.
    if (*TestDatabase::unavailable())
        GTEST_SKIP() << TestDatabase::unavailable();
    m_database = std::make_unique<TestDatabase>(m_dir.path());
    QString error;
    // The service lives only until SetUp returns, so it is gone before a test starts its servers.
    const std::unique_ptr<Service> service = Service::open(m_database->locator(), &error);
    ASSERT_TRUE(service) << error.toStdString();
    ASSERT_TRUE(service->loadDemoData(&error)) << error.toStdString();
}

std::unique_ptr<ServerProcess> NetworkFixture::startServer(const QStringList& extra) {
    auto server = std::make_unique<ServerProcess>(m_database->locator(), extra);
    // ASSERT cannot be used in a function that returns a value, so callers check isRunning()
    // themselves.
    EXPECT_TRUE(server->isRunning()) << server->failure().toStdString();
    return server;
}

std::unique_ptr<HttpClient> NetworkFixture::signedIn(const ServerProcess& server, int operatorId) {
    QString error;
    std::unique_ptr<HttpClient> client = HttpClient::create(server.url(), &error);
    EXPECT_TRUE(client) << error.toStdString();
    if (!client)
        return client;
    // Demo passwords follow the operator's number, as demo-op2 for operator 2. A refused sign-in
    // fails the test but still returns the client; null means that none could be created.
    const CallResult answer = client->signIn(operatorId, QStringLiteral("demo-op%1").arg(operatorId));
    EXPECT_EQ(answer.code, 0) << answer.error.toStdString();
    return client;
}

std::unique_ptr<store::Database> NetworkFixture::openDatabase() const {
    return m_database->open();
}

void NetworkFixture::expectSettingsConsistent() {
    const std::unique_ptr<store::Database> db = openDatabase();
    store::Statement query = db->prepare(
        "SELECT s.bh, s.state, s.rates_pending, "
        "(SELECT COUNT(*) FROM setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 1), "
        "(SELECT COUNT(*) FROM setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 2) "
        "FROM accrual_setting s ORDER BY s.bh");
    int settings = 0;
    while (query.step()) {
        ++settings;
        const std::int64_t bh = query.integer(0);
        const std::int64_t state = query.integer(1);
        SCOPED_TRACE(testing::Message() << "setting " << bh << " in state " << state);
        // State 1 has only the stored row, state 2 only the pending one, and state 3 both.
        EXPECT_EQ(query.integer(4), state >= 2 && state <= 4 ? 1 : 0);
        EXPECT_EQ(query.integer(3), state == 2 ? 0 : 1);
        if (query.integer(2) != 0) {
            EXPECT_EQ(state, 3);
        }
    }
    // Without a least number of settings, an empty table would pass the loop unchecked.
    EXPECT_GE(settings, 8);
}

std::set<std::int64_t> NetworkFixture::rateFloors(int bh) {
    const std::unique_ptr<store::Database> db = openDatabase();
    // Pending rate items in slot 2 replace those in slot 1 rather than add to them, so just one
    // slot is read.
    store::Statement query =
        db->prepare("SELECT r.tier_floor_e4 FROM rate_item r JOIN accrual_setting s ON s.bh = r.setting_id "
                    "WHERE r.setting_id = ? AND r.slot = CASE WHEN s.rates_pending = 1 THEN 2 ELSE 1 END");
    query.bind(1, bh);
    std::set<std::int64_t> floors;
    while (query.step())
        floors.insert(query.integer(0));
    return floors;
}

std::int64_t NetworkFixture::successesOnRecord(const char* method) {
    const std::unique_ptr<store::Database> db = openDatabase();
    store::Statement query =
        db->prepare("SELECT COUNT(*) FROM audit_entry WHERE method = ? AND return_code >= 0");
    query.bind(1, QString::fromLatin1(method));
    // COUNT(*) yields a row even for no matches, so -1 cannot be mistaken for a count.
    return query.step() ? query.integer(0) : -1;
}

} // namespace server::test
