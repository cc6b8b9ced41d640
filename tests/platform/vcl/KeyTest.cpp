/*
 * Sends simulated key presses to an edit inside a frame inside a form, and checks who receives
 * each key and in what order. The fixture builds that window tree and a shared log; handlers
 * append tags to the log, and the tests compare it with the expected sequence. Covered are the
 * form's key preview, handlers that change or swallow a key, shortcuts of action lists and
 * shortcuts of popup menu items. A separate test without the fixture checks the conversion between
 * Qt keys and virtual key codes.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Frame.h"
#include "vcl/KeyCodes.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class KeyTest : public ::testing::Test {
protected:
    // Keys must land in a focused edit of an active window, so the form is shown first, then focus
    // is set, then activation is awaited. If the wait fails, the fatal assertion keeps the test
    // body from running.
    void SetUp() override {
        form = std::make_unique<TForm>();
        frame = new TFrame(form.get());
        frame->SetAlign(alClient);
        edit = new TEdit(frame);
        form->Show();
        edit->SetFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // An action in a list of its own, answering the shortcut.
    TAction* AddAction(QObject* owner, TShortCut shortCut, const QString& tag) {
        // A new list for each call lets a test decide how many lists there are and in which order
        // they were created. The shortcut order test calls this twice and counts on finding two
        // lists.
        auto* list = new TActionList(owner);
        auto* action = new TAction(list);
        action->SetShortCut(shortCut);
        // The tag is captured by value because the handler runs long after this call has returned.
        action->OnExecute = [this, tag](TObject*) { log.push_back(tag); };
        return action;
    }

    std::unique_ptr<TForm> form;
    TFrame* frame = nullptr;
    TEdit* edit = nullptr;
    std::vector<QString> log;
};

} // namespace

TEST_F(KeyTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    // The key-down handlers see the virtual key code, an upper case A, while the press handlers
    // see the typed character, a lower case a. In the third case the form zeroes the key on the
    // way down, so neither press handler runs, the edit sees nothing and no text is entered.
    struct PreviewCase {
        bool preview;
        bool formSwallows;
        std::vector<QString> expected;
        QString text;
    } cases[] = {
        {false, false, {"edit down A", "edit press a"}, "a"},
        {true, false, {"form down A", "edit down A", "form press a", "edit press a"}, "a"},
        {true, true, {"form down A"}, ""},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "preview " << c.preview << " swallow " << c.formSwallows);
        // The same form and edit serve each case, so the log and text of the previous case have to
        // go first.
        log.clear();
        edit->clear();
        form->SetKeyPreview(c.preview);
        form->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
            EXPECT_EQ(Sender, form.get());
            log.push_back(QStringLiteral("form down %1").arg(QChar(Key)));
            // The key is passed by reference; zero tells the caller that it has been consumed.
            if (c.formSwallows)
                Key = 0;
        };
        form->OnKeyPress = [&](TObject*, QChar& Key) {
            log.push_back(QStringLiteral("form press %1").arg(Key));
        };
        edit->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
            EXPECT_EQ(Sender, edit);
            log.push_back(QStringLiteral("edit down %1").arg(QChar(Key)));
        };
        edit->OnKeyPress = [&](TObject*, QChar& Key) {
            log.push_back(QStringLiteral("edit press %1").arg(Key));
        };
        QTest::keyClick(edit, Qt::Key_A);
        std::vector<QString> expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(log, expected);
        EXPECT_EQ(edit->text(), c.text);
    }
}

TEST_F(KeyTest, KeyPressHandlersSwallowOrChangeCharacters) {
    // A null character drops the keystroke and any other value replaces it. Of the typed seven
    // characters the third is dropped and the x becomes X, which leaves six.
    edit->OnKeyPress = [](TObject*, QChar& Key) {
        if (Key == QLatin1Char('<'))
            Key = QChar();
        else if (Key == QLatin1Char('x'))
            Key = QLatin1Char('X');
    };
    QTest::keyClicks(edit, QStringLiteral("a.<x,'%"));
    EXPECT_EQ(edit->text(), QStringLiteral("a.X,'%")) << "other characters, punctuation too, pass";

    // After typing, the cursor stands at 6. An unchanged Left would move it to 5, so position 0
    // shows that the replaced key code is the one acted upon.
    edit->OnKeyDown = [](TObject*, Word& Key, TShiftState Shift) {
        // Comparing with the empty set limits the change to Left without Shift, Ctrl or Alt.
        if (Key == VK_LEFT && Shift == TShiftState())
            Key = VK_HOME;
    };
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 0) << "Left became Home";
}

TEST_F(KeyTest, ShortcutsGoThroughTheFormsActionListsInOrder) {
    const TShortCut ctrlF = ShortCut('F', ssCtrl);
    TAction* onForm = AddAction(form.get(), ctrlF, QStringLiteral("form"));
    TAction* onFrame = AddAction(frame, ctrlF, QStringLiteral("frame"));
    // The list created under the frame is counted by the form too, which lets the two compete for
    // the same shortcut.
    ASSERT_EQ(form->ActionListCount(), 2);
    EXPECT_EQ(form->ActionLists(0), onForm->ActionList()) << "lists in creation order";

    int editKeys = 0; // F keys only: the Ctrl key itself reaches the edit as well
    edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { editKeys += Key == 'F'; };
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("form")});
    EXPECT_EQ(editKeys, 0) << "a shortcut that ran is consumed";

    // Index 0 is asked first, so moving the frame's list there reverses the winner without
    // touching either action.
    form->SetActionListIndex(onFrame->ActionList(), 0);
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(log.back(), QStringLiteral("frame")) << "the frame brought to the front wins";

    // The frame's list is still in front, but its only action is disabled, so the search goes on
    // to the form's list at index 1.
    onFrame->SetEnabled(false);
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(log.back(), QStringLiteral("form")) << "a disabled action lets the next list try";

    // With both actions off, the key falls through to the edit and editKeys goes from 0 to 1. The
    // log is emptied first, as it still holds the three earlier runs.
    onForm->SetEnabled(false);
    log.clear();
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(editKeys, 1) << "no action ran: the control gets the key";

    // The unmodified key raises the count to 2 and is the only one to leave text; the Ctrl+F that
    // reached the edit entered no character.
    QTest::keyClick(edit, Qt::Key_F);
    EXPECT_EQ(editKeys, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("f")) << "plain F is no shortcut";
}

TEST_F(KeyTest, AnActionsUpdateRunsBeforeItsShortcutDecides) {
    TAction* action = AddAction(form.get(), VK_F5, QStringLiteral("refresh"));
    // The action starts disabled and only its OnUpdate enables it. If the shortcut were judged
    // before the update, F5 would be passed over and the log would stay empty.
    action->SetEnabled(false);
    action->OnUpdate = [](TObject* Sender) { static_cast<TAction*>(Sender)->SetEnabled(true); };
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("refresh")});
}

TEST_F(KeyTest, MenuItemShortcutsOfTheFocusedControlComeFirst) {
    TAction* action = AddAction(form.get(), VK_F2, QStringLiteral("list F2"));
    // The item and the action share F2, and the menu is attached to the frame rather than to the
    // edit that has the focus. A single log entry shows both that the parent's menu is searched
    // and that the action list is not asked afterwards.
    auto* menu = new TPopupMenu(form.get());
    auto* item = new TMenuItem(form.get());
    item->SetCaption(QStringLiteral("编辑"));
    item->SetShortCut(VK_F2);
    item->OnClick = [this](TObject*) { log.push_back(QStringLiteral("menu F2")); };
    menu->Items()->Add(item);
    frame->SetPopupMenu(menu);

    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("menu F2")})
        << "the frame's menu holds the focused edit";

    // A disabled item does not use up the key, so the action in the form's list gets its turn.
    item->SetEnabled(false);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(log.back(), QStringLiteral("list F2"));
    EXPECT_NE(action, nullptr);
}

// A shifted character maps to the code of the key that produces it: the greater-than sign shares
// the period's code and the exclamation mark shares that of 1. The way back yields the unshifted
// key.
TEST(KeyCodes, PunctuationKeysHaveTheirCodesShiftedOrNot) {
    EXPECT_EQ(QtKeyToVk(Qt::Key_Period), VK_OEM_PERIOD);
    EXPECT_EQ(QtKeyToVk(Qt::Key_Greater), VK_OEM_PERIOD);
    EXPECT_EQ(QtKeyToVk(Qt::Key_Less), VK_OEM_COMMA);
    EXPECT_EQ(QtKeyToVk(Qt::Key_Exclam), Word('1'));
    // Qt uses the same key value for the main block and the keypad, so only the modifier tells
    // them apart: 5 with it becomes VK_NUMPAD0 + 5.
    EXPECT_EQ(QtKeyToVk(Qt::Key_Period, Qt::KeypadModifier), VK_DECIMAL);
    EXPECT_EQ(QtKeyToVk(Qt::Key_5, Qt::KeypadModifier), VK_NUMPAD0 + 5);
    EXPECT_EQ(VkToQtKey(VK_OEM_PERIOD), Qt::Key_Period);
    EXPECT_EQ(VkToQtKey(VK_RETURN), Qt::Key_Return);
}

TEST_F(KeyTest, WindowsThatAreNoFormsAreLeftAlone) {
    // This window is a bare Qt line edit outside the form. Key preview is turned on to show that
    // even then the form hears nothing of keys typed elsewhere.
    QLineEdit plain;
    plain.show();
    form->OnKeyDown = [this](TObject*, Word&, TShiftState) { log.push_back(QStringLiteral("form")); };
    form->SetKeyPreview(true);
    QTest::keyClicks(&plain, QStringLiteral("ok"));
    EXPECT_EQ(plain.text(), QStringLiteral("ok"));
    EXPECT_TRUE(log.empty());
}
