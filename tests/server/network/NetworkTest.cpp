// yhckjx-server as processes and the host's HTTP client: signing in and out over the network,
// calls without a valid session, a server gone or silent, the administrator's commands, loopback
// only without a certificate and HTTPS with one.
#include "server/network/NetworkFixture.h"
#include "store/Database.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::test {
namespace {

// Compared as a whole with the server's answer, so a change of wording there has to be made here
// too.
const QString kWrong = QStringLiteral("操作员或密码错误，请重新输入");
const QString kList =
    QStringLiteral(R"(<param ztbh="1,2,3" begindate="20230101" enddate="20241231" verify="1"/>)");

class NetworkTest : public NetworkFixture {};

// A socket on 127.0.0.1 that takes connections into its backlog and never answers.
class SilentPeer {
public:
    // The kernel completes connections for a listening socket without accept(), so a client
    // connects, sends its request and then waits in vain for the answer.
    SilentPeer() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then tells which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The steps run in order and stop at the first failure, which leaves m_port at 0 for the
        // test to notice.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(m_socket, 4) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentPeer() { ::close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Reads the state from the database itself, past any server; -1 means that there is no such
// setting.
int stateOf(store::Database& db, int bh) {
    store::Statement query = db.prepare("SELECT state FROM accrual_setting WHERE bh = ?");
    query.bind(1, bh);
    return query.step() ? int(query.integer(0)) : -1;
}

TEST_F(NetworkTest, OperatorsSignInAndCallAsThemselves) {
    const std::unique_ptr<ServerProcess> server = startServer();
    ASSERT_TRUE(server->isRunning());
    QString error;
    const std::unique_ptr<HttpClient> client = HttpClient::create(server->url(), &error);
    ASSERT_TRUE(client) << error.toStdString();

    // The same call is made before signing in, while signed in and after signing out; only the
    // session differs.
    const CallResult before = client->call(QStringLiteral("Get_YHCKJX_List"), kList);
    EXPECT_EQ(before.code, -2);
    EXPECT_TRUE(client->sessionEnded());
    EXPECT_EQ(client->signIn(kMaker, QStringLiteral("demo-op2")).error, kWrong);
    // A refused sign-in must leave no operator behind in the client.
    EXPECT_EQ(client->operatorId(), 0);
    ASSERT_EQ(client->signIn(kMaker, QStringLiteral("demo-op1")).code, 0);
    EXPECT_EQ(client->operatorName(), QStringLiteral("张敏"));
    EXPECT_EQ(client->demoSignIns().size(), 3);

    const CallResult list = client->call(QStringLiteral("Get_YHCKJX_List"), kList);
    EXPECT_EQ(list.code, 0) << list.error.toStdString();
    EXPECT_TRUE(list.xml.startsWith("<xml"));
    EXPECT_FALSE(client->sessionEnded());
    // The operator is the session's: operator 1 may not verify, whatever the text says.
    const CallResult verify = client->call(QStringLiteral("Verify_YHCKJX_Item"),
                                           QStringLiteral(R"(<Params bh="2" ztbh="1" operator="2"/>)"));
    // Code -2 also answers a call without a session. Here it means a missing right, and
    // sessionEnded() is what tells the two apart: the operator stays signed in.
    EXPECT_EQ(verify.code, -2);
    EXPECT_FALSE(client->sessionEnded());
    // Unknown methods and bad texts come back as the service answers them, in UTF-8.
    EXPECT_EQ(client->call(QStringLiteral("不存在的方法"), {}).error,
              QStringLiteral("未知的业务方法“不存在的方法”"));
    // The text breaks off inside its first tag, so it cannot be parsed and the answer is an error
    // code.
    EXPECT_EQ(client->call(QStringLiteral("Get_CKLL_list"), QStringLiteral("<param")).code, -1);

    client->signOut();
    EXPECT_EQ(client->call(QStringLiteral("Get_YHCKJX_List"), kList).code, -2);
    EXPECT_TRUE(client->sessionEnded());

    // The log has one line per call, and no password or parameter text.
    ASSERT_TRUE(server->waitForOutput(QStringLiteral("SignOut code=0")));
    // Read only after the SignOut line has arrived, as the output comes from another process and
    // the lines checked below were written before that one.
    const QString log = server->output();
    EXPECT_TRUE(log.contains(QStringLiteral("op=1 Get_YHCKJX_List code=0"))) << log.toStdString();
    // The failed attempt is logged too, under the number of the operator that was tried.
    EXPECT_TRUE(log.contains(QStringLiteral("op=1 SignIn code=-2")));
    // Both passwords tried above begin with demo-op, so one search covers the wrong and the right
    // one.
    EXPECT_FALSE(log.contains(QStringLiteral("demo-op")));
    // The attribute ztbh occurs in the list and verify parameters sent above, so finding it would
    // mean that parameter text had reached the log.
    EXPECT_FALSE(log.contains(QStringLiteral("ztbh")));
}

TEST_F(NetworkTest, ACallWithoutAValidSessionDoesNothing) {
    const std::unique_ptr<ServerProcess> server = startServer();
    ASSERT_TRUE(server->isRunning());
    // A bare HTTP client, because these requests need headers that the test chooses itself. The
    // port is what follows the last colon of the server's URL.
    httplib::Client raw("127.0.0.1", server->url().section(u':', -1).toInt());
    const char* verify = R"(<Params bh="2" ztbh="1"/>)";
    // The cases differ only in the header: none at all, bearer tokens the server never issued, and
    // another scheme. Each asks for a verification that would change setting 2 if it were carried
    // out.
    for (const char* authorization :
         {"", "Bearer forged-token", "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
          "Basic dXNlcjpwYXNz"}) {
        SCOPED_TRACE(authorization);
        httplib::Headers headers;
        if (*authorization)
            headers.emplace("Authorization", authorization);
        const httplib::Result result =
            raw.Post("/v1/call/Verify_YHCKJX_Item", headers, verify, std::strlen(verify), "application/xml");
        // The result is empty when no answer came, and must not be dereferenced then.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        EXPECT_EQ(result->get_header_value("X-Yhckjx-Code"), "-2");
        EXPECT_EQ(result->get_header_value("X-Yhckjx-Session"), "unknown");
    }
    // Setting 2 still waits in state 2, so the refusals were not just answers given after the work
    // was done.
    EXPECT_EQ(stateOf(*openDatabase(), 2), 2);
    // Requests beyond the size limit are refused before anything reads them.
    const std::string huge(3 << 20, 'x');
    // The body is 3 << 20, or 3'145'728 bytes, and carries no session. The answer is 413 and not
    // 401, so the size is checked before the session.
    const httplib::Result tooLarge = raw.Post("/v1/call/Get_CKLL_list", huge, "application/xml");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
    // Health needs no session, and asking last also shows that the server still answers after the
    // refusals.
    const httplib::Result health = raw.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, R"({"status":"ok"})");
}

TEST_F(NetworkTest, AServerGoneOrSilentIsAMessageNotAHang) {
    const std::unique_ptr<ServerProcess> server = startServer();
    ASSERT_TRUE(server->isRunning());
    const std::unique_ptr<HttpClient> client = signedIn(*server, kMaker);
    ASSERT_TRUE(client);
    // Killed after the sign-in, so the client holds a session and may hold a connection that is
    // now dead.
    server->kill();
    const CallResult gone = client->call(QStringLiteral("Get_YHCKJX_List"), kList);
    EXPECT_EQ(gone.code, HttpClient::kUnreachable);
    // How the loss shows depends on the moment the connection fails, so either opening of the
    // message will do.
    EXPECT_TRUE(gone.error.startsWith(QStringLiteral("无法连接业务服务器")) ||
                gone.error.startsWith(QStringLiteral("业务服务器")))
        << gone.error.toStdString();
    // An unreachable server says nothing about the session, which lives in the database and can
    // outlast the process.
    EXPECT_FALSE(client->sessionEnded());

    // A peer that takes the connection and never answers: the call ends at its time limit.
    const SilentPeer silent;
    ASSERT_GT(silent.port(), 0);
    HttpClient::Options options;
    // A short limit, since the test has to sit through all of it.
    options.callTimeout = std::chrono::seconds(1);
    QString error;
    // Creating the client succeeds although the peer never answers, so the time limit is first met
    // in signIn.
    const std::unique_ptr<HttpClient> waiting =
        HttpClient::create(QStringLiteral("http://127.0.0.1:%1").arg(silent.port()), &error, options);
    ASSERT_TRUE(waiting);
    const CallResult signIn = waiting->signIn(kMaker, QStringLiteral("demo-op1"));
    EXPECT_EQ(signIn.code, HttpClient::kUnreachable);
    EXPECT_TRUE(signIn.error.contains(QStringLiteral("没有按时应答"))) << signIn.error.toStdString();

    // An address with an unsupported scheme is refused at creation: the result is null and the
    // reason is in error.
    EXPECT_FALSE(HttpClient::create(QStringLiteral("ftp://127.0.0.1:1"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("地址“ftp://127.0.0.1:1”无效"))) << error.toStdString();
}

// The commands run as processes of their own on the test's database before a server is started.
// The sign-ins at the end then show that a server finds what they stored.
TEST_F(NetworkTest, AdministratorsAddOperatorsAndSetPasswordsFromStandardInput) {
    QString output;
    const QString db = m_database->locator();
    EXPECT_EQ(runServerCommand({QStringLiteral("--db"), db, QStringLiteral("--add-operator"),
                                QStringLiteral("5"), QStringLiteral("--name"), QStringLiteral("赵磊"),
                                QStringLiteral("--rights"), QStringLiteral("4")},
                               "checker-five\n", &output),
              0)
        << output.toStdString();
    // The same number again is refused with exit code 1; the operator added first stays as it was,
    // as its sign-in below shows.
    EXPECT_EQ(runServerCommand({QStringLiteral("--db"), db, QStringLiteral("--add-operator"),
                                QStringLiteral("5"), QStringLiteral("--name"), QStringLiteral("赵磊")},
                               "checker-five\n", &output),
              1);
    EXPECT_TRUE(output.contains(QStringLiteral("操作员5已存在"))) << output.toStdString();
    // The password has 5 characters where at least 8 are needed, so the command must fail.
    EXPECT_EQ(
        runServerCommand({QStringLiteral("--db"), db, QStringLiteral("--set-password"), QStringLiteral("1")},
                         "short\n", &output),
        1);
    EXPECT_TRUE(output.contains(QStringLiteral("密码长度必须在8到128个字符之间"))) << output.toStdString();
    EXPECT_EQ(
        runServerCommand({QStringLiteral("--db"), db, QStringLiteral("--set-password"), QStringLiteral("1")},
                         "a-new-password\n", &output),
        0);

    const std::unique_ptr<ServerProcess> server = startServer();
    ASSERT_TRUE(server->isRunning());
    QString error;
    const std::unique_ptr<HttpClient> client = HttpClient::create(server->url(), &error);
    // The password was given as a line and matches here without its line end, so the newline is
    // not part of it.
    ASSERT_EQ(client->signIn(5, QStringLiteral("checker-five")).code, 0);
    // Code 1 shows that the rights value 4 given to the new operator is enough to verify.
    EXPECT_EQ(
        client->call(QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral(R"(<Params bh="2" ztbh="1"/>)"))
            .code,
        1);
    // The old password must stop working once the new one is set, not remain valid beside it.
    EXPECT_EQ(client->signIn(kMaker, QStringLiteral("demo-op1")).error, kWrong);
    EXPECT_EQ(client->signIn(kMaker, QStringLiteral("a-new-password")).code, 0);
}

TEST_F(NetworkTest, LoopbackOnlyWithoutACertificateAndHttpsWithOneTheClientTrusts) {
    // Asked for every address without TLS, the server keeps to loopback and says so.
    const std::unique_ptr<ServerProcess> plain =
        startServer({QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0")});
    ASSERT_TRUE(plain->isRunning());
    EXPECT_TRUE(plain->output().contains(QStringLiteral("只在本机回环地址127.0.0.1上监听")))
        << plain->output().toStdString();

    // A certificate for 127.0.0.1, made for this test.
    const QString certificate = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // The address has to be in subjectAltName, where clients look for an IP address. With -nodes
    // the key is written unencrypted, so the server can read it without a passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    // Also false when openssl could not be started, so this test needs the tool on the path.
    ASSERT_TRUE(openssl.waitForFinished(60'000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().toStdString();
    const std::unique_ptr<ServerProcess> secure =
        startServer({QStringLiteral("--tls-cert"), certificate, QStringLiteral("--tls-key"), key});
    ASSERT_TRUE(secure->isRunning());
    ASSERT_TRUE(secure->url().startsWith(QStringLiteral("https://"))) << secure->url().toStdString();

    HttpClient::Options trusting;
    // The certificate is self-signed, so it serves as its own authority and the client is given
    // the same file.
    trusting.caCertificateFile = certificate;
    QString error;
    const std::unique_ptr<HttpClient> client = HttpClient::create(secure->url(), &error, trusting);
    ASSERT_EQ(client->signIn(kChecker, QStringLiteral("demo-op2")).code, 0);
    EXPECT_EQ(client->call(QStringLiteral("Get_YHCKJX_List"), kList).code, 0);
    // A client that does not trust the certificate sends nothing, password included.
    const std::unique_ptr<HttpClient> doubting = HttpClient::create(secure->url(), &error);
    // The operator and password are the ones that were accepted above, so only the certificate can
    // be the reason for the failure.
    const CallResult refused = doubting->signIn(kChecker, QStringLiteral("demo-op2"));
    // A failed handshake is reported with the same code as a server that is gone; the message
    // tells them apart.
    EXPECT_EQ(refused.code, HttpClient::kUnreachable);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("安全连接失败"))) << refused.error.toStdString();
}

} // namespace
} // namespace server::test
