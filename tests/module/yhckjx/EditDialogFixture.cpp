/*
 * Supplies the edit dialog tests with a scripted host and the data behind it. The constructor
 * fills the dictionaries and installs an answer for each business method, several of them
 * depending on the fund account set named in the call's parameter, which ParamAttribute reads from
 * the XML. Tests change the answers through the fixture's fields or by scripting a method again,
 * then use the remaining helpers to press buttons and inspect the calls the host recorded.
 */
#include "module/yhckjx/EditDialogFixture.h"

#include "base/Variants.h"
#include "stdctrls/BitBtn.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestRowset.h"
#include "vcl/Button.h"
#include "xml/XmlDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace {

struct Account {
    const char* jdfx;
    const char* name;
    const char* code;
};

// Sets other than 3 get these accounts. Unlike the list below, it has a row with l_jdfx 9, whose
// name says it belongs to no direction.
const Account BondAccounts[] = {
    {"0", "工商银行活期存款", "100201"}, {"0", "建设银行活期存款", "100202"},
    {"0", "招商银行协定存款", "100203"}, {"1", "应收银行存款利息", "120401"},
    {"2", "存款利息收入", "601101"},     {"3", "应交利息所得税", "222101"},
    {"9", "不属于任何方向", "999999"},
};
const Account MoneyMarketAccounts[] = {
    {"0", "中国银行活期存款", "102101"}, {"0", "农业银行活期存款", "102102"}, {"1", "应收存款利息", "113101"},
    {"2", "存款利息收入", "611101"},     {"3", "应交利息所得税", "217101"},
};

// N is deduced from the array, so lists of different length, seven and five accounts here, need no
// separate count. Names go through fromUtf8 because they hold Chinese text; fromLatin1 would
// garble them.
template <std::size_t N> QString AccountRows(const Account (&accounts)[N]) {
    TestRowset rows({{"l_jdfx", "i4"}, {"vc_name"}, {"VC_CODE"}});
    for (const Account& account : accounts)
        rows.Row({QString::fromLatin1(account.jdfx), QString::fromUtf8(account.name),
                  QString::fromLatin1(account.code)});
    return rows.Xml();
}

QString CustodyRows(const QString& fund) {
    TestRowset rows({{"L_ZTBH", "i4"}, {"VC_NAME"}, {"vc_zh"}, {"vc_mc"}, {"vc_khh"}, {"vc_kmdm"}, {"dykm"}});
    // Any other fund account set gets the column definitions with no rows, which is an empty list
    // and not a failure.
    if (fund == "1")
        rows.Row({"1", "稳健收益债券基金", "0200001009012345678", "稳健收益债券基金托管户",
                  "工商银行北京分行营业部", "100201 工商银行活期存款", "100201"})
            .Row({"1", "稳健收益债券基金", "11050160360000000123", "稳健收益债券基金备付金户",
                  "建设银行北京分行", "100202 建设银行活期存款", "100202"});
    return rows.Xml();
}

} // namespace

QString ViewRows(std::initializer_list<SettingRow> rows) {
    // Values are matched to these 22 columns by position, so a column added or moved here needs
    // the same change in the row below.
    TestRowset answer({{"l_ztbh", "i4"},      {"vc_yh"},        {"vc_zh"},        {"vc_jxlb"},
                       {"en_nll", "r8"},      {"l_jxts", "i4"}, {"l_jzrq", "i4"}, {"d_begin", "dateTime"},
                       {"D_END", "dateTime"}, {"VC_DYKM"},      {"vc_dykmmc"},    {"vc_jfkm"},
                       {"vc_jfkmmc"},         {"vc_dfkm"},      {"vc_dfkmmc"},    {"vc_lxdzkm"},
                       {"vc_lxdzkmmc"},       {"vc_lxsdskm"},   {"vc_lxsdskmmc"}, {"L_LLLB"},
                       {"VC_JZLL"},           {"l_xgbz", "i4"}});
    for (const SettingRow& r : rows)
        answer.Row({r.ztbh,
                    r.yh,
                    r.zh,
                    r.jxlb,
                    r.nll,
                    r.jxts,
                    r.jzrq,
                    r.begin,
                    r.end,
                    r.dykm,
                    r.dykmmc,
                    r.jfkm,
                    "应收银行存款利息",
                    r.dfkm,
                    "存款利息收入",
                    r.lxdzkm,
                    "建设银行活期存款",
                    r.lxsdskm,
                    r.lxsdskm.isEmpty() ? QString() : QString("应交利息所得税"),
                    r.lllb,
                    r.jzll,
                    r.xgbz});
    return answer.Xml();
}

QString ParamAttribute(const QString& param, const QString& name) {
    xml::XmlDocument document;
    // A parameter that is not well-formed XML yields an empty string, so the scripts below treat
    // it like an unknown fund account set and take their fallback branch.
    if (!document.loadXml(param))
        return {};
    return document.root().attribute(name);
}

