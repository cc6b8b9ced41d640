/*
 * Draws a picture in a rectangle worked out afresh at each paint from the stretch, proportion and
 * centring flags. The setters and changes to the picture only schedule a repaint, and a left click
 * goes through SafeCall.
 */
#include "Image.h"

#include "SafeCall.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    picture_.OnChange = [this] { update(); };
}

void TImage::SetStretch(bool Value) {
    stretch_ = Value;
    update();
}

void TImage::SetProportional(bool Value) {
    proportional_ = Value;
    update();
}

void TImage::SetCenter(bool Value) {
    center_ = Value;
    update();
}

void TImage::SetTransparent(bool Value) {
    transparent_ = Value;
    update();
}

// A 200x100 bitmap in a 100x100 control with all three flags set scales to 100x50 and is centred
// with its top at 25. Without Stretch, Proportional has no effect.
QRect TImage::PictureRect() const {
    QSize size = picture_.Bitmap().size();
    if (stretch_)
        size = proportional_ ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    QRect target(QPoint(0, 0), size);
    if (center_)
        target.moveCenter(rect().center());
    return target;
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.Empty())
        return;
    QPainter painter(this);
    const QPixmap bitmap = transparent_ ? TransparentBitmap(picture_.Bitmap()) : picture_.Bitmap();
    painter.drawPixmap(PictureRect(), bitmap);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed even when the mouse has left it, so a
    // release outside is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SafeCall(this, [this] { Click(); });
}
