// Hostile parameter texts through the service: each is refused with its code and a short
// message that does not repeat the input, at once (before any work beyond reading), and the
// database holds what it held, but for the refusals in the audit trail.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// The two helpers complete each other: contents() leaves out the audit trail, which has to grow,
// and refusalsOnRecord() looks at nothing else. Both open a connection of their own and so see
// what was committed.
class HostileInputTest : public ServerFixture {
protected:
    // Every row of every table but the audit trail (where the refusals go) as text, the same
    // on both engines.
    QByteArray contents() {
        const std::unique_ptr<store::Database> db = openDatabase();
        const bool postgres = db->engine() == store::Database::Engine::Postgres;
        store::Statement tables = db->prepare(
            postgres
                ? "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                  "AND table_name <> 'audit_entry' ORDER BY table_name"
                : "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'audit_entry' ORDER BY "
                  "name");
        QByteArray bytes;
        while (tables.step()) {
            const QString table = tables.text(0);
            store::Statement columns = db->prepare(
                postgres ? "SELECT column_name FROM information_schema.columns WHERE table_schema = "
                           "current_schema() AND table_name = ? ORDER BY ordinal_position"
                         : "SELECT name FROM pragma_table_info(?) ORDER BY cid");
            columns.bind(1, table);
            // Every column becomes text and the row one string, so (1, null, x) reads 1|NULL|x.
            // COALESCE is needed because || with a null operand gives null and would blank out the
            // whole row.
            QStringList cells;
            while (columns.step())
                cells.append(
                    QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(500)), 'NULL')").arg(columns.text(0)));
            // Sorting by the joined text makes the order depend on the values alone, so two
            // snapshots of equal data are equal whatever order the engine reads the rows in.
            store::Statement rows = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                                    .arg(cells.join(u" || '|' || "), table)
                                                    .toStdString());
            // With the table's name in front, an empty table leaves its trace too, and a row that
            // turned up in another table would show.
            bytes += table.toUtf8() + ':';
            while (rows.step())
                bytes += rows.text(0).toUtf8() + '\n';
        }
        return bytes;
    }
    // Refusals recorded in the audit trail, none of them a success.
    std::int64_t refusalsOnRecord() {
        const std::unique_ptr<store::Database> db = openDatabase();
        store::Statement query =
            db->prepare("SELECT COUNT(*), COALESCE(MAX(return_code), -1) FROM audit_entry");
        // The highest return code is below 0 only if every entry is a refusal. Codes -1, -6, -1
        // give 3; a single 1 among them gives -1. An empty trail gives 0, so a caller that expects
        // more than 0 fails in both cases.
        return query.step() && query.integer(1) < 0 ? query.integer(0) : -1;
    }
};

// The names differ (a0, a1, ...) because XML forbids repeating an attribute in one element. That
// way the number of attributes is the only thing wrong.
QString attributes(int count) {
    QString text = QStringLiteral("<Params bh=\"1\" ztbh=\"1\"");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" a%1=\"\"").arg(i);
    return text + QStringLiteral("/>");
}

// 80,000 codes come to about 549,000 bytes in one attribute. That stays below the limits on text
// and attributes, so the refusal has to come from the method's own limit of 1000 accounts.
QString codes(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("C%1").arg(i));
    return QStringLiteral(R"(<Param dzkm="%1" dfkm="" jfkm="" sdskm="" toztbh="2"/>)").arg(list.join(u','));
}

// The name goes into the document as it stands, so a caller can put character references into it.
// The other fields keep their defaults, which leaves the name as the one thing to refuse.
SaveDocument withName(const QString& name) {
    SaveDocument document;
    document.accountName = name;
    return document;
}

// One refused call. A null method stands for a name of a million characters, built in the loop.
// The bytes need a field of their own because a QString cannot carry invalid UTF-8. The error is
// only the beginning of the message expected.
struct Hostile {
    const char* what;
    const char* method;
    QByteArray utf8; // sent as bytes when not empty
    QString text;    // sent as text otherwise
    int code;
    const char* error;
};

