// Copying settings to other fund account sets: the ledger check, the period check and the copy
// itself, with the documents the module builds from "<Param />".
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// Adds nothing to ServerFixture but a suite name. The tests rely on its starting data: eight
// settings, numbered 1 to 8, and 100 as the next number to be issued.
class CopyMethodsTest : public ServerFixture {};

TEST_F(CopyMethodsTest, AccountCheckNeedsEveryAccountInTheTargetLedger) {
    // The accounts come from two places, the attributes and the array elements. The error lists
    // the missing ones in that order, attributes first, and the empty sdskm is passed over. Only
    // toztbh differs between the two calls.
    const QString check = QStringLiteral(
        R"(<Param dzkm="100201" dfkm="601101" jfkm="120401" sdskm="" toztbh="%1"><array dykm="100201"/><array dykm="100202"/></Param>)");
    EXPECT_EQ(call(kMaker, QStringLiteral("CheckAccount_YHCKJX"), check.arg(2)).code,
              1); // same ledger system
    const CallResult other = call(kMaker, QStringLiteral("CheckAccount_YHCKJX"), check.arg(3));
    EXPECT_EQ(other.code, -3);
    EXPECT_EQ(other.error, QStringLiteral("账套3的科目体系中没有以下科目：100201,601101,120401,100202"));
}

TEST_F(CopyMethodsTest, PeriodCheckFindsAnotherSettingOfTheAccount) {
    struct Case {
        const char* param;
        int code;
    };
    // Code 1 means the period is free, -5 that it meets another setting's. Setting 4 starts on
    // 2023-01-01, so a request ending on 2022-12-31 stops one day short of it and passes, while
    // one starting on 2024-01-01 falls inside. The last case also shows that a date may carry a
    // time part.
    const Case cases[] = {
        // bh 4 of set 2 holds 100201 from 2023 on, open-ended.
        {R"(<Param fromid="1" fromzt="1" toztbh="2" vc_dykm="100201" d_begin="2024-01-01" d_end=""/>)", -5},
        {R"(<Param fromid="1" fromzt="1" toztbh="2" vc_dykm="100201" d_begin="2022-01-01" d_end="2022-12-31"/>)",
         1},
        // bh 5 is void: its account is free again.
        {R"(<Param fromid="2" fromzt="1" toztbh="2" vc_dykm="100202" d_begin="2023-06-01" d_end="2023-06-30"/>)",
         1},
        // Within the source's own set the source itself does not count, bh 7 does.
        {R"(<Param fromid="3" fromzt="1" toztbh="1" vc_dykm="100203" d_begin="2024-01-01" d_end=""/>)", 1},
        {R"(<Param fromid="1" fromzt="1" toztbh="1" vc_dykm="100201" d_begin="2024-01-01T00:00:00.000" d_end=""/>)",
         -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        const CallResult result =
            call(kMaker, QStringLiteral("CheckDykm_Date_YHCKJX"), QString::fromLatin1(c.param));
        EXPECT_EQ(result.code, c.code) << result.error.toStdString();
    }
    // Uses the first case again, so that one has to stay first. The message gives the period of
    // the setting found, from 2023-01-01, not the requested one from 2024-01-01, and shows an open
    // end as 长期.
    const CallResult taken =
        call(kMaker, QStringLiteral("CheckDykm_Date_YHCKJX"), QString::fromLatin1(cases[0].param));
    EXPECT_EQ(taken.error,
              QStringLiteral("账套2中对应科目“100201”在2023-01-01至长期期间已有存款计息设置（编号4）"));
}

TEST_F(CopyMethodsTest, CopyMakesPendingNewSettingsWithTheirRates) {
    ASSERT_EQ(
        call(kMaker, QStringLiteral("MultiAccountCopy_YHCKJX"),
             QStringLiteral(R"(<Param fromid="1" fromzt="1"><ZtLst toztbh="2"/><ZtLst toztbh="1"/></Param>)"))
            .code,
        1);
    const auto list = settingsList();
    // Numbers are given in the order of the ZtLst elements, not of the sets: set 2 comes first and
    // gets 100, set 1 gets 101. Set 1 is also the source's own set.
    for (const auto& [bh, ztbh] : {std::pair{"100", "2"}, std::pair{"101", "1"}}) {
        const qsizetype row = findRow(*list, QStringLiteral("L_BH"), QString::fromLatin1(bh));
        // Has to be an ASSERT: the cells below are read with this row, which must not be negative.
        ASSERT_GE(row, 0) << bh;
        EXPECT_EQ(cell(*list, row, QStringLiteral("L_ZTBH")), QString::fromLatin1(ztbh));
        EXPECT_EQ(cell(*list, row, QStringLiteral("state")), QStringLiteral("2"));
        // The copy belongs to the operator who made it, not to the one who entered the source.
        EXPECT_EQ(cell(*list, row, QStringLiteral("VC_LLR")), QStringLiteral("1"));
        EXPECT_EQ(cell(*list, row, QStringLiteral("VC_YH")), QStringLiteral("稳健收益债券基金托管户"));
        // The rates are read under the new number, so this shows that the items were copied along
        // with the setting.
        EXPECT_EQ(column(*rows(kMaker, QStringLiteral("Get_CKLL_list"),
                               QStringLiteral("<param id=\"%1\"/>").arg(bh)),
                         QStringLiteral("EN_LL")),
                  (QStringList{"0.35", "0.35", "1.1", "1.35"}));
    }
}

TEST_F(CopyMethodsTest, CopyTakesThePendingValuesOfAModification) {
    ASSERT_EQ(call(kMaker, QStringLiteral("MultiAccountCopy_YHCKJX"),
                   QStringLiteral(R"(<Param fromid="3" fromzt="1"><ZtLst toztbh="2"/></Param>)"))
                  .code,
              1);
    // 100 is the number the copy got. It is not verified yet, so its values are asked for with
    // verify="1".
    const auto view = rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
                           QStringLiteral(R"(<Params bh="100" ztbh="2" verify="1" Action="View"/>)"));
    // Comparing the whole column with a list of one also proves that the view has a single row.
    EXPECT_EQ(column(*view, QStringLiteral("en_nll")), QStringList{"1.35"});
    EXPECT_EQ(column(*view, QStringLiteral("l_xgbz")), QStringList{"2"});
}

