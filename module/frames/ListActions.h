#pragma once

#include "vcl/ShortCut.h"

#include <QString>

class QObject;
class TAction;
class TActionList;
class TImageList;
class TMenuItem;
class TComponent;
class TForm;
class TPopupMenu;

// The parts a list frame builds its actions and pop-up menu from.

// An action of the list with its design name, caption, image index and shortcut.
TAction* makeListAction(TActionList& list, const char* name, const QString& caption, int image,
                        TShortCut shortCut);
// An item appended to the menu, owned by owner: bound to an action, or captioned ("-": a line).
TMenuItem* makeListMenuItem(TPopupMenu& menu, QObject* owner, const char* name, TAction* action,
                            const QString& caption = {});
// An image list of 36×34-pixel images holding pictures for the image indexes the actions and the
// owners' tool bars use.
TImageList* makeListImages(QObject* owner);

// Gives every action of the list whose hint is empty its caption as hint.
void captionsAsHints(TActionList& list);
// Moves the form's action lists that owner owns to the head of its action-list order (lists from
// the second position on), so that the shortcuts of the frame in front win.
void putActionListsFirst(TForm& form, const TComponent* owner);
