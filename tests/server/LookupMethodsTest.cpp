// What the module reads besides settings, and the queries the reference host needs.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// Adds nothing to ServerFixture; the name groups the tests, which share the calls and the seeded
// accounts, parameters and users that the fixture header brings in.
class LookupMethodsTest : public ServerFixture {};

TEST_F(LookupMethodsTest, LeafAccountsOfAFundAccountSet) {
    const auto accounts = rows(kMaker, QStringLiteral("Account_KMList_Leaf"),
                               QStringLiteral(R"(<param FundID="3" YWLB = "2000"/>)"));
    // Two QStringLists are equal only with the same length and order, so this fixes the sort by
    // code and the absence of other accounts, not just that these five are present.
    EXPECT_EQ(column(*accounts, QStringLiteral("VC_CODE")),
              (QStringList{"102101", "102102", "113101", "217101", "611101"}));
    // The positions follow the codes above: 113101 goes with 1, 217101 with 3 and 611101 with 2.
    EXPECT_EQ(column(*accounts, QStringLiteral("l_jdfx")), (QStringList{"0", "0", "1", "3", "2"}));
    EXPECT_EQ(cell(*accounts, 0, QStringLiteral("vc_name")), QStringLiteral("中国银行活期存款"));
    // The same fund with another YWLB gives an empty record set, which shows that YWLB narrows the
    // result as well as FundID.
    EXPECT_EQ(rows(kMaker, QStringLiteral("Account_KMList_Leaf"),
                   QStringLiteral(R"(<param FundID="3" YWLB = "1000"/>)"))
                  ->RecordCount(),
              0);
}

