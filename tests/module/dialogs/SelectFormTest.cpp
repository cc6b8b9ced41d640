/*
 * Tests filtering a list: the comparison function MatchCondition, the dialog TSelectForm in which
 * conditions are set, and the find action of TBaseListFrame that ties them together. The Find
 * fixture shows a frame that loads its records through OnRefresh. Calling acFindExecute opens the
 * dialog modally, a callback registered beforehand works it with keys and clicks, and after OK the
 * data set shows just the matching records. A filter lasts until RefreshData loads the list again,
 * so loops over several cases refresh before each one. The MatchCondition tests need no form and
 * pass condition codes directly.
 */
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "controls/WaitForm.h"
#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/BaseListFrame_Select.h"
#include "frames/Base_ListFrame.h"
#include "qvacLib/XmlToRecordSet.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Action.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Classes.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Text as an input method commits it (how Chinese is typed).
void TypeChinese(QWidget* edit, const QString& text) {
    edit->setFocus();
    // Chinese characters do not come from single key presses, so the text goes in as a committed
    // input method event. sendEvent delivers it at once, and the edit has the text when this
    // returns.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// A number typed over what the numeric edit shows, as the operator selects it all first.
void TypeNumber(QWidget* edit, const char* text) {
    edit->setFocus();
    // Without selecting all, the digits would be inserted into the amount already shown instead of
    // replacing it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

TEST(MatchCondition, ConditionsTable) {
    struct Case {
        // The value entered in the condition. It comes first, yet the condition is read from the
        // cell: code 6 asks for a cell greater than the value, so 9 against 10 matches, and code 7
        // for a smaller one.
        const char* v;
        // The text of the cell. With code 2 it must start with the value, so "ab" matches "abc"
        // while "bc" does not.
        const char* c;
        const char* code;
        // Compares the two as dates: 2024-01-31 becomes 20240131, which is less than 20240201, so
        // code 6 matches and code 7 does not.
        bool date;
        bool match;
    };
    // The empty value is the odd case. Against "abc" it is neither a beginning (2) nor contained
    // (4), yet it counts as an ending (3), and "does not contain" (5) holds. Ordering conditions
    // fail when either side is no number, and an unknown code matches nothing.
    const Case cases[] = {
        {"x", "y", "99", false, true},    // the empty item keeps everything
        {"甲", " 甲 ", "0", false, true}, // trimmed
        {"a", "A", "0", false, false},    // case-sensitive
        {"a", "A", "1", false, true},
        {"ab", "abc", "2", false, true},
        {"bc", "abc", "2", false, false},
        {"bc", "abc", "3", false, true},
        {"ab", "abc", "3", false, false},
        {"b", "abc", "4", false, true},
        {"d", "abc", "4", false, false},
        {"d", "abc", "5", false, true},
        {"b", "abc", "5", false, false},
        {"", "", "0", false, true},
        {"", "abc", "0", false, false}, // empty value: empty cells only
        {"", "abc", "2", false, false},
        {"", "abc", "4", false, false}, // ... found nowhere
        {"", "abc", "3", false, true},
        {"", "abc", "5", false, true},
        {"9", "10", "6", false, true},
        {"9", "10", "7", false, false}, // numbers, not texts
        {"10", "10", "6", false, false},
        {"1.5", "-2", "7", false, true},
        {"x", "10", "6", false, false},
        {"10", "", "7", false, false},                 // no number: false
        {"2024-01-31", "2024-02-01", "6", true, true}, // dates as yyyymmdd numbers
        {"2024-01-31", "2024-02-01", "7", true, false},
        {"", "", "0", true, true},
        {"", "2024-02-01", "6", true, false}, // unchecked date
        {"a", "a", "8", false, false},
        {"a", "a", "x", false, false}, // unknown codes
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchCondition(QString::fromUtf8(c.v), QString::fromUtf8(c.c), c.code, c.date), c.match)
            << "V=" << c.v << " C=" << c.c << " code=" << c.code;
}

// A Null cell's text is a null text: every condition reads it as the empty text.
TEST(MatchCondition, ANullCellReadsAsTheEmptyText) {
    // Each result for a null text is compared with the result for an empty one, not with a fixed
    // answer: nine codes, four values and both date settings make 72 pairs.
    for (const char* code : {"99", "0", "1", "2", "3", "4", "5", "6", "7"})
        for (const QString& v : {QString(), QStringLiteral(""), QStringLiteral("x"), QStringLiteral("5")})
            for (bool date : {false, true})
                EXPECT_EQ(MatchCondition(v, QString(), code, date),
                          MatchCondition(v, QStringLiteral(""), code, date))
                    << "code " << code << " V=\"" << v.toStdString() << '"' << (date ? " date" : "");
    // One fixed answer beside the pairs, which would also agree if both sides were wrong in the
    // same way.
    EXPECT_TRUE(MatchCondition(QStringLiteral(""), QString(), "3", false)) << "结尾是 the empty value";
}

// Numbers beyond a double's precision compare exactly.
TEST(MatchCondition, ExactDecimalsCompareExactly) {
    // At this size neighbouring doubles lie 2 apart, so a and b would become the same number and
    // neither would be greater.
    const QString a = QStringLiteral("12345678901234567.01");
    const QString b = QStringLiteral("12345678901234567.02");
    EXPECT_TRUE(MatchCondition(b, a, "7", false));
    EXPECT_FALSE(MatchCondition(a, b, "7", false));
    EXPECT_TRUE(MatchCondition(a, b, "6", false));
    EXPECT_FALSE(MatchCondition(a, a, "6", false));
    // Exponent notation still counts as a number: 1e3 is 1000, and the cell 1001 is greater.
    EXPECT_TRUE(MatchCondition(QStringLiteral("1e3"), QStringLiteral("1001"), "6", false)) << "doubles still";
}

// A list of four records with a text, a number, a date and a coded column, on a shown form.
class Find : public ::testing::Test {
protected:
    Find() {
        form.resize(600, 300);
        frame = new TBaseListFrame(&form);
        frame->SetAlign(alClient);
        dataSet = new TADODataSet(&form);
        // Runs on each RefreshData and hands the data set back through its reference parameter.
        // The recordset is built anew each time, which is how a filtered list gets its four
        // records back.
        frame->OnRefresh = [this](TADODataSet*& ADataSet) {
            // The last two rows serve the empty cases: 甲乙 has no date, and the fourth record has
            // an empty name.
            dataSet->SetRecordset(std::shared_ptr<data::Recordset>(
                XmlToRecordSet(TestRowset({{"vc_name"},
                                           {"en_amount", "number", "numeric"},
                                           {"d_date", "dateTime"},
                                           {"l_state", "i4"}})
                                   .Row({"甲", "100.00", "2024-01-05T00:00:00", "1"})
                                   .Row({"乙", "250.50", "2024-02-10T00:00:00", "3"})
                                   .Row({"甲乙", "50", std::nullopt, "0"})
                                   .Row({"", "300", "2024-03-01T00:00:00", "1"})
                                   .Xml())));
            ADataSet = dataSet;
        };
        const char* specs[][2] = {{"vc_name", "Title=名称"},
                                  {"en_amount", "Title=金额"},
                                  {"d_date", "Title=日期"},
                                  {"l_state", "Title=状态"}};
        for (const auto& [field, spec] : specs)
            frame->SetColumnSpec(frame->GetColumn(field, true), spec);
        // Texts and codes pair up by position, 未复核 with 0 and 复核 with 1. The four records
        // therefore show 复核, 修改, 未复核 and 复核.
        TBaseListFrame::SetColumnCodes(frame->GetColumn("l_state", false), "未复核,复核,新增,修改,删除,作废",
                                       "0,1,2,3,4,5");
        form.show();
        frame->RefreshData();
        // The day a new date condition starts with. It falls between the January record and the
        // later ones, so "before" and "after" give different results.
        host.SetDatabaseDate(QDateTime(QDate(2024, 2, 1), QTime(9, 30)));
    }

    // Reads the names in record order, so a comparison checks the order as well as the content. It
    // moves the cursor and leaves it at the end.
    QStringList Names() const {
        QStringList names;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            names.append(dataSet->FieldByName(u"vc_name")->AsString());
        return names;
    }

    // Picks an item of a combo as the operator does, with the arrow keys.
    static void Pick(TqvComboBoxValue* combo, const QString& text) {
        // IndexOf is below zero for a text the combo does not offer. The ASSERT then ends this
        // helper before the loops, which count key presses towards the target.
        const int target = combo->ShownItems()->IndexOf(text);
        ASSERT_GE(target, 0) << text.toStdString();
        combo->SetFocus();
        // Steps one item per key press, as setting the index directly might bypass what the dialog
        // does when the operator changes the selection.
        while (combo->ItemIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->ItemIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }

    TestHost host;
    TForm form;
    TBaseListFrame* frame;
    TADODataSet* dataSet;
};

TEST_F(Find, TheDialogOffersTheShownFieldsByType) {
    // Hidden before the dialog opens, so the field list must come out with three entries and
    // without 日期.
    frame->GetColumn("d_date", false)->SetVisible(false);
    TestModalDriver driver;
    driver.Expect<TSelectForm>([](TSelectForm& f) {
        EXPECT_EQ(f.Caption(), "筛选条件设置");
        EXPECT_EQ(f.zd[0]->ShownItems()->ToStringList(), (QStringList{"名称", "金额", "状态"}));
        EXPECT_EQ(f.zd[0]->ValueList(), (QStringList{"vc_name", "en_amount", "l_state"}));
        EXPECT_EQ(f.FieldTypes, (QStringList{"string", "number", "string"})); // coded: text
        EXPECT_EQ(f.tj[0]->ShownItems()->ToStringList(),
                  (QStringList{"", "等于", "不等于", "开头是", "结尾是", "包含", "不包含"}));
        // A new row starts with 等于 and not with the empty item, even though the empty item stands
        // first in the list.
        EXPECT_EQ(f.tj[0]->Value(), "0");
        EXPECT_TRUE(f.Edit[0]->isVisible());
        EXPECT_FALSE(f.zd[1]->isVisible());
        EXPECT_FALSE(f.PanelHead->isVisible());
        Pick(f.zd[0], "金额");
        // Changing the field changes the conditions on offer: a number loses the text codes 2 to 5
        // and gains 6 and 7. The editor is swapped with it, the numeric edit for the text edit.
        EXPECT_EQ(f.tj[0]->ShownValues()->ToStringList(), (QStringList{"99", "0", "1", "6", "7"}));
        EXPECT_TRUE(f.cEdit[0]->isVisible());
        EXPECT_FALSE(f.Edit[0]->isVisible());
        QTest::mouseClick(f.BBtnCancel, Qt::LeftButton);
    });
    frame->acFindExecute(frame->acFind);
    EXPECT_EQ(Names().size(), 4); // cancelled: untouched
}

TEST_F(Find, AddingRowsGrowsTheDialogUpToTen) {
    TestModalDriver driver;
    driver.Expect<TSelectForm>([](TSelectForm& f) {
        // Measured before any row is added, because the growth below is checked relative to these
        // values.
        const int height = f.Height();
        const int top = f.Top();
        // One row is there from the start, so counting from 2 to 10 clicks nine times.
        for (int n = 2; n <= TSelectForm::MaxRows; ++n)
            QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
        EXPECT_EQ(f.RowCount, 10);
        EXPECT_EQ(f.Height(), height + 9 * 30);
        // The dialog gains 9 * 30 = 270 in height and moves up by half of that, 135, so it stays
        // centred where it was.
        EXPECT_EQ(f.Top(), top - 9 * 15);
        EXPECT_TRUE(f.zd[9]->isVisible());
        EXPECT_FALSE(f.ToolButton1->isEnabled());
        QTest::mouseClick(f.BBtnCancel, Qt::LeftButton);
    });
    frame->acFindExecute(frame->acFind);
}

// One condition per case, set up as the operator does; the records that remain.
TEST_F(Find, FilterKeepsTheRecordsThatMeetEveryCondition) {
    struct Case {
        const char* name;
        // Sets up the conditions only; the loop below presses OK for each case.
        std::function<void(TSelectForm&)> operate;
        QStringList kept;
    };
    // The case with an empty body leaves the dialog as it opens: the name equals an empty text,
    // which keeps the record without a name.
    const Case cases[] = {
        {"text contains",
         [](TSelectForm& f) {
             Pick(f.tj[0], "包含");
             TypeChinese(f.Edit[0], "甲");
         },
         {"甲", "甲乙"}},
        {"empty item", [](TSelectForm& f) { Pick(f.tj[0], ""); }, {"甲", "乙", "甲乙", ""}},
        {"empty text equals", [](TSelectForm&) {}, {""}},
        {"number greater",
         [](TSelectForm& f) {
             Pick(f.zd[0], "金额");
             Pick(f.tj[0], "大于");
             // Greater is strict, so the record at 100.00 drops out and 250.50 and 300 remain.
             TypeNumber(f.cEdit[0], "100");
         },
         {"乙", ""}},
        {"number equals",
         [](TSelectForm& f) {
             Pick(f.zd[0], "金额");
             // Compared as a number: the typed 250.5 finds the cell loaded as 250.50.
             TypeNumber(f.cEdit[0], "250.5");
         },
         {"乙"}},
        {"unchecked date equals: no date",
         [](TSelectForm& f) {
             Pick(f.zd[0], "日期");
             // The box starts ticked, so one click clears it. Equality with no date then keeps the
             // record whose date is Null.
             QTest::mouseClick(f.dEdit[0]->CheckBox(), Qt::LeftButton);
         },
         {"甲乙"}},
        {"date before the account date",
         [](TSelectForm& f) {
             Pick(f.zd[0], "日期");
             // The date is left at 2024-02-01. January 5 is earlier; the record without a date
             // does not count as earlier and goes too.
             Pick(f.tj[0], "小于");
         },
         {"甲"}},
        {"coded column by its text",
         [](TSelectForm& f) {
             Pick(f.zd[0], "状态");
             // A coded column is compared by its shown text, not by its code. Equality keeps the
             // two records with code 1 and not 未复核, which merely contains the word.
             TypeChinese(f.Edit[0], "复核");
         },
         {"甲", ""}},
        {"coded column, not equal",
         [](TSelectForm& f) {
             Pick(f.zd[0], "状态");
             Pick(f.tj[0], "不等于");
             TypeChinese(f.Edit[0], "复核");
         },
         {"乙", "甲乙"}},
        {"two rows combine by AND",
         [](TSelectForm& f) {
             // The first row alone would keep 甲 and 甲乙. The second asks for less than 60, and of
             // their amounts 100 and 50 just the latter passes.
             Pick(f.tj[0], "开头是");
             TypeChinese(f.Edit[0], "甲");
             QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
             Pick(f.zd[1], "金额");
             Pick(f.tj[1], "小于");
             TypeNumber(f.cEdit[1], "60");
         },
         {"甲乙"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the filter of the previous case, which would otherwise narrow the records this
        // one starts from.
        frame->RefreshData();
        TestModalDriver driver;
        // Capturing by reference works because the callback runs inside acFindExecute, within the
        // same pass of the loop.
        driver.Expect<TSelectForm>([&](TSelectForm& f) {
            c.operate(f);
            QTest::mouseClick(f.BBtnOK, Qt::LeftButton);
        });
        frame->acFindExecute(frame->acFind);
        EXPECT_EQ(Names(), c.kept);
        EXPECT_EQ(WaitFormText(), ""); // the notice is closed
    }
}

TEST_F(Find, ThreeRowsOfDifferentTypes) {
    TestModalDriver driver;
    driver.Expect<TSelectForm>([](TSelectForm& f) {
        TypeChinese(f.Edit[0], "甲");
        QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
        Pick(f.zd[1], "金额");
        Pick(f.tj[1], "大于");
        TypeNumber(f.cEdit[1], "10");
        QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
        Pick(f.zd[2], "日期");
        Pick(f.tj[2], "小于");
        EXPECT_TRUE(f.dEdit[2]->isVisible());
        // A date row opens with its box ticked and the date of the host, so the condition compares
        // with a real day without further input.
        EXPECT_TRUE(f.dEdit[2]->Checked());
        EXPECT_EQ(f.dEdit[2]->Date(), QDate(2024, 2, 1));
        QTest::mouseClick(f.BBtnOK, Qt::LeftButton);
    });
    frame->acFindExecute(frame->acFind);
    // The record 甲 passes all three: equal name, 100 above 10, and January 5 before February 1.
    // Every other record already fails the first row.
    EXPECT_EQ(Names(), QStringList{"甲"});
    frame->acRefresh->Execute(); // 刷新 brings every record back
    EXPECT_EQ(Names().size(), 4);
}

// Amounts beyond a double's precision: the typed value and the cells compare as exact decimals.
TEST_F(Find, NumberConditionsCompareExactDecimalsExactly) {
    // Replaces the handler of the fixture; the new records appear with the first RefreshData in
    // the loop.
    frame->OnRefresh = [this](TADODataSet*& ADataSet) {
        dataSet->SetRecordset(std::shared_ptr<data::Recordset>(XmlToRecordSet(
            TestRowset(
                {{"vc_name"}, {"en_amount", "number", "numeric"}, {"d_date", "dateTime"}, {"l_state", "i4"}})
                .Row({"甲", "1234567890123456.01", "2024-01-05T00:00:00", "1"})
                .Row({"乙", "1234567890123456.02", "2024-01-05T00:00:00", "1"})
                .Row({"丙", "1234567890123456.10", "2024-01-05T00:00:00", "1"})
                .Xml())));
        ADataSet = dataSet;
    };
    // Doubles of this size lie 0.25 apart, so .01, .02 and .10 would all round to the same number
    // and 等于 would keep all three records. Typing .1 finds .10, as a trailing zero does not change
    // the value.
    const struct {
        const char* condition;
        const char* typed;
        QStringList kept;
    } cases[] = {
        {"等于", "1234567890123456.01", {"甲"}},         {"等于", "1234567890123456.1", {"丙"}},
        {"不等于", "1234567890123456.01", {"乙", "丙"}}, {"大于", "1234567890123456.01", {"乙", "丙"}},
        {"小于", "1234567890123456.02", {"甲"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " " + c.typed);
        frame->RefreshData();
        TestModalDriver driver;
        driver.Expect<TSelectForm>([&](TSelectForm& f) {
            Pick(f.zd[0], "金额");
            Pick(f.tj[0], QString::fromUtf8(c.condition));
            TypeNumber(f.cEdit[0], c.typed);
            QTest::mouseClick(f.BBtnOK, Qt::LeftButton);
        });
        frame->acFindExecute(frame->acFind);
        EXPECT_EQ(Names(), c.kept);
    }
}

TEST_F(Find, NothingToFindInAnEmptyList) {
    frame->OnRefresh = [this](TADODataSet*& ADataSet) {
        dataSet->SetRecordset(std::shared_ptr<data::Recordset>(XmlToRecordSet(
            TestRowset(
                {{"vc_name"}, {"en_amount", "number", "numeric"}, {"d_date", "dateTime"}, {"l_state", "i4"}})
                .Xml())));
        ADataSet = dataSet;
    };
    frame->RefreshData();
    // With nothing expected, the test requires that the action return without opening a dialog,
    // and Shown must stay empty.
    TestModalDriver driver; // no dialog expected
    frame->acFindExecute(frame->acFind);
    EXPECT_TRUE(driver.Shown().isEmpty());
}

TEST_F(Find, TheActionIsEnabledForLoadedRowsWhileItHasItsHandler) {
    EXPECT_TRUE(frame->FindEnabled()); // the default
    // The enabled state of the action is brought up to date when the application goes idle, so
    // each change below is followed by Idle before it is read.
    Application->Idle();
    EXPECT_TRUE(frame->acFind->Enabled());

    TestModalDriver driver; // Ctrl+F in the grid opens the dialog
    driver.Expect<TSelectForm>([](TSelectForm& f) { QTest::mouseClick(f.BBtnCancel, Qt::LeftButton); });
    frame->DBGridEh1->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return frame->DBGridEh1->hasFocus(); }));
    QTest::keyClick(frame->DBGridEh1, Qt::Key_F, Qt::ControlModifier);
    // The key click returns after the modal dialog has closed, so the list of shown dialogs can be
    // read without waiting.
    EXPECT_EQ(driver.Shown(), QStringList{"TSelectForm"});

    frame->SetFindEnabled(false);
    Application->Idle();
    EXPECT_FALSE(frame->FindEnabled());
    EXPECT_FALSE(frame->acFind->Enabled());
    QTest::keyClick(frame->DBGridEh1, Qt::Key_F, Qt::ControlModifier); // nothing opens now

    frame->SetFindEnabled(true);
    frame->SetFindEnabled(true); // a write of the same value changes nothing
    // The handler is back and the feature is on, so an empty list is now the reason left for the
    // action to be disabled.
    frame->OnRefresh = [this](TADODataSet*& ADataSet) {
        dataSet->SetRecordset(
            std::shared_ptr<data::Recordset>(XmlToRecordSet(TestRowset({{"vc_name"}}).Xml())));
        ADataSet = dataSet;
    };
    frame->RefreshData();
    Application->Idle();
    EXPECT_FALSE(frame->acFind->Enabled()); // nothing to filter
}

TEST_F(Find, PickListKeysCollectsTheCodesOfMatchingTexts) {
    const TColumnEh* state = frame->GetColumn("l_state", false);
    // Each matching code is followed by a semicolon, the last one too, so a single match gives
    // "1;" and not "1".
    EXPECT_EQ(PickListKeys(state, "复核", "0"), "1;");
    EXPECT_EQ(PickListKeys(state, "复核", "4"), "0;1;"); // 未复核 and 复核
    // Not equal to 复核 takes the codes of the five other texts, in the order of the pick list.
    EXPECT_EQ(PickListKeys(state, "复核", "1"), "0;2;3;4;5;");
    EXPECT_EQ(PickListKeys(state, "无", "0"), "");
}

} // namespace
