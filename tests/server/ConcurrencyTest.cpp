// Twenty writers, each with its own connection to one database file, as twenty hosts would be:
// makers add settings with rate items, edit shared ones and copy one to two fund account sets,
// checkers verify what waits. Every call succeeds or fails with the message to try again, and
// afterwards the stored rows agree with the states, no setting has two pending changes, and no
// number was given twice.
#include "methods/CallFailure.h"
#include "methods/Dispatcher.h"
#include "server/ServerFixture.h"
#include "store/Database.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace server::test {
namespace {

constexpr int kWriters = 20;
constexpr int kCheckers = 5; // writers 0..4 verify, the others make changes
constexpr int kRounds = 6;

struct Tally {
    std::atomic<int> calls{0};
    std::atomic<int> retries{0};
    std::atomic<int> unexpected{0};
    std::atomic<int> settingsMade{0};
    QString firstUnexpected;
    std::mutex mutex;
};

class Writer {
public:
    Writer(Service& service, int index, Tally& tally)
        : m_service(service)
        , m_index(index)
        , m_tally(tally) {}

    void run() {
        for (int round = 0; round < kRounds; ++round)
            m_index < kCheckers ? verifyWhatWaits() : makeChanges(round);
    }

private:
    CallResult call(int operatorId, const QString& method, const QString& param = {}) {
        const CallResult result = m_service.call(operatorId, method, param);
        ++m_tally.calls;
        if (result.code == -9 && result.error == CallFailure::kRetry) {
            ++m_tally.retries;
        } else if (result.code < 0) {
            ++m_tally.unexpected;
            const std::lock_guard lock(m_tally.mutex);
            if (m_tally.firstUnexpected.isEmpty())
                m_tally.firstUnexpected = method + QStringLiteral(": ") + result.error;
        }
        return result;
    }

    int maker() const { return m_index % 2 ? kMaker : kAllRights; }

    void makeChanges(int round) {
        const CallResult number = call(maker(), QStringLiteral("get_publicseq_YHCKJX"));
        if (number.code < 0)
            return;
        SaveDocument document;
        document.bh = cell(*parseRows(number), 0, QStringLiteral("nextid"));
        document.accrualType = QStringLiteral("04");
        document.accountNo = QStringLiteral("6222%1").arg(document.bh);
        if (call(maker(), QStringLiteral("Add_YHCKJX_Item"), document.text()).code >= 0)
            ++m_tally.settingsMade;
        call(
            maker(), QStringLiteral("Add_Ckll_Item"),
            QStringLiteral(
                R"(<Param ksrq="2024-01-01" dqrq="" ll="1.5" id="%1" ywlb="2000" jxlb="04" fdxx="0" wscl="0" fdsx="null"/>)")
                .arg(document.bh));
        // Shared setting 7: every maker saves it, the last save wins.
        SaveDocument shared;
        shared.bh = QStringLiteral("7");
        shared.accrualType = QStringLiteral("05");
        shared.corresponding = QStringLiteral("100201,100202");
        shared.annualRate = QStringLiteral("0.%1").arg(m_index);
        call(maker(), QStringLiteral("Edit_YHCKJX_Item"), shared.text());
        if (round % 3 == 0 &&
            call(maker(), QStringLiteral("MultiAccountCopy_YHCKJX"),
                 QStringLiteral(
                     R"(<Param fromid="1" fromzt="1"><ZtLst toztbh="1"/><ZtLst toztbh="2"/></Param>)"))
                    .code >= 0)
            m_tally.settingsMade += 2;
    }

    // Each checker takes the waiting settings whose number falls to it, so that two checkers
    // never race for one setting.
    void verifyWhatWaits() {
        const CallResult list = call(
            kChecker, QStringLiteral("Get_YHCKJX_List"),
            QStringLiteral(R"(<param ztbh="1,2,3" begindate="20230101" enddate="20241231" verify="1"/>)"));
        if (list.code < 0)
            return;
        const auto rows = parseRows(list);
        for (qsizetype row = 0; row < rows->RecordCount(); ++row) {
            const int bh = cell(*rows, row, QStringLiteral("L_BH")).toInt();
            const int state = cell(*rows, row, QStringLiteral("state")).toInt();
            if (bh % kCheckers != m_index || state < 2 || state > 4 || bh < 100)
                continue;
            call(kChecker, QStringLiteral("Verify_YHCKJX_Item"),
                 QStringLiteral(R"(<Params bh="%1" ztbh="%2"/>)")
                     .arg(bh)
                     .arg(cell(*rows, row, QStringLiteral("L_ZTBH"))));
        }
    }

