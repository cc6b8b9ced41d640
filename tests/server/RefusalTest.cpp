// Refused calls of every kind: each gives a negative code and a message that tells the
// operator why, and none changes anything.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// Comparing the raw bytes of the list answer makes a changed field, an added or missing row and a
// new row order all show up, without naming fields. The request spans fund account sets 1 to 3 and
// the years 2000 to 2099.
class RefusalTest : public ServerFixture {
protected:
    // Goes through call rather than rows, so a refused list would come back as empty text without
    // a failure. The test therefore has to check that the first snapshot holds something.
    QByteArray snapshot() {
        return call(kMaker, QStringLiteral("Get_YHCKJX_List"),
                    QStringLiteral(
                        R"(<param ztbh="1,2,3" begindate="20000101" enddate="20991231" verify="1"/>)"))
            .xml;
    }
};

// The code must match exactly, while the error is a fragment that may stand anywhere in the
// message, such as "Action" for an unknown action.
struct Refusal {
    int operatorId;
    const char* method;
    QString param;
    int code;
    const char* error;
};

// Starts from the default save document and lets one change make it refusable, so the cause of
// each refusal can be read in the case itself. It takes a plain function pointer, so the lambdas
// passed here cannot capture anything.
SaveDocument document(void (*change)(SaveDocument&)) {
    SaveDocument result;
    change(result);
    return result;
}

TEST_F(RefusalTest, EveryKindOfRefusal) {
    // Two empty answers would compare equal at the end and prove nothing, hence the assertion
    // before any case runs.
    const QByteArray before = snapshot();
    ASSERT_FALSE(before.isEmpty());
    // Each arg call fills the lowest marker left, so the setting number comes first and the
    // account set second: key.arg(2).arg(1) asks for setting 2 in set 1.
    const QString key = QStringLiteral("<Params bh=\"%1\" ztbh=\"%2\"/>");
    // The cases also fix the order of the checks. Setting 99 does not exist, yet the maker gets -2
    // for the missing right and only the checker, who may verify, gets -4. Likewise number 100 is
    // never issued here, but a bad field in the save document gives -1; the last case, with the
    // default document, gets as far as the number and gives -3.
    const Refusal cases[] = {
        // The call itself.
        {kMaker, "No_Such_Method", {}, -6, "未知的业务方法“No_Such_Method”"},
        {kMaker, "View_YHCKJX_Item", R"(<Params bh="1" ztbh="1")", -1, "参数格式错误"},
        {kMaker, "View_YHCKJX_Item", R"(<Params ztbh="1"/>)", -1, "参数缺少“bh”"},
        {kMaker, "Verify_YHCKJX_Item", R"(<Params bh="1 OR 1=1" ztbh="1"/>)", -1,
         "参数“bh”的值“1 OR 1=1”不是整数"},
        {kMaker, "Get_YHCKJX_List", R"(<param ztbh="1" begindate="20241301" enddate="20241231" verify="1"/>)",
         -1, "参数“begindate”的值“20241301”不是有效的日期"},
        {kMaker, "Get_YHCKJX_List",
         R"(<param ztbh="1;2" begindate="20240101" enddate="20241231" verify="1"/>)", -1, "不是有效的编号"},
        {kMaker, "View_YHCKJX_Item", R"(<Params bh="1" ztbh="1" verify="1" Action="Drop"/>)", -1, "Action"},
        // Who calls.
        {9, "Get_YHCKJX_List", R"(<param ztbh="1" begindate="20240101" enddate="20241231" verify="1"/>)", -2,
         "操作员9不存在或已停用"},
        {kChecker, "Add_YHCKJX_Item", SaveDocument().text(), -2, "您没有账套1的修改权限"},
        {kMaker, "Verify_YHCKJX_Item", key.arg(2).arg(1), -2, "您没有账套1的复核权限"},
        {kChecker, "Del_YHCKJX_Item", R"(<Params verify="1" bh="1" ztbh="1"/>)", -2, "您没有账套1的删除权限"},
        {kChecker, "Undo_YHCKJX_Item", key.arg(2).arg(1), -2, "您没有账套1的修改权限"},
        {kMaker, "Get_YHCKJX_List", R"(<param ztbh="9" begindate="20240101" enddate="20241231" verify="1"/>)",
         -4, "账套9不存在"},
        // What the state admits.
        {kMaker, "Edit_YHCKJX_Item", document([](SaveDocument& d) {
                                         // Setting 4 of set 2 is waiting for its deletion to be
                                         // verified, so the edit fails on the state. The other
                                         // fields keep their defaults.
                                         d.bh = "4";
                                         d.ztbh = "2";
                                     }).text(),
         -3, "该记录状态为“删除”，不能修改"},
        {kMaker, "Del_YHCKJX_Item", R"(<Params verify="1" bh="3" ztbh="1"/>)", -3,
         "只有已复核的记录才能删除"},
        {kChecker, "Verify_YHCKJX_Item", key.arg(1).arg(1), -3, "该记录状态为“复核”，不需要复核"},
        {kMaker, "Undo_YHCKJX_Item", key.arg(1).arg(1), -3, "该记录已复核，没有可撤回的修改"},
        {kAllRights, "Undo_YHCKJX_Item", key.arg(6).arg(3), -3, "没有可撤回的修改"},
        {kAllRights, "Verify_YHCKJX_Item", key.arg(8).arg(3), -3, "注意：当前操作员修改的部分不能复核"},
        {kAllRights, "Undo_YHCKJX_Item", key.arg(2).arg(1), -3, "只有修改人才能撤回该记录的修改"},
        {kMaker, "Verify_YHCKJX_Item", key.arg(99).arg(1), -2, "复核权限"},
        {kChecker, "Verify_YHCKJX_Item", key.arg(99).arg(1), -4, "未找到账套1中编号为99的银行存款计息设置"},
        // The save document.
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.end = "2024-03-31"; }).text(), -1,
         "结束日期不能小于开始日期,请重新设置！"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.accrualType = "09"; }).text(), -1,
         "计息类别“09”不存在"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) {
                                        // Two corresponding accounts are written as one
                                        // comma-separated value, which set 2 refuses.
                                        d.ztbh = "2";
                                        d.corresponding = "100201,100202";
                                    }).text(),
         -1, "账套2不允许设置多个对应科目"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.debit = "1204"; }).text(), -1,
         "借方科目“1204”不是末级科目"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) {
                                        // The accounts move to codes of set 3 together with the
                                        // set number. Left at the defaults of set 1, an account
                                        // could be refused before the tax account is looked at.
                                        d.ztbh = "3";
                                        d.corresponding = "102101";
                                        d.debit = "113101";
                                        d.credit = "611101";
                                        d.interest = "";
                                        d.tax = "217101";
                                    }).text(),
         -1, "账套3未启用利息所得税"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.credit = ""; }).text(), -1,
         "贷方科目不能为空"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.accountNo = "  "; }).text(), -1,
         "存款账号不能为空"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.rateType = "13"; }).text(), -1,
         "利率类型“13”无效"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.rateType = "12"; }).text(), -1,
         "基准利率不能为空"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.annualRate = "1,5"; }).text(), -1,
         "年利率“1,5”不是有效的数值"},
        {kMaker, "Add_YHCKJX_Item", document([](SaveDocument& d) { d.daysPerYear = "0"; }).text(), -1,
         "年计息天数必须在1到9999之间"},
        {kMaker, "Add_YHCKJX_Item", SaveDocument().text(), -3, "编号100不是分配给当前操作员的新编号"},
    };
    // The cases share one database and need no reset between them, because a refusal is expected
    // to leave nothing behind for the next one.
    for (const Refusal& c : cases) {
        // Failed expectations do not stop the loop, so the trace is what tells which call a
        // failure belongs to.
        SCOPED_TRACE(std::string(c.method) + " " + c.param.toStdString());
        const CallResult result = call(c.operatorId, QString::fromLatin1(c.method), c.param);
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
        EXPECT_TRUE(result.xml.isEmpty());
    }
    // A single comparison covers the whole table. If it fails, some case above wrote something,
    // though this line cannot tell which.
    EXPECT_EQ(snapshot(), before);
}

