#pragma once

#include "vcl/VclTypes.h"

#include <QString>

// A shortcut is a virtual-key code with modifier bits, as actions and menu items store it.
using TShortCut = Word;

inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(Word Key, TShiftState Shift);
// "Ctrl+F", "Shift+Ins", "Enter", "F5"; empty for scNone or an unnamed key.
QString ShortCutToText(TShortCut ShortCut);
