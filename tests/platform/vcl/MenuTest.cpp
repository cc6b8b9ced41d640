/*
 * Checks popup menus from both ends: the tree of items that code builds, and the Qt menu that
 * appears when it pops up. The fixture supplies a form, an action list, a menu and a log, with
 * helpers that add actions and items and turn a shown menu into a list of texts. Tests fill the
 * menu, open it by Popup or by a context menu event, then inspect the QMenu or click in it and
 * read the log. A table-driven test covers shortcut values and their texts.
 */
#include "support/gui/QtPrinters.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/ImageList.h"
#include "vcl/KeyCodes.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"
#include "vcl/ShortCut.h"

#include <QMenu>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class MenuTest : public ::testing::Test {
protected:
    // The form stays hidden here; the right-click test shows it itself because it needs an exposed
    // window.
    void SetUp() override {
        form = std::make_unique<TForm>();
        list = new TActionList(form.get());
        menu = new TPopupMenu(form.get());
    }

    // The caption doubles as the tag that running the action writes to the log. An image of -1
    // leaves the action without an icon.
    TAction* AddAction(const QString& caption, TShortCut shortCut, int image = -1) {
        auto* action = new TAction(list);
        action->SetCaption(caption);
        action->SetShortCut(shortCut);
        action->SetImageIndex(image);
        action->OnExecute = [this, caption](TObject*) { log.push_back(caption); };
        return action;
    }

    // Callers that pass an action pass an empty caption, and the text shown then comes from the
    // action. The item is returned so that a test can override single properties after the action
    // is linked.
    TMenuItem* AddItem(TMenuItem* parent, const QString& caption, TAction* action = nullptr) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        if (action)
            item->SetAction(action);
        parent->Add(item);
        return item;
    }

    // Separators have no useful text, so they become three dashes. Other entries keep the tab that
    // Qt menus use to divide the caption from the shortcut.
    static QStringList Texts(const QMenu* shown) {
        QStringList texts;
        for (const QAction* action : shown->actions())
            texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    }

    std::unique_ptr<TForm> form;
    TActionList* list = nullptr;
    TPopupMenu* menu = nullptr;
    std::vector<QString> log;
};

// One row links a key and its modifiers to the packed number and to the text a menu shows for it.
struct ShortCutCase {
    Word key;
    TShiftState shift;
    TShortCut value;
    const char* text;
};

} // namespace

TEST(ShortCutText, NamesKeysAsMenusShowThem) {
    // The key code sits in the low byte and the modifiers in the top bits: Shift is 0x2000, Ctrl
    // 0x4000 and Alt 0x8000. Shift+Ctrl+Alt+C is therefore 0xE000 plus 0x43, or 0xE043. A key of
    // zero gives scNone, whose text is empty.
    const ShortCutCase cases[] = {
        {VK_INSERT, {}, 0x2D, "Ins"},
        {VK_DELETE, {}, 0x2E, "Del"},
        {VK_RETURN, {}, 0x0D, "Enter"},
        {VK_F5, {}, 0x74, "F5"},
        {'F', ssCtrl, 0x4046, "Ctrl+F"},
        {'C', TShiftState(ssShift) | ssCtrl | ssAlt, 0xE043, "Shift+Ctrl+Alt+C"},
        {VK_ESCAPE, ssShift, 0x201B, "Shift+Esc"},
        {VK_NUMPAD0 + 3, {}, 0x63, "Num 3"},
        {VK_F12, ssAlt, 0x807B, "Alt+F12"},
        {0x00, {}, scNone, ""},
    };
    for (const ShortCutCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCut(c.key, c.shift), c.value);
        EXPECT_EQ(ShortCutToText(c.value), QString::fromLatin1(c.text));
    }
}

TEST_F(MenuTest, TheShownMenuCarriesCaptionsShortcutsAndMarks) {
    auto* images = new TImageList(form.get());
    // The icon is stored at index 15 alone, so finding one on the second entry shows that the
    // action's image index reached the menu's image list.
    images->SetIcon(15, form->style()->standardIcon(QStyle::SP_FileIcon));
    menu->SetImages(images);

    TMenuItem* open = AddItem(menu->Items(), QString(), AddAction(QStringLiteral("查看"), VK_RETURN));
    open->SetDefault(true);
    // This separator and the last item are hidden, so eight top-level items yield six entries. The
    // indexes used on the shown actions below count only those six.
    AddItem(menu->Items(), QStringLiteral("-"))->SetVisible(false);
    AddItem(menu->Items(), QString(), AddAction(QStringLiteral("新建"), VK_INSERT, 15));
    // The action has no shortcut; the one set on the item after linking is what the menu displays.
    AddItem(menu->Items(), QString(), AddAction(QStringLiteral("编辑"), scNone))->SetShortCut(VK_F2);
    // Disabling is done on the item, after its action has been linked, and must show on the entry.
    AddItem(menu->Items(), QString(), AddAction(QStringLiteral("删除"), VK_DELETE))->SetEnabled(false);
    AddItem(menu->Items(), QStringLiteral("-"));
    TMenuItem* show = AddItem(menu->Items(), QStringLiteral("显示"));
    AddItem(show, QStringLiteral("存款账号"))->SetChecked(true);
    AddItem(show, QStringLiteral("利率"));
    AddItem(menu->Items(), QStringLiteral("隐藏"))->SetVisible(false);

    // The Qt menu is read only after popping up, since its entries reflect the items as they stand
    // at that moment.
    menu->Popup(20, 30);
    QMenu* shown = menu->Menu();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(Texts(shown),
              (QStringList{"查看\tEnter", "新建\tIns", "编辑\tF2", "删除\tDel", "---", "显示"}));
    const QList<QAction*> actions = shown->actions();
    EXPECT_EQ(shown->defaultAction(), actions[0]) << "the default item is drawn bold";
    EXPECT_FALSE(actions[1]->icon().isNull()) << "image 15 of the menu's images";
    EXPECT_TRUE(actions[0]->icon().isNull());
    EXPECT_FALSE(actions[3]->isEnabled());
    ASSERT_NE(actions[5]->menu(), nullptr);
    // Nested items appear in a submenu of their parent's entry, with their own indexes starting at
    // 0.
    const QList<QAction*> sub = actions[5]->menu()->actions();
    ASSERT_EQ(sub.size(), 2);
    EXPECT_TRUE(sub[0]->isChecked());
    EXPECT_FALSE(sub[1]->isCheckable()) << "no mark on an unchecked item";
}

