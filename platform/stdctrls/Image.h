#pragma once

#include "stdctrls/Picture.h"
#include "vcl/Control.h"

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

    TPicture* Picture() { return &m_picture; }
    QPixmap PictureBitmap() const { return m_picture.Bitmap(); }
    void SetPictureBitmap(const QPixmap& Value) { m_picture.SetBitmap(Value); }
    // On: the picture fills the control; off: it keeps its size.
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool Value);
    // With Stretch: keeps the picture's aspect ratio.
    bool Proportional() const { return m_proportional; }
    void SetProportional(bool Value);
    bool Center() const { return m_center; }
    void SetCenter(bool Value);
    // On: the bitmap's transparent colour (its bottom-left pixel) lets the parent show through.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool Value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect PictureRect() const;

    TPicture m_picture;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_transparent = false;
};
