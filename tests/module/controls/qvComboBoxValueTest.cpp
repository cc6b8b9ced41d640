/*
 * Tests two combo boxes that keep a list of values beside their items. The first takes both lists
 * from code, so its tests cover mapping between value, item and text, read-only keys and the width
 * of the open list. The second fills itself from a recordset, either attached locally or supplied
 * by a query callback, and searches as text is typed. The fixtures count change events and log
 * queries, and tests drive the controls with real key, mouse and input method events on a visible
 * form.
 */
#include "controls/qvComboBoxValueEn.h"
#include "dataset/ADODataSet.h"
#include "recordset/Recordset.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestRowset.h"
#include "vcl/Application.h"
#include "vcl/Classes.h"
#include "vcl/Clipboard.h"
#include "vcl/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Rows of (code, name, alias) with code i4.
std::shared_ptr<data::Recordset> Rows(const std::vector<std::tuple<int, QString, QString>>& rows) {
    // The field definitions do not depend on the rows, so an empty list still gives a recordset
    // with all three fields, as a search without hits does.
    QList<QVariantList> values;
    for (const auto& [c, n, a] : rows)
        values.append({c, n, a});
    return makeRecordset({fieldDef(QStringLiteral("code"), data::FieldType::Integer),
                          fieldDef(QStringLiteral("name"), data::FieldType::WideString),
                          fieldDef(QStringLiteral("alias"), data::FieldType::WideString)},
                         values);
}

QStringList ItemsOf(const TCustomComboBox& combo) {
    return combo.Items()->ToStringList();
}

// A form on screen holding the combo, so keys pass the platform's key handling as typed ones do.
class ComboFixture : public ::testing::Test {
protected:
    ComboFixture() {
        form.SetBounds(0, 0, 300, 120);
        form.show();
    }
    // Focus may arrive after the call returns, so this waits for it. A failed assertion leaves
    // only this helper; the test itself goes on and its key checks would then fail too.
    void Focus(QWidget* w) {
        w->setFocus();
        ASSERT_TRUE(WaitFor([&] { return w->hasFocus(); }));
    }
    TForm form;
};

class ValueComboW : public ComboFixture {
protected:
    // The values cover the awkward cases: items 0 and 2 share "1", item 1 has an empty value, and
    // item 3 has "4" to itself.
    ValueComboW() {
        combo = new TqvComboBoxValueW(&form);
        combo->SetBounds(10, 10, 120, 22);
        combo->OnChange = [this](TObject*) { ++changes; };
        combo->Items()->Assign({"甲", "乙", "丙", "丁"});
        combo->SetValueList({"1", "", "1", "4"});
    }
    TqvComboBoxValueW* combo = nullptr;
    int changes = 0;
};

