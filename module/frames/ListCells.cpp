/*
 * Chooses the colours of list cells and paints their text. Colours are looked up at each call, so
 * a change in the shared settings shows at the next paint.
 */
#include "frames/ListCells.h"

#include "ehlib/ColCellParamsEh.h"
#include "ehlib/DBGridEh.h"
#include "vcl/Font.h"

TColor appearanceColor(TGlobalColor which) {
    // The mask clears the top byte: 0xFF123456 becomes 0x00123456.
    return TColor(ReadGlobalColor(which).value_or(DefaultGlobalColor(which)) & 0x00FFFFFF);
}

void listCellColours(bool selected, bool unverified, qint64 row, TFont& font, TColor& background) {
    if (selected)
        background = appearanceColor(gcGridSelectedRow);
    else if ((row + 1) % 2 == 0)
        background = appearanceColor(gcGridAlternateRow);
    else
        background = appearanceColor(gcGridRow);
    // Independent of the background, so a selected row still shows that it is unverified.
    font.SetColor(unverified ? appearanceColor(gcUnverifiedFont) : clBlack);
}

void drawListTextCell(TDBGridEh& grid, const QRect& rect, const TColCellParamsEh& params, bool wordWrap) {
    int flags = wordWrap ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    switch (params.Alignment) {
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
    }
    TGridCanvasEh& canvas = *grid.Canvas();
    // The fill must come first, or it would cover the text.
    canvas.FillRect(rect);
    canvas.TextRect(grid.CellTextRect(rect), params.Text, flags);
}