// Follows a name with a quote, a semicolon, an SQL comment and markup characters through saving
// and reading back; it must return as plain text.
TEST_F(RefusalTest, TextsArriveAsTypedWhateverTheyHold) {
    SaveDocument hostile;
    // The number has to be issued first, or the save would be refused with -3 before the name
    // matters.
    hostile.bh = newNumber(kMaker);
    // SaveDocument::text inserts values as they stand, so the markup characters are escaped here.
    // Reading the parameter turns &apos; into a quote and &lt; into an angle bracket, which gives
    // the text expected below.
    hostile.accountName = QStringLiteral("x&apos;); DROP TABLE operator; -- &amp; &lt;户&gt;");
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_YHCKJX_Item"), hostile.text()).code, 1);
    const auto view =
        rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
             QStringLiteral("<Params bh=\"%1\" ztbh=\"1\" verify=\"1\" Action=\"View\"/>").arg(hostile.bh));
    EXPECT_EQ(column(*view, QStringLiteral("vc_yh")), QStringList{"x'); DROP TABLE operator; -- & <户>"});
    // The three demo operators are still listed, so the statement inside the name was not run.
    EXPECT_EQ(rows(kMaker, QStringLiteral("GetOperators_YHCKJX"))->RecordCount(), 3);
}

// The name is sent in mixed upper and lower case, unlike the spelling used elsewhere. Code 0 is
// the success of a call that returns rows, where a write gives 1, and 100 is the first number a
// fresh demo database issues.
TEST_F(RefusalTest, MethodNamesIgnoreCase) {
    const CallResult result = call(kMaker, QStringLiteral("GET_PUBLICSEQ_yhckjx"));
    EXPECT_EQ(result.code, 0) << result.error.toStdString();
    EXPECT_EQ(cell(*parseRows(result), 0, QStringLiteral("nextid")), QStringLiteral("100"));
}

} // namespace
} // namespace server::test
