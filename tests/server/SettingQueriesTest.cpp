// Reading settings: the list, the single-setting view with its change flag, the accounts of a
// setting for the copy checks. The numbers are those of the demo data set.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// Adds nothing to ServerFixture; it only gives these tests a suite name of their own. The helpers
// and operator constants used below come in through ServerFixture.h.
class SettingQueriesTest : public ServerFixture {};

// One query and its answer. The ztbh text goes into the request as it stands, the two dates are
// written yyyymmdd, and numbers holds the expected L_BH values in the order of the rows.
struct ListCase {
    const char* ztbh;
    const char* begin;
    const char* end;
    QStringList numbers;
};

TEST_F(SettingQueriesTest, ListHoldsTheSettingsWhosePeriodMeetsTheRange) {
    // A setting is listed when its period and the range share at least one day, both ends
    // included. The order is by account set first and then by bh: 7 belongs to set 1, so it comes
    // before 4 of set 2. In the case "1, 1 ,3" the blanks are ignored and the repeated 1 does not
    // list its settings twice. An empty ztbh gives an empty list, not the settings of all sets.
    const ListCase cases[] = {
        {"1,2,3", "20240101", "20241231", {"1", "2", "3", "7", "4", "6", "8"}},
        {"1,2,3", "20230101", "20231231", {"4", "5"}},
        {"2", "20230601", "20230601", {"4", "5"}}, // one day inside both periods
        {"2", "20231231", "20231231", {"4", "5"}}, // the last day of bh 5 is included
        {"2", "20240101", "20240101", {"4"}},      // the day after it is not
        {"3", "20240201", "20240229", {"6"}},      // bh 8 begins on 1 March
        {"3", "20250101", "20251231", {}},
        {"1, 1 ,3", "20240101", "20241231", {"1", "2", "3", "7", "6", "8"}},
        {"", "20240101", "20241231", {}},
    };
    for (const ListCase& c : cases) {
        // The checks go on after a failure, so the trace has to say which case failed.
        SCOPED_TRACE(std::string(c.ztbh) + " " + c.begin + "-" + c.end);
        const auto list = rows(
            kMaker, QStringLiteral("Get_YHCKJX_List"),
            QStringLiteral("<param ztbh=\"%1\" begindate=\"%2\" enddate=\"%3\" verify=\"1\"/>")
                .arg(QString::fromUtf8(c.ztbh), QString::fromLatin1(c.begin), QString::fromLatin1(c.end)));
        // Comparing whole lists checks the order and the absence of extra rows as well as the
        // numbers expected.
        EXPECT_EQ(column(*list, QStringLiteral("L_BH")), c.numbers);
    }
}