TEST_F(ValueComboW, ValuesStandForTheirItemsAndEmptyValuesForTheText) {
    EXPECT_EQ(combo->GetValueAt(0), "1");
    EXPECT_EQ(combo->GetValueAt(1), "乙"); // empty value: the text
    EXPECT_EQ(combo->GetValueAt(4), "");
    EXPECT_EQ(combo->DropDownCount(), 16);

    struct Case {
        int current;
        QString value;
        int selected;
        int changes;
    };
    const Case cases[] = {
        {-1, "乙", 1, 1}, // an item's text selects an item with an empty value
        {2, "1", 2, 0},   // a shared value keeps the current item
        {3, "1", 0, 1},   // ... or selects the first that has it
        {0, "1", 0, 0},   // unchanged: no change event
        {3, "9", -1, 1},  // no item: the selection is cleared
        {-1, "9", -1, 0}, // nothing to clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " from " + std::to_string(c.current));
        combo->SetItemIndex(c.current);
        // Cleared after the starting item is set, so that the count belongs to SetValue alone.
        changes = 0;
        combo->SetValue(c.value);
        EXPECT_EQ(combo->ItemIndex(), c.selected);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(ValueComboW, GetValueFollowsTheTextInTheEditStyles) {
    combo->SetItemIndex(3);
    EXPECT_EQ(combo->GetValue(), "4");
    // With the edit styles the text decides: "丙" names item 2, whose value is "1", although item 3
    // was selected before. A text that names no item gives an empty value.
    combo->SetText("丙"); // typed text naming another item
    EXPECT_EQ(combo->GetValue(), "1");
    combo->SetText("戊");
    EXPECT_EQ(combo->GetValue(), "");
    combo->SetText("");
    EXPECT_EQ(combo->GetValue(), "");
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(1);
    // The drop-down list style does not fall back to the text for an empty value, unlike
    // GetValueAt(1), which returns "乙".
    EXPECT_EQ(combo->GetValue(), ""); // the raw value of the item: empty
}

// No item is selected here, only the text "丁" is present. It leads to item 3, so the new list must
// end with item 3 selected and one change event, although no one called SetItemIndex for it.
TEST_F(ValueComboW, NewValuesReselectTheItemOfTheCurrentValue) {
    combo->SetItemIndex(-1);
    combo->SetText("丁"); // names item 3
    changes = 0;
    combo->SetValueList({"1", "2", "3", "4"});
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(ValueComboW, AnItemPickedByTheOperatorRaisesOneChange) {
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(0);
    Focus(combo);
    changes = 0;
    // The list stays closed: the arrow key moves straight from item 0 to item 1, and this must not
    // be reported twice.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

// Keys of the read-only mode: nothing the operator types changes the text or the selection.
TEST_F(ValueComboW, ReadOnlyRefusesEveryChangeByKeyOrMouse) {
    // The change counter is not reset in this test, so selecting the item from code must not raise
    // a change either.
    combo->SetItemIndex(1);
    combo->SetReadOnly(true);
    Focus(combo);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"letter", Qt::Key_X, Qt::NoModifier},      {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier}, {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},     {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
        {"F4", Qt::Key_F4, Qt::NoModifier},         {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    };
    // Gives Ctrl+V something to insert; with an empty clipboard the text would stay the same even
    // if pasting were allowed.
    Clipboard()->SetAsText("粘贴");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(combo, c.key, c.modifiers);
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), "乙");
        EXPECT_FALSE(combo->DroppedDown());
    }
    EXPECT_EQ(changes, 0);

    // Five pixels from the right edge is on the arrow button, where a click would normally open
    // the list.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, 10));
    QTest::mouseDClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, 10));
    EXPECT_FALSE(combo->DroppedDown());

    // Caret keys still move, so the text can be selected and copied.
    QTest::keyClick(combo, Qt::Key_Home);
    // Home followed by Shift+End selects the whole text, so the copy replaces the pasted text put
    // on the clipboard earlier with "乙".
    QTest::keyClick(combo, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(combo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "乙");
}

TEST_F(ValueComboW, ReadOnlyLeavesAltF4AndEscToTheWindow) {
    combo->SetReadOnly(true);
    Focus(combo);
    QList<int> reachedForm;
    // Records the key presses that reach the form, which are those the combo did not consume. The
    // Alt press is skipped because the simulated Alt+F4 sends it as a key of its own. Returning
    // false lets each event continue.
    struct Spy : QObject {
        QList<int>* keys;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt)
                keys->append(static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } spy;
    spy.keys = &reachedForm;
    form.installEventFilter(&spy);
    QTest::keyClick(combo, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(combo, Qt::Key_Escape);
    // The letter must be missing from the record: read-only mode swallows it instead of passing it
    // to the window.
    QTest::keyClick(combo, Qt::Key_X);
    EXPECT_EQ(reachedForm, (QList<int>{Qt::Key_F4, Qt::Key_Escape}));
}

TEST_F(ValueComboW, AutoWidthWidensTheOpenListToItsLongestItem) {
    const QString wide = QStringLiteral("一个比控件宽得多的很长很长的项目名称");
    // Item and value are added together so that the two lists stay the same length and position 4
    // has a value.
    combo->Items()->Add(wide);
    combo->Values()->Add("5");
    combo->SetDropDownAutoWidth(true);
    combo->SetDroppedDown(true);
    const int expected = QFontMetrics(combo->font()).horizontalAdvance(wide) + 10;
    // Makes sure the text really is wider than the control; otherwise the dropped width would
    // prove nothing. Only the list grows, and the control keeps its 120 pixels.
    ASSERT_GT(expected, combo->width());
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDWIDTH, 0, 0), expected);
    EXPECT_EQ(combo->width(), 120);
    combo->SetDroppedDown(false);
}

