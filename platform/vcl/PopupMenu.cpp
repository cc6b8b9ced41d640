#include "PopupMenu.h"

#include "ImageList.h"
#include "MenuItem.h"
#include "SafeCall.h"

#include <QMenu>

TPopupMenu::TPopupMenu(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner)
    , items_(new TMenuItem(this)) {}

TPopupMenu::~TPopupMenu() { delete menu_; }

TComponent* TPopupMenu::PopupComponent() const { return TComponent::Of(popupComponent_); }

void TPopupMenu::SetPopupComponent(TComponent* Value) { popupComponent_ = Value ? Value->Self() : nullptr; }

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup)
        OnPopup(this);
    items_->InitiateActions();
    // The previous menu may be the one whose item is running now.
    if (menu_)
        menu_->deleteLater();
    menu_ = new QMenu;
    menu_->setAttribute(Qt::WA_DeleteOnClose, false);
    Build(menu_, items_);
    menu_->popup(QPoint(X, Y));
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
        if (const QString keys = ShortCutToText(item->ShortCut()); !keys.isEmpty())
            text += QLatin1Char('\t') + keys;
        QAction* action = nullptr;
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(text);
            Build(sub, item);
            action = sub->menuAction();
        } else {
            action = menu->addAction(text);
            const QPointer<TMenuItem> target = item;
            QObject::connect(action, &QAction::triggered, action, [target] {
                if (target)
                    SafeCall(target, [&target] { target->Click(); });
            });
        }
        action->setEnabled(item->Enabled());
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        if (images_ && item->ImageIndex() >= 0)
            action->setIcon(images_->Icon(item->ImageIndex()));
        if (item->Default())
            menu->setDefaultAction(action);
    }
}

bool TPopupMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = items_->FindShortCut(ShortCut);
    if (!item)
        return false;
    item->InitiateActions();
    if (!item->Enabled())
        return false;
    item->Click();
    return true;
}
