/*
 * Checks how TestHost treats what no test scripted: a business method or a question box fails the
 * running test, while a plain notice is answered with 1.
 */
#include "support/host/TestHost.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(TestHostScripts, AnUnscriptedMethodOrQuestionFailsTheTest) {
    TestHost host;
    QVariant result;
    QString error;
    EXPECT_NONFATAL_FAILURE(host.RunBussinessMethod(QStringLiteral("Get_CKLL_list"),
                                                    QStringLiteral("<param id=\"1\"/>"), result, error),
                            "Get_CKLL_list called without a script");
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(host.MessageBox(QStringLiteral("确定？"), QStringLiteral("删除"), 289), 2),
        "without a scripted answer");
    EXPECT_EQ(host.MessageBox(QStringLiteral("失败"), QStringLiteral("提示"), 48), 1);
    // Unscripted calls are recorded too: one method call, two boxes.
    EXPECT_EQ(host.Calls().size(), 1);
    EXPECT_EQ(host.Messages().size(), 2);
}

} // namespace
