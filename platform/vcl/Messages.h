#pragma once

#include <QtGlobal>

class QWidget;

// Window messages between controls: a message number with two parameters, delivered to a
// control's WndProc either at once (SendMessage, Perform) or later from the event loop
// (PostMessage), in the order posted. A control handles a number by overriding WndProc or by
// registering a handler (TControl::SetMessageHandler).
using UINT = quint32;
using WPARAM = quintptr;
using LPARAM = qintptr;
using LRESULT = qintptr;
// A window is a control's widget (TWinControl::Handle()).
using HWND = QWidget*;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_USER = 0x0400;

// Queues the message for the control whose widget is hWnd; false when hWnd is no control.
// A message for a control destroyed before delivery is dropped.
bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Delivers the message now and returns its result; 0 when hWnd is no control.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
