/*
 * Keeps a submenu of a pop-up menu in step with the columns of a grid. Menu items are found or
 * created by caption path, so repeated calls of showColumnEntries reuse entries and do not rebuild
 * them. The tag written on an entry is a position in the grid's column list, the kind of index
 * toggleColumnVisible takes.
 */
#include "frames/ColumnMenu.h"

#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "vcl/MenuItem.h"

namespace {

const QString kShowCaption = QStringLiteral("显示");

// The item directly above item when it is a separator.
TMenuItem* lineAbove(const TMenuItem& item) {
    // The topmost item has nothing above it, so position 0 must not be turned into a lookup at -1.
    const int index = item.MenuIndex();
    TMenuItem* above = index > 0 ? item.Parent()->Items(index - 1) : nullptr;
    return above && above->IsLine() ? above : nullptr;
}

} // namespace

TMenuItem* menuItemByPath(TMenuItem& root, QObject* owner, const QString& path, bool create,
                          TNotifyEvent onClick) {
    TMenuItem* current = &root;
    for (const QString& caption : path.trimmed().split(QLatin1Char('|'))) {
        TMenuItem* child = current->Find(caption);
        if (!child) {
            if (!create)
                return nullptr;
            child = new TMenuItem(owner);
            child->SetCaption(caption);
            current->Add(child);
        }
        current = child;
    }
    // An item that already existed gets its handler replaced as well, so passing an empty one
    // clears it.
    current->OnClick = std::move(onClick);
    return current;
}

void showColumnEntries(TMenuItem& root, QObject* owner, const TDBGridEh& grid, const TNotifyEvent& onClick) {
    TMenuItem* show = menuItemByPath(root, owner, kShowCaption, true, nullptr);
    show->SetVisible(true);
    if (TMenuItem* line = lineAbove(*show)) {
        line->SetVisible(true);
    } else {
        auto* separator = new TMenuItem(owner);
        separator->SetCaption(QStringLiteral("-"));
        // Inserting at the position of the item itself pushes that item down by one, which leaves
        // the line directly above it, where lineAbove finds it next time.
        show->Parent()->Insert(show->MenuIndex(), separator);
    }
    // Everything is hidden first and the loop below shows again what still has a column.
    for (int i = 0; i < show->Count(); ++i)
        show->Items(i)->SetVisible(false);
    const TDBGridColumnsEh& columns = *grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumnEh* column = columns[i];
        TMenuItem* item = menuItemByPath(
            root, owner, kShowCaption + QLatin1Char('|') + column->Title()->Caption(), true, onClick);
        item->SetTag(i);
        item->SetChecked(column->Visible());
        item->SetVisible(true);
    }
}

void hideColumnEntries(TMenuItem& root) {
    TMenuItem* show = root.Find(kShowCaption);
    if (!show)
        return;
    show->SetVisible(false);
    if (TMenuItem* line = lineAbove(*show))
        line->SetVisible(false);
}

void toggleColumnVisible(TDBGridEh& grid, int index) {
    const TDBGridColumnsEh& columns = *grid.Columns();
    if (index < 0 || index >= columns.Count())
        return;
    TColumnEh* column = columns[index];
    if (!column->Visible()) {
        column->SetVisible(true);
        return;
    }
    // The count includes the column to be hidden, so at least two must be visible for the request
    // to take effect.
    int visible = 0;
    for (int i = 0; i < columns.Count(); ++i)
        visible += columns[i]->Visible() ? 1 : 0;
    if (visible > 1)
        column->SetVisible(false);
}
