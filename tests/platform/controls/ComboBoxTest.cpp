/*
 * Exercises a combo box through three routes: operator input, calls from the program, and direct
 * use of the underlying Qt widget. The fixture fills it with three items and logs OnChange and
 * OnClick into one list, so both the events and their order can be compared. Input events are
 * expected only from the operator's side. Further tests cover the dropped width, the hooks a
 * descendant gets after cut and paste, the string list over the items, and the painted colour.
 */
#include "stdctrls/ComboBox.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test a shown window with a 120 pixel wide combo box holding 甲, 乙 and 丙 at indexes 0
// to 2. The change entry carries the text at the time of the event, which shows that the new text
// is already in place when the handler runs.
class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        combo = window.Add<TComboBox>(10, 120);
        combo->Items()->AddStrings({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
        combo->OnChange = [this](TObject*) { events << QStringLiteral("change:") + combo->Text(); };
        combo->OnClick = [this](TObject*) { events << QStringLiteral("click"); };
        ASSERT_TRUE(window.Show());
    }

    // The width of the list as the operator opens it with the mouse.
    int OpenedListWidth() {
        QTest::mouseClick(combo, Qt::LeftButton);
        // The list opens asynchronously, so its width is read only once the view is visible. On a
        // timeout -1 is returned, which matches none of the expected widths.
        if (!WaitFor([this] { return combo->view()->isVisible(); }))
            return -1;
        // The view sits inside a popup window of its own, and it is that window whose width the
        // operator sees.
        const int width = combo->view()->window()->width();
        // Closing the list lets the next call open it again and so run OnDropDown once more.
        combo->SetDroppedDown(false);
        return width;
    }

    TestWindow window;
    TComboBox* combo = nullptr;
    QStringList events;
};

TEST_F(ComboBoxTest, TheDroppedWidthMessageWidensTheOpenListButNotTheControl) {
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(OpenedListWidth(), 120);
    // The message is sent from OnDropDown, while the list is on its way to opening, and must still
    // affect that same opening.
    combo->OnDropDown = [this](TObject*) { combo->Perform(CB_SETDROPPEDWIDTH, 300, 0); };
    EXPECT_EQ(OpenedListWidth(), 300);
    EXPECT_EQ(combo->Width(), 120);
    EXPECT_EQ(combo->Perform(CB_GETDROPPEDWIDTH, 0, 0), 300);
    // A request for 50 is below the control's 120, so the list opens at 120.
    combo->OnDropDown = [this](TObject*) { combo->Perform(CB_SETDROPPEDWIDTH, 50, 0); };
    EXPECT_EQ(OpenedListWidth(), 120) << "never narrower than the control";
}

TEST_F(ComboBoxTest, OperatorChoicesRaiseClickThenChangeAndProgramChangesNothing) {
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(0);
    // Without an edit part, setting the text selects the item that has it: 丙 is at index 2.
    combo->SetText(QStringLiteral("丙"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_TRUE(events.isEmpty());
    // Going back to index 0 leaves Down an item to move to. From 丙, the last one, the key would
    // have nowhere to go.
    combo->SetItemIndex(0);
    ASSERT_TRUE(TestWindow::Focus(combo));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(events, (QStringList{QStringLiteral("click"), QStringLiteral("change:乙")}));
}

TEST_F(ComboBoxTest, TypingInTheEditPartRaisesChangeAndKeepsTheSelection) {
    combo->SetStyle(csDropDown);
    combo->SetItemIndex(1);
    ASSERT_TRUE(TestWindow::Focus(combo));
    // With the old text 乙 selected, the typed x replaces it instead of being added to it.
    combo->SelectAll();
    QTest::keyClicks(combo->EditHandle(), QStringLiteral("x"));
    EXPECT_EQ(combo->Text(), QStringLiteral("x"));
    EXPECT_EQ(events, QStringList{QStringLiteral("change:x")});
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), QString()) << "no selection empties the edit part";
    combo->SetText(QStringLiteral("typed"));
    combo->Items()->Clear();
    EXPECT_EQ(combo->Text(), QString()) << "clearing the items empties the edit part";
    EXPECT_TRUE(events.size() == 1) << "program changes raise nothing";
}

