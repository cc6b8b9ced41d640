/*
 * Drives the copy-to action of the settings list against a scripted host and checks the calls it
 * sends and the message it shows. OpenWithChecks installs the answers and selects the first row, a
 * test then adjusts the fields those answers read, and CopyTo supplies the picked targets and runs
 * the action. Within a run a setting is read, its targets go through an account check and then a
 * period check, and those that remain are named in one copy call per selected setting. The run
 * ends by reloading the list, even when it stops early.
 */
#include "module/yhckjx/SettingsFixture.h"
#include "qvLib/qvMsgBox.h"

#include <QHash>

namespace {

// Copy to other fund account sets, with the checks scripted per target.
class CopyToTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Both settings belong to fund account set 1; in the copy calls they appear as fromid 1
        // and 2 with fromzt 1.
        rows = {{1, 1, 1, QStringLiteral("8")}, {2, 1, 1, QStringLiteral("8")}};
    }

    // The scripts capture this and read multi, dykm, failAccount and failPeriod when they are
    // called, so a test can change these fields after this method, or between two copies, without
    // scripting again. A test that needs another answer for a whole method must script it after
    // this call, since the later script replaces the one set here.
    void OpenWithChecks() {
        Open(QStringLiteral("2"), QStringLiteral("1"));
        host.AnswerMethod(QStringLiteral("Get_Account_SysParam"), [this](const QString& param) {
            if (param.contains(QStringLiteral("JCSZ_YHCKJXSZSFFH")))
                return TestHost::Rows(
                    TestRowset({{QStringLiteral("VALUE")}}).Row({QStringLiteral("2")}).Xml());
            // The text between the first pair of quotes is taken as the fund account set, so this
            // relies on that attribute coming first in the parameter. A set not entered in multi
            // answers "0".
            const QString fund = param.section(u'"', 1, 1);
            return TestHost::Rows(
                TestRowset({{QStringLiteral("VALUE")}}).Row({multi.value(fund, QStringLiteral("0"))}).Xml());
        });
        host.AnswerMethod(QStringLiteral("GetAccount_YHCKJX"), [this](const QString&) {
            return TestHost::Rows(
                TestRowset({{QStringLiteral("VC_LXDZKM")},
                            {QStringLiteral("vc_dfkm")},
                            {QStringLiteral("vc_jfkm")},
                            {QStringLiteral("vc_dykm")},
                            {QStringLiteral("VC_LXSDSKM")},
                            {QStringLiteral("d_begin")},
                            {QStringLiteral("d_end")}})
                    .Row({QStringLiteral("1002"), QStringLiteral("6011"), QStringLiteral("1132"), dykm,
                          std::nullopt, QStringLiteral("20240101"), std::nullopt})
                    .Xml());
        });
        host.AnswerMethod(QStringLiteral("CheckAccount_YHCKJX"), [this](const QString& param) {
            // Cuts the target out of the parameter: from toztbh="3" vc_dykm="1001" the first
            // section leaves everything after the opening quote, and the second stops at the next
            // quote, giving 3.
            return failAccount.contains(param.section(QStringLiteral("toztbh=\""), 1).section(u'"', 0, 0))
                       ? TestHost::Failure(QStringLiteral("科目体系不同"))
                       : TestHost::Success();
        });
        host.AnswerMethod(QStringLiteral("CheckDykm_Date_YHCKJX"), [this](const QString& param) {
            return failPeriod.contains(param.section(QStringLiteral("toztbh=\""), 1).section(u'"', 0, 0))
                       ? TestHost::Failure(QStringLiteral("已存在"))
                       : TestHost::Success();
        });
        host.AnswerMethod(QStringLiteral("MultiAccountCopy_YHCKJX"), TestHost::Success());
        Select({0});
    }

    void CopyTo(const QString& targets) {
        // The host needs its answer before the action runs, because the action asks for the
        // targets while it executes. Clearing the calls drops those made while opening the list,
        // so call counts cover this run alone. Messages are not cleared here; a test that copies
        // twice clears them itself.
        host.AnswerSelectFund({true, targets});
        host.ClearCalls();
        list->actCopyto->Execute();
    }

    QHash<QString, QString> multi; // ZZYQ_LXJSDYKM by fund account set
    // Returned as vc_dykm of the setting read; a comma separates several accounts, as in
    // "1001,1003".
    QString dykm = QStringLiteral("1001");
    QStringList failAccount;
    QStringList failPeriod;
};

