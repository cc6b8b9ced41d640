/*
 * Drives TqvComboBook in a shown form against a TestHost that supplies the books, their grants and
 * the answers to the fund selection. Tests change the value by calls or by simulated keys and
 * clicks, then compare Value, Text and the recorded change events. The fixture's OnChange handler
 * appends the value at each event, so a test can clear that list and see only what follows. Single
 * selection, ticking several books, read-only mode and the edit button all end in the same
 * comma-separated value.
 */
#include "controls/TqvComboBook.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/TypInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ComboBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dictionary and grants are in place before SetBookType names the dictionary the combo
        // lists.
        host.SetDictionary("用户账套", {{"1", "甲基金"}, {"2", "乙基金"}, {"3", "丙基金"}});
        host.SetBookGrant(1, 7);
        host.SetBookGrant(2, 3);
        host.SetBookGrant(3, 4);
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 320, 200);
        combo = new TqvComboBook(form.get());
        combo->SetBounds(10, 10, 200, 22);
        combo->SetBookType("用户账套");
        combo->OnChange = [this](TObject*) { changes << combo->Value(); };
        form->Show();
        form->activateWindow();
        // Keyboard focus needs an active window, and the window system activates it some time
        // after the request. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Focus may land on the combo or on a child such as its edit part, so either counts. A failed
    // assertion ends only this helper, and the calling test goes on.
    void Focus() {
        combo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor(
            [this] { return combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()); }));
    }
    // Clicks the check-list row of a book, as the operator ticks it.
    void ClickRow(int row) {
        // The list must be open. The row's rectangle is in viewport coordinates, so the click goes
        // to the viewport and not to the list widget itself.
        QListWidget* list = combo->CheckList();
        ASSERT_NE(list, nullptr);
        const QRect cell = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    TestHost host;
    std::unique_ptr<TForm> form;
    // Created with the form as its owner and never deleted here.
    TqvComboBook* combo = nullptr;
    // The combo's value as read inside each OnChange event, in order.
    QStringList changes;
};

TEST_F(ComboBookTest, ListsTheBooksOfItsTypeAsCodeAndName) {
    EXPECT_EQ(combo->Codes(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(combo->Texts(), (QStringList{"1_甲基金", "2_乙基金", "3_丙基金"}));
    EXPECT_EQ(combo->count(), 3);
    combo->SetValue("2");
    EXPECT_EQ(combo->Text(), "2_乙基金");
    combo->SetValue("9"); // a book the operator does not see keeps its number
    EXPECT_EQ(combo->Text(), "9");
    EXPECT_EQ(combo->Value(), "9");
    host.SetDictionary("用户账套", {{"9", "新基金"}});
    // The value stayed 9 while the book was unknown, so reading the dictionary again is enough to
    // give it a name.
    combo->Refresh();
    EXPECT_EQ(combo->Text(), "9_新基金");
}

TEST_F(ComboBookTest, ChangeRunsOncePerChangeOfTheValue) {
    combo->SetValue("1");
    // The repeated 1 raises no event: three calls leave two entries.
    combo->SetValue("1");
    combo->SetValue("3");
    EXPECT_EQ(changes, (QStringList{"1", "3"}));
    changes.clear();
    Focus();
    // From book 3 one step up is book 2, and the click on the first row then gives book 1, hence
    // the two events expected below.
    QTest::keyClick(combo, Qt::Key_Up); // the operator moves to the book above
    EXPECT_EQ(combo->Value(), "2");
    combo->showPopup();
    ASSERT_TRUE(WaitFor([this] { return combo->view()->isVisible(); }));
    const QModelIndex first = combo->view()->model()->index(0, 0);
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                      combo->view()->visualRect(first).center());
    ASSERT_TRUE(WaitFor([this] { return !combo->view()->isVisible(); }));
    EXPECT_EQ(changes, (QStringList{"2", "1"}));
    EXPECT_EQ(combo->Text(), "1_甲基金");
}

TEST_F(ComboBookTest, ReadOnlyRefusesEveryChangeByTheOperator) {
    combo->SetShowEditButton(true);
    combo->SetValue("2");
    combo->SetReadOnly(true);
    EXPECT_TRUE(GetPropValue(combo, "ReadOnly").toBool());
    changes.clear();
    Focus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClicks(combo->EditHandle(), "3");
    combo->showPopup();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_FALSE(combo->EditButton()->isEnabled());
    // Calling the method goes past the disabled button, so the method itself has to refuse and the
    // host must see no selection call.
    combo->EditButtonClick();
    EXPECT_TRUE(host.SelectFundCalls().isEmpty());
    EXPECT_EQ(combo->Value(), "2");
    EXPECT_TRUE(changes.isEmpty());
    combo->SetValue("3"); // the program still may
    EXPECT_EQ(changes, QStringList{"3"});
    // Switching the property off by name must have the full effect of SetReadOnly(false), the
    // button's state included.
    SetPropValue(combo, "ReadOnly", false);
    EXPECT_TRUE(combo->EditButton()->isEnabled());
    EXPECT_TRUE(combo->EditHandle()->isReadOnly()); // the edit part never takes typing
}

TEST_F(ComboBookTest, MultipleSelectionTicksBooksInAList) {
    combo->SetMultiSelect(true);
    combo->SetValue("3");
    changes.clear();
    combo->showPopup();
    ASSERT_TRUE(WaitFor([this] { return combo->CheckList() && combo->CheckList()->isVisible(); }));
    // This pointer is used again after the second opening, so the list widget must outlive its
    // first closing.
    QListWidget* list = combo->CheckList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    // One tick by mouse and one by keyboard; with book 3 ticked from the start, all three are on.
    ClickRow(0);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(changes.isEmpty()); // the ticks count when the list closes
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([list] { return !list->isVisible(); }));
    EXPECT_EQ(combo->Value(), "1,2,3"); // in the list's order
    EXPECT_EQ(combo->Text(), "1_甲基金,2_乙基金,3_丙基金");
    EXPECT_EQ(changes, QStringList{"1,2,3"});

    combo->showPopup();
    ASSERT_TRUE(WaitFor([this] { return combo->CheckList() != nullptr; }));
    // Clicking a ticked row clears it, so applying this would have given 2,3.
    ClickRow(0);
    QTest::keyClick(combo->CheckList(), Qt::Key_Escape); // Esc drops the ticks
    ASSERT_TRUE(WaitFor([list] { return !list->isVisible(); }));
    EXPECT_EQ(combo->Value(), "1,2,3");
    EXPECT_EQ(changes.size(), 1);

    combo->showPopup();
    ASSERT_TRUE(WaitFor([this] { return combo->CheckList() != nullptr; }));
    // Only book 2 is cleared. Had the tick dropped by Esc survived, the result would be 3 alone,
    // so each opening starts from the current value.
    ClickRow(1);
    combo->hidePopup(); // closed from outside: applied
    EXPECT_EQ(combo->Value(), "1,3");
    EXPECT_EQ(changes.last(), "1,3");

    combo->SetMultiSelect(false); // a single selection keeps the first book
    EXPECT_EQ(combo->Value(), "1");
}

