/*
 * Keeps a speed button's icon in step with its glyph, and its down state in step with its group. A
 * glyph change arrives through glyph_.OnChange and rebuilds the icon, while clicks and SetDown
 * both end in ReleaseGroup when the button goes down.
 */
#include "SpeedButton.h"

#include "SafeCall.h"

#include "BitBtn.h"

#include <algorithm>

TSpeedButton::TSpeedButton(QObject* AOwner)
    : QToolButton(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    glyph_.OnChange = [this] { UpdateIcon(); };
    connect(this, &QToolButton::clicked, this, [this] { SafeCall(this, [this] { Click(); }); });
}

void TSpeedButton::SetNumGlyphs(int Value) {
    // Staying at 1 or above keeps UpdateIcon's division valid.
    numGlyphs_ = std::clamp(Value, 1, 4);
    UpdateIcon();
}

void TSpeedButton::UpdateIcon() {
    const QIcon icon = GlyphIcon(glyph_.Bitmap(), numGlyphs_);
    setIcon(icon);
    // Glyphs lie side by side: a 64x16 bitmap with 4 glyphs gives a 16x16 icon.
    if (!icon.isNull())
        setIconSize(QSize(glyph_.Width() / numGlyphs_, glyph_.Height()));
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGroupIndex(int Value) {
    groupIndex_ = Value;
    setCheckable(Value > 0);
}

void TSpeedButton::SetDown(bool Value) {
    // Without a group this does nothing, so GroupIndex must be set before Down.
    if (groupIndex_ <= 0 || Value == isChecked())
        return;
    setChecked(Value);
    if (Value)
        ReleaseGroup();
}

// A click on a grouped button puts it down; a down button comes up only when AllowAllUp.
void TSpeedButton::nextCheckState() {
    if (groupIndex_ <= 0)
        return;
    if (!isChecked()) {
        setChecked(true);
        ReleaseGroup();
    } else if (allowAllUp_) {
        setChecked(false);
    }
}

void TSpeedButton::ReleaseGroup() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Only direct children of the same parent count; setChecked skips nextCheckState, so
    // AllowAllUp cannot keep the others down.
    for (TSpeedButton* other : parent->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->groupIndex_ == groupIndex_)
            other->setChecked(false);
}
