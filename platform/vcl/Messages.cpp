/*
 * Delivers messages to a control's WndProc along two paths. PostMessage wraps the message in an
 * event queued to one shared pump, which looks the control up again on delivery; SendMessage calls
 * Perform directly and returns its result.
 */
#include "vcl/Messages.h"

#include "vcl/Control.h"
#include "vcl/SafeCall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Registered with Qt so that the number does not collide with other custom event types.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class TMessageEvent : public QEvent {
public:
    TMessageEvent(QWidget* target, const TMessage& message)
        : QEvent(kMessageEvent)
        , target(target)
        , message(message) {}

    QPointer<QWidget> target;
    TMessage message;
};

// Posted messages travel through one receiver, so they keep their order across targets; a target
// deleted before delivery is skipped.
class MessagePump : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kMessageEvent)
            return QObject::event(e);
        auto* posted = static_cast<TMessageEvent*>(e);
        // Looked up at delivery because the widget may have gone since posting. The handler's
        // Result is dropped, as the poster has long moved on.
        if (TControl* control = TControl::Of(posted->target.data()))
            SafeCall(posted->target, [&] { control->WndProc(posted->message); });
        return true;
    }
};

MessagePump& Pump() {
    static MessagePump pump;
    return pump;
}

} // namespace

bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!TControl::Of(hWnd))
        return false;
    // The event queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(&Pump(), new TMessageEvent(hWnd, TMessage{Msg, wParam, lParam, 0}));
    return true;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TControl* control = TControl::Of(hWnd);
    return control ? control->Perform(Msg, wParam, lParam) : 0;
}
