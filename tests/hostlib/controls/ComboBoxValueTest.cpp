/*
 * Drives TqvComboBoxValue, which keeps a list of texts and a parallel list of values, in a shown
 * form. SetValue selects the entry that carries a value, and Value reads it back from the
 * selection or from typed text. A filter narrows the shown pair of lists while the complete pair
 * stays whole. The fixture records the value at each change event, and a second edit gives Tab a
 * place to go.
 */
#include "controls/TqvComboBoxValue.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/TypInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ComboBoxValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(0, 0, 300, 200);
        combo = new TqvComboBoxValue(form.get());
        combo->SetBounds(10, 10, 150, 24);
        next = new TEdit(form.get());
        next->SetBounds(10, 50, 150, 24);
        // The order fixes the indexes expected in the tests: 99 is 0, 12 is 1 and cash is 2.
        combo->AddItemValue(QStringLiteral("自定义利率"), QStringLiteral("99"));
        combo->AddItemValue(QStringLiteral("按同业拆放利率"), QStringLiteral("12"));
        combo->AddItemValue(QStringLiteral("cash"), QString());
        combo->OnChange = [this](TObject*) { changes << combo->Value(); };
        form->Show();
        form->activateWindow();
        // The focus and key steps in the tests need an active window, which the window system
        // grants only after a delay.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void FocusCombo() {
        combo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor(
            [this] { return combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()); }));
    }

    std::unique_ptr<TForm> form;
    TqvComboBoxValue* combo = nullptr;
    // Takes the focus when Tab leaves the combo.
    TEdit* next = nullptr;
    QStringList changes;
};

// One step of a sequence: each case starts from the selection the case before it left, so their
// order decides which events are raised.
struct ValueCase {
    const char* set;
    int index;
    const char* read;
};

TEST_F(ComboBoxValueTest, ValuesRoundTripThroughTheSelection) {
    const ValueCase cases[] = {
        {"12", 1, "12"},  {"99", 0, "99"}, {"cash", 2, "cash"}, // an empty value stands for the item's text
        {"nope", -1, ""}, {"", -1, ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.set);
        combo->SetValue(QString::fromUtf8(c.set));
        EXPECT_EQ(combo->ItemIndex(), c.index);
        EXPECT_EQ(combo->Value(), QString::fromUtf8(c.read));
    }
    // Five cases give four events. The unknown value clears the selection and raises one with an
    // empty value; the empty value that follows finds nothing selected already.
    EXPECT_EQ(changes,
              (QStringList{QStringLiteral("12"), QStringLiteral("99"), QStringLiteral("cash"), QString()}))
        << "a change event for each new selection, none for setting what is already selected";
}

TEST_F(ComboBoxValueTest, TypedTextNamesTheValueInTheEditStyle) {
    combo->SetStyle(csDropDown);
    combo->SetValue(QStringLiteral("99"));
    FocusCombo();
    // With everything selected, the typed keys replace the old text and are not added to it.
    combo->SelectAll();
    QTest::keyClicks(combo->EditHandle(), QStringLiteral("cash"));
    EXPECT_EQ(combo->Value(), QStringLiteral("cash"));
    combo->SelectAll();
    QTest::keyClicks(combo->EditHandle(), QStringLiteral("x"));
    // The text x names no entry, so there is no value to give, although the edit still holds what
    // was typed.
    EXPECT_EQ(combo->Value(), QString());
}

