#pragma once

#include "qvYhckjx/GlobalMemory.h"
#include "vcl/Graphics.h"

#include <QRect>
#include <QtGlobal>

class TColCellParamsEh;
class TDBGridEh;
class TFont;

// How a list's cells look: row colours from the shared appearance block (the module's defaults
// while none is mapped) and text drawn as the list draws it.

// A colour of the appearance block.
TColor appearanceColor(TGlobalColor which);

// The colours of a data cell of row (0-based): selected rows in the selected colour, other even
// rows (2, 4, ...) in the alternate one, the rest in the normal one; the font black, or in the
// unverified colour for a row not yet verified.
void listCellColours(bool selected, bool unverified, qint64 row, TFont& font, TColor& background);

// Draws the text of a cell: fills it with the canvas brush and writes params' text inside the
// grid's text margins, aligned as params say, word-wrapped from the top or one line centred
// vertically.
void drawListTextCell(TDBGridEh& grid, const QRect& rect, const TColCellParamsEh& params, bool wordWrap);
