#pragma once

#include "Control.h"
#include "Picture.h"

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
    TPicture* Glyph() { return &glyph_; }
    QPixmap GlyphBitmap() const { return glyph_.Bitmap(); }
    void SetGlyphBitmap(const QPixmap& Value) { glyph_.SetBitmap(Value); }
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int Value);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool Value) { setAutoRaise(Value); }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return isChecked(); }
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value) { allowAllUp_ = Value; }

protected:
    void nextCheckState() override;

private:
    void UpdateIcon();
    void ReleaseGroup();

    TPicture glyph_;
    int numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};
