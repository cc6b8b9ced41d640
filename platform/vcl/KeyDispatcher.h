#pragma once

#include <QObject>
#include <vector>

class QKeyEvent;
class QWidget;
class TForm;

// Gives a key pressed in a form to the platform's key handling before the focused widget sees
// it, in this order:
//  1. shortcuts: the pop-up menus of the focused control and its parents, then the form's
//     action lists in order (for an MDI child, then the main form's); a shortcut that ran an
//     action or menu item is consumed;
//  2. the form's OnKeyDown when KeyPreview is on, then the focused control's OnKeyDown;
//  3. for a key that types a character, the form's OnKeyPress (key preview), then the control's;
//  4. the widget, with the key or character as the handlers left it (a handler that zeroed it
//     swallowed the key); Enter and Esc that no widget takes reach the form's default and cancel
//     buttons (TForm).
// Windows that are not forms (menus, message boxes) are left alone.
class TKeyDispatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Dispatch(QWidget* receiver, TForm* form, QKeyEvent* event);

    // Key events this dispatcher is delivering itself, which pass untouched.
    std::vector<const QEvent*> m_delivering;
};
