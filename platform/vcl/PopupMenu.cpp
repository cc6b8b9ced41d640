/*
 * Turns a tree of menu items into a fresh QMenu at each opening and routes clicks and shortcut
 * keys back to the items. Popup lets the handler and the bound actions update the items first,
 * then Build copies their state into Qt actions, so later item changes show only at the next
 * opening. IsShortCut works on the items alone and needs no menu to have been opened.
 */
#include "vcl/PopupMenu.h"

#include "vcl/ImageList.h"
#include "vcl/MenuItem.h"
#include "vcl/SafeCall.h"

#include <QMenu>

TPopupMenu::TPopupMenu(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner)
    , m_items(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() {
    // Popup creates the menu without a parent, so it is released here; the QPointer reads null if
    // it is already gone.
    delete m_menu;
}

TComponent* TPopupMenu::PopupComponent() const {
    return TComponent::Of(m_popupComponent);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    m_popupComponent = Value ? Value->Self() : nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup)
        OnPopup(this);
    m_items->InitiateActions();
    // The previous menu may be the one whose item is running now.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu;
    m_menu->setAttribute(Qt::WA_DeleteOnClose, false);
    Build(m_menu, m_items);
    m_menu->popup(QPoint(X, Y));
}

void TPopupMenu::Build(QMenu* menu, const TMenuItem* parent) const {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString text = item->Caption();
        // Qt shows what follows the tab in the menu's shortcut column. The action itself gets no
        // key sequence, so the keys work through IsShortCut.
        if (const QString keys = ShortCutToText(item->ShortCut()); !keys.isEmpty())
            text += QLatin1Char('\t') + keys;
        QAction* action = nullptr;
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(text);
            Build(sub, item);
            action = sub->menuAction();
        } else {
            action = menu->addAction(text);
            // The menu can outlive an item, so the click goes through a guarded pointer that turns
            // null when the item is deleted.
            const QPointer<TMenuItem> target = item;
            QObject::connect(action, &QAction::triggered, action, [target] {
                if (target)
                    SafeCall(target, [&target] { target->Click(); });
            });
        }
        action->setEnabled(item->Enabled());
        // Must precede setChecked, which has no effect on an action that is not checkable.
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        if (m_images && item->ImageIndex() >= 0)
            action->setIcon(m_images->Icon(item->ImageIndex()));
        if (item->Default())
            menu->setDefaultAction(action);
    }
}

bool TPopupMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = m_items->FindShortCut(ShortCut);
    if (!item)
        return false;
    item->InitiateActions();
    if (!item->Enabled())
        return false;
    item->Click();
    return true;
}