TEST_F(CopyMethodsTest, ARefusedTargetCopiesNothing) {
    struct Case {
        int operatorId;
        const char* param;
        int code;
        const char* error;
    };
    // In the first case set 2 alone would be accepted, as the tests above show; set 3 lacks the
    // account and brings down the whole call. The others fail on the operator's rights, on the
    // state of the source and on a number that does not exist.
    const Case cases[] = {
        {kMaker, R"(<Param fromid="1" fromzt="1"><ZtLst toztbh="2"/><ZtLst toztbh="3"/></Param>)", -1,
         "复制到账套3失败：对应科目“100201”在账套3中不存在"},
        {kChecker, R"(<Param fromid="1" fromzt="1"><ZtLst toztbh="2"/></Param>)", -2,
         "复制到账套2失败：您没有账套2的修改权限"},
        {kMaker, R"(<Param fromid="4" fromzt="2"><ZtLst toztbh="1"/></Param>)", -3,
         "该记录状态为“删除”，不能复制"},
        {kMaker, R"(<Param fromid="9" fromzt="1"><ZtLst toztbh="2"/></Param>)", -4, "未找到"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        const CallResult result =
            call(c.operatorId, QStringLiteral("MultiAccountCopy_YHCKJX"), QString::fromLatin1(c.param));
        EXPECT_EQ(result.code, c.code);
        // Looks for a part of the message, since the table holds only the telling piece of some,
        // such as 未找到.
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
    }
    // Still the eight from the start, so the copy into set 2 made before set 3 was refused did not
    // stay either.
    EXPECT_EQ(settingsList()->RecordCount(), 8);
    // newNumber issues a number itself, so it has to come after all the cases. Had a refused copy
    // kept one, this would be 101.
    EXPECT_EQ(newNumber(kMaker), QStringLiteral("100")); // no number was used up
}

} // namespace
} // namespace server::test
