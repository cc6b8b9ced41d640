// The bm tool as a process: the demo database, a call printed as TSV, refused calls and bad
// command lines ending with status 1, a password set from standard input.
#include "transport/Service.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run left behind. An exitCode of -1 stands for a run that did not start, ran out of time
// or crashed. The tests expect 0 or 1, so none of these can pass for an ordinary success or
// refusal.
struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A run of bm has this long to finish; one that hangs is killed and reported.
constexpr int kTimeLimitMs = 60'000;

// Runs bm to its end and blocks meanwhile. The arguments go to the process as a list with no shell
// between, so the quotes and angle brackets of an XML parameter need no escaping. BM_PROGRAM has
// to be a string literal, since QStringLiteral takes nothing else.
ProcessRun bm(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(BM_PROGRAM), arguments);
    if (!process.waitForStarted(kTimeLimitMs))
        return {-1, {}, QStringLiteral("bm did not start")};
    process.write(input);
    // Closing the channel is what gives bm the end of its standard input, even when input is
    // empty. Without it a run that reads to the end would sit there until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(kTimeLimitMs)) {
        process.kill();
        // kill() only asks for the end; this wait lets the process go before the QProcess object
        // is destroyed.
        process.waitForFinished(kTimeLimitMs);
        return {-1, {}, QStringLiteral("bm did not finish in time")};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    const bool normal = process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Googletest builds a new fixture for each test, so each has its own folder and demo database. A
// password set in one test is unknown to the others, and the folder goes with m_dir.
class BmToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The database is made by bm itself. A failed ASSERT in SetUp keeps the test body from
        // running, so no test works on a half-made database.
        const ProcessRun init = bm({QStringLiteral("--db"), database(), QStringLiteral("--init-demo")});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }
    QString database() const { return m_dir.filePath(QStringLiteral("demo.db")); }
    QTemporaryDir m_dir;
};

TEST_F(BmToolTest, CallPrintsCodeErrorAndTheRecordSetAsTsv) {
    const ProcessRun run =
        bm({QStringLiteral("--db"), database(), QStringLiteral("--user"), QStringLiteral("1"),
            QStringLiteral("--tsv"), QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"6\"/>")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The empty last element shows that the output ends with a line break. A null is printed as
    // \N, as in EN_FDSX of the open upper tier, while the empty error text is printed as nothing
    // after its tab.
    EXPECT_EQ(run.out.split(u'\n'),
              (QStringList{
                  "code\t0",
                  "error\t",
                  "L_YWLB\tL_ID\tVC_KSRQ\tVC_DQRQ\tEN_LL\tEN_FDXX\tEN_FDSX\tL_WSCL",
                  "2000\t6\t2024-01-01T00:00:00\t2024-06-30T00:00:00\t1.2\t0\t500000\t0",
                  "2000\t6\t2024-01-01T00:00:00\t2024-06-30T00:00:00\t1.5\t500000\t\\N\t0",
                  "2000\t6\t2024-07-01T00:00:00\t2024-12-31T00:00:00\t1\t0\t\\N\t0",
                  "",
              }));
}

TEST_F(BmToolTest, ParameterFromStandardInputAndARefusedCall) {
    // The "-" in the parameter's place makes bm take the text from standard input. Setting 8 is
    // operator 3's own change, hence code -3. The refusal still prints its code and error on
    // standard output, with no record set after them, and only the exit status turns to 1.
    const ProcessRun run =
        bm({QStringLiteral("--db"), database(), QStringLiteral("--user"), QStringLiteral("3"),
            QStringLiteral("--tsv"), QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral("-")},
           QByteArray("<Params bh=\"8\" ztbh=\"3\"/>"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("code\t-3\nerror\t注意：当前操作员修改的部分不能复核\n"));
}

TEST_F(BmToolTest, BadCommandLinesEndWithAMessage) {
    const QString db = database();
    // Each line leaves out, spoils or adds one thing: no --db, no --user, a user that is no
    // number, no method, an unknown option. The plain --init-demo fails because SetUp has already
    // made that database.
    const QStringList cases[] = {
        {QStringLiteral("--user"), QStringLiteral("1"), QStringLiteral("Get_CKLL_list")},
        {QStringLiteral("--db"), db, QStringLiteral("Get_CKLL_list")},
        {QStringLiteral("--db"), db, QStringLiteral("--user"), QStringLiteral("one"),
         QStringLiteral("Get_CKLL_list")},
        {QStringLiteral("--db"), db, QStringLiteral("--user"), QStringLiteral("1")},
        {QStringLiteral("--db"), db, QStringLiteral("--user"), QStringLiteral("1"),
         QStringLiteral("--verbose"), QStringLiteral("Get_CKLL_list")},
        {QStringLiteral("--db"), db, QStringLiteral("--init-demo")},
        {QStringLiteral("--db"), m_dir.filePath(QStringLiteral("no/such/folder.db")),
         QStringLiteral("--init-demo")},
        {QStringLiteral("--db")},
        {QStringLiteral("--db"), db, QStringLiteral("--set-password")},
        {QStringLiteral("--db"), db, QStringLiteral("--set-password"), QStringLiteral("1"),
         QStringLiteral("secret-password")},
        {QStringLiteral("--db"), db, QStringLiteral("--set-password"), QStringLiteral("1"),
         QStringLiteral("--init-demo")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProcessRun run = bm(arguments);
        EXPECT_EQ(run.exitCode, 1);
        // The colon matters: the helper's own messages, such as "bm did not start", do not begin
        // with "bm: " and so cannot pass for a message of the tool.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("bm: "))) << run.err.toStdString();
    }
}

TEST_F(BmToolTest, SetPasswordReadsTheFirstLineOfStandardInput) {
    const QStringList setPassword{QStringLiteral("--db"), database(), QStringLiteral("--set-password"),
                                  QStringLiteral("2")};
    // The password is the line without its \r\n, which the sign-in below proves by using the bare
    // text. The second line must have no effect.
    const ProcessRun run = bm(setPassword, QByteArray("a new secret\r\nignored\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("password of operator 2 set\n"));

    // Five characters, below the minimum of 8.
    const ProcessRun tooShort = bm(setPassword, QByteArray("short\n"));
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.err, QStringLiteral("bm: 密码长度必须在8到128个字符之间\n"));
    // Eleven bytes, so the length is not what is refused. The space ends the escape \xfe; directly
    // before "defgh" it would take in d, e and f as hex digits.
    const ProcessRun notUtf8 = bm(setPassword, QByteArray("abc\xff\xfe defgh\n"));
    EXPECT_EQ(notUtf8.exitCode, 1);
    EXPECT_TRUE(notUtf8.err.contains(QStringLiteral("UTF-8"))) << notUtf8.err.toStdString();

    // The service opens the file that bm wrote. Coming after the two refused runs, the sign-ins
    // also show that those left the new password in place and that the old one no longer works.
    const std::unique_ptr<server::Service> service = server::Service::open(database());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->signIn(2, QStringLiteral("a new secret")).code, 0);
    EXPECT_EQ(service->signIn(2, QStringLiteral("demo-op2")).code, -2);
}

} // namespace
