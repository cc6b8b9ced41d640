#pragma once

#include "stdctrls/Picture.h"
#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/Button.h"

// A push button with a glyph beside its caption. The glyph bitmap holds NumGlyphs pictures side
// by side: normal, disabled, pressed, down; its bottom-left colour is transparent. Clicking sets
// the form's ModalResult (TButton); Cancel makes Esc press it, Default makes Enter press it.
class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ GlyphBitmap WRITE SetGlyphBitmap)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(StdCtrls::TButtonLayout Layout READ Layout WRITE SetLayout)

public:
    explicit TBitBtn(QObject* AOwner = nullptr);

    TPicture* Glyph() { return &m_glyph; }
    QPixmap GlyphBitmap() const { return m_glyph.Bitmap(); }
    void SetGlyphBitmap(const QPixmap& Value) { m_glyph.SetBitmap(Value); }
    int NumGlyphs() const { return m_numGlyphs; }
    // 1 to 4; other values are brought into that range.
    void SetNumGlyphs(int Value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout Value);

private:
    void UpdateIcon();

    TPicture m_glyph;
    int m_numGlyphs = 1;
    TButtonLayout m_layout = blGlyphLeft;
};

// The icon of a multi-picture glyph: its normal and (when present) disabled pictures.
QIcon GlyphIcon(const QPixmap& Glyph, int NumGlyphs);
