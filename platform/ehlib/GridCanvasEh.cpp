/*
 * Draws a cell's background, text and check box with a painter it borrows and does not own. While
 * no painter is set, the drawing methods do nothing. Text and check boxes save and restore the
 * painter, so their pen, font and clip don't reach the next drawing.
 */
#include "ehlib/GridCanvasEh.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kCheckBoxSize = 13;

QRect CheckBoxRect(const QRect& cell) {
    // In a cell 20 pixels wide the box is 13 wide and starts (20 - 13) / 2 = 3 pixels in; a cell 8
    // wide is spanned fully.
    const int width = std::min(kCheckBoxSize, cell.width());
    const int height = std::min(kCheckBoxSize, cell.height());
    return QRect(cell.left() + (cell.width() - width) / 2, cell.top() + (cell.height() - height) / 2, width,
                 height);
}

} // namespace

TGridCanvasEh::TGridCanvasEh() = default;

void TGridCanvasEh::FillRect(const QRect& rect) {
    if (m_painter)
        m_painter->fillRect(rect, ColorToQColor(m_brushColor));
}

void TGridCanvasEh::TextRect(const QRect& rect, const QString& text, int flags) {
    if (!m_painter || text.isEmpty())
        return;
    m_painter->save();
    // Sideways the text keeps its margins; descenders may use the margin below (the cell clips).
    m_painter->setClipRect(rect.adjusted(0, -3, 0, 3), Qt::IntersectClip);
    m_painter->setFont(m_font.Handle());
    m_painter->setPen(ColorToQColor(m_font.Color()));
    // Without TextDontClip, drawText would clip to rect itself and cut the descenders.
    m_painter->drawText(rect, flags | Qt::TextDontClip, text);
    m_painter->restore();
}

void TGridCanvasEh::DrawCheckBox(const QRect& rect, bool checked, bool enabled) {
    if (!m_painter)
        return;
    const QRect box = CheckBoxRect(rect);
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor frame = enabled ? QColor(0x40, 0x40, 0x40) : QColor(0xA0, 0xA0, 0xA0);
    m_painter->fillRect(box, enabled ? Qt::white : QColor(0xF0, 0xF0, 0xF0));
    m_painter->setPen(frame);
    // A one-pixel outline covers one pixel more than its rectangle's size, hence 12 for a box of
    // 13.
    m_painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        QPen pen(enabled ? Qt::black : QColor(0xA0, 0xA0, 0xA0));
        pen.setWidth(2);
        m_painter->setPen(pen);
        // The tick's points are fractions of the box, so it shrinks with a smaller one.
        const QPointF a(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        const QPointF b(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        const QPointF c(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
        m_painter->drawLine(a, b);
        m_painter->drawLine(b, c);
    }
    m_painter->restore();
}