TEST_F(ValueComboW, ClearEmptiesItemsAndValues) {
    combo->Clear();
    EXPECT_EQ(combo->Items()->Count(), 0);
    EXPECT_EQ(combo->Values()->Count(), 0);
}

// ---------------------------------------------------------------------------------------------

class ValueComboEn : public ComboFixture {
protected:
    // The second control is told which field gives the value and which fields make up the text; no
    // items are set, as they come from the rows.
    ValueComboEn() {
        combo = new TqvComboBoxValueEn(&form);
        combo->SetBounds(10, 10, 160, 22);
        combo->KeyField = "code";
        combo->DisplayFields = {"name"};
        combo->OnChange = [this](TObject*) { ++changes; };
    }
    // Turning the query off first makes the control search the attached rows itself instead of
    // asking the owner.
    void Local(std::shared_ptr<data::Recordset> rows) {
        combo->SetConnecttDBQuery(false);
        combo->AttachLocalSource(std::move(rows));
    }
    // Answers every query with the rows whose name contains the text (or whose code is it).
    void Remote(std::shared_ptr<data::Recordset> all) {
        // Each query is logged with "=" for a look-up by value and "~" for a search by text, so a
        // test can tell them apart: "=5" filters on code = 5, "~ab" on names containing ab. The
        // filter is set on a clone, which leaves the full set untouched for the next query.
        combo->OnQuery = [this, all](const QString& text, bool byValue,
                                     std::shared_ptr<data::Recordset>& rows) {
            queries.append((byValue ? "=" : "~") + text);
            auto view = std::shared_ptr<data::Recordset>(all->Clone());
            view->SetFilter(byValue ? "code = " + text : "name like '%" + text + "%'");
            rows = view;
        };
    }
    TqvComboBoxValueEn* combo = nullptr;
    int changes = 0;
    QStringList queries;
};

TEST_F(ValueComboEn, RefillTakesAtMostViewRecordCountRowsAndAtLeastOne) {
    std::vector<std::tuple<int, QString, QString>> many;
    // 250 rows exceed the default limit of 100, so the last value kept is "100". A limit of 0 is
    // raised to one row, which leaves just the first name.
    for (int i = 1; i <= 250; ++i)
        many.emplace_back(i, QString("名%1").arg(i), QString());
    combo->DataSet()->SetRecordset(Rows(many));
    combo->RefillItems();
    EXPECT_EQ(combo->Items()->Count(), 100);
    EXPECT_EQ(combo->Values()->Count(), 100);
    EXPECT_EQ(combo->Values()->Strings(99), "100");
    combo->SetViewRecordCount(0);
    combo->RefillItems();
    EXPECT_EQ(ItemsOf(*combo), QStringList{"名1"});
}

TEST_F(ValueComboEn, DisplayTextJoinsTheFieldsWithOneBlank) {
    combo->DisplayFields = {"name", "alias"};
    // The three rows cover each combination: both fields filled gives "甲 A", an empty first field
    // adds no leading blank, and an empty last field still leaves the trailing blank in "丙 ".
    combo->DataSet()->SetRecordset(Rows({{1, "甲", "A"}, {2, "", "B"}, {3, "丙", ""}}));
    combo->RefillItems();
    EXPECT_EQ(ItemsOf(*combo), (QStringList{"甲 A", "B", "丙 "}));
    EXPECT_EQ(combo->ValueList(), (QStringList{"1", "2", "3"}));
}

