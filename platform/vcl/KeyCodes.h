#pragma once

#include "vcl/VclTypes.h"

#include <Qt>

// Virtual-key codes, as key handlers and shortcuts see keys. Letters and digits are their ASCII
// upper-case codes ('A', '0').
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;
inline constexpr Word VK_PAUSE = 0x13;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_NUMPAD0 = 0x60;
inline constexpr Word VK_MULTIPLY = 0x6A;
inline constexpr Word VK_ADD = 0x6B;
inline constexpr Word VK_SUBTRACT = 0x6D;
inline constexpr Word VK_DECIMAL = 0x6E;
inline constexpr Word VK_DIVIDE = 0x6F;
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_F2 = 0x71;
inline constexpr Word VK_F3 = 0x72;
inline constexpr Word VK_F4 = 0x73;
inline constexpr Word VK_F5 = 0x74;
inline constexpr Word VK_F6 = 0x75;
inline constexpr Word VK_F7 = 0x76;
inline constexpr Word VK_F8 = 0x77;
inline constexpr Word VK_F9 = 0x78;
inline constexpr Word VK_F10 = 0x79;
inline constexpr Word VK_F11 = 0x7A;
inline constexpr Word VK_F12 = 0x7B;
inline constexpr Word VK_F24 = 0x87;
inline constexpr Word VK_OEM_1 = 0xBA;      // ; :
inline constexpr Word VK_OEM_PLUS = 0xBB;   // = +
inline constexpr Word VK_OEM_COMMA = 0xBC;  // , <
inline constexpr Word VK_OEM_MINUS = 0xBD;  // - _
inline constexpr Word VK_OEM_PERIOD = 0xBE; // . >
inline constexpr Word VK_OEM_2 = 0xBF;      // / ?
inline constexpr Word VK_OEM_3 = 0xC0;      // ` ~
inline constexpr Word VK_OEM_4 = 0xDB;      // [ {
inline constexpr Word VK_OEM_5 = 0xDC;      // \ |
inline constexpr Word VK_OEM_6 = 0xDD;      // ] }
inline constexpr Word VK_OEM_7 = 0xDE;      // ' "

// 0 for keys without a code here. The punctuation keys of a US keyboard give their OEM code
// whether shifted or not (',' and '<' both VK_OEM_COMMA); Shift+digit characters give the digit.
Word QtKeyToVk(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Qt::Key_unknown for codes without a Qt key.
int VkToQtKey(Word vk);
// The keyboard part of a shift state (Shift, Ctrl, Alt).
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ModifiersOf(TShiftState shift);
