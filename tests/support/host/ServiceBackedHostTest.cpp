/*
 * Checks the service-backed host from both sides: what signing in copies from the service into the
 * host, and how a module call travels through the host to a script or to the service. The expected
 * numbers come from the demo data, so a change there has to be matched here.
 */
#include "support/host/ServiceBackedHost.h"

#include "qvacLib/BussinessMethod.h"
#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceBackedHostTest, SigningInTakesTheOperatorsRightsAndDictionariesFromTheService) {
    ServiceBackedHost host;
    EXPECT_EQ(host.CurrentUserID(), ServiceBackedHost::Maker);
    // The window handle is ignored by the test host, so 0 will do.
    EXPECT_EQ(host.FormGrant(0), 3);
    // Signing in again on the same host must replace the first operator's form rights, 3 becoming
    // 4.
    host.SignIn(ServiceBackedHost::Checker);
    EXPECT_EQ(host.CurrentUserID(), ServiceBackedHost::Checker);
    EXPECT_EQ(host.FormGrant(0), 4);
    EXPECT_EQ(host.BookGrant(1), 4);
    const QList<IHostServices::DictionaryEntry> funds = host.Dictionary(QStringLiteral("用户账套"));
    // Stops the test here, since the next check reads the first entry.
    ASSERT_EQ(funds.size(), 3);
    EXPECT_EQ(funds[0],
              (IHostServices::DictionaryEntry{QStringLiteral("1"), QStringLiteral("稳健收益债券基金")}));
    EXPECT_EQ(host.Dictionary(QStringLiteral("10238")).size(), 7);
    EXPECT_EQ(host.Dictionary(QStringLiteral("用户列表")).size(), 3);
}

TEST(ServiceBackedHostTest, TheServiceAnswersWhatNoScriptDoesAndEveryCallIsLogged) {
    ServiceBackedHost host;
    QVariant result;
    QString error;
    EXPECT_EQ(
        BussinessMethod(QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"), result, error),
        0);
    EXPECT_TRUE(result.toString().contains(QStringLiteral("z:row"))) << "the demo setting's rate items";
    // A malformed id makes the service itself refuse, which shows that its error text reaches the
    // caller.
    EXPECT_LT(BussinessMethod(QStringLiteral("Del_Ckll_YHCKJX"), QStringLiteral("<param id=\"x\"/>"), result,
                              error),
              0);
    EXPECT_FALSE(error.isEmpty()) << "the service's own refusal";
    // Scripts are looked up at each call, so one added now overrides the service from the next
    // call on.
    host.AnswerMethod(QStringLiteral("Get_CKLL_list"), TestHost::Failure(QStringLiteral("脚本")));
    EXPECT_LT(
        BussinessMethod(QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"), result, error),
        0);
    EXPECT_EQ(error, QStringLiteral("脚本"));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")).size(), 2);
    // Two list calls and one delete. The scripted call counts too, while the calls made by signing
    // in do not.
    EXPECT_EQ(host.Calls().size(), 3);
}

} // namespace
