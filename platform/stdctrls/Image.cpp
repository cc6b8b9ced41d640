/*
 * Paints a bitmap inside a plain widget and turns left clicks into Click. The setters only store a
 * flag and ask for a repaint; size and position are worked out anew at each paint, so nothing has
 * to be recalculated when the control is resized.
 */
#include "stdctrls/Image.h"

#include "vcl/SafeCall.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    // This callback is what repaints the control when its picture changes; assigning another
    // OnChange to the picture would end that.
    m_picture.OnChange = [this] { update(); };
}

void TImage::SetStretch(bool Value) {
    m_stretch = Value;
    update();
}

void TImage::SetProportional(bool Value) {
    m_proportional = Value;
    update();
}

void TImage::SetCenter(bool Value) {
    m_center = Value;
    update();
}

void TImage::SetTransparent(bool Value) {
    m_transparent = Value;
    update();
}

// Proportional counts only with Stretch. A 100 by 50 bitmap in a 200 by 200 control becomes 200 by
// 100 with both on, and Center then moves its top to 50.
QRect TImage::PictureRect() const {
    QSize size = m_picture.Bitmap().size();
    if (m_stretch)
        size = m_proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    QRect target(QPoint(0, 0), size);
    if (m_center)
        target.moveCenter(rect().center());
    return target;
}

void TImage::paintEvent(QPaintEvent*) {
    if (m_picture.Empty())
        return;
    QPainter painter(this);
    const QPixmap bitmap = m_transparent ? TransparentBitmap(m_picture.Bitmap()) : m_picture.Bitmap();
    painter.drawPixmap(PictureRect(), bitmap);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Qt keeps sending mouse events to the pressed widget, so a release outside it must be ruled
    // out; dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SafeCall(this, [this] { Click(); });
}
