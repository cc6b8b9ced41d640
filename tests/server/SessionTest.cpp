// Sessions of the network server: signing in gives a token every call carries; tokens that are
// forged, expired or signed out run nothing; failed sign-ins are slowed and lock the number for
// a while. Times come from a clock the test moves.
#include "server/ServerFixture.h"

#include <chrono>
#include <vector>

namespace server::test {
namespace {

using namespace std::chrono_literals;

const QString kWrong = QStringLiteral("操作员或密码错误，请重新输入");
const QString kClient = QStringLiteral("192.0.2.7");

class SessionTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        SessionPolicy policy;
        policy.clock = [this] { return m_now; };
        policy.wait = [this](std::chrono::milliseconds pause) { m_waits.push_back(pause); };
        m_service->setSessionPolicy(policy);
    }
    Service::SessionOpened signIn(int operatorId, const char* password) {
        return m_service->openSession(operatorId, QString::fromLatin1(password), kClient);
    }
    Service::SessionCall operators(const QByteArray& token) {
        return m_service->callInSession(token, QStringLiteral("GetOperators_YHCKJX"), {}, kClient);
    }
    void advance(std::chrono::seconds by) { m_now += by.count(); }

    std::int64_t m_now = 1'700'000'000;
    std::vector<std::chrono::milliseconds> m_waits;
};

TEST_F(SessionTest, SignInGivesATokenThatCallsCarry) {
    const Service::SessionOpened opened = signIn(kMaker, "demo-op1");
    ASSERT_EQ(opened.result.code, 0) << opened.result.error.toStdString();
    EXPECT_EQ(opened.token.size(), 43);
    EXPECT_EQ(opened.operatorName, QStringLiteral("张敏"));
    EXPECT_NE(signIn(kMaker, "demo-op1").token, opened.token); // every sign-in its own
    EXPECT_TRUE(m_waits.empty());

    const Service::SessionCall answer = operators(opened.token);
    EXPECT_EQ(answer.session, Service::SessionState::Valid);
    EXPECT_EQ(answer.operatorId, kMaker);
    EXPECT_EQ(answer.result.code, 0);
    EXPECT_FALSE(answer.result.xml.isEmpty());
    // The store keeps only a digest of the token.
    const std::unique_ptr<store::Database> db = openDatabase();
    store::Statement stored = db->prepare("SELECT COUNT(*) FROM operator_session WHERE token_digest = ?");
    stored.bind(1, QString::fromLatin1(opened.token));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.integer(0), 0);
}

TEST_F(SessionTest, TokensThatAreNotValidRunNothing) {
    const QByteArray token = signIn(kChecker, "demo-op2").token;
    QByteArray forged = token;
    forged[0] = forged[0] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        QByteArray token;
        Service::SessionState state;
    } cases[] = {
        {"none", {}, Service::SessionState::Unknown},
        {"forged", forged, Service::SessionState::Unknown},
        {"too short", token.left(20), Service::SessionState::Unknown},
        {"too long", token + token, Service::SessionState::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Service::SessionCall answer = operators(c.token);
        EXPECT_EQ(answer.session, c.state);
        EXPECT_EQ(answer.result.code, -2);
        EXPECT_EQ(answer.result.error, QStringLiteral("尚未登录或登录已失效，请重新登录"));
        EXPECT_TRUE(answer.result.xml.isEmpty());
        EXPECT_EQ(answer.operatorId, 0);
    }
    // A write without a valid session does nothing, and the refusal is on record without an operator.
    const Service::SessionCall verify = m_service->callInSession(forged, QStringLiteral("Verify_YHCKJX_Item"),
                                                                 R"(<Params bh="2" ztbh="1"/>)", kClient);
    EXPECT_EQ(verify.result.code, -2);
    EXPECT_EQ(stateOf(2), 2);
    const std::unique_ptr<store::Database> db = openDatabase();
    store::Statement audit =
        db->prepare("SELECT operator_id, method, return_code, client_address FROM audit_entry "
                    "WHERE method = 'Verify_YHCKJX_Item'");
    ASSERT_TRUE(audit.step());
    EXPECT_TRUE(audit.isNull(0));
    EXPECT_EQ(audit.integer(2), -2);
    EXPECT_EQ(audit.text(3), kClient);
    EXPECT_FALSE(audit.step());
}

TEST_F(SessionTest, SessionsEndWhenIdleOrSignedOut) {
    const QByteArray kept = signIn(kMaker, "demo-op1").token;
    const QByteArray idle = signIn(kChecker, "demo-op2").token;
    // Used every 20 minutes, a session lives on; unused for more than 30, it has expired once
    // and is unknown after.
    advance(20min);
    EXPECT_EQ(operators(kept).session, Service::SessionState::Valid);
    advance(20min);
    EXPECT_EQ(operators(kept).session, Service::SessionState::Valid);
    const Service::SessionCall expired = operators(idle);
    EXPECT_EQ(expired.session, Service::SessionState::Expired);
    EXPECT_EQ(expired.result.code, -2);
    EXPECT_EQ(expired.result.error, QStringLiteral("登录已超时（30分钟未操作），请重新登录"));
    EXPECT_EQ(operators(idle).session, Service::SessionState::Unknown);

    EXPECT_TRUE(m_service->closeSession(kept, kClient));
    EXPECT_EQ(operators(kept).session, Service::SessionState::Unknown);
    EXPECT_FALSE(m_service->closeSession(kept, kClient));
}

TEST_F(SessionTest, FailedSignInsAreSlowedAndLockTheNumberForAWhile) {
    // An unknown operator and a wrong password get one answer; each failure waits.
    for (int operatorId : {kMaker, 9}) {
        const Service::SessionOpened wrong = signIn(operatorId, "not-the-password");
        EXPECT_EQ(wrong.result.code, -2);
        EXPECT_EQ(wrong.result.error, kWrong);
        EXPECT_TRUE(wrong.token.isEmpty());
    }
    EXPECT_EQ(m_waits, (std::vector<std::chrono::milliseconds>{1000ms, 1000ms}));

    const QString locked = QStringLiteral("登录失败次数过多，该操作员已暂停登录，请15分钟后再试");
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(signIn(kMaker, "not-the-password").result.error, kWrong) << i;
    EXPECT_EQ(signIn(kMaker, "not-the-password").result.error, locked); // the fifth
    // Locked: the right password too, without a hash checked or a wait; others sign in.
    advance(5min);
    const std::size_t waits = m_waits.size();
    const Service::SessionOpened refused = signIn(kMaker, "demo-op1");
    EXPECT_EQ(refused.result.code, -2);
    EXPECT_EQ(refused.result.error, QStringLiteral("登录失败次数过多，该操作员已暂停登录，请10分钟后再试"));
    EXPECT_EQ(m_waits.size(), waits);
    EXPECT_EQ(signIn(kChecker, "demo-op2").result.code, 0);
    // Once the lock ends, the right password signs in and starts a new count.
    advance(10min);
    EXPECT_EQ(signIn(kMaker, "demo-op1").result.code, 0);
    EXPECT_EQ(signIn(kMaker, "wrong-again").result.error, kWrong);
}

} // namespace
} // namespace server::test
