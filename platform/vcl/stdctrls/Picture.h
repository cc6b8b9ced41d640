#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

// A picture held by an image or a button: a bitmap that may be empty.
class TPicture {
public:
    QPixmap Bitmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& Value);
    bool Empty() const { return bitmap_.isNull(); }
    int Width() const { return bitmap_.width(); }
    int Height() const { return bitmap_.height(); }
    // False when the file cannot be read as a picture; the picture is then unchanged.
    bool LoadFromFile(const QString& FileName);
    void Assign(const TPicture& Source) { SetBitmap(Source.bitmap_); }
    void Clear() { SetBitmap(QPixmap()); }

    // Runs after every change of the bitmap.
    std::function<void()> OnChange;

private:
    QPixmap bitmap_;
};

// The bitmap with its transparent colour taken out: the colour of the bottom-left pixel, the
// platform's rule for transparent bitmaps.
QPixmap TransparentBitmap(const QPixmap& Bitmap);
