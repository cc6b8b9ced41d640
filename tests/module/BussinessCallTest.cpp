/*
 * Checks how a business method call turns the host's answer into a result, a message box and
 * readable values, and how parameter templates are filled. The call tests script an answer on
 * TestHost under a method name, run CallBussinessMethod, then compare the returned answer with
 * what the host recorded: the parameters it received and the messages it was asked to show. The
 * template tests need no host, as BmFormat works on its arguments alone.
 */
#include "common/BussinessCall.h"

#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString kMethod = QStringLiteral("Del_YHCKJX_Item");
const QString kParam = QStringLiteral("<Params verify=\"1\" bh=\"5\" ztbh=\"2\"/>");
const QString kCaption = QStringLiteral("删除银行存款计息条目");

// One row of the failure table: the scripted answer, the rule for reporting failures, and the
// expected outcome. An empty `shown` means that no message may appear.
struct FailureCase {
    const char* what;
    TestHost::MethodAnswer answer;
    TBmFailure failure;
    bool succeeded;
    std::optional<TestHost::MessageShown> shown;
};

TEST(BussinessCallPattern, ReportsFailuresWithTheCatalogueCaptionAndFlags) {
    const QString locked = QStringLiteral("记录已被锁定");
    // The rows separate three choices: whether an empty error text is still shown (Show) or
    // suppressed (ShowIfAny), whether a fixed message replaces the host's text, and whether a
    // return of 0 counts as success. ShowMessageIfAny still looks at the host's text to decide:
    // with none, the fixed message is not shown either.
    const FailureCase cases[] = {
        {"failure, warning", TestHost::Failure(locked), TBmFailure::Show(kCaption), false,
         TestHost::MessageShown{locked, kCaption, 48}},
        {"failure, error icon", TestHost::Failure(locked), TBmFailure::Show(kCaption, MB_ICONERROR), false,
         TestHost::MessageShown{locked, kCaption, 16}},
        {"no error text, shown all the same", TestHost::Failure(QString()), TBmFailure::Show(kCaption), false,
         TestHost::MessageShown{QString(), kCaption, 48}},
        {"if any, with a text", TestHost::Failure(locked), TBmFailure::ShowIfAny(kCaption), false,
         TestHost::MessageShown{locked, kCaption, 48}},
        {"if any, without a text", TestHost::Failure(QString()), TBmFailure::ShowIfAny(kCaption), false,
         std::nullopt},
        {"fixed message", TestHost::Failure(locked),
         TBmFailure::ShowMessageIfAny(QStringLiteral("更新存款利率日期失败"), QStringLiteral("编辑")), false,
         TestHost::MessageShown{QStringLiteral("更新存款利率日期失败"), QStringLiteral("编辑"), 48}},
        {"fixed message, if any, without a text", TestHost::Failure(QString()),
         TBmFailure::ShowMessageIfAny(QStringLiteral("更新存款利率日期失败"), QStringLiteral("编辑")), false,
         std::nullopt},
        {"silent", TestHost::Failure(locked), TBmFailure::Quiet(), false, std::nullopt},
        {"zero succeeds", TestHost::Success(0), TBmFailure::Show(kCaption), true, std::nullopt},
        {"above zero needed, zero fails", TestHost::Failure(locked, 0),
         TBmFailure::ShowIfAny(kCaption).AboveZero(), false, TestHost::MessageShown{locked, kCaption, 48}},
        {"above zero needed, one succeeds", TestHost::Success(1), TBmFailure::ShowIfAny(kCaption).AboveZero(),
         true, std::nullopt},
    };
    for (const FailureCase& c : cases) {
        // A new host for each case starts with no recorded messages or parameters, so the counts
        // below belong to this case alone.
        TestHost host;
        host.AnswerMethod(kMethod, c.answer);
        const TBmAnswer answer = CallBussinessMethod(kMethod, kParam, c.failure, TBmText::Wide);
        EXPECT_EQ(answer.Succeeded, c.succeeded) << c.what;
        // The return code comes through unchanged on failure too, even where AboveZero makes a 0
        // count as failed.
        EXPECT_EQ(answer.Return, c.answer.code) << c.what;
        EXPECT_EQ(host.ParamsOf(kMethod), QStringList{kParam}) << c.what;
        // Has to be an ASSERT: after a wrong count, indexing the first message below could run
        // past the end of the list.
        ASSERT_EQ(host.Messages().size(), c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            EXPECT_EQ(host.Messages()[0].text, c.shown->text) << c.what;
            EXPECT_EQ(host.Messages()[0].caption, c.shown->caption) << c.what;
            EXPECT_EQ(host.Messages()[0].flags, c.shown->flags) << c.what;
        }
    }
}

TEST(BussinessCallPattern, NarrowAndWideCallsSendTheSameExactTexts) {
    TestHost host;
    host.AnswerMethod(QStringLiteral("TGZHSZ_YHCKJX"), TestHost::Success());
    const QString param = QStringLiteral("<Params FundID=\"3\" mc=\"工商银行\"/>");
    // This call leaves the text kind at its default and the next one asks for Wide. The Chinese
    // name and the quotes must reach the host identically both ways.
    CallBussinessMethod(QStringLiteral("TGZHSZ_YHCKJX"), param,
                        TBmFailure::ShowIfAny(QStringLiteral("获取托管账户列表")));
    CallBussinessMethod(QStringLiteral("TGZHSZ_YHCKJX"), param,
                        TBmFailure::ShowIfAny(QStringLiteral("获取托管账户列表")), TBmText::Wide);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("TGZHSZ_YHCKJX")), (QStringList{param, param}));
}

