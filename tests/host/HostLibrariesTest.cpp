// The libraries the module reaches by name, as the module reaches them (GetLibProcAddress), over
// the service of a demo database, their windows answered as an operator would.
#include "CustForm/LedgerAccountPicker.h"
#include "host/HostTestSupport.h"
#include "qvCommon/FundSelectionDialog.h"
#include "qvSkin/HostLook.h"
#include "qvacLib/GetLibProcAddress.h"
#include "vcl/Button.h"
#include "vcl/Classes.h"
#include "xml/XmlDocument.h"

#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace host::test {
namespace {

using SelectFundFormProc = bool (*)(QString& selection, const QString& caption, int mode,
                                    const QString& bookType, int param2, int param1, bool flag);
using CustEntryFuncProc = int (*)(const QString& function, const QString& param, QVariant& output,
                                  QString& errorText);

// The shown rows of a picker, as "code name" with a leading "-" for those that cannot be chosen.
QStringList shownRows(const PickerTree& tree) {
    QStringList rows;
    // Entry i and the tree item of index i belong together, so the loop can ask the item whether a
    // search has hidden it. An unselectable 1204 reads "-1204 应收利息".
    for (qsizetype i = 0; i < tree.entries().size(); ++i) {
        const PickerTree::Entry& entry = tree.entries()[i];
        if (!tree.itemOf(int(i))->isHidden())
            rows.append((entry.selectable ? QString() : QStringLiteral("-")) + entry.code + u' ' +
                        entry.name);
    }
    return rows;
}

// The member order matters: the services are signed in before the driver exists and outlive it on
// destruction.
class HostLibrariesTest : public ::testing::Test {
protected:
    SignedInServices m_services{kChecker};
    TestModalDriver m_driver;