    Service& m_service;
    int m_index;
    Tally& m_tally;
};

class ConcurrencyTest : public ServerFixture {
protected:
    std::int64_t count(store::Database& db, const char* sql) {
        store::Statement query = db.prepare(sql);
        return query.step() ? query.integer(0) : -1;
    }
};

TEST_F(ConcurrencyTest, TwentyWritersOnOneFileKeepTheInvariants) {
    std::vector<std::unique_ptr<Service>> services;
    for (int i = 0; i < kWriters; ++i) {
        services.push_back(Service::open(m_database->locator()));
        ASSERT_TRUE(services.back());
        services.back()->setClock([] { return QDateTime(QDate(2024, 4, 1), QTime(10, 0)); });
    }
    Tally tally;
    std::vector<std::thread> threads;
    for (int i = 0; i < kWriters; ++i)
        threads.emplace_back([&, i] { Writer(*services[i], i, tally).run(); });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(tally.unexpected.load(), 0) << tally.firstUnexpected.toStdString();
    EXPECT_GT(tally.calls.load(), 300);
    const std::unique_ptr<store::Database> db = openDatabase();
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM accrual_setting"), 8 + tally.settingsMade.load());
    // The rows a setting has are the ones its state says.
    EXPECT_EQ(
        count(*db,
              "SELECT COUNT(*) FROM accrual_setting s WHERE "
              "(SELECT COUNT(*) FROM setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 1) "
              "<> CASE WHEN s.state = 2 THEN 0 ELSE 1 END OR "
              "(SELECT COUNT(*) FROM setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 2) "
              "<> CASE WHEN s.state IN (2, 3, 4) THEN 1 ELSE 0 END"),
        0);
    EXPECT_EQ(
        count(*db, "SELECT COUNT(*) FROM accrual_setting WHERE rates_pending = 1 AND state NOT IN (3, 4)"),
        0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM setting_version WHERE slot = 1 AND verifier_id IS NULL AND "
                         "(ztbh, bh) IN (SELECT ztbh, bh FROM accrual_setting WHERE state = 1)"),
              0);
    // Numbers: each setting's is its own, none still counts as waiting to be used.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) - COUNT(DISTINCT bh) FROM accrual_setting"), 0);
    EXPECT_EQ(
        count(*db, "SELECT COUNT(*) FROM issued_number WHERE number IN (SELECT bh FROM accrual_setting)"), 0);
    EXPECT_EQ(count(*db,
                    "SELECT COUNT(*) FROM rate_item r WHERE NOT EXISTS (SELECT 1 FROM accrual_setting s "
                    "WHERE s.bh = r.setting_id) AND r.setting_id NOT IN (SELECT number FROM issued_number)"),
              0);
    std::cout << tally.calls << " calls, " << tally.retries << " asked to try again\n";
}

// SQLite's own lock and wait: PostgreSQL's writers queue on a lock of the server.
TEST_F(ConcurrencyTest, AWriterWaitsItsTurnOrIsAskedToTryAgain) {
    if (m_database->isPostgres())
        GTEST_SKIP() << "SQLite's busy wait";
    const std::unique_ptr<store::Database> impatient = openDatabase();
    impatient->exec("PRAGMA busy_timeout = 50");
    const std::unique_ptr<store::Database> other = openDatabase();
    other->exec("BEGIN IMMEDIATE"); // another operator's long save

    const Dispatcher dispatcher;
    const QDateTime now(QDate(2024, 4, 1), QTime(10, 0));
    const CallResult refused = dispatcher.call(*impatient, kMaker, now, u"get_publicseq_YHCKJX", {});
    EXPECT_EQ(refused.code, -9);
    EXPECT_EQ(refused.error, CallFailure::kRetry);
    // Readers are not held up; a writer with the usual patience gets its turn once the save ends.
    EXPECT_EQ(dispatcher.call(*impatient, kMaker, now, u"Get_CKLL_list", u"<param id=\"1\"/>").code, 0);
    std::thread save([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the save takes its time
        other->exec("COMMIT");
    });
    const CallResult waited = call(kMaker, QStringLiteral("get_publicseq_YHCKJX"));
    save.join();
    EXPECT_EQ(waited.code, 0) << waited.error.toStdString();
}

} // namespace
} // namespace server::test
