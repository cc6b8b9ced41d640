/*
 * Packs a key and its modifiers into one 16-bit value and turns such a value into menu text. The
 * low byte holds the virtual-key code and the top three bits hold Shift, Ctrl and Alt; ShortCut
 * builds this layout and ShortCutToText takes it apart, with KeyName naming the key.
 */
#include "vcl/ShortCut.h"

#include "vcl/KeyCodes.h"

#include <array>
#include <utility>

namespace {

// The names menus show for keys that are no letter, digit or function key.
constexpr std::array<std::pair<Word, const char*>, 20> kKeyNames{{
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},       {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},           {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},      {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
}};

// Digit and letter key codes equal their character codes, so they convert directly. The ranges
// count from their first key: VK_NUMPAD0 + 3 gives "Num 3", VK_F1 + 4 gives "F5". An unknown key
// gives an empty string.
QString KeyName(Word key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return QStringLiteral("Num %1").arg(key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F24)
        return QStringLiteral("F%1").arg(key - VK_F1 + 1);
    for (const auto& [code, name] : kKeyNames)
        if (code == key)
            return QString::fromLatin1(name);
    return {};
}

} // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // Bits in the high byte would be read as modifiers, so such a key is refused.
    if ((Key & 0xFF00) != 0)
        return scNone;
    // The shift-state flags have other values than the shortcut bits, so each is translated: 'F'
    // (0x46) with ssCtrl becomes 0x4046.
    TShortCut result = Key;
    if (Shift.testFlag(ssShift))
        result |= scShift;
    if (Shift.testFlag(ssCtrl))
        result |= scCtrl;
    if (Shift.testFlag(ssAlt))
        result |= scAlt;
    return result;
}

QString ShortCutToText(TShortCut ShortCut) {
    const QString key = KeyName(ShortCut & 0xFF);
    // Modifiers without a nameable key give no text at all, not a dangling "Ctrl+".
    if (key.isEmpty())
        return {};
    QString text;
    if (ShortCut & scShift)
        text += QStringLiteral("Shift+");
    if (ShortCut & scCtrl)
        text += QStringLiteral("Ctrl+");
    if (ShortCut & scAlt)
        text += QStringLiteral("Alt+");
    return text + key;
}