TEST(ValueComboEnFilter, LocalFilterOrsALikePerDisplayField) {
    struct Case {
        QStringList fields;
        QString text;
        QString filter;
    };
    // Empty field names are skipped without leaving a stray "or", and empty text gives no filter
    // at all rather than one that matches everything. A quote in the text is doubled, so that o'k
    // stays inside its literal.
    const Case cases[] = {
        {{"A", "B"}, "ab", "(A like '%ab%') or (B like '%ab%')"},
        {{"A", "B"}, "", ""},
        {{"", "B", ""}, "x", "(B like '%x%')"},
        {{"A"}, "o'k", "(A like '%o''k%')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TqvComboBoxValueEn::LocalFilter(c.fields, c.text), c.filter) << c.text.toStdString();
}

TEST_F(ValueComboEn, SetValueAsksForTheRowAndSelectsIt) {
    Remote(Rows({{1, "甲", "A"}, {5, "戊", "E"}}));
    combo->SetValue("5");
    EXPECT_EQ(queries, QStringList{"=5"});
    EXPECT_EQ(ItemsOf(*combo), QStringList{"戊"});
    // The index refers to the refilled list, not to the source: the row for 5 is second in the
    // source but the only item after the look-up, hence 0.
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->GetValue(), "5");
    EXPECT_EQ(changes, 1);

    changes = 0;
    combo->SetValue("");  // never clears
    combo->SetValue("7"); // not in the data set: nothing changes
    EXPECT_EQ(combo->GetValue(), "5");
    EXPECT_EQ(changes, 0);
}

TEST_F(ValueComboEn, LocalSetValueWaitsForTheAttachedSource) {
    combo->SetConnecttDBQuery(false);
    // Without a source there is nothing to look in, so the call leaves the selection empty and
    // must not fail.
    combo->SetValue("1");
    EXPECT_EQ(combo->ItemIndex(), -1);
    Local(Rows({{1, "甲", "A"}, {2, "乙", "B"}}));
    combo->SetValue("2");
    EXPECT_EQ(combo->GetValue(), "2");
    EXPECT_EQ(ItemsOf(*combo), QStringList{"乙"});
}

// Typed into the edit part, where the operator's keys go.
TEST_F(ValueComboEn, TypingSearchesLocallyAndOpensTheList) {
    combo->DisplayFields = {"name", "alias"};
    // Row 1 matches "ab" by name and row 2 by its alias "xab"; row 3 matches in neither field and
    // drops out.
    Local(Rows({{1, "ab", "x"}, {2, "cd", "xab"}, {3, "ef", "y"}}));
    Focus(combo);
    QTest::keyClicks(combo->EditHandle(), "ab");
    EXPECT_EQ(combo->DataSet()->Filter(), "(name like '%ab%') or (alias like '%ab%')");
    EXPECT_EQ(ItemsOf(*combo), (QStringList{"ab x", "cd xab"}));
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "ab"); // the typed text stays, the first item is selected
    EXPECT_EQ(combo->ItemIndex(), 0);
    // The caret stays behind the typed text even though the first item is selected, so that the
    // next key continues the word.
    EXPECT_EQ(combo->EditHandle()->cursorPosition(), 2);

    combo->SetDroppedDown(false);
    QTest::keyClick(combo->EditHandle(), Qt::Key_Backspace);
    QTest::keyClick(combo->EditHandle(), Qt::Key_Backspace);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(combo->DataSet()->Filter(), ""); // the empty text removes the filter
    EXPECT_EQ(combo->Items()->Count(), 3);
}

TEST_F(ValueComboEn, AnEmptyListAfterASearchIsRefilledOnTheNextDropDown) {
    Local(Rows({{1, "ab", ""}, {2, "cd", ""}}));
    Focus(combo);
    QTest::keyClicks(combo, "z");
    EXPECT_EQ(combo->Items()->Count(), 0);
    combo->SetDroppedDown(false);
    // Text set from code starts no search, so the items are still missing at this point. Opening
    // the list is what has to bring both rows back.
    combo->SetText("");
    combo->SetDroppedDown(true);
    EXPECT_EQ(ItemsOf(*combo), (QStringList{"ab", "cd"}));
    combo->SetDroppedDown(false);
}

