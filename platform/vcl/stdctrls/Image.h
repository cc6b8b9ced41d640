#pragma once

#include "Control.h"
#include "Picture.h"

#include <QWidget>

// A picture drawn on its parent; never focused. Clicks run OnClick.
class TImage : public QWidget, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QPixmap Picture READ PictureBitmap WRITE SetPictureBitmap)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
    explicit TImage(QObject* AOwner = nullptr);

    TPicture* Picture() { return &picture_; }
    QPixmap PictureBitmap() const { return picture_.Bitmap(); }
    void SetPictureBitmap(const QPixmap& Value) { picture_.SetBitmap(Value); }
    // On: the picture fills the control; off: it keeps its size.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    // With Stretch: keeps the picture's aspect ratio.
    bool Proportional() const { return proportional_; }
    void SetProportional(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    // On: the bitmap's transparent colour (its bottom-left pixel) lets the parent show through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect PictureRect() const;

    TPicture picture_;
    bool stretch_ = false;
    bool proportional_ = false;
    bool center_ = false;
    bool transparent_ = false;
};
