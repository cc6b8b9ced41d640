/*
 * Checks what library code gets from its host: business calls, the operator and rights, message
 * boxes and routines looked up by name. A test creates a TestHost, gives it answers, calls free
 * functions that reach the host without being handed it, and then reads what the host recorded.
 * The TestHost must therefore exist during those calls, and a test without one shows how the
 * functions behave when no host is there. The record set test needs no host, since it only turns
 * text into rows.
 */
#include "qvLib/qvMsgBox.h"
#include "qvacLib/BussinessMethod.h"
#include "qvacLib/GetLibProcAddress.h"
#include "qvacLib/Operator.h"
#include "qvacLib/XmlToRecordSet.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"

#include <gtest/gtest.h>

namespace {

TEST(BussinessMethodCall, BothFormsReachTheHostWithTheExactTextsAndClearWhatTheyReturnInto) {
    TestHost host;
    host.AnswerMethod(QStringLiteral("GetZTMC_List_Trade"), TestHost::Rows(QStringLiteral("<xml/>"), 3));
    host.AnswerMethod(QStringLiteral("Del_TempCkll_Item"), TestHost::Failure(QStringLiteral("条目不存在")));
    // Both start with old text, so the checks can tell a cleared variable from one that was left
    // alone.
    QVariant result = QStringLiteral("stale");
    QString error = QStringLiteral("stale");

    EXPECT_EQ(BussinessMethod(QStringLiteral("GetZTMC_List_Trade"), QStringLiteral("<param ZTBH=\"账套1\"/>"),
                              result, error),
              3);
    EXPECT_EQ(result.toString(), QStringLiteral("<xml/>"));
    EXPECT_TRUE(error.isEmpty());

    // The byte form takes UTF-8 and must reach the host as the same text. The failure comes back
    // as -1 with its reason, and the result of the call before, "<xml/>", is emptied.
    EXPECT_EQ(BussinessMethod(QByteArray("Del_TempCkll_Item"), QStringLiteral("<param ID=\"7\"/>").toUtf8(),
                              result, error),
              -1);
    EXPECT_EQ(error, QStringLiteral("条目不存在"));
    EXPECT_TRUE(result.toString().isEmpty());

    // Fatal, because the next lines index into the list.
    ASSERT_EQ(host.Calls().size(), 2);
    EXPECT_EQ(host.Calls()[0].method, QStringLiteral("GetZTMC_List_Trade"));
    EXPECT_EQ(host.Calls()[0].param, QStringLiteral("<param ZTBH=\"账套1\"/>"));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Del_TempCkll_Item")),
              QStringList{QStringLiteral("<param ID=\"7\"/>")});
}

TEST(BussinessMethodCall, WithoutAHostFailsWithAReason) {
    QVariant result;
    QString error;
    EXPECT_LT(
        BussinessMethod(QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"1\"/>"), result, error),
        0);
    EXPECT_TRUE(error.contains(QStringLiteral("Get_CKLL_list")));
    // With no host to show the box the answer is Cancel, so a caller asking to confirm a deletion
    // does not go ahead.
    EXPECT_EQ(qvMsgBox(QStringLiteral("确定删除？"), QStringLiteral("提示"), 289), IDCANCEL);
}

TEST(HostSession, RightsOperatorAndMessageBoxesComeFromTheHost) {
    TestHost host;
    host.SetCurrentUserID(42);
    host.SetFormGrant(1 | 4);
    // Only one answer is queued and the first box uses it up; the second box, which has only an OK
    // button, then gives IDOK.
    host.AnswerMessages({IDCANCEL});
    EXPECT_EQ(CurrentUserID(), 42);
    // The grant 1 | 4 comes back as 5 for this form number: the host's bits are passed on
    // unchanged.
    EXPECT_EQ(GetFormGrantFunc(1234), 5);
    EXPECT_EQ(qvMsgBox(QStringLiteral("确定删除？"), QStringLiteral("删除"), 289), IDCANCEL);
    EXPECT_EQ(qvMsgBox(QStringLiteral("已保存"), QStringLiteral("提示"), MB_ICONWARNING), IDOK);
    ASSERT_EQ(host.Messages().size(), 2);
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("删除"));
    EXPECT_EQ(host.Messages()[0].flags, 289);
    EXPECT_EQ(host.Messages()[1].text, QStringLiteral("已保存"));
}

TEST(RecordSetFromXml, GivesARecordSetForRowsetXmlAndNoneForOtherText) {
    const QString xml =
        TestRowset({{QStringLiteral("nextid"), QStringLiteral("i4")}, {QStringLiteral("vc_name")}})
            .Row({QStringLiteral("15"), QStringLiteral("甲<乙>")})
            .Row({QStringLiteral("16"), std::nullopt})
            .Xml();
    const auto recordset = XmlToRecordSet(xml);
    ASSERT_TRUE(recordset);
    ASSERT_EQ(recordset->RecordCount(), 2);
    recordset->MoveFirst();
    // The column was declared as "nextid", so field names are matched without regard to case.
    EXPECT_EQ(recordset->Fields(u"NEXTID").toInt(), 15);
    EXPECT_EQ(recordset->Fields(u"vc_name").toString(), QStringLiteral("甲<乙>"));
    EXPECT_TRUE(XmlToRecordSet(xml.toUtf8()));
    // The third text is well-formed XML but no rowset, and the last one is cut off. Each gives an
    // empty pointer and no exception.
    for (const char* bad : {"", "not xml", "<Params bh=\"1\"/>", "<xml><rs:data>"})
        EXPECT_FALSE(XmlToRecordSet(QByteArray(bad))) << bad;
}

TEST(LibraryRoutines, PresentRoutinesAreFoundMissingOnesGiveNone) {
    TestHost host;
    // Three spellings lead to the same library: with .dll, with no ending, and as a Linux file
    // name.
    EXPECT_TRUE(GetLibProcAddress(QStringLiteral("qvSkin.dll"), QStringLiteral("SkinDialogForm")));
    EXPECT_TRUE(GetLibProcAddress(QStringLiteral("qvSkin"), QStringLiteral("SkinDialogForm")));
    EXPECT_TRUE(GetLibProcAddress(QStringLiteral("libqvSkin.so"), QStringLiteral("SkinDialogForm")));
    EXPECT_FALSE(GetLibProcAddress(QStringLiteral("qvSkin.dll"), QStringLiteral("NoSuchRoutine")));
    EXPECT_FALSE(GetLibProcAddress(QStringLiteral("NoSuchLibrary.dll"), QStringLiteral("SkinDialogForm")));
    // The bare file name was found above, but the same name with a folder in front gives none: the
    // folder comes from the host and not from the caller.
    EXPECT_FALSE(GetLibProcAddress(TestHost::FullLibraries() + QStringLiteral("/libqvSkin.so"),
                                   QStringLiteral("SkinDialogForm")));

    // The first call below succeeded before the switch, so a lookup must follow the host's current
    // folder and not an earlier result. The last check shows that misses open no message box.
    host.SetLibraryFolder(TestHost::BareLibraries());
    EXPECT_FALSE(GetLibProcAddress(QStringLiteral("qvSkin.dll"), QStringLiteral("SkinDialogForm")));
    EXPECT_FALSE(GetLibProcAddress(QStringLiteral("qvCommon.dll"), QStringLiteral("GetDatabaseDate")));
    EXPECT_TRUE(host.Messages().isEmpty());
}

} // namespace
