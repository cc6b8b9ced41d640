/*
 * Stores a bitmap, reporting each change through OnChange, and derives masked copies for
 * transparent drawing.
 */
#include "stdctrls/Picture.h"

#include <QBitmap>
#include <QImage>

void TPicture::SetBitmap(const QPixmap& Value) {
    m_bitmap = Value;
    if (OnChange)
        OnChange();
}

bool TPicture::LoadFromFile(const QString& FileName) {
    // Loads into a local pixmap so that a failure leaves the current picture alone and OnChange
    // silent.
    QPixmap loaded;
    if (!loaded.load(FileName))
        return false;
    SetBitmap(loaded);
    return true;
}

QPixmap TransparentBitmap(const QPixmap& Bitmap) {
    // A null bitmap has no bottom-left pixel to read.
    if (Bitmap.isNull())
        return Bitmap;
    const QImage image = Bitmap.toImage();
    const QColor key = image.pixelColor(0, image.height() - 1);
    QPixmap result = Bitmap;
    result.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return result;
}