// Characters of the typed search, each typed into "ab|c" (caret after "ab"): keys, or text that
// an input method commits (how ideographs and characters beyond the basic plane arrive).
TEST_F(ValueComboEn, TypedCharactersTable) {
    Remote(Rows({{1, "abc", ""}}));
    Focus(combo);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString committed;
        QString text;
        int caret;
        bool searched;
    };
    // One character to the operator but two UTF-16 units in the text, so committing it after "ab"
    // moves the caret from 2 to 4, where "中" moves it to 3.
    const QString wide = QString::fromUtf8("𠀀"); // a surrogate pair
    // Both quotes are refused, leaving text and caret alone. Backspace takes the "b" before the
    // caret, which gives "ac" with the caret at 1. Where a search is expected, the query must
    // carry the whole new text, not just the typed character.
    const Case cases[] = {
        {"letter", Qt::Key_X, {}, {}, "abxc", 3, true},
        {"double quote", Qt::Key_QuoteDbl, Qt::ShiftModifier, {}, "abc", 2, false},
        {"single quote", Qt::Key_Apostrophe, {}, {}, "abc", 2, false},
        {"ideograph", Qt::Key_unknown, {}, "中", "ab中c", 3, true},
        {"beyond the basic plane", Qt::Key_unknown, {}, wide, "ab" + wide + "c", 4, true},
        {"Backspace", Qt::Key_Backspace, {}, {}, "ac", 1, true},
        {"Enter", Qt::Key_Return, {}, {}, "abc", 2, false},
        {"Ctrl+A (the platform selects all)", Qt::Key_A, Qt::ControlModifier, {}, "abc", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combo->SetText("abc");
        combo->EditHandle()->setCursorPosition(2);
        // Drops whatever setting the text may have logged, so that only the typed character
        // counts.
        queries.clear();
        if (c.committed.isEmpty()) {
            QTest::keyClick(combo, c.key, c.modifiers);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c.committed);
            QApplication::sendEvent(combo, &commit);
        }
        EXPECT_EQ(combo->EditHandle()->text(), c.text);
        EXPECT_EQ(combo->EditHandle()->cursorPosition(), c.caret);
        EXPECT_EQ(queries, c.searched ? QStringList{"~" + c.text} : QStringList{});
        // Every case must start with the list closed, because a search opens it and an open list
        // handles keys differently.
        combo->SetDroppedDown(false);
    }
}

TEST_F(ValueComboEn, BackspaceTakesASurrogatePairAsAWholeAndRaisesChange) {
    // No row ever matches, which shows that a search without hits leaves the typed text in place.
    Remote(Rows({}));
    Focus(combo);
    const QString wide = QString::fromUtf8("a𠀀");
    combo->SetText(wide);
    // The text has three units, "a" and a pair, so 3 is its end. Removing a single unit would
    // leave half a character behind.
    combo->EditHandle()->setCursorPosition(3);
    changes = 0;
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->Text(), "a");
    EXPECT_EQ(changes, 1);
    combo->EditHandle()->selectAll();
    QTest::keyClick(combo, Qt::Key_Backspace); // a selection goes as a whole
    EXPECT_EQ(combo->Text(), "");
}

TEST_F(ValueComboEn, EnterInTheOpenListTakesTheHighlightedItem) {
    Remote(Rows({{1, "a1", ""}, {2, "a2", ""}}));
    Focus(combo);
    QTest::keyClicks(combo, "a");
    ASSERT_TRUE(combo->DroppedDown());
    QAbstractItemView* list = combo->view();
    // Only moves the highlight to the second row; nothing is taken until Enter, which goes to the
    // list view because that is where the keys go while the list is open.
    list->setCurrentIndex(list->model()->index(1, 0));
    changes = 0;
    queries.clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "a2");
    EXPECT_EQ(combo->GetValue(), "2");
    // The exact number of changes and of later queries is left open. What matters is that the
    // first query looks up the value 2, since a text search for "a2" would not identify the row by
    // its key.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(queries.first(), "=2");
}

TEST_F(ValueComboEn, ReadOnlyTypesNothingAndSearchesNothing) {
    Remote(Rows({{1, "a", ""}}));
    combo->SetReadOnly(true);
    Focus(combo);
    QTest::keyClicks(combo, "a");
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_TRUE(queries.isEmpty());
    EXPECT_EQ(combo->Text(), "");
}

