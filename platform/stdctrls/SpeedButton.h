#pragma once

#include "stdctrls/Picture.h"
#include "vcl/Control.h"

#include <QToolButton>

// A button drawn on its parent that never takes the focus (tool palettes, pickers beside edits).
// With a GroupIndex above 0 it stays down when clicked; buttons of one group and parent release
// each other, and AllowAllUp lets the last one come up again.
class TSpeedButton : public QToolButton, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(QPixmap Glyph READ GlyphBitmap WRITE SetGlyphBitmap)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)

public:
    explicit TSpeedButton(QObject* AOwner = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString& Value) override { setText(Value); }
    TPicture* Glyph() { return &m_glyph; }
    QPixmap GlyphBitmap() const { return m_glyph.Bitmap(); }
    void SetGlyphBitmap(const QPixmap& Value) { m_glyph.SetBitmap(Value); }
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int Value);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool Value) { setAutoRaise(Value); }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return isChecked(); }
    void SetDown(bool Value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool Value) { m_allowAllUp = Value; }

protected:
    void nextCheckState() override;

private:
    void UpdateIcon();
    void ReleaseGroup();

    TPicture m_glyph;
    int m_numGlyphs = 1;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};