TEST(BussinessCallPattern, ReadsOneValueOfTheFirstRowNullAsEmptyText) {
    TestHost host;
    const TestRowset rows =
        TestRowset({{QStringLiteral("nextid"), QStringLiteral("i4")}, {QStringLiteral("vc_name")}})
            .Row({QStringLiteral("41"), std::nullopt})
            .Row({QStringLiteral("42"), QStringLiteral("乙")});
    host.AnswerMethod(QStringLiteral("get_publicseq_YHCKJX"), TestHost::Rows(rows.Xml()));
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("get_publicseq_YHCKJX"), QString(),
                                           TBmFailure::ShowIfAny(QStringLiteral("获取公共序列编号")));
    ASSERT_TRUE(answer.Succeeded);
    // Field names match without regard to case: NEXTID finds the column nextid.
    EXPECT_EQ(answer.FirstText(QStringLiteral("NEXTID")), QStringLiteral("41"));
    // NULL in an existing row reads as an empty text that is present, not as a missing value;
    // FirstValue keeps the difference by returning a null variant.
    EXPECT_EQ(answer.FirstText(QStringLiteral("vc_name")), QString());
    EXPECT_TRUE(answer.FirstValue(QStringLiteral("vc_name"))->isNull());
    EXPECT_EQ(answer.FirstText(0), QStringLiteral("41"));
    // With a row at hand, an unknown field is an error rather than an absent value. The same holds
    // for index 2, since the two columns are 0 and 1.
    EXPECT_THROW(answer.FirstText(QStringLiteral("d_create")), EBmFieldNotFound);
    EXPECT_THROW(answer.FirstText(2), EBmFieldNotFound);
    // Taken last, because it hands the record set over to the caller. Both rows are still in it,
    // although the readers above looked at the first one.
    const auto recordset = answer.TakeRecordset();
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->RecordCount(), 2);
}

TEST(BussinessCallPattern, NoRowsNoRecordSetOrAFailedCallGiveNoValue) {
    TestHost host;
    host.AnswerMethod(QStringLiteral("empty"),
                      TestHost::Rows(TestRowset({{QStringLiteral("nextid"), QStringLiteral("i4")}}).Xml()));
    host.AnswerMethod(QStringLiteral("garbage"), TestHost::Rows(QStringLiteral("<not a record set/>")));
    host.AnswerMethod(QStringLiteral("failed"), TestHost::Failure(QStringLiteral("x")));
    // Without a first row the readers return an empty optional and do not throw, even for the
    // answers that have no field nextid at all.
    for (const char* method : {"empty", "garbage", "failed"}) {
        TBmAnswer answer = CallBussinessMethod(QString::fromLatin1(method), QString(), TBmFailure::Quiet());
        EXPECT_FALSE(answer.FirstText(QStringLiteral("nextid")).has_value()) << method;
        EXPECT_FALSE(answer.FirstValue(0).has_value()) << method;
    }
    // Show reports a failure even without an error text, so the empty message list below proves
    // that an unreadable record set does not count as a failed call.
    TBmAnswer garbage =
        CallBussinessMethod(QStringLiteral("garbage"), QString(), TBmFailure::Show(QStringLiteral("c")));
    EXPECT_FALSE(garbage.TakeRecordset());
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST(BussinessCallParameters, FormatFillsTemplatesEscapingTexts) {
    EXPECT_EQ(BmFormat(u"<param id=\"%d\" begindate=\"%s\" enddate=\"%s\" />",
                       {12, QStringLiteral("2024-03-02"), QString()}),
              QStringLiteral("<param id=\"12\" begindate=\"2024-03-02\" enddate=\"\" />"));
    // A number may fill %s. In texts the characters & \" < > ' become XML entities, so a value
    // cannot end its attribute early.
    EXPECT_EQ(BmFormat(u"<Params FundID=\"%s\" mc=\"%s\"/>", {3, QStringLiteral("A&B \"<甲>\" 'x'")}),
              QStringLiteral("<Params FundID=\"3\" mc=\"A&amp;B &quot;&lt;甲&gt;&quot; &apos;x&apos;\"/>"));
    // %% yields a single percent sign, and an inserted value is not scanned again: the argument %d
    // stays as it is.
    EXPECT_EQ(BmFormat(u"<p rate=\"5%%\" v=\"%s\"/>", {QStringLiteral("%d")}),
              QStringLiteral("<p rate=\"5%\" v=\"%d\"/>"));
    // %d also takes a text, provided it holds a number; the text seven is rejected below. Too few
    // and too many arguments both throw as well.
    EXPECT_EQ(BmFormat(u"<p id=\"%d\"/>", {QStringLiteral("7")}), QStringLiteral("<p id=\"7\"/>"));
    EXPECT_THROW(BmFormat(u"<p a=\"%s\" b=\"%s\"/>", {1}), std::invalid_argument);
    EXPECT_THROW(BmFormat(u"<p a=\"%s\"/>", {1, 2}), std::invalid_argument);
    EXPECT_THROW(BmFormat(u"<p id=\"%d\"/>", {QStringLiteral("seven")}), std::invalid_argument);
}

} // namespace
