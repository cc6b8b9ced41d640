/*
 * Draws a frame with up to two bevels and a caption, and keeps the area for child controls in step
 * with them. Every bevel setter ends in UpdateInnerBevel, which recomputes the margins, repaints
 * and realigns the children. Caption and alignment changes only repaint.
 */
#include "vcl/Panel.h"

#include "vcl/AlignEngine.h"

#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

TPanel::TPanel(QObject* AOwner)
    : QFrame(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    // The member's default value draws nothing by itself; the setter is what gives QFrame its
    // style.
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString& Value) {
    TWinControl::SetCaption(Value);
    update();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    m_bevelOuter = Value;
    switch (Value) {
    case bvNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case bvSpace:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    }
    // The client area changed with the edge.
    UpdateInnerBevel();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    m_bevelInner = Value;
    UpdateInnerBevel();
}

void TPanel::SetBevelWidth(int Value) {
    // Values below 1 become 1, so hiding a bevel takes bvNone, not width 0.
    m_bevelWidth = std::max(1, Value);
    // Must precede UpdateInnerBevel, which reads the resulting frameWidth.
    setLineWidth(m_bevelWidth);
    UpdateInnerBevel();
}

// QFrame keeps its edge as contents margins; the inner bevel widens them (again after every
// change of the edge, which resets them).
void TPanel::UpdateInnerBevel() {
    // With BevelWidth 2 and both bevels raised, the margin is 2 + 2 = 4 pixels on each side.
    const int margin = frameWidth() + (m_bevelInner == bvNone ? 0 : m_bevelWidth);
    setContentsMargins(margin, margin, margin, margin);
    update();
    // Comes after the margins are set, so that children are laid out in the new area.
    TAlignEngine::Realign(this);
}

void TPanel::SetAlignment(TAlignment Value) {
    m_alignment = Value;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // An inner bvSpace takes up its width in the margins but draws nothing.
    if (m_bevelInner == bvLowered || m_bevelInner == bvRaised) {
        // The block ends this painter before the caption's painter opens on the same widget; two
        // cannot be active at once.
        QPainter bevel(this);
        const int outer = frameWidth();
        qDrawShadePanel(&bevel, rect().adjusted(outer, outer, -outer, -outer), palette(),
                        m_bevelInner == bvLowered, m_bevelWidth);
    }
    if (Caption().isEmpty())
        return;
    QPainter painter(this);
    const Qt::Alignment horizontal = m_alignment == taLeftJustify    ? Qt::AlignLeft
                                     : m_alignment == taRightJustify ? Qt::AlignRight
                                                                     : Qt::AlignHCenter;
    // contentsRect leaves out both bevels, so the caption is placed inside them.
    painter.drawText(contentsRect(), static_cast<int>(horizontal | Qt::AlignVCenter), Caption());
}