TEST_F(ComboBoxValueTest, TheShownPairIsTheCompletePairFilteredAndRefreshKeepsTheValue) {
    combo->SetValue(QStringLiteral("12"));
    // Two of the three texts contain these characters.
    combo->SetFilter(QStringLiteral("利率"));
    EXPECT_EQ(combo->ShownItems()->Count(), 2);
    EXPECT_EQ(combo->Value(), QStringLiteral("12"));
    // Upper-case CA finds cash, so the filter ignores case.
    combo->SetFilter(QStringLiteral("CA"));
    EXPECT_EQ(combo->ShownItems()->ToStringList(), QStringList{QStringLiteral("cash")});
    EXPECT_EQ(combo->ItemIndex(), -1) << "the selected entry is no longer shown";
    combo->SetFilter(QString());
    EXPECT_EQ(combo->Items()->Count(), 3);

    // A fill of the complete lists in one update refreshes the shown ones once it ends.
    combo->SetValue(QStringLiteral("12"));
    // Both lists are held because one insertion alone puts them out of step: after the first, the
    // new text at index 0 would sit beside the value 99. The shown lists may follow only when both
    // have the new entry.
    combo->Items()->BeginUpdate();
    combo->Values()->BeginUpdate();
    combo->Items()->Insert(0, QStringLiteral("新"));
    combo->Values()->Insert(0, QStringLiteral("01"));
    EXPECT_EQ(combo->ShownItems()->Count(), 3) << "nothing shown changes inside the update";
    combo->Values()->EndUpdate();
    combo->Items()->EndUpdate();
    EXPECT_EQ(combo->ShownItems()->Strings(0), QStringLiteral("新"));
    EXPECT_EQ(combo->ValueAt(0), QStringLiteral("01"));
    // The selection follows the value and not the position: 12 was at index 1 and is now at 2.
    EXPECT_EQ(combo->Value(), QStringLiteral("12"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    combo->Clear();
    EXPECT_EQ(combo->ShownItems()->Count(), 0);
    EXPECT_EQ(combo->Values()->Count(), 0);
}

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
};

TEST_F(ComboBoxValueTest, ReadOnlyRefusesEveryChangeByTheOperator) {
    for (const TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(style == csDropDown ? "drop-down" : "drop-down list");
        combo->SetStyle(style);
        combo->SetValue(QStringLiteral("12"));
        combo->SetReadOnly(true);
        // Cleared after the value is set by the program, so that only events caused by the
        // operator's input are counted.
        changes.clear();
        FocusCombo();
        // Without an edit part EditHandle is null and the keys go to the combo itself. The cast
        // gives both branches one pointer type.
        QWidget* target = combo->EditHandle() ? static_cast<QWidget*>(combo->EditHandle()) : combo;
        const KeyCase keys[] = {
            {"Up", Qt::Key_Up, Qt::NoModifier},
            {"Down", Qt::Key_Down, Qt::NoModifier},
            {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
            {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
            {"F4", Qt::Key_F4, Qt::NoModifier},
            {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
            {"a letter", Qt::Key_A, Qt::NoModifier},
            {"Delete", Qt::Key_Delete, Qt::NoModifier},
            {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        };
        // Value, text and popup are checked after each key because the keys act differently:
        // arrows and paging move the selection, F4 and Alt+Down open the list, and the others edit
        // or search by text.
        for (const KeyCase& k : keys) {
            SCOPED_TRACE(k.what);
            QTest::keyClick(target, static_cast<Qt::Key>(k.key), k.modifiers);
            EXPECT_EQ(combo->Value(), QStringLiteral("12"));
            EXPECT_EQ(combo->Text(), QStringLiteral("按同业拆放利率"));
            EXPECT_FALSE(combo->view()->isVisible());
        }
        QTest::mouseClick(combo, Qt::LeftButton);
        EXPECT_FALSE(combo->view()->isVisible()) << "the mouse cannot open the list";
        EXPECT_TRUE(changes.isEmpty());
        // Copying is tried only in the style that has an edit part.
        if (QLineEdit* edit = combo->EditHandle()) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("按同业拆放利率"))
                << "Ctrl+C still copies";
        }
        QTest::keyClick(target, Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([this] { return next->hasFocus(); })) << "Tab still leaves";
        // The next style must start from a combo that is not read-only.
        combo->SetReadOnly(false);
    }
    EXPECT_TRUE(IsPublishedProp(combo, "ReadOnly"));
}

TEST_F(ComboBoxValueTest, AnOperatorChoiceRaisesChangeWithTheNewValue) {
    combo->SetStyle(csDropDownList);
    combo->SetValue(QStringLiteral("99"));
    changes.clear();
    FocusCombo();
    // Down moves from 99 at index 0 to 12 at index 1. The handler reads Value during the event, so
    // the value must be updated before the event is raised.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(changes, QStringList{QStringLiteral("12")});
    // Neither the fixture nor this test sets a count, so this is the control's default.
    EXPECT_EQ(combo->DropDownCount(), 16);
}

} // namespace