TEST_F(ComboBookTest, GrantIsWhatEverySelectedBookGrants) {
    struct Case {
        const char* value;
        int grant;
    };
    combo->SetMultiSelect(true);
    // The expected grants combine as a bitwise AND. Grants 7 (111) and 3 (011) give 3, 3 and 4
    // (100) share no bit and give 0, 7 and 4 give 4. An empty selection gives -1, which has all
    // bits set, and an unknown book gives 0.
    const Case cases[] = {{"", -1}, {"1", 7}, {"2", 3}, {"1,2", 3}, {"2,3", 0}, {"1,3", 4}, {"x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        combo->SetValue(c.value);
        EXPECT_EQ(combo->Grant(), c.grant);
        EXPECT_EQ(GetPropValue(combo, "Grant").toInt(), c.grant);
    }
    EXPECT_EQ(combo->GetBookGrant(1), 7);
    EXPECT_EQ(combo->GetBookGrant(5), 0);
}

TEST_F(ComboBookTest, EditButtonRunsTheHostsFundSelection) {
    combo->SetMultiSelect(true);
    combo->SetShowEditButton(true);
    combo->SetValue("2");
    ASSERT_TRUE(combo->EditButton()->isVisible());
    // The right margin keeps the text clear of the button.
    EXPECT_GT(combo->EditHandle()->textMargins().right(), 0);
    // The answer has a blank after the comma; the value must come out as 1,3 without it.
    host.AnswerSelectFund({true, "1, 3"});
    QTest::mouseClick(combo->EditButton(), Qt::LeftButton);
    ASSERT_EQ(host.SelectFundCalls().size(), 1);
    const TestHost::SelectFundCall& call = host.SelectFundCalls()[0];
    EXPECT_EQ(call.selection, "2");
    EXPECT_EQ(call.caption, "选择帐套");
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.bookType, "用户账套");
    EXPECT_EQ(combo->Value(), "1,3");
    // The refused answer still carries a selection, so taking it by mistake would show as the
    // value 2.
    host.AnswerSelectFund({false, "2"});
    combo->EditButtonClick(); // cancelled: nothing changes
    EXPECT_EQ(combo->Value(), "1,3");

    // An assigned handler runs in place of the host's selection: the call count stays at the two
    // made above.
    int clicks = 0;
    combo->OnEditButtonClick = [&clicks](TObject*) { ++clicks; };
    combo->EditButtonClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.SelectFundCalls().size(), 2);
}

TEST_F(ComboBookTest, PublishesItsSettingsByName) {
    // GetPropValue and SetPropValue find a property by its text, so renaming one breaks such
    // callers without a compile error.
    for (const char* name :
         {"BookType", "MultiSelect", "ShowEditButton", "EntryID", "ReadOnly", "Value", "Grant"})
        EXPECT_TRUE(IsPublishedProp(combo, name)) << name;
    SetPropValue(combo, "EntryID", 1);
    EXPECT_EQ(combo->EntryID(), 1);
}

} // namespace
