/*
 * Cuts a strip of equally wide pictures into a QIcon and keeps the button's icon in step with its
 * glyph. A change of the glyph (through its OnChange) or of the picture count runs UpdateIcon,
 * which builds the icon anew.
 */
#include "stdctrls/BitBtn.h"

#include <QIcon>
#include <algorithm>

QIcon GlyphIcon(const QPixmap& Glyph, int NumGlyphs) {
    QIcon icon;
    if (Glyph.isNull())
        return icon;
    const int count = std::clamp(NumGlyphs, 1, 4);
    // Whole-number division: a strip 50 wide with 4 pictures gives 12 each, and the last 2 columns
    // go unused.
    const int width = Glyph.width() / count;
    const QPixmap normal = TransparentBitmap(Glyph.copy(0, 0, width, Glyph.height()));
    icon.addPixmap(normal, QIcon::Normal);
    if (count >= 2)
        icon.addPixmap(TransparentBitmap(Glyph.copy(width, 0, width, Glyph.height())), QIcon::Disabled);
    return icon;
}

TBitBtn::TBitBtn(QObject* AOwner)
    : TButton(AOwner) {
    m_glyph.OnChange = [this] { UpdateIcon(); };
}

void TBitBtn::SetNumGlyphs(int Value) {
    m_numGlyphs = std::clamp(Value, 1, 4);
    UpdateIcon();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
    m_layout = Value;
    setLayoutDirection(Value == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::UpdateIcon() {
    const QIcon icon = GlyphIcon(m_glyph.Bitmap(), m_numGlyphs);
    setIcon(icon);
    // The size of one picture, not of the strip: 32x16 with 2 pictures gives 16x16. An empty glyph
    // leaves the icon size as it was.
    if (!icon.isNull())
        setIconSize(QSize(m_glyph.Width() / m_numGlyphs, m_glyph.Height()));
}
