/*
 * Translates between TColor values and Qt colours. Plain colours are unpacked byte by byte, while
 * system colours are looked up in the application palette at each call, so a result already
 * obtained does not follow later palette changes.
 */
#include "vcl/Graphics.h"

#include <QGuiApplication>

namespace {

// An index without an entry gives the window colour.
QColor SystemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 4:
        return palette.color(QPalette::Window);
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Dark);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor ColorToQColor(TColor Color) {
    // clBtnFace has the system bit set, and its low byte, 15, selects the Button role. clMaroon,
    // 0x000080, lacks the bit and becomes red 128, green 0, blue 0.
    if ((Color & clSystemColor) != 0)
        return SystemColor(Color & 0xFF);
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& Color) {
    return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

TColor ColorToRGB(TColor Color) {
    return QColorToColor(ColorToQColor(Color));
}
