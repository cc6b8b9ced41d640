#pragma once

#include "vcl/Font.h"
#include "vcl/Graphics.h"
#include "vcl/VclTypes.h"

#include <QString>
#include <QtGlobal>

// What one cell of a column shows for one row: made once by whoever draws cells and filled
// again for every cell (TColumnEh::GetColCellParams), so drawing makes no object per cell.
class TColCellParamsEh {
public:
    qint64 Row = -1; // 0-based position of the row in the data set's order
    QString Text;    // the display text (a coded value's text from the pick list)
    TAlignment Alignment = taLeftJustify;
    bool Checked = false; // check-box columns
    TColor Background = clWindow;
    TFont* Font() { return &m_font; }

private:
    TFont m_font;
};
