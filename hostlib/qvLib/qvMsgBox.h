#pragma once

#include <QString>

// Message-box flags and answers, with the platform's values.
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,    // 16
    MB_ICONQUESTION = 0x20, // 32
    MB_ICONWARNING = 0x30,  // 48
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The host's message box: shows `text` under `caption` with the icon and buttons of `flags`;
// returns the button pressed (IDOK = 1).
int qvMsgBox(const QString& text, const QString& caption, int flags);