// The target equals the setting's own fund account set. It goes through the account check but not
// the period check, and the copy call carries no ZtLst element for it. The tax account is null in
// the scripted row and arrives as an empty sdskm.
TEST_F(CopyToTest, OnlyTheOwnFundAccountSetIsCheckedButNotCopiedTo) {
    OpenWithChecks();
    CopyTo(QStringLiteral("1"));
    ASSERT_EQ(host.SelectFundCalls().size(), 1);
    const TestHost::SelectFundCall& call = host.SelectFundCalls()[0];
    EXPECT_EQ(call.selection, QStringLiteral("1")) << "the current row's fund account set";
    EXPECT_EQ(call.caption, QStringLiteral("选择帐套"));
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.bookType, QStringLiteral("用户账套"));
    EXPECT_TRUE(call.flag);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("GetAccount_YHCKJX")),
              QStringList{QStringLiteral("<Param Verify=\"1\" ztbh=\"1\" bh=\"1\" />")});
    EXPECT_EQ(host.ParamsOf(QStringLiteral("CheckAccount_YHCKJX")),
              QStringList{QStringLiteral(
                  "<Param dzkm=\"1002\" dfkm=\"6011\" jfkm=\"1132\" sdskm=\"\" toztbh=\"1\"><array "
                  "dykm=\"1001\"/></Param>")});
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("CheckDykm_Date_YHCKJX")).isEmpty());
    EXPECT_EQ(host.ParamsOf(QStringLiteral("MultiAccountCopy_YHCKJX")),
              QStringList{QStringLiteral("<Param fromid=\"1\" fromzt=\"1\"/>")});
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("复制操作成功!"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("银行存款计息"));
    EXPECT_EQ(host.Messages()[0].flags, 64);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).size(), 1) << "the closing reload";
}

TEST_F(CopyToTest, TwelveTargetsFailingTheAccountCheckListTenAndCountTwelve) {
    OpenWithChecks();
    QStringList targets;
    // Runs from 10 to 21, which makes twelve targets, two more than the report lists by number.
    for (int t = 10; t < 22; ++t)
        targets << QString::number(t);
    failAccount = targets;
    CopyTo(targets.join(u','));
    ASSERT_EQ(host.Messages().size(), 1);
    // The count covers all twelve, but only the first ten, 10 to 19, are listed before the closing
    // "...等". The text still opens with the success line, because the copy call itself succeeded
    // even with no other target left in it.
    EXPECT_EQ(host.Messages()[0].text,
              QStringLiteral("复制操作成功!\r\r以下帐套由于科目体系不同复制失败：    \r共失败：12 个\r\r") +
                  targets.mid(0, 10).join(u',') + QStringLiteral("...等"));
    ShotMessage(host.Messages()[0], QStringLiteral("CopyReport-twelve"));
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("CheckDykm_Date_YHCKJX")).isEmpty())
        << "failed targets leave the run";
    EXPECT_EQ(host.ParamsOf(QStringLiteral("MultiAccountCopy_YHCKJX")).value(0),
              QStringLiteral("<Param fromid=\"1\" fromzt=\"1\"/>"));
}

