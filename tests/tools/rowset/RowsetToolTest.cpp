/*
 * Runs the built rowset program as a separate process and checks what a user gets from it: exit
 * status, standard output and standard error. The tests go through runRowset, with input from a
 * fixture file or, for the argument "-", through standard input. The good runs read the same
 * settings_list.xml, so their expected rows can be compared with one another; the last test goes
 * through the ways a call can fail.
 */
#include "rowsetxml/RowsetXml.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The macro has to be a string literal, as it is joined with the path at compile time.
const QString fixtures = QStringLiteral(YHCKJX_TEST_DATA "/rowset/");

// The exit code -1 stands for a run that did not end normally, so a crash cannot pass for status 0
// or 1.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runRowset(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(ROWSET_PROGRAM), arguments);
    // EXPECT instead of ASSERT, which returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    // Ends the tool's standard input once the data is written; without it a run reading "-" would
    // wait for more until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60'000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray fixture(const char* name) {
    QFile in(fixtures + QLatin1String(name));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name;
    return in.readAll();
}

} // namespace

TEST(RowsetTool, ShowPrintsFieldsThenTheRowsToShow) {
    const ToolRun run = runRowset({"show", fixtures + "settings_list.xml"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.startsWith("Fields (7):\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("  7  备注 说明  WideString   200          0      0  nullable hidden xml=c6\n"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("   4       5  中国银行上海浦东支行        NULL")) << out.toStdString();
    EXPECT_TRUE(out.endsWith("(4 rows)\n")) << out.toStdString();
}

TEST(RowsetTool, TsvAfterFilterAndSortFromStandardInput) {
    // The filter drops one of the four rows. L_ZTBH DESC then puts rows 3 and 4 (both 5) before
    // row 1 (3), and L_BH decides between the first two.
    const ToolRun run =
        runRowset({"show", "--filter", "l_xgbz>1", "--sort", "L_ZTBH DESC, L_BH", "--tsv", "-"},
                  fixture("settings_list.xml"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "L_BH\tL_ZTBH\tVC_YH\tEN_NLL\tD_BEGIN\tl_xgbz\t备注 说明\n"
              "3\t5\tBank of Test\t2\t\\N\t3\ta\\\\b\n"
              "4\t5\t中国银行上海浦东支行\t\\N\t2024-03-15T00:00:00\t2\t\\N\n"
              "1\t3\t中国工商银行北京朝阳支行\t1.35\t2024-01-01T00:00:00\t2\t利率调整\\t见通知\n");
}

TEST(RowsetTool, XmlWritesTheFilteredRecordsetBack) {
    // Reading the output back with RowsetXml shows that the filtered rows and also the field
    // properties, such as hidden and key, survive the trip.
    const ToolRun run = runRowset({"show", "--xml", "--filter", "L_ZTBH=3", fixtures + "settings_list.xml"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const data::RowsetXml::ReadResult result = data::RowsetXml::read(run.out);
    ASSERT_TRUE(result.recordset) << result.error.toStdString();
    const data::Recordset& rs = *result.recordset;
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.textAt(rs.rowAt(1), 2), u"招商银行深圳福田支行");
    EXPECT_EQ(rs.field(6).name, "备注 说明");
    EXPECT_TRUE(rs.field(6).hidden);
    EXPECT_TRUE(rs.field(0).key);
}

TEST(RowsetTool, BadInputIsOneLineOnStandardErrorAndStatusOne) {
    struct Case {
        QStringList arguments;
        QByteArray input;
        const char* expected;
    };
    // The expected texts are fragments. Those for a bad filter or sort end after the colon, which
    // leaves the wording of the reason open.
    const Case cases[] = {
        {{"show", fixtures + "bad_value.xml"},
         {},
         "bad_value.xml: line 15, column 15: value '1O' of column 'L_BH' is not an integer"},
        {{"show", "-"}, "<xml><s:Schema", "<stdin>: not well-formed XML at line 1"},
        {{"show", "-"}, "<html/>", "<stdin>: not a record set"},
        {{"show", fixtures + "missing.xml"}, {}, "missing.xml: cannot read"},
        {{"show", "--filter", "l_xgbz >", fixtures + "settings_list.xml"}, {}, "--filter \"l_xgbz >\": "},
        {{"show", "--sort", "NO_SUCH DESC", fixtures + "settings_list.xml"}, {}, "--sort \"NO_SUCH DESC\": "},
        {{"show", "--tsv", "--xml", "-"}, {}, "--tsv and --xml exclude each other"},
        {{"show", "--wide", "-"}, {}, "unknown option --wide"},
        {{"show"}, {}, "no FILE given"},
        {{"show", "--filter"}, {}, "--filter needs a value"},
        {{"list", "-"}, {}, "usage: rowset show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ToolRun run = runRowset(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        const std::string err = run.err.toStdString();
        // rfind from position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(err.rfind("rowset: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // Exactly one line break: a message spread over several lines fails here.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}