TEST_F(LookupMethodsTest, CustodyAccountsWithANameFilter) {
    struct Case {
        const char* param;
        QStringList numbers;
    };
    // An empty mc applies no filter, so fund 1 shows both of its accounts. The "%" case expects
    // none: the text is matched literally, and if it reached a LIKE pattern unescaped it would
    // match both.
    const Case cases[] = {
        {R"(<Params FundID="1" mc=""/>)", {"0200001009012345678", "11050160360000000123"}},
        {R"(<Params FundID="1" mc="备付金"/>)", {"11050160360000000123"}},
        {R"(<Params FundID="1" mc="%"/>)", {}},
        {R"(<Params FundID="3" mc=""/>)", {"104100000011"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        // fromUtf8 is needed because one mc value is Chinese; fromLatin1 would turn its bytes into
        // other characters and the filter would match nothing.
        EXPECT_EQ(column(*rows(kMaker, QStringLiteral("TGZHSZ_YHCKJX"), QString::fromUtf8(c.param)),
                         QStringLiteral("vc_zh")),
                  c.numbers);
    }
    const auto one =
        rows(kMaker, QStringLiteral("TGZHSZ_YHCKJX"), QStringLiteral(R"(<Params FundID="3" mc=""/>)"));
    // vc_kmdm carries the account code and its name joined by a space, while dykm carries the code
    // alone, so the two are checked separately.
    const std::pair<const char*, const char*> expected[] = {
        {"L_ZTBH", "3"},
        {"VC_NAME", "货币市场基金"},
        {"vc_mc", "货币市场基金托管户"},
        {"vc_khh", "中国银行深圳分行"},
        {"vc_kmdm", "102101 中国银行活期存款"},
        {"dykm", "102101"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(cell(*one, 0, QString::fromLatin1(field)), QString::fromUtf8(value)) << field;
}

TEST_F(LookupMethodsTest, SystemParametersWithTheirDefaults) {
    struct Case {
        const char* param;
        const char* value;
    };
    // The first case expects 2 against a Default of 3, so a stored value wins over the caller's
    // default. The lower-case name asked for fund 3 gives the same 2, so the lookup ignores case.
    // The last case has nothing stored and falls back to its default, 7.
    const Case cases[] = {
        {R"(<Param FundID="0" Param="JCSZ_YHCKJXSZSFFH" Default="3" Desc=""/>)", "2"},
        {R"(<Param FundID="1" Param="ZZYQ_LXJSDYKM" Default="2" Desc="利息计算的对应科目是否需要多科目余额"/>)",
         "1"},
        {R"(<Param FundID="2" Param="ZZYQ_LXJSDYKM" Default="2" Desc="利息计算的对应科目是否需要多科目余额"/>)",
         "2"},
        {R"(<Param FundID="1" Param="PTSZ_HSZCSRSJ" Default="0" Desc=""/>)", "1"},
        {R"(<Param FundID="3" Param="PTSZ_HSZCSRSJ" Default="0" Desc=""/>)", "0"}, // the whole system's value
        {R"(<Param FundID="3" Param="jcsz_yhckjxszsffh" Default="3" Desc=""/>)", "2"},
        {R"(<Param FundID="0" Param="NO_SUCH_PARAMETER" Default="7" Desc=""/>)", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        const auto value = rows(kChecker, QStringLiteral("Get_Account_SysParam"), QString::fromUtf8(c.param));
        // Comparing the whole column with a one-item list also requires exactly one row, even for
        // a parameter name that is not known.
        EXPECT_EQ(column(*value, QStringLiteral("VALUE")), QStringList{QString::fromLatin1(c.value)});
    }
}

TEST_F(LookupMethodsTest, FundAccountSetNamesCategoryAndDates) {
    EXPECT_EQ(
        column(*rows(kMaker, QStringLiteral("GetZTMC_List_Trade"), QStringLiteral(R"(<param ZTBH="2"/>)")),
               QStringLiteral("vc_name")),
        QStringList{"成长精选混合基金"});
    // The names come back in the order the numbers were asked for, 3 and then 1; sorting the
    // result by number would break this.
    EXPECT_EQ(
        column(*rows(kMaker, QStringLiteral("GetZTMC_List_Trade"), QStringLiteral(R"(<param ZTBH="3,1"/>)")),
               QStringLiteral("vc_name")),
        (QStringList{"货币市场基金", "稳健收益债券基金"}));

    // The category travels in the return code and not in a row, so the 0 expected for fund 3 is an
    // answer, unlike in the write methods, where success is 1.
    const std::pair<const char*, int> categories[] = {{"1", 1}, {"2", 2}, {"3", 0}};
    for (const auto& [ztbh, category] : categories)
        EXPECT_EQ(
            call(kMaker, QStringLiteral("Getztlb_YHCKJX"), QStringLiteral("<Param ztbh=\"%1\" />").arg(ztbh))
                .code,
            category)
            << ztbh;

    const auto dates =
        rows(kMaker, QStringLiteral("GetZtsj_YHCKJX"), QStringLiteral(R"(<Param ztbh="2" />)"));
    EXPECT_EQ(cell(*dates, 0, QStringLiteral("d_create")), QStringLiteral("2023-01-01"));
    EXPECT_EQ(cell(*dates, 0, QStringLiteral("d_destory")), QStringLiteral("2025-12-31"));
    const auto none = rows(kMaker, QStringLiteral("GetZtsj_YHCKJX"), QStringLiteral(R"(<Param ztbh="1" />)"));
    // A date that is not set reads as the text NULL here, not as an empty string.
    EXPECT_EQ(cell(*none, 0, QStringLiteral("d_create")), QStringLiteral("NULL"));
}

TEST_F(LookupMethodsTest, PublicSequenceHandsOutEachNumberOnce) {
    // The sequence is shared by the operators: the second number goes to another one, and the
    // maker then gets 102, not 101. The exact values hold while nothing has drawn a number earlier
    // in this test's database.
    EXPECT_EQ(newNumber(kMaker), QStringLiteral("100"));
    EXPECT_EQ(newNumber(kAllRights), QStringLiteral("101"));
    EXPECT_EQ(newNumber(kMaker), QStringLiteral("102"));
    // A number handed to one operator is not the other's to use.
    SaveDocument document;
    // 101 was handed to kAllRights above, so the save by kMaker is refused although the number is
    // new and unused.
    document.bh = QStringLiteral("101");
    const CallResult result = call(kMaker, QStringLiteral("Add_YHCKJX_Item"), document.text());
    EXPECT_EQ(result.code, -3);
    EXPECT_EQ(result.error, QStringLiteral("编号101不是分配给当前操作员的新编号，请重新新增"));
}

TEST_F(LookupMethodsTest, HostQueries) {
    // One method serves different lists, chosen by name: a numbered dictionary here, then the fund
    // account sets and the users below.
    EXPECT_EQ(column(*rows(kMaker, QStringLiteral("GetDictionary_YHCKJX"),
                           QStringLiteral(R"(<Param name="10238"/>)")),
                     QStringLiteral("vc_code")),
              (QStringList{"01", "02", "03", "04", "05", "06", "07"}));
    const auto funds =
        rows(kMaker, QStringLiteral("GetDictionary_YHCKJX"), QStringLiteral(R"(<Param name="用户账套"/>)"));
    EXPECT_EQ(column(*funds, QStringLiteral("vc_code")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(cell(*funds, 0, QStringLiteral("vc_text")), QStringLiteral("稳健收益债券基金"));
    EXPECT_EQ(column(*rows(kMaker, QStringLiteral("GetDictionary_YHCKJX"),
                           QStringLiteral(R"(<Param name="用户列表"/>)")),
                     QStringLiteral("vc_text")),
              (QStringList{"张敏", "李强", "王芳"}));

    const auto grants =
        rows(kChecker, QStringLiteral("GetGrants_YHCKJX"), QStringLiteral(R"(<Param form="YHCKJX"/>)"));
    // Four rows are expected for three fund account sets, because the grants also have a row with
    // number 0.
    EXPECT_EQ(column(*grants, QStringLiteral("l_ztbh")), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(column(*grants, QStringLiteral("l_rights")), (QStringList{"4", "4", "4", "4"}));

    // An exact second can be expected only with a fixed clock; a value read from the running
    // system's clock would fail here.
    EXPECT_EQ(column(*rows(kMaker, QStringLiteral("GetDatabaseDate_YHCKJX")), QStringLiteral("d_date")),
              QStringList{"2024-04-01 10:00:00"});
    const auto sets = rows(kAllRights, QStringLiteral("GetFunds_YHCKJX"));
    EXPECT_EQ(column(*sets, QStringLiteral("l_kmtx")), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(column(*sets, QStringLiteral("l_rights")), (QStringList{"7", "7", "7"}));

    // These attributes narrow the list together. The next query leaves out everything but FundID
    // and gets 10 accounts, so a missing attribute means no restriction rather than a match on an
    // empty value.
    const auto picker = rows(kMaker, QStringLiteral("GetLedgerAccounts_YHCKJX"),
                             QStringLiteral(R"(<Params FundID="1" LeafOnly="True" Ywlb="2000" Jdfx="0"/>)"));
    EXPECT_EQ(column(*picker, QStringLiteral("VC_CODE")), (QStringList{"100201", "100202", "100203"}));
    const auto whole =
        rows(kMaker, QStringLiteral("GetLedgerAccounts_YHCKJX"), QStringLiteral(R"(<Params FundID="1"/>)"));
    EXPECT_EQ(whole->RecordCount(), 10);
}

} // namespace
} // namespace server::test