EditDialogTest::EditDialogTest() {
    host.SetDictionary("用户账套",
                       {{"1", "稳健收益债券基金"}, {"2", "成长精选混合基金"}, {"3", "货币市场基金"}});
    host.SetDictionary("10238", {{"01", "积数法"},
                                 {"02", "余额法"},
                                 {"03", "积数+分段"},
                                 {"04", "余额+累进分段"},
                                 {"05", "余额+非累进分段"},
                                 {"06", "余额+当日买入-当日卖出(积数法)"},
                                 {"07", "余额+当日买入-当日卖出(余额法)"}});
    host.SetDictionary("10266", {{"01", "活期存款基准利率"}, {"05", "隔夜同业拆放利率"}});
    host.SetDatabaseDate(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));

    Script("get_publicseq_YHCKJX", TestHost::Rows(TestRowset({{"nextid", "i4"}}).Row({"100"}).Xml()));
    Script("Getztlb_YHCKJX", [](const QString& param) {
        return TestHost::Success(ParamAttribute(param, "ztbh") == "3" ? 0 : 1);
    });
    Script("GetZtsj_YHCKJX", [](const QString& param) {
        TestRowset dates({{"d_create", "dateTime"}, {"d_destory", "dateTime"}});
        // Only set 2 has a limited lifetime, 2023-01-01 to 2025-12-31; the others answer with one
        // row of two nulls.
        if (ParamAttribute(param, "ztbh") == "2")
            dates.Row({"2023-01-01T00:00:00", "2025-12-31T00:00:00"});
        else
            dates.Row({std::nullopt, std::nullopt});
        return TestHost::Rows(dates.Xml());
    });
    Script("Account_KMList_Leaf", [](const QString& param) {
        return TestHost::Rows(ParamAttribute(param, "FundID") == "3" ? AccountRows(MoneyMarketAccounts)
                                                                     : AccountRows(BondAccounts));
    });
    // Both maps are read at call time, so a test can change them after construction. Any parameter
    // name other than ZZYQ_LXJSDYKM is answered from taxAllowed: set 3 gives "0", set 1 gives "1",
    // and a set missing from the maps gives "2" or "0".
    Script("Get_Account_SysParam", [this](const QString& param) {
        const QString fund = ParamAttribute(param, "FundID");
        const QString name = ParamAttribute(param, "Param");
        const QString value =
            name == "ZZYQ_LXJSDYKM" ? multiAccount.value(fund, "2") : taxAllowed.value(fund, "0");
        return TestHost::Rows(TestRowset({{"VALUE"}}).Row({value}).Xml());
    });
    // Reads viewAnswer on each call, so assigning the field in a test is enough to change the
    // setting shown.
    Script("View_YHCKJX_Item", [this](const QString&) { return TestHost::Rows(viewAnswer); });
    Script("TGZHSZ_YHCKJX",
           [](const QString& param) { return TestHost::Rows(CustodyRows(ParamAttribute(param, "FundID"))); });
    for (const char* write : {"Add_YHCKJX_Item", "Edit_YHCKJX_Item", "Verify_YHCKJX_Item",
                              "Del_TempCkll_Item", "Copy_Ckll_YHCKJX", "Update_Cklldate"})
        Script(write, TestHost::Success(1));
}

void EditDialogTest::Script(const QString& Method, TestHost::MethodScript Answer) {
    // The copy for scripts has to be stored before the move; the other way round it would keep a
    // moved-from function.
    scripts.insert(Method, Answer);
    host.AnswerMethod(Method, std::move(Answer));
}

void EditDialogTest::Script(const QString& Method, const TestHost::MethodAnswer& Answer) {
    // The answer is captured by value because the reference may name a temporary that is gone by
    // the time the host calls. Going through the other overload also records fixed answers in
    // scripts.
    Script(Method, [Answer](const QString&) { return Answer; });
}

// Has to be called before the step that opens the dialog, since it registers the handler for the
// next one shown.
void EditDialogTest::Expect(std::function<void(Dialog&)> Handler) {
    driver.Expect<Dialog>([Handler](Dialog& d) { Handler(d); });
}

QStringList EditDialogTest::Methods() const {
    QStringList methods;
    for (const TestHost::MethodCall& call : host.Calls())
        methods.append(call.method);
    return methods;
}

QString EditDialogTest::OnlyParam(const QString& Method) const {
    const QStringList params = host.ParamsOf(Method);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. The test
    // therefore goes on after a failure, with an empty string for no call or the first parameter
    // for several.
    EXPECT_EQ(params.size(), 1) << Method.toStdString();
    return params.value(0);
}

void Click(QWidget* Control) {
    QTest::mouseClick(Control, Qt::LeftButton);
}

void EditDialogTest::PressOK(Dialog& D) {
    Click(D.BBtnOK);
}

void EditDialogTest::PressCancel(Dialog& D) {
    Click(D.BBtnCancel);
}

QVariant EditDialogTest::Keys(int bh, int ztbh) {
    // The order is bh, then ztbh. Both are plain ints, so swapped arguments compile and simply
    // name another setting.
    return VarArrayOf({bh, ztbh});
}
