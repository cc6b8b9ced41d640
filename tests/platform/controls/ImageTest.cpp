/*
 * Paints a small two-coloured picture on a white panel and reads pixels back to check size,
 * stretching and transparency, then clicks it. The panel is grabbed, not the image, so what shows
 * through is part of the result.
 */
#include "stdctrls/Image.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "vcl/Panel.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Draws a blue square at pixels 3 to 6 on a magenta ground. The painter is a temporary that ends
// with its statement, before the image is converted.
QPixmap Glyph() {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::magenta); // the bottom-left colour
    QPainter(&image).fillRect(3, 3, 4, 4, Qt::blue);
    return QPixmap::fromImage(image);
}

TEST(ImageTest, StretchFillsTheControlAndTransparentLetsTheParentShowThrough) {
    TestWindow window;
    auto* panel = window.Add<TPanel>(0, 100, 100);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    auto* image = new TImage(panel);
    image->SetBounds(0, 0, 40, 40);
    int clicks = 0;
    image->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_TRUE(image->Picture()->Empty());
    image->Picture()->SetBitmap(Glyph());
    ASSERT_TRUE(window.Show());

    QImage shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::magenta))
        << "opaque and unstretched: the picture's own size";
    // The picture covers only 10 by 10 pixels, so this point shows the panel.
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::white));

    // Stretching 10 pixels to 40 multiplies positions by 4. The blue square then covers 12 to 27,
    // which holds (20, 20), while (2, 2) and (39, 39) fall on the magenta that is now transparent.
    image->SetStretch(true);
    image->SetTransparent(true);
    shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::blue)) << "the centre of the stretched picture";
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white)) << "the transparent colour shows the parent";
    EXPECT_EQ(shown.pixelColor(39, 39), QColor(Qt::white));

    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