    // Calls the picker the way the module does, by library and function name. The return is 1 for
    // a choice, 0 for cancel and -1 for an error; -100 lies outside these, so a failed lookup
    // cannot pass for one of them.
    int selectAccount(const QString& param, QString& answer, QString& error) {
        const auto entry =
            GetLibProc<CustEntryFuncProc>(QStringLiteral("CustForm.dll"), QStringLiteral("CustEntryFunc"));
        EXPECT_TRUE(entry);
        if (!entry)
            return -100;
        QVariant output;
        const int result = entry(QStringLiteral("Select_KM"), param, output, error);
        // `output` is new for each call, so if nothing is written to it the answer becomes empty
        // and drops the text of an earlier call.
        answer = output.toString();
        return result;
    }
};

TEST_F(HostLibrariesTest, DictionariesAndTheDatabaseDateComeFromTheService) {
    using FillProc = int (*)(const char*, TStrings*, TStrings*);
    using DateProc = QDateTime (*)();
    const auto fill =
        GetLibProc<FillProc>(QStringLiteral("qvCommon.dll"), QStringLiteral("FillDictionaryToItems"));
    const auto date = GetLibProc<DateProc>(QStringLiteral("qvCommon.dll"), QStringLiteral("GetDatabaseDate"));
    ASSERT_TRUE(fill && date);
    TStringList codes;
    TStringList texts;
    // A leftover entry shows that filling replaces the list instead of appending to it.
    codes.Add(QStringLiteral("stale"));
    // Returns the number of entries. Codes and texts run in parallel: index 2 is code 3 and
    // 货币市场基金.
    EXPECT_EQ(fill("用户账套", &codes, &texts), 3);
    EXPECT_EQ(codes.Text(), "1\n2\n3\n");
    EXPECT_EQ(texts.Strings(2), "货币市场基金");
    // Either list may be null when the caller wants just the other one; the count is returned all
    // the same.
    EXPECT_EQ(fill("10238", nullptr, &texts), 7);
    // An unknown dictionary counts 0 and still empties the list it was given.
    EXPECT_EQ(fill("no such dictionary", &codes, nullptr), 0);
    EXPECT_EQ(codes.Count(), 0);
    EXPECT_EQ(date(), QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
}

TEST_F(HostLibrariesTest, FundSelectionFiltersSelectsAllAndNoneAndAnswersTheChosenNumbers) {
    const auto select =
        GetLibProc<SelectFundFormProc>(QStringLiteral("qvCommon.dll"), QStringLiteral("SelectFundForm"));
    ASSERT_TRUE(select);
    QString warning;
    // The handler runs inside the `select` call below, so `warning` is captured by reference and
    // read once that call has returned.
    m_driver.Expect<FundSelectionDialog>([&](FundSelectionDialog& dialog) {
        EXPECT_EQ(dialog.Caption(), "选择帐套");
        EXPECT_EQ(dialog.selection(), "2"); // what the caller held
        typeText(dialog.filterEdit(), QStringLiteral("货币"));
        EXPECT_EQ(shownRows(*dialog.list()), QStringList{"3 货币市场基金"});
        // Fund 2 is hidden by the filter but stays ticked: the held "2" plus the shown 3 gives
        // "2,3".
        QTest::mouseClick(dialog.allButton(), Qt::LeftButton); // the shown ones only
        EXPECT_EQ(dialog.selection(), "2,3");
        dialog.filterEdit()->clear();
        EXPECT_EQ(shownRows(*dialog.list()).size(), 3);
        // The filter has been cleared by now, so this unticks all three rows and leaves the empty
        // choice the next step needs.
        QTest::mouseClick(dialog.noneButton(), Qt::LeftButton);
        // Has to be queued before OK is clicked, since the message box opens within that click.
        expectMessage(m_driver, &warning);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton); // nothing chosen: stays open
        EXPECT_TRUE(dialog.isVisible());
        checkPickerRow(*dialog.list(), QStringLiteral("1"));
        checkPickerRow(*dialog.list(), QStringLiteral("3"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    QString selection = QStringLiteral("2");
    // `selection` goes both ways: "2" goes in as the starting choice and "1,3" comes back.
    EXPECT_TRUE(select(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 0, 0, true));
    EXPECT_EQ(selection, "1,3");
    EXPECT_EQ(warning, "请选择账套");
}

TEST_F(HostLibrariesTest, CancelledFundSelectionKeepsTheSelection) {
    const auto select =
        GetLibProc<SelectFundFormProc>(QStringLiteral("qvCommon.dll"), QStringLiteral("SelectFundForm"));
    ASSERT_TRUE(select);
    m_driver.Expect<FundSelectionDialog>([](FundSelectionDialog& dialog) {
        // Changes the ticks before Escape; otherwise an unchanged "1" would prove nothing about
        // cancelling.
        QTest::mouseClick(dialog.allButton(), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QString selection = QStringLiteral("1");
    EXPECT_FALSE(select(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 0, 0, true));
    EXPECT_EQ(selection, "1");
}

TEST_F(HostLibrariesTest, LedgerAccountTreeFollowsCodeLevelsDirectionAndLeaves) {
    // Given out of code order on purpose: the expected rows are sorted by code. The third value is
    // matched against the asked direction and the fourth marks a leaf.
    const QList<LedgerAccount> accounts{
        {"6011", "利息收入", 2, false},          {"601101", "存款利息收入", 2, true},
        {"1002", "银行存款", 0, false},          {"100201", "工商银行活期存款", 0, true},
        {"10020101", "工行北京", 0, true},       {"1204", "应收利息", 1, false},
        {"120401", "应收银行存款利息", 1, true},
    };
    struct Case {
        QString direction;
        bool leafOnly;
        QStringList
            expected; // code, then the code of the entry above it ("" at the top); "-" cannot be chosen
    };
    // Parents are found by code prefix: 10020101 hangs under 100201, and that under 1002. With
    // `leafOnly` the account's own flag decides, so 100201 can be chosen although it has a child,
    // while 1002 cannot. An empty direction takes all accounts; one that matches none gives an
    // empty list.
    const QList<Case> cases{
        {"0", true, {"-1002 ", "100201 1002", "10020101 100201"}},
        {"1", true, {"-1204 ", "120401 1204"}},
        {"2", false, {"6011 ", "601101 6011"}},
        {"",
         true,
         {"-1002 ", "100201 1002", "10020101 100201", "-1204 ", "120401 1204", "-6011 ", "601101 6011"}},
        {"3", true, {}},
    };
    for (const Case& c : cases) {
        LedgerAccountRequest request;
        request.direction = c.direction;
        request.leafOnly = c.leafOnly;
        const QList<PickerTree::Entry> entries = LedgerAccountPicker::entriesFor(request, accounts);
        QStringList shown;
        // `parent` is an index into the same list, negative at the top, so 120401 becomes "120401
        // 1204" and 1204 becomes "-1204 ".
        for (const PickerTree::Entry& entry : entries)
            shown.append((entry.selectable ? QString() : QStringLiteral("-")) + entry.code + u' ' +
                         (entry.parent >= 0 ? entries[entry.parent].code : QString()));
        EXPECT_EQ(shown, c.expected) << "direction " << c.direction.toStdString();
    }
}

TEST_F(HostLibrariesTest, SelectKmPicksOneAccountOfTheAskedDirection) {
    m_driver.Expect<LedgerAccountPicker>([](LedgerAccountPicker& picker) {
        EXPECT_EQ(shownRows(*picker.tree()), (QStringList{"-1204 应收利息", "120401 应收银行存款利息"}));
        // The click is accepted but chooses nothing, so `codes()` stays empty.
        clickPickerRow(*picker.tree(), QStringLiteral("1204")); // a parent cannot be chosen
        EXPECT_EQ(picker.codes(), "");
        clickPickerRow(*picker.tree(), QStringLiteral("120401"));
        // Return in the tree confirms the choice, just as the OK button does in the next test.
        QTest::keyClick(picker.tree(), Qt::Key_Return);
    });
    QString answer;
    QString error;
    ASSERT_EQ(
        selectAccount(
            QStringLiteral(
                R"(<Params KM="" FundID="1" LeafOnly="True" MultiSelected="False" Ywlb="2000" Jdfx="1"/>)"),
            answer, error),
        1)
        << error.toStdString();
    // The answer is XML too, with the code and the name as attributes of its root.
    xml::XmlDocument document;
    ASSERT_TRUE(document.loadXml(answer));
    EXPECT_EQ(document.root().attribute(QStringLiteral("Value")), "120401");
    EXPECT_EQ(document.root().attribute(QStringLiteral("ValueText")), "应收银行存款利息");
}

TEST_F(HostLibrariesTest, SelectKmPicksSeveralStartingFromTheHeldCodesAndSearches) {
    m_driver.Expect<LedgerAccountPicker>([](LedgerAccountPicker& picker) {
        EXPECT_EQ(picker.codes(), "100202"); // held
        typeText(picker.searchEdit(), QStringLiteral("招商"));
        // The parent 1002 does not match the search but stays visible to hold its matching child.
        EXPECT_EQ(shownRows(*picker.tree()), (QStringList{"-1002 银行存款", "100203 招商银行协定存款"}));
        checkPickerRow(*picker.tree(), QStringLiteral("100203"));
        // The search only hides rows: 100202 was out of sight while 100203 was ticked, and both
        // are in the answer.
        picker.searchEdit()->clear();
        QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    });
    QString answer;
    QString error;
    ASSERT_EQ(
        selectAccount(
            QStringLiteral(
                R"(<Params KM="100202" FundID="1" LeafOnly="True" MultiSelected="True" Ywlb="2000" Jdfx="0"/>)"),
            answer, error),
        1);
    xml::XmlDocument document;
    ASSERT_TRUE(document.loadXml(answer));
    // Codes and names are each joined by commas in the same order, so position pairs them.
    EXPECT_EQ(document.root().attribute(QStringLiteral("Value")), "100202,100203");
    EXPECT_EQ(document.root().attribute(QStringLiteral("ValueText")), "建设银行活期存款,招商银行协定存款");
}

TEST_F(HostLibrariesTest, SelectKmFailuresAndCancel) {
    QString answer;
    QString error;
    m_driver.Expect<LedgerAccountPicker>(
        [](LedgerAccountPicker& picker) { QTest::mouseClick(picker.cancelButton(), Qt::LeftButton); });
    // Cancelling is not an error: the result is 0, with both the answer and the error text empty.
    EXPECT_EQ(
        selectAccount(
            QStringLiteral(
                R"(<Params KM="" FundID="3" LeafOnly="True" MultiSelected="False" Ywlb="2000" Jdfx="2"/>)"),
            answer, error),
        0);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(error, "");

    // No handler is queued from here on, because these requests are refused before a picker opens.
    EXPECT_EQ(
        selectAccount(
            QStringLiteral(
                R"(<Params KM="" FundID="" LeafOnly="True" MultiSelected="False" Ywlb="2000" Jdfx="2"/>)"),
            answer, error),
        -1);
    EXPECT_EQ(error, "请先选择账套");
    EXPECT_EQ(selectAccount(QStringLiteral(R"(<Params KM="" FundID="99" Jdfx="2"/>)"), answer, error), -1);
    EXPECT_EQ(error, "账套99不存在");
    // Cut-off XML is refused with -1 as well. Just the start of the message is compared, leaving
    // the rest free to vary.
    EXPECT_EQ(selectAccount(QStringLiteral("<Params KM="), answer, error), -1);
    EXPECT_TRUE(error.startsWith("选取科目的参数不是有效的XML")) << error.toStdString();

    // Fetched directly because `selectAccount` has the function name Select_KM built in, and this
    // call needs an unknown one.
    const auto entry =
        GetLibProc<CustEntryFuncProc>(QStringLiteral("CustForm.dll"), QStringLiteral("CustEntryFunc"));
    QVariant output;
    EXPECT_EQ(entry(QStringLiteral("Select_ZH"), QStringLiteral("<Params/>"), output, error), -1);
    EXPECT_EQ(error, "主机没有名为“Select_ZH”的功能");
}

TEST_F(HostLibrariesTest, SkinGivesDialogsTheHostLook) {
    using SkinProc = void (*)(QWidget*, int);
    const auto skin = GetLibProc<SkinProc>(QStringLiteral("qvSkin.dll"), QStringLiteral("SkinDialogForm"));
    ASSERT_TRUE(skin);
    QWidget designed; // absolute geometry, as the module's dialogs
    QFont font(QStringLiteral("宋体"));
    // 13 differs from the 12 pixels that a window with a layout receives below, so a kept font can
    // be told from a replaced one.
    font.setPixelSize(13);
    designed.setFont(font);
    skin(&designed, 0);
    EXPECT_FALSE(designed.windowIcon().isNull());
    EXPECT_EQ(designed.palette().color(QPalette::Highlight),
              hostlook::palette(QPalette()).color(QPalette::Highlight));
    EXPECT_EQ(designed.font().pixelSize(), 13);

    // Having a layout is what separates this window from the first: it gets the host's margins and
    // font size, while the other keeps its own font and takes just the icon and colours.
    QWidget laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    skin(&laidOut, 0);
    EXPECT_EQ(layout->contentsMargins(), QMargins(12, 12, 12, 12));
    EXPECT_EQ(laidOut.font().pixelSize(), 12);
}

} // namespace
} // namespace host::test