// What descendants hook to search after a paste (the value combo box of the module does).
class PasteWatchingCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    QStringList seen;

protected:
    void AfterPaste() override { seen << QStringLiteral("paste:") + Text(); }
    void AfterCut() override { seen << QStringLiteral("cut:") + Text(); }
};

TEST_F(ComboBoxTest, PasteAndCutByKeyReachTheDescendantAfterTheEditPartDidThem) {
    // This local combo hides the fixture's member of the same name, whose handlers play no part
    // here. The form owns it.
    auto* combo = new PasteWatchingCombo(window.Form());
    combo->SetBounds(10, 60, 120, 24);
    // The window was shown in SetUp, and Qt does not show a child added to a visible parent by
    // itself.
    combo->show();
    combo->SetText(QStringLiteral("abc"));
    ASSERT_TRUE(TestWindow::Focus(combo));
    combo->SelectAll();
    // The cut puts abc on the clipboard and empties the field, so the hook sees no text. The first
    // paste then gives abc and the second, at the caret behind it, abcabc. Had a hook run before
    // the edit part did its work, each entry would hold the previous text.
    QTest::keyClick(combo->EditHandle(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(combo->EditHandle(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(combo->EditHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo->seen, (QStringList{QStringLiteral("cut:"), QStringLiteral("paste:abc"),
                                        QStringLiteral("paste:abcabc")}));
}

TEST_F(ComboBoxTest, ItemsAreAStringListOverTheWidget) {
    TStrings* items = combo->Items();
    EXPECT_EQ(combo->ItemIndex(), -1) << "adding items selects none";
    // Put turns 甲, 乙, 丙 into 甲, 丁, 丙, and Delete(0) leaves 丁, 丙. The widget's own itemText must
    // show the same, as both are views of one list.
    items->Put(1, QStringLiteral("丁"));
    items->Delete(0);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("丁"));
    combo->addItem(QStringLiteral("from Qt"));
    EXPECT_EQ(items->Count(), 3);
    // The search ignores case, and it finds an item that was added through Qt and not through the
    // list.
    EXPECT_EQ(items->IndexOf(QStringLiteral("FROM QT")), 2);
    combo->SetSorted(true);
    // b is added before A, so the expected order can only come from sorting.
    items->Add(QStringLiteral("b"));
    items->Add(QStringLiteral("A"));
    EXPECT_EQ(items->ToStringList(),
              (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("from Qt"),
                           QStringLiteral("丁"), QStringLiteral("丙")}));
    EXPECT_EQ(combo->DropDownCount(), 8);
}

} // namespace

// A read-only combo gets the grey background: with or without an edit part, its face is painted in
// the control's colour (a distinct one here, so the style's own grey cannot pass for it).
TEST_F(ComboBoxTest, ItsColourPaintsTheFaceInEveryStyle) {
    for (const TComboBoxStyle style : {csDropDown, csDropDownList}) {
        combo->SetStyle(style);
        // With nothing selected no text is drawn that could cover the sampled pixel.
        combo->SetItemIndex(-1);
        combo->SetColor(clYellow);
        const QImage face = combo->grab().toImage();
        // A third of the width from the left stays clear of the drop-down arrow at the right end.
        const QColor middle = face.pixelColor(face.width() / 3, face.height() / 2);
        EXPECT_GT(middle.red(), 200) << "style " << style;
        EXPECT_GT(middle.green(), 200) << "style " << style;
        // Yellow is high in red and green and low in blue. A grey has three equal channels, so it
        // cannot pass all three checks.
        EXPECT_LT(middle.blue(), 100) << "style " << style;
    }
}
