// kill -9 of the server while clients write, thirty times, each time a new process on the same
// port and database: every write a client was told is done is there, every success on record
// is there exactly once, and the settings' rows agree with their states. The clients' sessions
// outlive the processes, for they live in the database.
#include "server/network/NetworkFixture.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <atomic>
#include <mutex>
#include <thread>

namespace server::test {
namespace {

constexpr int kKills = 30;
constexpr int kWriters = 3;
constexpr int kShared = 6;

class KilledServerTest : public NetworkFixture {};

TEST_F(KilledServerTest, AcknowledgedWritesSurviveKillNine) {
    const std::set<std::int64_t> before = rateFloors(kShared);
    std::unique_ptr<ServerProcess> server = startServer();
    ASSERT_TRUE(server->isRunning());
    const QString port = server->url().section(u':', -1);
    const QStringList samePort{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:") + port};

    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int i = 0; i < kWriters; ++i) {
        clients.push_back(signedIn(*server, i % 2 ? kMaker : kAllRights));
        ASSERT_TRUE(clients.back());
    }
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> nextFloor{2'000'000};
    std::atomic<int> acknowledged{0};
    std::atomic<bool> sessionLost{false};
    std::mutex mutex;
    std::set<std::int64_t> acked;
    QStringList unexpected;
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            HttpClient& client = *clients[std::size_t(i)];
            while (!stop) {
                const std::int64_t floor = nextFloor++;
                const CallResult answer = client.call(
                    QStringLiteral("Add_Ckll_Item"),
                    QStringLiteral(
                        R"(<Param ksrq="2024-01-01" dqrq="2024-06-30" ll="1.5" id="%1" ywlb="2000" )"
                        R"(jxlb="03" fdxx="%2" wscl="0" fdsx="null"/>)")
                        .arg(kShared)
                        .arg(floor));
                if (client.sessionEnded())
                    sessionLost = true;
                const std::lock_guard lock(mutex);
                if (answer.code == 1) {
                    acked.insert(floor * 10'000);
                    ++acknowledged;
                } else if (answer.code != HttpClient::kUnreachable) {
                    unexpected.append(QStringLiteral("%1 %2").arg(answer.code).arg(answer.error));
                }
            }
        });

    for (int kill = 0; kill < kKills && !sessionLost; ++kill) {
        SCOPED_TRACE(kill);
        if (!server) {
            server = std::make_unique<ServerProcess>(m_database->locator(), samePort);
            ASSERT_TRUE(server->isRunning()) << server->failure().toStdString();
        }
        // Some writes through this process, then the kill at a random moment among them.
        const int target = acknowledged + 2 + int(QRandomGenerator::global()->bounded(4));
        const QDeadlineTimer deadline(20'000);
        while (acknowledged < target && !deadline.hasExpired())
            std::this_thread::yield();
        ASSERT_FALSE(deadline.hasExpired()) << "no writes went through";
        server->kill();
        server.reset();
    }
    server = std::make_unique<ServerProcess>(m_database->locator(), samePort);
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    server->stop();
    EXPECT_FALSE(sessionLost);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();

    const std::set<std::int64_t> present = rateFloors(kShared);
    std::set<std::int64_t> added;
    std::set_difference(present.begin(), present.end(), before.begin(), before.end(),
                        std::inserter(added, added.end()));
    EXPECT_TRUE(std::includes(added.begin(), added.end(), acked.begin(), acked.end()));
    EXPECT_GE(added.size(), acked.size());
    EXPECT_LE(added.size(), acked.size() + std::size_t(kKills * kWriters)); // at most the answers lost
    EXPECT_EQ(successesOnRecord("Add_Ckll_Item"), std::int64_t(added.size()));
    expectSettingsConsistent();
}

} // namespace
} // namespace server::test
