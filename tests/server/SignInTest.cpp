// Signing in with a password: only its Argon2id hash is stored; an unknown operator, a missing
// password and a wrong one get one message; an inactive operator is refused; the demo database
// says so and gives its operators' passwords.
#include "server/ServerFixture.h"
#include "store/Database.h"

namespace server::test {
namespace {

// Compared in full with the service's answer, so any change of its wording must be made here too.
const QString kWrong = QStringLiteral("操作员或密码错误，请重新输入");

// The helpers reach the tables with SQL of their own, past m_service, to prepare states and to see
// what was really stored.
class SignInTest : public ServerFixture {
protected:
    void admin(const char* sql) { openDatabase()->exec(sql); }
    // Empty when the operator does not exist. Parameters are bound from 1, while result columns
    // are read from 0.
    QString storedHash(int operatorId) {
        const std::unique_ptr<store::Database> db = openDatabase();
        store::Statement query = db->prepare("SELECT password_hash FROM operator WHERE id = ?");
        query.bind(1, operatorId);
        return query.step() ? query.text(0) : QString();
    }
};

// The field what only labels the case in a failure report; error stays empty where the sign-in
// succeeds.
struct SignInCase {
    const char* what;
    int operatorId;
    QString password;
    int code;
    QString error;
};

TEST_F(SignInTest, RightAndWrongPasswords) {
    // The insert leaves password_hash out, so operator 4 exists and is active but has nothing a
    // password could match.
    admin("INSERT INTO operator (id, name, active) VALUES (4, '赵磊', 1)"); // no password set
    // Operator 2 is kChecker, used by the two inactive cases below.
    admin("UPDATE operator SET active = 0 WHERE id = 2");
    // The message about an inactive operator appears only with the right password; with a wrong
    // one the answer is the common message, so it does not give away that the operator is
    // inactive. The code is -2 either way, and only the text differs. The 100,000 characters are
    // far above the limit for setting a password and are still answered as a plain wrong password.
    const SignInCase cases[] = {
        {"the demo password", kMaker, QStringLiteral("demo-op1"), 0, {}},
        {"another operator's password", kMaker, QStringLiteral("demo-op3"), -2, kWrong},
        {"a different case", kAllRights, QStringLiteral("DEMO-OP3"), -2, kWrong},
        {"empty", kMaker, QString(), -2, kWrong},
        {"unknown operator", 9, QStringLiteral("demo-op1"), -2, kWrong},
        {"no password set", 4, QStringLiteral("demo-op1"), -2, kWrong},
        {"inactive, right password", kChecker, QStringLiteral("demo-op2"), -2,
         QStringLiteral("该操作员已停用，不能登录，请联系系统管理员")},
        {"inactive, wrong password", kChecker, QStringLiteral("demo-op1"), -2, kWrong},
        {"far too long", kMaker, QString(100'000, u'x'), -2, kWrong},
    };
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult result = m_service->signIn(c.operatorId, c.password);
        EXPECT_EQ(result.code, c.code);
        // A null QString equals an empty one, so the {} of the successful case matches either.
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(SignInTest, ANewPasswordReplacesTheOldAndOnlyItsHashIsStored) {
    // Nine characters, within the limit of 8 to 128, and partly Chinese, so text outside ASCII has
    // to survive both hashing and signing in.
    const QString password = QStringLiteral("新的密码-2024");
    QString error;
    ASSERT_TRUE(m_service->setPassword(kMaker, password, &error)) << error.toStdString();
    const QString hash = storedHash(kMaker);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(password));
    // The same running service takes the new password at once and refuses the old one, without
    // being reopened.
    EXPECT_EQ(m_service->signIn(kMaker, password).code, 0);
    EXPECT_EQ(m_service->signIn(kMaker, QStringLiteral("demo-op1")).error, kWrong);
}

TEST_F(SignInTest, PasswordsThatCannotBeSetLeaveTheOldOne) {
    struct Refused {
        int operatorId;
        QString password;
        QString error;
    };
    const QString length = QStringLiteral("密码长度必须在8到128个字符之间");
    // The lengths fail on both sides: 5 characters and 129, one over the limit. The next two are 9
    // units long, so they pass the length check and fail on their content: a lone surrogate, which
    // has no valid UTF-8 form, and an embedded NUL. The last password is acceptable, and only
    // operator 9 is missing.
    const Refused cases[] = {
        {kMaker, QStringLiteral("short"), length},
        {kMaker, QString(129, u'x'), length},
        {kMaker, QStringLiteral("abcdefgh") + QChar(0xD800), QStringLiteral("密码中含有无效的字符")},
        {kMaker, QStringLiteral("abcd") + QChar(0) + QStringLiteral("efgh"),
         QStringLiteral("密码中含有无效的字符")},
        {9, QStringLiteral("long enough"), QStringLiteral("操作员9不存在")},
    };
    // Taken before the loop, so the single comparison at the end covers all the refused calls for
    // this operator.
    const QString before = storedHash(kMaker);
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        QString error;
        EXPECT_FALSE(m_service->setPassword(c.operatorId, c.password, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(storedHash(kMaker), before);
}

TEST_F(SignInTest, TheDemoDatabaseNamesItsOperatorsAndTheirPasswords) {
    EXPECT_TRUE(m_service->isDemoDatabase());
    const auto demo = m_service->demoSignIns();
    // Must hold before demo[0] is read below.
    ASSERT_EQ(demo.size(), 3u);
    for (const auto& signIn : demo) {
        SCOPED_TRACE(signIn.operatorId);
        // Signing in with each listed password proves that the list agrees with the stored hashes.
        EXPECT_EQ(m_service->signIn(signIn.operatorId, signIn.password).code, 0);
    }
    EXPECT_EQ(demo[0].name, QStringLiteral("张敏"));

    // A second database in the same folder, opened without loading demo data: it must neither call
    // itself a demo nor offer passwords.
    const std::unique_ptr<Service> other = Service::open(m_dir.filePath(QStringLiteral("other.db")));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isDemoDatabase());
    EXPECT_TRUE(other->demoSignIns().empty());
}

} // namespace
} // namespace server::test
