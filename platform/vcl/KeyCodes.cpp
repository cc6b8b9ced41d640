/*
 * Translates between Qt keys and virtual-key codes, and between Qt modifiers and TShiftState.
 * Contiguous keys are converted by offset, the rest by searching the tables, which serve both
 * directions. Several Qt keys share one code, so a round trip can end on a different key:
 * Key_Backtab becomes VK_TAB, which comes back as Key_Tab. The order of the checks and of the
 * table rows decides which match wins.
 */
#include "vcl/KeyCodes.h"

#include <array>
#include <utility>

namespace {

// Keys whose codes do not follow from a range.
constexpr std::array<std::pair<int, Word>, 21> kNamedKeys{{
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
}};

// Punctuation, unshifted and shifted, on the key that types it on a US keyboard.
constexpr std::array<std::pair<int, Word>, 32> kPunctuationKeys{{
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
}};

// Keypad keys that are no digits.
constexpr std::array<std::pair<int, Word>, 5> kKeypadKeys{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
}};

} // namespace

Word QtKeyToVk(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt's digit keys have their ASCII values, so they pass unchanged off the keypad. On it they
    // are shifted into the numpad range: Key_5 gives 0x60 + 5 = 0x65.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<Word>(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<Word>(key);
    // Relies on both sets of function keys being contiguous: Key_F5 gives 0x70 + 4 = 0x74, which
    // is VK_F5.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    // Must come before the punctuation table, which holds the same Qt keys: keypad '*' is
    // VK_MULTIPLY here but would be '8' there. Keypad keys missing from this table, such as Enter,
    // fall through to the named keys.
    if (keypad)
        for (const auto& [qtKey, vk] : kKeypadKeys)
            if (qtKey == key)
                return vk;
    for (const auto& [qtKey, vk] : kNamedKeys)
        if (qtKey == key)
            return vk;
    for (const auto& [qtKey, vk] : kPunctuationKeys)
        if (qtKey == key)
            return vk;
    return 0;
}

int VkToQtKey(Word vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    // The result does not say that the key was on the keypad: 0x63 gives plain Key_3, and a caller
    // that cares must carry KeypadModifier itself.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const auto& [qtKey, code] : kKeypadKeys)
        if (code == vk)
            return qtKey;
    // The first row with the code wins, so VK_RETURN gives Key_Return and not Key_Enter.
    // Reordering the table would change this.
    for (const auto& [qtKey, code] : kNamedKeys)
        if (code == vk)
            return qtKey;
    // Each unshifted character stands before its shifted partner, so VK_OEM_COMMA gives Key_Comma
    // and not Key_Less. Digit codes were answered by the range check at the top.
    for (const auto& [qtKey, code] : kPunctuationKeys)
        if (code == vk && code >= VK_OEM_1)
            return qtKey;
    return Qt::Key_unknown;
}

// Other modifiers, such as KeypadModifier and MetaModifier, are dropped, so ModifiersOf cannot
// restore them.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    shift.setFlag(ssShift, modifiers.testFlag(Qt::ShiftModifier));
    shift.setFlag(ssCtrl, modifiers.testFlag(Qt::ControlModifier));
    shift.setFlag(ssAlt, modifiers.testFlag(Qt::AltModifier));
    return shift;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift.testFlag(ssShift));
    modifiers.setFlag(Qt::ControlModifier, shift.testFlag(ssCtrl));
    modifiers.setFlag(Qt::AltModifier, shift.testFlag(ssAlt));
    return modifiers;
}
