/*
 * Runs a focusless tool button whose group behaviour is kept by the buttons themselves. Both a
 * click and SetDown put the button down first and then release its siblings, found through the
 * common parent, so no separate group object exists. Glyph changes come back through the picture's
 * callback and rebuild the icon.
 */
#include "stdctrls/SpeedButton.h"

#include "stdctrls/BitBtn.h"
#include "vcl/SafeCall.h"

#include <algorithm>

TSpeedButton::TSpeedButton(QObject* AOwner)
    : QToolButton(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_glyph.OnChange = [this] { UpdateIcon(); };
    connect(this, &QToolButton::clicked, this, [this] { SafeCall(this, [this] { Click(); }); });
}

void TSpeedButton::SetNumGlyphs(int Value) {
    m_numGlyphs = std::clamp(Value, 1, 4);
    UpdateIcon();
}

void TSpeedButton::UpdateIcon() {
    const QIcon icon = GlyphIcon(m_glyph.Bitmap(), m_numGlyphs);
    setIcon(icon);
    // The bitmap holds its glyphs side by side, so a 64 by 16 bitmap with 4 glyphs gives a 16 by
    // 16 icon. The clamp in SetNumGlyphs keeps the divisor from being zero.
    if (!icon.isNull())
        setIconSize(QSize(m_glyph.Width() / m_numGlyphs, m_glyph.Height()));
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGroupIndex(int Value) {
    m_groupIndex = Value;
    setCheckable(Value > 0);
}

void TSpeedButton::SetDown(bool Value) {
    // Down has no meaning outside a group. Unlike a click, the program may raise the last down
    // button even without AllowAllUp.
    if (m_groupIndex <= 0 || Value == isChecked())
        return;
    setChecked(Value);
    if (Value)
        ReleaseGroup();
}

// A click on a grouped button puts it down; a down button comes up only when AllowAllUp.
void TSpeedButton::nextCheckState() {
    // Qt calls this before it emits clicked, so an OnClick handler already sees the new Down
    // state.
    if (m_groupIndex <= 0)
        return;
    if (!isChecked()) {
        setChecked(true);
        ReleaseGroup();
    } else if (m_allowAllUp) {
        setChecked(false);
    }
}

void TSpeedButton::ReleaseGroup() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Only direct children of the same parent count, so equal group numbers in different panels
    // don't affect each other. The others are raised with setChecked, which doesn't lead back
    // here.
    for (TSpeedButton* other : parent->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->m_groupIndex == m_groupIndex)
            other->setChecked(false);
}