// The edit part's context-menu entry whose caption starts with `caption`, chosen as the operator
// does: the menu opens at the right button and the entry is clicked.
void ChooseFromEditMenu(TqvComboBoxValueEn& combo, const QString& caption) {
    // The menu is found as the active popup after the event is sent, so no other popup may be open
    // at that time. A failed assertion returns from this helper only.
    QLineEdit* edit = combo.EditHandle();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* chosen = nullptr;
    // Compares the start of the caption because Qt appends the shortcut to the entries of the edit
    // menu.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(caption))
            chosen = action;
    ASSERT_NE(chosen, nullptr) << caption.toStdString();
    ASSERT_TRUE(chosen->isEnabled()) << caption.toStdString();
    // Closed before the action runs, so that the menu is not the active popup when the search
    // opens the list.
    menu->close();
    chosen->trigger();
}

// Every paste and cut searches, by the keys at the edit part or at the combo, or from the edit
// part's context menu: a paste asks the owner for the rows of the new text, a cut refills the
// list from the rows at hand; the list opens.
TEST_F(ValueComboEn, EveryPasteAndCutSearches) {
    Remote(Rows({{1, "甲乙", ""}, {2, "丙", ""}}));
    // Each entry pairs a paste with a cut made the same way, and one loop holds all three to the
    // same results.
    const struct {
        const char* how;
        std::function<void()> paste;
        std::function<void()> cut;
    } ways[] = {
        {"keys at the edit part",
         [&] { QTest::keyClick(combo->EditHandle(), Qt::Key_V, Qt::ControlModifier); },
         [&] { QTest::keyClick(combo->EditHandle(), Qt::Key_X, Qt::ControlModifier); }},
        {"keys at the combo", [&] { QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier); },
         [&] { QTest::keyClick(combo, Qt::Key_X, Qt::ControlModifier); }},
        {"context menu", [&] { ChooseFromEditMenu(*combo, QStringLiteral("粘贴")); },
         [&] { ChooseFromEditMenu(*combo, QStringLiteral("剪切")); }},
    };
    Focus(combo->EditHandle());
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        combo->SetText(QString());
        // The list is closed and the log emptied after the text is reset, so an open list and a
        // query can only come from the paste.
        combo->hidePopup();
        queries.clear();
        Clipboard()->SetAsText("乙");
        way.paste();
        EXPECT_EQ(queries, QStringList{"~乙"});
        // The pasted "乙" is found inside "甲乙", while "丙" does not match. The edit text remains
        // what was pasted and is not completed to the item.
        EXPECT_EQ(ItemsOf(*combo), QStringList{"甲乙"});
        EXPECT_EQ(combo->Text(), "乙");
        EXPECT_TRUE(combo->DroppedDown());

        combo->hidePopup();
        combo->EditHandle()->selectAll();
        way.cut();
        EXPECT_FALSE(queries.contains(QStringLiteral("~"))) << "a cut asks for no rows";
        EXPECT_EQ(combo->Text(), "");
        // The rows at hand are those of the last search, so the list shows "甲乙" again and not "丙",
        // which only a new query could bring back.
        EXPECT_EQ(ItemsOf(*combo), QStringList{"甲乙"});
        EXPECT_TRUE(combo->DroppedDown());
        EXPECT_EQ(Clipboard()->AsText(), "乙");
    }
}

// An owner whose rows lack the KeyField hears of it in the module's words, not the platform's.
TEST_F(ValueComboEn, RowsWithoutTheKeyFieldAreReportedInChinese) {
    combo->KeyField = "nokey";
    Remote(Rows({{1, "a", ""}}));
    QStringList reported;
    // The error is raised while a key is handled, so it arrives at the application's handler and
    // not at the test. The handler refers to a local list and has to be removed before that list
    // goes out of scope.
    Application->OnException = [&](TObject*, const QString& Message) { reported << Message; };
    Focus(combo->EditHandle());
    QTest::keyClick(combo->EditHandle(), Qt::Key_A);
    Application->OnException = nullptr;
    // One key press gives exactly one report, naming the missing field in the module's own
    // brackets.
    EXPECT_EQ(reported, QStringList{QStringLiteral("未找到字段『nokey』")});
}

} // namespace
