#pragma once

#include "vcl/Component.h"
#include "vcl/ImageList.h"
#include "vcl/ShortCut.h"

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
    TMenuItem* Items() const { return m_items; }
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* Value) { m_images = Value; }
    bool AutoPopup() const { return m_autoPopup; }
    void SetAutoPopup(bool Value) { m_autoPopup = Value; }
    // The control the menu was last opened for.
    TComponent* PopupComponent() const;
    void SetPopupComponent(TComponent* Value);

    TNotifyEvent OnPopup;

    // Opens the menu with its top left corner at the screen point.
    void Popup(int X, int Y);
    // The menu shown by the last Popup (until the next one); nullptr before.
    QMenu* Menu() const { return m_menu; }

    // Clicks the enabled item with this shortcut; true when one was clicked.
    bool IsShortCut(TShortCut ShortCut);

private:
    void Build(QMenu* menu, const TMenuItem* parent) const;

    TMenuItem* m_items;
    QPointer<TImageList> m_images;
    QPointer<QObject> m_popupComponent;
    QPointer<QMenu> m_menu;
    bool m_autoPopup = true;
};