TEST_F(MenuTest, ChoosingAnEntryRunsItsItem) {
    int popups = 0;
    menu->OnPopup = [&](TObject* Sender) {
        EXPECT_EQ(Sender, menu);
        // Only the first popup adds the entry; adding it each time would leave two of them at the
        // second popup. It lands behind the item added below, at index 1, because the handler does
        // not run until Popup is called.
        if (++popups == 1)
            AddItem(menu->Items(), QString(), AddAction(QStringLiteral("刷新"), VK_F5));
    };
    TMenuItem* plain = AddItem(menu->Items(), QStringLiteral("复制"));
    plain->OnClick = [this](TObject*) { log.push_back(QStringLiteral("复制 clicked")); };

    menu->Popup(0, 0);
    QMenu* shown = menu->Menu();
    EXPECT_EQ(Texts(shown), (QStringList{"复制", "刷新\tF5"})) << "OnPopup runs before the menu is built";
    // The click goes to the centre of the entry's rectangle, as a user's would, so it tests the
    // path from mouse to action and also closes the menu.
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(shown->actions()[1]).center());
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("刷新")});
    EXPECT_FALSE(shown->isVisible());

    // The menu is popped up and fetched again, because the first click has hidden it.
    menu->Popup(0, 0);
    shown = menu->Menu();
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(shown->actions()[0]).center());
    EXPECT_EQ(log.back(), QStringLiteral("复制 clicked"));
    EXPECT_EQ(popups, 2);
}

TEST_F(MenuTest, ARightClickOpensTheControlsMenu) {
    auto* edit = new TEdit(form.get());
    edit->SetBounds(0, 0, 100, 24);
    edit->SetPopupMenu(menu);
    AddItem(menu->Items(), QStringLiteral("复制"));
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // The event carries both the position inside the edit and the same point on the screen. The
    // menu must open at the screen position and remember the edit as the control it was opened
    // for.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit, &request);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), edit);
    ASSERT_NE(menu->Menu(), nullptr);
    EXPECT_EQ(menu->Menu()->pos(), edit->mapToGlobal(QPoint(5, 5)));
    menu->Menu()->hide();

    // With automatic popup off, the same request must not reach OnPopup, so the count stays at 1.
    menu->SetAutoPopup(false);
    QCoreApplication::sendEvent(edit, &request);
    EXPECT_EQ(popups, 1);
}

TEST_F(MenuTest, SubItemsAreKeptInOrder) {
    TMenuItem* root = menu->Items();
    TMenuItem* refresh = AddItem(root, QStringLiteral("刷新"));
    TMenuItem* add = new TMenuItem(form.get());
    add->SetCaption(QStringLiteral("新建(&N)"));
    // Inserting at 0 pushes the existing item to index 1, and the new item learns its parent and
    // its index.
    root->Insert(0, add);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Items(0), add);
    EXPECT_EQ(add->MenuIndex(), 0);
    EXPECT_EQ(refresh->Parent(), root);
    EXPECT_EQ(root->Find(QStringLiteral("新建(N)")), add) << "ignoring the accelerator mark";
    TMenuItem* latin = AddItem(root, QStringLiteral("Show"));
    EXPECT_EQ(root->Find(QStringLiteral("&show")), latin) << "ignoring case";
    EXPECT_EQ(root->Find(QStringLiteral("无")), nullptr);

    // The root holds three items here, with valid indexes 0 to 2. None of the refused calls may
    // change that: one deletion later the count is 2.
    EXPECT_THROW(root->Insert(0, add), EComponentError) << "an item sits in one menu";
    EXPECT_THROW(root->Insert(9, new TMenuItem(form.get())), EComponentError);
    EXPECT_THROW(root->Items(3), EComponentError);

    root->Delete(0);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(add->Parent(), nullptr) << "taken out, not freed";
    // A QPointer turns null when its object is destroyed, which makes the recursive freeing
    // visible. After Clear the plain pointers refresh and latin are dangling and must not be used.
    QPointer<TMenuItem> child = AddItem(refresh, QStringLiteral("子项"));
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_TRUE(child.isNull()) << "clearing frees sub-items and theirs";
}
