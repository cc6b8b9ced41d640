#pragma once

#include "VclTypes.h"

#include <exception>
#include <utility>

// Event handlers called from Qt's event delivery (a click, a key, a posted message, the idle pass)
// run through SafeCall: an exception they raise must not unwind through Qt, so it is handed to
// the application's exception handling (TApplication::HandleException), which reports it, as
// the platform's message loop does. Code that calls handlers outside Qt's delivery (ShowModal,
// Show, SetFocus...) lets exceptions reach its caller instead.
void ReportHandlerException(TObject* Sender, std::exception_ptr Exception);

template <class Handler> bool SafeCall(TObject* Sender, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ReportHandlerException(Sender, std::current_exception());
        return false;
    }
}