TEST_F(HostileInputTest, EveryHostileTextIsRefusedAndChangesNothing) {
    // 280,000 characters, well within the length limit. The depth limit of 16 is passed at the
    // 17th tag, long before the 10,000 elements that would be refused as well.
    const QString deep = QStringLiteral("<a>").repeated(40'000) + QStringLiteral("</a>").repeated(40'000);
    // About 380,000 characters. The limit of 10,000 elements is reached halfway, before the
    // attributes, one for each target, come to their 20,000.
    const QString targets = QStringLiteral("<Param fromid=\"1\" fromzt=\"1\">") +
                            QStringLiteral("<ZtLst toztbh=\"2\"/>").repeated(20'000) +
                            QStringLiteral("</Param>");
    // The sizes choose which limit answers. 25,000 attributes take about 239,000 bytes and fail on
    // their number; 200,000 take about 2 MB and fail on length first. A 500 KB name passes the
    // text limits and meets the rule for names. 0xD83D is half of a surrogate pair, and ED A0 BD
    // is that half written as UTF-8, which the encoding forbids. The byte literals are split
    // before CD because C and D would otherwise be read as part of the hex escape.
    const Hostile cases[] = {
        {"deep nesting", "View_YHCKJX_Item", {}, deep, -1, "参数嵌套过深：超过16层"},
        {"many attributes",
         "Verify_YHCKJX_Item",
         {},
         attributes(25'000),
         -1,
         "参数中的属性过多：超过20000个"},
        {"200,000 attributes",
         "Verify_YHCKJX_Item",
         {},
         attributes(200'000),
         -1,
         "参数文本过长：超过1048576字节"},
        {"many elements", "MultiAccountCopy_YHCKJX", {}, targets, -1, "参数中的元素过多：超过10000个"},
        {"many codes", "CheckAccount_YHCKJX", {}, codes(80'000), -1, "要检查的科目过多：超过1000个"},
        {"10 MB value",
         "Add_YHCKJX_Item",
         {},
         withName(QString(10'000'000, u'x')).text(),
         -1,
         "参数文本过长：超过1048576字节"},
        {"500 KB name",
         "Add_YHCKJX_Item",
         {},
         withName(QString(500'000, u'x')).text(),
         -1,
         "存款账户名称不能超过100个字符"},
        {"500 KB number",
         "Verify_YHCKJX_Item",
         {},
         QStringLiteral("<Params bh=\"%1\" ztbh=\"1\"/>").arg(QString(500'000, u'9')),
         -1,
         "参数“bh”的值“99999999999999999999999999999999…”不是整数"},
        {"1 MB method name", nullptr, {}, {}, -6, "未知的业务方法“xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…”"},
        {"NUL reference",
         "Add_YHCKJX_Item",
         {},
         withName(QStringLiteral("AB&#0;CD")).text(),
         -1,
         "参数中的字符引用“&#0;”无效"},
        {"lone surrogate reference",
         "Add_YHCKJX_Item",
         {},
         withName(QStringLiteral("AB&#xD83D;CD")).text(),
         -1,
         "参数中的字符引用“&#xD83D;”无效"},
        {"lone surrogate",
         "Add_YHCKJX_Item",
         {},
         withName(QStringLiteral("AB") + QChar(0xD83D) + QStringLiteral("CD")).text(),
         -1,
         "参数文本中含有空字符或不成对的代理项"},
        {"invalid UTF-8",
         "Add_YHCKJX_Item",
         withName(QStringLiteral("ABCD"))
             .text()
             .toUtf8()
             .replace("ABCD", "AB\xff\xfe"
                              "CD"),
         {},
         -1,
         "参数文本不是有效的UTF-8编码"},
        {"UTF-8 of a surrogate",
         "Add_YHCKJX_Item",
         withName(QStringLiteral("ABCD"))
             .text()
             .toUtf8()
             .replace("ABCD", "AB\xed\xa0\xbd"
                              "CD"),
         {},
         -1,
         "参数文本不是有效的UTF-8编码"},
    };
    const QByteArray before = contents();
    // Two empty snapshots would be equal and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const QString method = c.method ? QString::fromLatin1(c.method) : QString(1'000'000, u'x');
        // An empty utf8 selects the text call, so the case with the long method name is sent with
        // an empty parameter.
        const CallResult result = c.utf8.isEmpty() ? call(kAllRights, method, c.text)
                                                   : m_service->callUtf8(kAllRights, method, c.utf8);
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8(c.error))) << result.error.toStdString();
        // With inputs of up to ten million characters, this bound shows that the message does not
        // carry them back.
        EXPECT_LE(result.error.size(), 100);
        EXPECT_TRUE(result.xml.isEmpty());
    }
    // A plain comparison in EXPECT_TRUE, so that a failure does not print two dumps of the
    // database.
    EXPECT_TRUE(contents() == before);
    // Not compared with the number of cases, because calls that only read, such as
    // View_YHCKJX_Item, are not recorded.
    EXPECT_GT(refusalsOnRecord(), 0);
}

TEST_F(HostileInputTest, BytesThatAreValidUtf8ArriveExactly) {
    SaveDocument document;
    document.bh = newNumber(kMaker);
    // The counterpart of the refused surrogates: the emoji is a complete pair in UTF-16 and four
    // bytes in UTF-8, and has to pass. The two references must arrive resolved, &amp; as & and
    // &#x4E2D; as 中.
    document.accountName = QStringLiteral("工商银行😀 &amp; &#x4E2D;");
    const CallResult added =
        m_service->callUtf8(kMaker, QStringLiteral("Add_YHCKJX_Item"), document.text().toUtf8());
    ASSERT_EQ(added.code, 1) << added.error.toStdString();
    // Reads the name back through the service. The setting has just been added and waits for
    // verification, hence verify="1".
    const auto view =
        rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
             QStringLiteral("<Params bh=\"%1\" ztbh=\"1\" verify=\"1\" Action=\"View\"/>").arg(document.bh));
    EXPECT_EQ(column(*view, QStringLiteral("vc_yh")), QStringList{"工商银行😀 & 中"});
}

} // namespace
} // namespace server::test
