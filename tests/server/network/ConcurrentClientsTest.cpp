// Twenty clients at once over loopback HTTP, against two server processes on one database:
// makers add rate items to one shared setting and settings of their own, checkers verify what
// waits. Nothing a client was told is done may be lost, nothing refused may be half there, and
// the audit trail counts exactly the successes.
#include "server/network/NetworkFixture.h"
#include "store/Database.h"

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace server::test {
namespace {

// Twelve makers of four rounds each give 48 rate items and 48 new settings to account for at the
// end.
constexpr int kMakers = 12;
constexpr int kCheckers = 8;
constexpr int kMakerRounds = 4;
constexpr int kCheckerRounds = 6;
constexpr int kShared = 6; // in state 0, with three rate items
const QString kList =
    QStringLiteral(R"(<param ztbh="1,3" begindate="20230101" enddate="20241231" verify="1"/>)");

// The arguments fill the markers in order, so the setting goes into id and the floor into fdxx.
// The floor is sent in whole units, while the database holds it in 1/10000.
QString rateItem(int setting, std::int64_t floor) {
    return QStringLiteral(
               R"(<Param ksrq="2024-01-01" dqrq="2024-06-30" ll="1.5" id="%1" ywlb="2000" jxlb="03" )"
               R"(fdxx="%2" wscl="0" fdsx="null"/>)")
        .arg(setting)
        .arg(floor);
}

// What the client threads report into. While they run, each access takes the mutex; after the join
// the test uses the fields without it.
struct Outcome {
    std::mutex mutex;
    std::set<std::int64_t> rateFloors; // acknowledged, in 1/10000
    std::vector<int> settings;         // acknowledged new settings
    int verified = 0;
    QStringList unexpected;

    // Takes the mutex itself, and std::mutex is not recursive, so a caller must not hold it
    // already.
    void failed(const QString& what, const CallResult& answer) {
        const std::lock_guard lock(mutex);
        unexpected.append(QStringLiteral("%1: %2 %3").arg(what).arg(answer.code).arg(answer.error));
    }
};

// Verifies every setting the list shows waiting; the number verified.
int verifyWaiting(HttpClient& client, Outcome& outcome) {
    const CallResult list = client.call(QStringLiteral("Get_YHCKJX_List"), kList);
    if (list.code < 0) {
        outcome.failed(QStringLiteral("list"), list);
        return 0;
    }
    const std::unique_ptr<data::Recordset> rows = parseRows(list);
    int verified = 0;
    for (qsizetype row = 0; row < rows->RecordCount(); ++row) {
        const int state = cell(*rows, row, QStringLiteral("state")).toInt();
        // Rows in any other state, such as the verified state 1, have nothing for a checker to do.
        if (state != 2 && state != 3)
            continue;
        const CallResult answer = client.call(
            QStringLiteral("Verify_YHCKJX_Item"),
            QStringLiteral("<Params bh=\"%1\" ztbh=\"%2\"/>")
                .arg(cell(*rows, row, QStringLiteral("L_BH")), cell(*rows, row, QStringLiteral("L_ZTBH"))));
        // Two checkers can list the same row before either verifies it. One gets 1 and counts it,
        // the other gets -3 and counts nothing, so the sum holds each verification once.
        if (answer.code == 1)
            ++verified;
        else if (answer.code != -3) // another checker was first
            outcome.failed(QStringLiteral("verify"), answer);
    }
    return verified;
}

void maker(HttpClient& client, int index, Outcome& outcome) {
    for (int round = 0; round < kMakerRounds; ++round) {
        // Each maker has a block of 100 floors, so maker 3 in round 2 sends 1'000'302. A floor
        // used twice would collapse in the set and make the final count too small.
        const std::int64_t floor = 1'000'000 + index * 100 + round;
        const CallResult rate = client.call(QStringLiteral("Add_Ckll_Item"), rateItem(kShared, floor));
        if (rate.code == 1) {
            const std::lock_guard lock(outcome.mutex);
            // Scaled to the unit of tier_floor_e4: 1'000'302 becomes 10'003'020'000, which no
            // longer fits in 32 bits.
            outcome.rateFloors.insert(floor * 10'000);
        } else {
            outcome.failed(QStringLiteral("rate item"), rate);
        }
        const CallResult number = client.call(QStringLiteral("get_publicseq_YHCKJX"), {});
        if (number.code < 0) {
            outcome.failed(QStringLiteral("number"), number);
            // Without a number there is no setting to add, but the rate item of this round has
            // already been recorded.
            continue;
        }
        SaveDocument document;
        document.bh = cell(*parseRows(number), 0, QStringLiteral("nextid"));
        document.accountName = QStringLiteral("并发存款户%1-%2").arg(index).arg(round);
        const CallResult added = client.call(QStringLiteral("Add_YHCKJX_Item"), document.text());
        if (added.code == 1) {
            const std::lock_guard lock(outcome.mutex);
            outcome.settings.push_back(document.bh.toInt());
        } else {
            outcome.failed(QStringLiteral("add"), added);
        }
    }
}

class ConcurrentClientsTest : public NetworkFixture {};

TEST_F(ConcurrentClientsTest, TwentyClientsOnTwoServersLoseNothing) {
    // Read before any client writes, so that the floors of the demo data can be told from those
    // the makers add.
    const std::set<std::int64_t> before = rateFloors(kShared);
    const std::unique_ptr<ServerProcess> first = startServer();
    const std::unique_ptr<ServerProcess> second = startServer();
    ASSERT_TRUE(first->isRunning() && second->isRunning());

    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int i = 0; i < kMakers + kCheckers; ++i) {
        // Even clients use the first server and odd ones the second, which puts six makers and
        // four checkers on each. Signing in is finished before any thread exists, so a failed
        // ASSERT can leave the test without destroying a joinable thread.
        const ServerProcess& server = i % 2 ? *second : *first;
        clients.push_back(signedIn(server, i < kMakers ? (i % 2 ? kMaker : kAllRights) : kChecker));
        ASSERT_TRUE(clients.back());
    }
    Outcome outcome;
    // The count must equal the number of threads: with fewer arrivals all of them would wait here
    // forever.
    std::latch start(kMakers + kCheckers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kMakers + kCheckers; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            if (i < kMakers) {
                maker(*clients[std::size_t(i)], i, outcome);
                return;
            }
            for (int round = 0; round < kCheckerRounds; ++round) {
                // Called before the lock is taken, because a failure inside it locks the same
                // mutex.
                const int verified = verifyWaiting(*clients[std::size_t(i)], outcome);
                const std::lock_guard lock(outcome.mutex);
                outcome.verified += verified;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(outcome.unexpected.isEmpty()) << outcome.unexpected.join(u'\n').toStdString();
    // What still waits is verified now, so that every change ends verified.
    for (int pass = 0; pass < 3; ++pass)
        outcome.verified += verifyWaiting(*clients.back(), outcome);

    EXPECT_EQ(outcome.rateFloors.size(), std::size_t(kMakers * kMakerRounds));
    EXPECT_EQ(outcome.settings.size(), std::size_t(kMakers * kMakerRounds));
    // The comparison is for equality, so a lost floor fails the test and so does one that no
    // client was told about.
    std::set<std::int64_t> expected = before;
    expected.insert(outcome.rateFloors.begin(), outcome.rateFloors.end());
    EXPECT_EQ(rateFloors(kShared), expected);
    const std::unique_ptr<store::Database> db = openDatabase();
    for (const int bh : outcome.settings) {
        // An acknowledged setting must have its row, and after the last passes that row must be in
        // state 1.
        store::Statement state = db->prepare("SELECT state FROM accrual_setting WHERE bh = ?");
        state.bind(1, bh);
        ASSERT_TRUE(state.step()) << bh;
        EXPECT_EQ(state.integer(0), 1) << bh;
    }
    expectSettingsConsistent();
    EXPECT_EQ(successesOnRecord("Add_Ckll_Item"), std::int64_t(outcome.rateFloors.size()));
    EXPECT_EQ(successesOnRecord("Add_YHCKJX_Item"), std::int64_t(outcome.settings.size()));
    // The sum covers the checkers' threads and the passes after the join, since the audit trail
    // counts both.
    EXPECT_EQ(successesOnRecord("Verify_YHCKJX_Item"), outcome.verified);
}

} // namespace
} // namespace server::test
