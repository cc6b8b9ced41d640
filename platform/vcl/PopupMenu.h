#pragma once

#include "Component.h"
#include "ImageList.h"
#include "ShortCut.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class TMenuItem;

// A context menu. Controls whose PopupMenu it is open it on a right click (AutoPopup); Popup
// opens it anywhere. Each opening runs OnPopup, refreshes the bound actions, then shows the
// visible items as they are then: captions with their shortcut text, the default item bold,
// check marks, separators, sub-menus and the pictures of Images. The menu does not block.
class TPopupMenu : public QObject, public TComponent {
    Q_OBJECT
    VCL_COMPONENT_PROPERTIES
    Q_PROPERTY(bool AutoPopup READ AutoPopup WRITE SetAutoPopup)

public:
    explicit TPopupMenu(QObject* AOwner = nullptr);
    ~TPopupMenu() override;

    // The root item whose sub-items are the entries.
    TMenuItem* Items() const { return items_; }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* Value) { images_ = Value; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    // The control the menu was last opened for.
    TComponent* PopupComponent() const;
    void SetPopupComponent(TComponent* Value);

    TNotifyEvent OnPopup;

    // Opens the menu with its top left corner at the screen point.
    void Popup(int X, int Y);
    // The menu shown by the last Popup (until the next one); nullptr before.
    QMenu* Menu() const { return menu_; }

    // Clicks the enabled item with this shortcut; true when one was clicked.
    bool IsShortCut(TShortCut ShortCut);

private:
    void Build(QMenu* menu, const TMenuItem* parent) const;

    TMenuItem* items_;
    QPointer<TImageList> images_;
    QPointer<QObject> popupComponent_;
    QPointer<QMenu> menu_;
    bool autoPopup_ = true;
};