// Target 2 falls out at the account check and 3 at the period check, so only 4 reaches the copy
// calls, one for each selected setting. Each failed target is counted as 1 in the report although
// two settings were being copied.
TEST_F(CopyToTest, BothReasonsAreReportedAndATargetFailingTwiceCountsOnce) {
    OpenWithChecks();
    Select({0, 1});
    failAccount = {QStringLiteral("2")};
    failPeriod = {QStringLiteral("3")};
    CopyTo(QStringLiteral("2,3,4"));
    EXPECT_EQ(
        host.ParamsOf(QStringLiteral("MultiAccountCopy_YHCKJX")),
        (QStringList{QStringLiteral("<Param fromid=\"1\" fromzt=\"1\"><ZtLst toztbh=\"4\"/></Param>"),
                     QStringLiteral("<Param fromid=\"2\" fromzt=\"1\"><ZtLst toztbh=\"4\"/></Param>")}));
    // The first period check is for target 3, since 2 has already dropped out. The null end date
    // is sent as an empty d_end.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("CheckDykm_Date_YHCKJX")).value(0),
              QStringLiteral("<Param fromid=\"1\" fromzt=\"1\" toztbh=\"3\" vc_dykm=\"1001\" "
                             "d_begin=\"20240101\" d_end=\"\"/>"));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text,
              QStringLiteral("复制操作成功!\r\r以下帐套由于科目体系不同复制失败：    \r共失败：1 个\r\r2"
                             "\r\r以下帐套由于对应科目在日期段内是否已经存在存款计息设置记录复制失败：    "
                             "\r共失败：1 个\r\r3"));
    ShotMessage(host.Messages()[0], QStringLiteral("CopyReport-both-reasons"));
}

TEST_F(CopyToTest, SeveralCorrespondingAccountsNeedATargetThatAllowsThem) {
    OpenWithChecks();
    // Source set 1 now answers "1" while target 2 falls back to "0". With these values the number
    // of accounts decides the outcome and the host's account check is not called: "1001,1003"
    // fails the target, and "1001" alone lets it go on to the period check.
    multi.insert(QStringLiteral("1"), QStringLiteral("1"));
    dykm = QStringLiteral("1001,1003");
    CopyTo(QStringLiteral("2"));
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("CheckAccount_YHCKJX")).isEmpty()) << "reported without a check";
    EXPECT_TRUE(host.Messages().value(0).text.contains(
        QStringLiteral("科目体系不同复制失败：    \r共失败：1 个\r\r2")));

    // Without this, value(0) below would still return the failure report of the first copy.
    host.ClearMessages();
    dykm = QStringLiteral("1001");
    CopyTo(QStringLiteral("2"));
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("CheckAccount_YHCKJX")).isEmpty())
        << "one account passes unchecked";
    EXPECT_EQ(host.ParamsOf(QStringLiteral("CheckDykm_Date_YHCKJX")).size(), 1);
    EXPECT_EQ(host.Messages().value(0).text, QStringLiteral("复制操作成功!"));
}

TEST_F(CopyToTest, EveryCopyFailingShowsTheLastError) {
    OpenWithChecks();
    Select({0, 1});
    host.AnswerMethod(QStringLiteral("MultiAccountCopy_YHCKJX"), [](const QString& param) {
        // Each setting gets its own error text, so the expectation can tell which one is shown:
        // both copies fail, yet there is one message and it carries the error of the second.
        return TestHost::Failure(param.contains(QStringLiteral("fromid=\"2\""))
                                     ? QStringLiteral("第二条失败")
                                     : QStringLiteral("第一条失败"));
    });
    CopyTo(QStringLiteral("2"));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("复制失败:第二条失败"));
    EXPECT_EQ(host.Messages()[0].flags, 48);
}

TEST_F(CopyToTest, ACancelledPickerOrAFailedReadEndsTheRunWithTheReload) {
    OpenWithChecks();
    // CopyTo cannot be used here because it answers the picker with an accepted choice. The only
    // call left after a cancel is the reload, so no setting was read.
    host.AnswerSelectFund({false, {}});
    host.ClearCalls();
    list->actCopyto->Execute();
    ASSERT_EQ(host.Calls().size(), 1);
    EXPECT_EQ(host.Calls()[0].method, QStringLiteral("Get_YHCKJX_List"));

    host.AnswerMethod(QStringLiteral("GetAccount_YHCKJX"), TestHost::Failure(QStringLiteral("读取失败")));
    CopyTo(QStringLiteral("2"));
    // Messages were not cleared in between, so a count of one also shows that the cancelled run
    // reported nothing.
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("读取失败"));
    EXPECT_TRUE(host.ParamsOf(QStringLiteral("MultiAccountCopy_YHCKJX")).isEmpty());
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_YHCKJX_List")).size(), 1);
}

} // namespace
