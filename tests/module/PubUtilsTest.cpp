/*
 * Tests the module's helpers for dictionaries, dates, fund selection and system parameters against
 * a scripted host. The fixture loads the host with two dictionaries and a database time; tests add
 * method answers, selection answers or a settings file, call a helper, and compare its result with
 * what the host recorded. Swapping in a library folder without the common routines shows the
 * fallbacks, which must work without a message.
 */
#include "common/qvPubUtils.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Classes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Entry = IHostServices::DictionaryEntry;

// A string list that counts its repaints: one per change outside an update, one per update.
class TRepaintingStrings : public TStringList {
public:
    TRepaintingStrings() {
        OnChange = [this](TObject*) { ++Repaints; };
    }
    int Repaints = 0;
};

QStringList Texts(const TStrings& list) {
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.append(list.Strings(i));
    return texts;
}

class PubUtilsTest : public ::testing::Test {
protected:
    PubUtilsTest() {
        // The tests rely on these values: the book dictionary shows number and name by default,
        // the user list the name alone. The time 10:30 lets a test tell the full database time
        // from the bare day.
        host.SetDictionary(QStringLiteral("用户账套"), {{"1", "华夏成长"}, {"12", "稳健收益"}});
        host.SetDictionary(QStringLiteral("用户列表"), {{"7", "张三"}, {"8", "李四"}});
        host.SetDatabaseDate(QDateTime(QDate(2024, 3, 2), QTime(10, 30)));
    }

