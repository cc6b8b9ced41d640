/*
 * Supplies the colours, font and drawn icon that give windows a common look. The icon is painted
 * in code at six fixed sizes, and its background uses the same blue as the palette's highlight.
 * Nothing is cached: each call builds a new object.
 */
#include "qvSkin/HostLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace hostlook {

namespace {

const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kSelection(0x33, 0x66, 0xCC);
const QColor kText(0x1E, 0x1E, 0x1E);

// A blue rounded square with a white coin and the character 息 (interest).
QPixmap iconPixmap(int size) {
    // A new pixmap has undefined content, so it is cleared first to keep the corners outside the
    // rounded square transparent.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath rounded;
    rounded.addRoundedRect(square, size * 0.18, size * 0.18);
    painter.fillPath(rounded, kSelection);
    // The white pen serves both the ring and the character. Its width is 1 at size 16 and 8 at
    // size 128.
    painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
    painter.drawEllipse(square.adjusted(size * 0.14, size * 0.14, -size * 0.14, -size * 0.14));
    QFont font(QStringLiteral("宋体"));
    // Integer arithmetic: size 16 gives 9 pixels, size 24 gives 13.
    font.setPixelSize(std::max(6, size * 9 / 16));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("息"));
    return pixmap;
}

} // namespace

QIcon icon() {
    QIcon result;
    for (const int size : {16, 24, 32, 48, 64, 128})
        result.addPixmap(iconPixmap(size));
    return result;
}

// Roles not set here keep the colours of `base`. setColor() without a colour group sets the
// active, inactive and disabled groups alike.
QPalette palette(const QPalette& base) {
    QPalette result = base;
    result.setColor(QPalette::Window, kFace);
    result.setColor(QPalette::Button, kFace);
    result.setColor(QPalette::WindowText, kText);
    result.setColor(QPalette::ButtonText, kText);
    result.setColor(QPalette::Text, kText);
    result.setColor(QPalette::Highlight, kSelection);
    result.setColor(QPalette::HighlightedText, Qt::white);
    return result;
}

QFont dialogFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    return font;
}

} // namespace hostlook
