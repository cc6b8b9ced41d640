/*
 * Intercepts key presses on the widgets of a form, offers them to shortcuts and handlers, and then
 * sends the widget a rebuilt event in place of the original. eventFilter decides which events
 * qualify and contains exceptions; Dispatch does the work. The rebuilt event comes back through
 * the same filter, so m_delivering records it to keep it from being handled twice. Handlers may
 * delete widgets or change the key, so Dispatch checks both again between steps.
 */
#include "vcl/KeyDispatcher.h"

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/KeyCodes.h"
#include "vcl/PopupMenu.h"
#include "vcl/SafeCall.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <algorithm>
#include <memory>

namespace {

bool IsModifierKey(Word vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
}

// Climbs from the receiver's control through its parents. The test for the form comes after the
// menu check, so the form's own pop-up menu is tried too.
bool TryShortCut(QWidget* receiver, TForm* form, TShortCut shortCut) {
    for (TControl* c = FindWinControl(receiver); c; c = c->Parent()) {
        if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(shortCut))
            return true;
        if (c == form)
            break;
    }
    if (form->IsShortCut(shortCut))
        return true;
    // The main form is asked only on behalf of an MDI child, and not when it is the form already
    // asked.
    TForm* main = Application ? Application->MainForm() : nullptr;
    return form->FormStyle() == fsMDIChild && main && main != form && main->IsShortCut(shortCut);
}

} // namespace

bool TKeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Matched by address, which also covers the same event object as Qt passes it on to parent
    // widgets. A list is needed because a delivery can lead to another one before it returns.
    if (std::find(m_delivering.begin(), m_delivering.end(), event) != m_delivering.end())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    TForm* form = GetParentForm(widget);
    if (!form || !MayRunHandler(form))
        return false;
    try {
        return Dispatch(widget, form, key);
    } catch (...) {
        // A handler that raised has had its say: the key goes no further.
        ReportHandlerException(form, std::current_exception());
        key->accept();
        return true;
    }
}

bool TKeyDispatcher::Dispatch(QWidget* receiver, TForm* form, QKeyEvent* event) {
    // Handlers run below may delete the receiver or the form; these pointers then turn null, where
    // the raw ones would dangle.
    const QPointer<QWidget> target = receiver;
    const QPointer<TForm> guard = form;
    TWinControl* control = FindWinControl(receiver);
    const Word vk = QtKeyToVk(event->key(), event->modifiers());
    const TShiftState shift = ShiftStateOf(event->modifiers());

    // Covers both directions, since Shift+Tab arrives as Key_Backtab and maps to VK_TAB as well.
    // The chain has to be current before the widget moves the focus.
    if (vk == VK_TAB)
        UpdateFocusChain(receiver->window());
    if (vk != 0 && !IsModifierKey(vk) && TryShortCut(receiver, form, ShortCut(vk, shift))) {
        event->accept();
        return true;
    }

    // Keys without a code (a few symbols) skip the key-down handlers but still type.
    Word key = vk;
    if (vk != 0) {
        if (guard && form->KeyPreview() && control != form && form->OnKeyDown)
            form->OnKeyDown(form, key, shift);
        // A form handler that set the key to 0 or deleted the receiver keeps the control's handler
        // from running, as does a receiver that now belongs to another control.
        if (target && key != 0 && control && control->OnKeyDown && FindWinControl(target) == control)
            control->OnKeyDown(target, key, shift);
    }
    const bool keySwallowed = vk != 0 && key == 0;

    QString text = event->text();
    // Handlers see only the first character of the text; any further characters are delivered
    // unchanged.
    QChar typed = text.isEmpty() ? QChar() : text.front();
    if (!keySwallowed && !typed.isNull()) {
        if (guard && form->KeyPreview() && control != form && form->OnKeyPress)
            form->OnKeyPress(form, typed);
        if (target && !typed.isNull() && control && control->OnKeyPress && FindWinControl(target) == control)
            control->OnKeyPress(target, typed);
    }
    const bool swallowed = keySwallowed || (!text.isEmpty() && typed.isNull());
    if (swallowed || !target) {
        event->accept();
        return true;
    }

    // Deliver the key as the handlers left it; its own propagation to parents passes this filter.
    if (!text.isEmpty())
        text.replace(0, 1, typed);
    // An unchanged key keeps its Qt code, because translating back loses detail: Key_Backtab would
    // arrive as Key_Tab and move the focus the wrong way. A handler that turns VK_RETURN into
    // VK_TAB has Key_Tab delivered.
    const int qtKey = key == vk ? event->key() : VkToQtKey(key);
    std::unique_ptr<QKeyEvent> delivered(new QKeyEvent(
        QEvent::KeyPress, qtKey, event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
        event->nativeModifiers(), text, event->isAutoRepeat(), static_cast<quint16>(event->count())));
    // Must be listed before sendEvent, which enters the filter before it returns.
    m_delivering.push_back(delivered.get());
    QCoreApplication::sendEvent(target, delivered.get());
    // Removed before the event is freed, as a later event at the same address would otherwise skip
    // the handlers.
    m_delivering.erase(std::find(m_delivering.begin(), m_delivering.end(), delivered.get()));
    event->setAccepted(true);
    return true;
}