    // Places the host executable in a fresh folder, with a settings file holding `ini` beside it.
    void HostExecutableWithSettings(const QByteArray& ini) {
        ASSERT_TRUE(folder.isValid());
        host.SetExecutablePath(folder.filePath(QStringLiteral("qvhost")));
        // The settings file is looked for beside the executable under its base name, so qvhost
        // goes with qvhost.ini.
        QFile file(folder.filePath(QStringLiteral("qvhost.ini")));
        // Opening for writing truncates, so repeated calls within one test replace the settings.
        // The file is closed at the end of the function, before a reader opens it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    TestHost host;
    QTemporaryDir folder;
};

TEST_F(PubUtilsTest, BookDictionariesShowNumberAndNameOthersNamesOnly) {
    TRepaintingStrings keys;
    TRepaintingStrings items;
    EXPECT_EQ(FillDictionary(QStringLiteral("用户账套"), &keys, &items), 2);
    EXPECT_EQ(Texts(keys), (QStringList{"1", "12"}));
    EXPECT_EQ(Texts(items), (QStringList{"1_华夏成长", "12_稳健收益"}));
    // A fill of two entries costs one repaint, so the whole change has to happen inside a single
    // update of the list.
    EXPECT_EQ(keys.Repaints, 1); // not once per entry
    EXPECT_EQ(items.Repaints, 1);

    // Reuses the filled lists: a fill replaces the old entries rather than adding to them.
    EXPECT_EQ(FillDictionary(QStringLiteral("用户列表"), &keys, &items), 2);
    EXPECT_EQ(Texts(keys), (QStringList{"7", "8"}));
    EXPECT_EQ(Texts(items), (QStringList{"张三", "李四"}));

    // The default display goes by dictionary name: three book dictionaries get the number as a
    // prefix, 10266 and 10238 do not.
    const std::pair<const char*, QString> byName[] = {
        {"基金账套", "3_货币基金"}, {"管理账套", "3_货币基金"}, {"10266", "货币基金"}, {"10238", "货币基金"}};
    for (const auto& [name, shown] : byName) {
        host.SetDictionary(QString::fromUtf8(name), {{"3", "货币基金"}});
        EXPECT_EQ(FillDictionary(QString::fromUtf8(name), &keys, &items), 1) << name;
        EXPECT_EQ(Texts(items), QStringList{shown}) << name;
    }
}

TEST_F(PubUtilsTest, TheFlagDecidesWhetherCodesAreShownAndOneListMayBeAbsent) {
    TStringList items;
    // An explicit flag overrides the rule by name in both directions; leaving it out, as further
    // below, brings that rule back. Either list may be null, and the count is returned all the
    // same.
    EXPECT_EQ(FillDictionary(QStringLiteral("用户列表"), nullptr, &items, true), 2);
    EXPECT_EQ(Texts(items), (QStringList{"7_张三", "8_李四"}));
    EXPECT_EQ(FillDictionary(QStringLiteral("用户账套"), nullptr, &items, false), 2);
    EXPECT_EQ(Texts(items), (QStringList{"华夏成长", "稳健收益"}));
    EXPECT_EQ(FillDictionary(QStringLiteral("用户账套"), nullptr, &items), 2);
    EXPECT_EQ(Texts(items), (QStringList{"1_华夏成长", "12_稳健收益"}));
    TStringList keys;
    EXPECT_EQ(FillDictionary(QStringLiteral("用户账套"), &keys, nullptr), 2);
    EXPECT_EQ(Texts(keys), (QStringList{"1", "12"}));
    // This dictionary has no entries here. The result is 0 and both lists, which held two entries
    // each, are emptied.
    EXPECT_EQ(FillDictionary(QStringLiteral("10266"), &keys, &items), 0);
    EXPECT_EQ(keys.Count() + items.Count(), 0);
}

TEST_F(PubUtilsTest, AccountDateIsTheDatabaseDayMovedByTheIniStep) {
    // The step is added as days to the database date, without the time. From 2 March 2024, -2
    // crosses the month end to 29 February, as 2024 is a leap year. A missing key counts as 0.
    const std::pair<const char*, QDate> cases[] = {
        {"[SysInfo]\nAccountDateStep=-1\n", QDate(2024, 3, 1)},
        {"[SysInfo]\nAccountDateStep=0\n", QDate(2024, 3, 2)},
        {"[SysInfo]\nAccountDateStep=1\n", QDate(2024, 3, 3)},
        {"[SysInfo]\nAccountDateStep=-2\n", QDate(2024, 2, 29)},
        {"[SysInfo]\nOther=5\n", QDate(2024, 3, 2)},
    };
    for (const auto& [ini, expected] : cases) {
        HostExecutableWithSettings(ini);
        EXPECT_EQ(GetAccountDate(), expected) << ini;
    }
    // The base name changes to host, so the file written by the loop no longer applies and the
    // step falls back to 0.
    host.SetExecutablePath(folder.filePath(QStringLiteral("host.bin"))); // settings file host.ini: none
    EXPECT_EQ(GetAccountDate(), QDate(2024, 3, 2));
    EXPECT_EQ(ReadDatabaseDate(), QDateTime(QDate(2024, 3, 2), QTime(10, 30)));
}

TEST_F(PubUtilsTest, MissingCommonRoutinesGiveNothingTheLocalClockOrNoSelectionQuietly) {
    host.SetLibraryFolder(TestHost::BareLibraries());
    TStringList keys;
    TStringList items;
    keys.Add(QStringLiteral("kept"));
    EXPECT_EQ(FillDictionary(QStringLiteral("用户账套"), &keys, &items), 0);
    // Without the routine the lists are left as they were, unlike the case of an empty dictionary,
    // where they are cleared.
    EXPECT_EQ(Texts(keys), QStringList{"kept"});
    EXPECT_EQ(items.Count(), 0);

    // The fallback time is not predictable, so it is bracketed between two readings of the local
    // clock.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = ReadDatabaseDate();
    EXPECT_TRUE(before <= now && now <= QDateTime::currentDateTime());
    // The step from the settings file applies to the local date just as it does to the database
    // date.
    HostExecutableWithSettings("[SysInfo]\nAccountDateStep=-1\n");
    EXPECT_EQ(GetAccountDate(), QDate::currentDate().addDays(-1));

    QString selection = QStringLiteral("unchanged");
    EXPECT_FALSE(
        SelectFund(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 0, 0, true));
    EXPECT_EQ(selection, QStringLiteral("unchanged"));
    EXPECT_TRUE(host.SelectFundCalls().isEmpty());
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST_F(PubUtilsTest, SelectFundPassesTheSecondIntegerFirstAndReturnsTheChoice) {
    // Answers are used up in the order they are queued: the first accepts, the second cancels.
    host.AnswerSelectFund({true, QStringLiteral("1,12")});
    host.AnswerSelectFund({false, QStringLiteral("ignored")});
    QString selection;
    EXPECT_TRUE(SelectFund(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 3, 4, true));
    EXPECT_EQ(selection, QStringLiteral("1,12"));
    EXPECT_FALSE(
        SelectFund(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 0, 0, true));
    // A cancelled selection leaves the caller's text from the first call in place; the text in the
    // host's answer is dropped.
    EXPECT_EQ(selection, QStringLiteral("1,12"));
    ASSERT_EQ(host.SelectFundCalls().size(), 2);
    const TestHost::SelectFundCall& call = host.SelectFundCalls()[0];
    EXPECT_EQ(call.caption, QStringLiteral("选择帐套"));
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.bookType, QStringLiteral("用户账套"));
    // The integers arrive swapped: the call passed 3 and then 4, the host routine receives 4
    // first.
    EXPECT_EQ(call.first, 4);
    EXPECT_EQ(call.second, 3);
    EXPECT_TRUE(call.flag);
}

const QString kSysParam = QStringLiteral("Get_Account_SysParam");

TEST_F(PubUtilsTest, SysParamSendsTheNameInUpperCaseAndReadsTheFirstColumn) {
    // The second column shows that the value is read by position, from the first column of the
    // first row.
    host.AnswerMethod(kSysParam,
                      TestHost::Rows(TestRowset({{QStringLiteral("VALUE")}, {QStringLiteral("other")}})
                                         .Row({QStringLiteral("2"), QStringLiteral("x")})
                                         .Xml()));
    QString value;
    GetSysParam(0, QStringLiteral("jcsz_yhckjxszsffh"), QStringLiteral("3"), value);
    EXPECT_EQ(value, QStringLiteral("2"));
    // The name is sent in upper case although it was given in lower case; the description goes out
    // empty.
    EXPECT_EQ(host.ParamsOf(kSysParam),
              QStringList{QStringLiteral(
                  "<Param FundID=\"0\" Param=\"JCSZ_YHCKJXSZSFFH\" Default=\"3\" Desc=\"\"/>")});
}

// One answer of the parameter method with the value expected afterwards and the number of messages
// it causes.
struct SysParamCase {
    const char* what;
    TestHost::MethodAnswer answer;
    QString expected;
    int messages;
};

TEST_F(PubUtilsTest, SysParamKeepsTheDefaultUnlessRowsCameBack) {
    const QString noRows = TestRowset({{QStringLiteral("VALUE")}}).Xml();
    const QString nullValue = TestRowset({{QStringLiteral("VALUE")}}).Row({std::nullopt}).Xml();
    // The default stands in when no row can be read. A row holding NULL is a row, so it gives an
    // empty text and not the default 0. A failure is reported only if it carries a text.
    const SysParamCase cases[] = {
        {"no rows", TestHost::Rows(noRows), "0", 0},
        {"null value", TestHost::Rows(nullValue), "", 0},
        {"no record set", TestHost::Rows(QStringLiteral("oops")), "0", 0},
        {"failure with a text", TestHost::Failure(QStringLiteral("参数表不存在")), "0", 1},
        {"failure without a text", TestHost::Failure(QString()), "0", 0},
    };
    for (const SysParamCase& c : cases) {
        // All cases share one host, so messages from the previous case have to go before counting.
        host.ClearMessages();
        host.AnswerMethod(kSysParam, c.answer);
        // Starts from a third text, neither the default nor an answer, so an untouched output
        // would be noticed.
        QString value = QStringLiteral("before");
        GetSysParam(7, QStringLiteral("PTSZ_HSZCSRSJ"), QStringLiteral("0"), value);
        EXPECT_EQ(value, c.expected) << c.what;
        ASSERT_EQ(host.Messages().size(), c.messages) << c.what;
        if (c.messages) {
            EXPECT_EQ(host.Messages()[0].text, QStringLiteral("参数表不存在"));
            EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("获取参数"));
            EXPECT_EQ(host.Messages()[0].flags, 48);
        }
    }
}

} // namespace
