#pragma once

#include "vcl/VclTypes.h"

#include <QString>

class QObject;
class TDBGridEh;
class TMenuItem;

// The column-visibility entries of a list's pop-up menu: the item "显示" at the end of the menu,
// a separator above it, and under it one entry per grid column ("显示|" + the column's title).

// The menu item reached from root by captions joined by "|" (the text trimmed), creating the
// missing ones, owned by owner, when create is set; the last one gets onClick. nullptr when one
// is missing.
TMenuItem* menuItemByPath(TMenuItem& root, QObject* owner, const QString& path, bool create,
                          TNotifyEvent onClick);

// Brings the entries up to date as the menu opens: "显示" and its separator shown, one entry
// per column, tagged with the column's index and checked while it is visible, clicked through
// onClick; entries of columns gone since the last opening are hidden.
void showColumnEntries(TMenuItem& root, QObject* owner, const TDBGridEh& grid, const TNotifyEvent& onClick);
// Hides "显示" and the separator directly above it.
void hideColumnEntries(TMenuItem& root);

// Shows a hidden column, or hides a visible one unless it is the only visible column.
void toggleColumnVisible(TDBGridEh& grid, int index);