TEST_F(SettingQueriesTest, ListRowsCarryNamesStatesAndPeople) {
    const auto list = settingsList();
    const qsizetype row = findRow(*list, QStringLiteral("L_BH"), QStringLiteral("7"));
    // A negative row means not found. The test stops here because the cells below are read by this
    // index.
    ASSERT_GE(row, 0);
    // Cells are compared as text: a null reads "NULL", and dates come back with dashes although
    // the request takes them without. A field with several account codes shows their names joined
    // by commas.
    const std::pair<const char*, const char*> expected[] = {
        {"L_ZTBH", "1"},
        {"VC_YH", "稳健收益债券基金活期户"},
        {"VC_ZH", "0200001009012345679"},
        {"VC_JXLB", "05"},
        {"EN_NLL", "0"},
        {"L_JXTS", "360"},
        {"D_BEGIN", "2024-01-01"},
        {"D_END", "NULL"},
        {"VC_DYKMMC", "工商银行活期存款,建设银行活期存款"},
        {"VC_JFKMMC", "应收银行存款利息"},
        {"VC_DFKMMC", "存款利息收入"},
        {"VC_LXDZKMMC", "工商银行活期存款"},
        {"VC_LXSDSKMMC", "应交利息所得税"},
        {"L_JZRQ", "1"},
        {"L_LLLB", "99"},
        {"VC_JZLL", "NULL"},
        {"VC_LLR", "3"},
        {"VC_FHR", "2"},
        {"state", "1"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(cell(*list, row, QString::fromLatin1(field)), QString::fromUtf8(value)) << field;
    // The counterpart to setting 7: there L_LLLB is 99 and VC_JZLL is null, here L_LLLB is 12 and
    // VC_JZLL carries a code.
    const qsizetype interbank = findRow(*list, QStringLiteral("L_BH"), QStringLiteral("8"));
    EXPECT_EQ(cell(*list, interbank, QStringLiteral("L_LLLB")), QStringLiteral("12"));
    EXPECT_EQ(cell(*list, interbank, QStringLiteral("VC_JZLL")), QStringLiteral("05"));
}

TEST_F(SettingQueriesTest, ListShowsPendingValuesOnlyInsideTheCycle) {
    struct Case {
        const char* verify;
        const char* rate;
        const char* lag;
        const char* modifier;
        const char* verifier;
    };
    // Setting 3 has a change waiting. With verify 1 the row shows the new rate 1.35 and its
    // modifier 1, with no verifier yet; with verify 0 it shows the stored rate 1.15, entered by 3
    // and verified by 2.
    const Case cases[] = {{"1", "1.35", "2", "1", "NULL"}, {"0", "1.15", "0", "3", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verify);
        const auto list = settingsList(kMaker, QString::fromLatin1(c.verify));
        const qsizetype row = findRow(*list, QStringLiteral("L_BH"), QStringLiteral("3"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(*list, row, QStringLiteral("EN_NLL")), QString::fromLatin1(c.rate));
        EXPECT_EQ(cell(*list, row, QStringLiteral("L_JZRQ")), QString::fromLatin1(c.lag));
        EXPECT_EQ(cell(*list, row, QStringLiteral("VC_LLR")), QString::fromLatin1(c.modifier));
        EXPECT_EQ(cell(*list, row, QStringLiteral("VC_FHR")), QString::fromLatin1(c.verifier));
        // The state is 3 in both cases, so a reader of the stored values can still tell that a
        // change is pending.
        EXPECT_EQ(cell(*list, row, QStringLiteral("state")), QStringLiteral("3"));
    }
}

// The two lists run in parallel, one entry for each row of the answer: the first flag belongs to
// the first rate.
struct ViewCase {
    const char* param;
    QStringList changeFlags;
    QStringList rates;
};

TEST_F(SettingQueriesTest, ViewAnswersTheRowsTheDialogNeeds) {
    // Setting 3 shows what decides the number of rows. View with verify 1 gives the pending row
    // (flag 3, rate 1.35) and then the stored one (flag 1, rate 1.15); Edit gives the pending row
    // alone, and verify 0 the stored row alone. The other settings give one row even with View,
    // and setting 2 keeps flag 2 under verify 0 as well.
    const ViewCase cases[] = {
        {R"(<Params bh="3" ztbh="1" verify="1" Action="View"/>)", {"3", "1"}, {"1.35", "1.15"}},
        {R"(<Params bh="3" ztbh="1" verify="1" Action="Edit"/>)", {"3"}, {"1.35"}},
        {R"(<Params bh="3" ztbh="1" verify="0"/>)", {"1"}, {"1.15"}},
        {R"(<Params bh="2" ztbh="1" verify="1" Action="View"/>)", {"2"}, {"0.35"}},
        {R"(<Params bh="2" ztbh="1" verify="0"/>)", {"2"}, {"0.35"}}, // nothing stored yet
        {R"(<Params bh="4" ztbh="2" verify="1" Action="View"/>)", {"4"}, {"0"}},
        {R"(<Params bh="5" ztbh="2" verify="1" Action="View"/>)", {"1"}, {"0.3"}},
        {R"(<Params bh="1" ztbh="1" verify="1" Action="View"/>)", {"1"}, {"0"}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.param);
        const auto view = rows(kChecker, QStringLiteral("View_YHCKJX_Item"), QString::fromLatin1(c.param));
        EXPECT_EQ(column(*view, QStringLiteral("l_xgbz")), c.changeFlags);
        EXPECT_EQ(column(*view, QStringLiteral("en_nll")), c.rates);
    }
}

TEST_F(SettingQueriesTest, ViewCarriesCodesWithTheirNames) {
    const auto view = rows(kMaker, QStringLiteral("View_YHCKJX_Item"),
                           QStringLiteral(R"(<Params bh="7" ztbh="1" verify="1" Action="Edit"/>)"));
    // Row 0 is read below, so there must be exactly one row; Edit asks for no second row to
    // compare with.
    ASSERT_EQ(view->RecordCount(), 1);
    // The codes in VC_DYKM and the names in vc_dykmmc stand in the same order, so 100201 goes with
    // the first name and 100202 with the second.
    const std::pair<const char*, const char*> expected[] = {
        {"l_ztbh", "1"},
        {"VC_DYKM", "100201,100202"},
        {"vc_dykmmc", "工商银行活期存款,建设银行活期存款"},
        {"vc_jfkm", "120401"},
        {"vc_jfkmmc", "应收银行存款利息"},
        {"vc_dfkm", "601101"},
        {"vc_dfkmmc", "存款利息收入"},
        {"vc_lxdzkm", "100201"},
        {"vc_lxsdskm", "222101"},
        {"vc_lxsdskmmc", "应交利息所得税"},
        {"D_END", "NULL"},
        {"d_begin", "2024-01-01"},
        {"L_LLLB", "99"},
        {"l_jxts", "360"},
        {"l_jzrq", "1"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(cell(*view, 0, QString::fromLatin1(field)), QString::fromUtf8(value)) << field;
}

TEST_F(SettingQueriesTest, ViewOfAMissingSettingIsRefused) {
    // The first number exists nowhere. In the second request bh 1 does exist, but under account
    // set 1, so the pair of ztbh and bh has to match and not the number alone.
    for (const char* param : {R"(<Params bh="99" ztbh="1" verify="1" Action="View"/>)",
                              R"(<Params bh="1" ztbh="2" verify="1" Action="View"/>)"}) {
        // The refusal is the expected result, so this goes through call, which hands back the code
        // and the error text.
        const CallResult result =
            call(kMaker, QStringLiteral("View_YHCKJX_Item"), QString::fromLatin1(param));
        EXPECT_EQ(result.code, int(-4)) << param;
        // Only the part of the message meaning "not found" is checked; the words around it may
        // change.
        EXPECT_TRUE(result.error.contains(QStringLiteral("未找到"))) << result.error.toStdString();
    }
}

TEST_F(SettingQueriesTest, AccountsOfASettingForTheCopyChecks) {
    const auto pending = rows(kMaker, QStringLiteral("GetAccount_YHCKJX"),
                              QStringLiteral(R"(<Param Verify="1" ztbh="1" bh="7" />)"));
    ASSERT_EQ(pending->RecordCount(), 1);
    const std::pair<const char*, const char*> expected[] = {
        {"VC_LXDZKM", "100201"},  {"vc_dfkm", "601101"},
        {"vc_jfkm", "120401"},    {"vc_dykm", "100201,100202"},
        {"VC_LXSDSKM", "222101"}, {"d_begin", "2024-01-01"},
        {"d_end", "NULL"},
    };
    // All names and values here are plain ASCII, so Latin-1 is enough, unlike the tests above that
    // compare Chinese names.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(cell(*pending, 0, QString::fromLatin1(field)), QString::fromLatin1(value)) << field;

    // Here a missing setting is an empty answer and not an error, unlike View_YHCKJX_Item, which
    // answers -4 for the same bh 99.
    const auto missing = rows(kMaker, QStringLiteral("GetAccount_YHCKJX"),
                              QStringLiteral(R"(<Param Verify="1" ztbh="1" bh="99" />)"));
    EXPECT_EQ(missing->RecordCount(), 0);
}

} // namespace
} // namespace server::test
