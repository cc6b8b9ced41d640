#pragma once

#include "vcl/VclTypes.h"

#include <exception>
#include <utility>

// Event handlers called from Qt's event delivery (a click, a key, a posted message, the idle pass)
// run through SafeCall: an exception they raise must not unwind through Qt, so it is handed to
// the application's exception handling (TApplication::HandleException), which reports it, as
// the platform's message loop does. Code that calls handlers outside Qt's delivery (ShowModal,
// Show, SetFocus...) lets exceptions reach its caller instead.
//
// Sender is the component whose event runs. Nothing runs while it is being destroyed (it or an
// owner: TComponent::Destroying), nor once its component part is gone (a widget emitting signals
// from its Qt destructor).
void ReportHandlerException(TObject* Sender, std::exception_ptr Exception);
bool MayRunHandler(const TObject* Sender);

template <class Handler> bool SafeCall(TObject* Sender, Handler&& handler) noexcept {
    if (!MayRunHandler(Sender))
        return false;
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ReportHandlerException(Sender, std::current_exception());
        return false;
    }
}

// Runs Handler, when one is set, for Sender through SafeCall (a change signal's OnChange).
inline void SafeNotify(TObject* Sender, const TNotifyEvent& Handler) noexcept {
    if (Handler)
        SafeCall(Sender, [&] { Handler(Sender); });
}
