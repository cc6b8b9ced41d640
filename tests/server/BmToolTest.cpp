// The bm tool as a process: the demo database, a call printed as TSV, refused calls and bad
// command lines ending with status 1.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessRun bm(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(BM_PROGRAM), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const bool normal = process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class BmToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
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
    const ProcessRun run =
        bm({QStringLiteral("--db"), database(), QStringLiteral("--user"), QStringLiteral("3"),
            QStringLiteral("--tsv"), QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral("-")},
           QByteArray("<Params bh=\"8\" ztbh=\"3\"/>"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("code\t-3\nerror\t注意：当前操作员修改的部分不能复核\n"));
}

TEST_F(BmToolTest, BadCommandLinesEndWithAMessage) {
    const QString db = database();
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
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProcessRun run = bm(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("bm: "))) << run.err.toStdString();
    }
}

} // namespace
