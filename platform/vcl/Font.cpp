/*
 * Presents a font as separate values that can be read and written one at a time. The font setters
 * take a whole QFont from Handle, change one attribute and hand it back through Store, so the
 * other attributes survive. Colour is not part of a QFont: it travels through the widget's
 * palette, and the assigned value is also kept here.
 */
#include "vcl/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Form descriptions assume 96 pixels per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace

TFont::TFont() = default;

TFont::TFont(QWidget* target, QPalette::ColorRole textRole)
    : QObject(target)
    , m_target(target)
    , m_textRole(textRole) {}

QFont TFont::Handle() const {
    return m_target ? m_target->font() : m_own;
}

void TFont::Store(const QFont& font) {
    if (m_target)
        m_target->setFont(font);
    else
        m_own = font;
}

QString TFont::Name() const {
    return Handle().family();
}

void TFont::SetName(const QString& Value) {
    QFont font = Handle();
    font.setFamily(Value);
    Store(font);
}

int TFont::Size() const {
    const QFont font = Handle();
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font sized in pixels reports a point size of -1, so it is converted: 16 pixels / (96 / 72)
    // gives 12.
    return static_cast<int>(std::lround(font.pixelSize() / kPixelsPerPoint));
}

void TFont::SetSize(int Value) {
    QFont font = Handle();
    font.setPointSize(std::max(1, Value));
    Store(font);
}

int TFont::Height() const {
    const QFont font = Handle();
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    // A font sized in points: 9 * 96 / 72 gives -12.
    return -static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerPoint));
}

void TFont::SetHeight(int Value) {
    QFont font = Handle();
    // -11 and 11 both give 11 pixels; 0 becomes 1, since Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, std::abs(Value)));
    Store(font);
}

TColor TFont::Color() const {
    if (m_colorSet)
        return m_color;
    if (m_target)
        return QColorToColor(m_target->palette().color(m_textRole));
    return m_color;
}

void TFont::SetColor(TColor Value) {
    m_colorSet = true;
    // Kept unresolved, so Color returns a system colour as it was assigned.
    m_color = Value;
    if (!m_target)
        return;
    QPalette palette = m_target->palette();
    const QColor color = ColorToQColor(Value);
    // The disabled group is left alone, so disabled text keeps its own colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, color);
    m_target->setPalette(palette);
}

TFontStyles TFont::Style() const {
    const QFont font = Handle();
    TFontStyles style;
    style.setFlag(fsBold, font.bold());
    style.setFlag(fsItalic, font.italic());
    style.setFlag(fsUnderline, font.underline());
    style.setFlag(fsStrikeOut, font.strikeOut());
    return style;
}

void TFont::SetStyle(TFontStyles Value) {
    QFont font = Handle();
    font.setBold(Value.testFlag(fsBold));
    font.setItalic(Value.testFlag(fsItalic));
    font.setUnderline(Value.testFlag(fsUnderline));
    font.setStrikeOut(Value.testFlag(fsStrikeOut));
    Store(font);
}

void TFont::Assign(const TFont& Source) {
    Store(Source.Handle());
    // A colour that Source merely inherited becomes an explicit one here.
    SetColor(Source.Color());
    m_charset = Source.m_charset;
}
