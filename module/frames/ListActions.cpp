/*
 * Builds and arranges the actions, menu items and pictures of a list. An action made here can be
 * bound to a menu item, and its image index refers to positions like those filled by
 * makeListImages. Captions have to be set before captionsAsHints runs, because it copies them
 * once.
 */
#include "frames/ListActions.h"

#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Form.h"
#include "vcl/ImageList.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"

#include <QApplication>
#include <QStyle>
#include <utility>

TAction* makeListAction(TActionList& list, const char* name, const QString& caption, int image,
                        TShortCut shortCut) {
    auto* action = new TAction(&list);
    action->SetName(QString::fromLatin1(name));
    action->SetCaption(caption);
    action->SetImageIndex(image);
    action->SetShortCut(shortCut);
    return action;
}

TMenuItem* makeListMenuItem(TPopupMenu& menu, QObject* owner, const char* name, TAction* action,
                            const QString& caption) {
    auto* item = new TMenuItem(owner);
    item->SetName(QString::fromLatin1(name));
    if (action)
        item->SetAction(action);
    // Set after the action is bound, so that a caption passed in is applied last.
    if (!caption.isEmpty())
        item->SetCaption(caption);
    menu.Items()->Add(item);
    return item;
}

TImageList* makeListImages(QObject* owner) {
    auto* images = new TImageList(owner);
    images->setObjectName(QStringLiteral("ImageList"));
    images->SetWidth(36);
    images->SetHeight(34);
    // The pictures come from the application's style, so a QApplication must exist by now.
    QStyle* style = QApplication::style();
    // The indexes are fixed numbers with gaps, not a running count; changing one changes the
    // picture of whatever refers to it.
    const std::pair<int, QStyle::StandardPixmap> pictures[] = {
        {0, QStyle::SP_TrashIcon},
        {1, QStyle::SP_DialogApplyButton},
        {2, QStyle::SP_DialogCancelButton},
        {3, QStyle::SP_DialogCloseButton},
        {8, QStyle::SP_FileDialogDetailedView},
        {9, QStyle::SP_DialogSaveButton},
        {15, QStyle::SP_FileIcon},
        {17, QStyle::SP_FileDialogContentsView},
        {19, QStyle::SP_DriveFDIcon},
        {20, QStyle::SP_BrowserReload},
    };
    for (const auto& [index, pixmap] : pictures)
        images->SetIcon(index, style->standardIcon(pixmap));
    return images;
}

void captionsAsHints(TActionList& list) {
    for (int i = 0; i < list.ActionCount(); ++i) {
        TAction* action = list.Actions(i);
        if (action->Hint().isEmpty())
            action->SetHint(action->Caption());
    }
}

void putActionListsFirst(TForm& form, const TComponent* owner) {
    // Moving a list from position i to the front shifts only those before it, so the ascending
    // loop skips none. Several owned lists end up reversed: X, A, B becomes A, X, B and then B, A,
    // X.
    for (int i = 1; i < form.ActionListCount(); ++i) {
        TActionList* list = form.ActionLists(i);
        if (list->Owner() == owner)
            form.SetActionListIndex(list, 0);
    }
}
