#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

// A picture held by an image or a button: a bitmap that may be empty.
class TPicture {
public:
    QPixmap Bitmap() const { return m_bitmap; }
    void SetBitmap(const QPixmap& Value);
    bool Empty() const { return m_bitmap.isNull(); }
    int Width() const { return m_bitmap.width(); }
    int Height() const { return m_bitmap.height(); }
    // False when the file cannot be read as a picture; the picture is then unchanged.
    bool LoadFromFile(const QString& FileName);
    void Assign(const TPicture& Source) { SetBitmap(Source.m_bitmap); }
    void Clear() { SetBitmap(QPixmap()); }

    // Runs after every change of the bitmap.
    std::function<void()> OnChange;

private:
    QPixmap m_bitmap;
};

// The bitmap with its transparent colour taken out: the colour of the bottom-left pixel, the
// platform's rule for transparent bitmaps.
QPixmap TransparentBitmap(const QPixmap& Bitmap);
