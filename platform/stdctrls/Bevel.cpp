/*
 * Paints a shape as pairs of adjacent one-pixel lines in the palette's Dark and Light colours. The
 * setters only store the new shape or style and ask for a repaint with update(); paintEvent later
 * reads both fields afresh, so several changes in a row can end in one repaint.
 */
#include "stdctrls/Bevel.h"

#include <QPainter>

TBevel::TBevel(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    // Mouse clicks reach what lies below, as for any drawn-only control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape Value) {
    m_shape = Value;
    update();
}

void TBevel::SetStyle(TBevelStyle Value) {
    m_style = Value;
    update();
}

// Two lines side by side, dark then light for a lowered bevel, light then dark for a raised one.
void TBevel::paintEvent(QPaintEvent*) {
    // A spacer only takes up room, so it leaves before a painter is made; the bsSpacer case below
    // just completes the switch.
    if (m_shape == bsSpacer)
        return;
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor first = m_style == bsLowered ? dark : light;
    const QColor second = m_style == bsLowered ? light : dark;
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the smaller r.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (m_shape) {
    case bsBox:
        painter.setPen(first);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // Drawn last, so the corners shared with the first pair, top right and bottom left, take
        // the second colour.
        painter.setPen(second);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    case bsFrame:
        painter.setPen(first);
        // Two frames offset by one pixel give the groove. In a 100x20 control this one has its
        // vertical lines at x 0 and 98, the next at 1 and 99.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(second);
        painter.drawRect(r.adjusted(1, 1, 0, 0));
        break;
    case bsTopLine:
        painter.setPen(first);
        painter.drawLine(r.left(), 0, r.right(), 0);
        painter.setPen(second);
        painter.drawLine(r.left(), 1, r.right(), 1);
        break;
    case bsBottomLine:
        painter.setPen(first);
        painter.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter.setPen(second);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        break;
    case bsLeftLine:
        painter.setPen(first);
        painter.drawLine(0, r.top(), 0, r.bottom());
        painter.setPen(second);
        painter.drawLine(1, r.top(), 1, r.bottom());
        break;
    case bsRightLine:
        painter.setPen(first);
        painter.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
        painter.setPen(second);
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        break;
    case bsSpacer:
        break;
    }
}
