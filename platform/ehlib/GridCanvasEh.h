#pragma once

#include "vcl/Font.h"
#include "vcl/Graphics.h"

#include <QRect>
#include <QString>

class QPainter;

// What the grid draws a cell with, handed to draw-cell handlers: the painter of the paint in
// progress, the brush colour and the font (colour included) the cell's parameters chose.
// One canvas serves every cell of every paint; no object per cell.
class TGridCanvasEh {
public:
    TGridCanvasEh();

    QPainter* Painter() const { return m_painter; }
    void SetPainter(QPainter* painter) { m_painter = painter; }

    TColor BrushColor() const { return m_brushColor; }
    void SetBrushColor(TColor color) { m_brushColor = color; }
    TFont* Font() { return &m_font; }

    // Fills with the brush colour.
    void FillRect(const QRect& rect);
    // Draws the text inside rect with the font and its colour; flags are Qt::AlignmentFlag and
    // Qt::TextFlag values (Qt::TextWordWrap wraps).
    void TextRect(const QRect& rect, const QString& text, int flags);
    // A check box of 13x13 pixels centred in rect (spanning rect where it is smaller).
    void DrawCheckBox(const QRect& rect, bool checked, bool enabled);

private:
    QPainter* m_painter = nullptr;
    TColor m_brushColor = clWindow;
    TFont m_font;
};
