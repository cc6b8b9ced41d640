/*
 * Draws a data set as a scrolling table with fixed titles, and turns mouse and keys into moves of
 * the current record. The data set holds the current row and the grid only the selected column: a
 * move calls SetRecNo, and the model's signals bring the view along. Painting, hit tests and
 * scroll bars take column positions from Layout(), computed afresh, so they agree on where a
 * column lies. Row numbers here start at 0, while RecNo starts at 1. While the model is suspended
 * there is no current row and only the background is painted.
 */
#include "ehlib/DBGridEh.h"

#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "vcl/KeyCodes.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kIndicatorWidth = 12;
// Pixels on either side of a title's right edge in which a press starts a resize.
constexpr int kResizeGrip = 3;
constexpr int kMinColumnWidth = 4;
constexpr TColor kLineColor = 0xC0C0C0;

int TextFlags(TAlignment alignment, bool wordWrap) {
    // Wrapped text starts at the top so that its first line stays visible; a single line is
    // centred vertically.
    int flags = wordWrap ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    switch (alignment) {
    case taRightJustify:
        return flags | Qt::AlignRight;
    case taCenter:
        return flags | Qt::AlignHCenter;
    default:
        return flags | Qt::AlignLeft;
    }
}

TShiftState MouseShift(const QMouseEvent* event) {
    TShiftState shift = ShiftStateOf(event->modifiers());
    // On a press, Qt already includes the button that caused the event in buttons().
    if (event->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    if (event->buttons() & Qt::RightButton)
        shift |= ssRight;
    if (event->buttons() & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Buttons other than right and middle, such as the extra side buttons, are reported as left.
    default:
        return mbLeft;
    }
}

} // namespace

TDBGridEh::TDBGridEh(QObject* AOwner)
    : QAbstractScrollArea(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , m_model(std::make_unique<TDBGridEhModel>(this))
    , m_columns(this)
    , m_options(TDBGridOptions(dgTitles) | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs)
    , m_optionsEh(TDBGridEhOptions(dghFixed3D) | dghHighlightFocus) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the exposed area itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
    // Without tracking, moves arrive only while a button is down, and the resize cursor would not
    // appear on hovering.
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A reset and a removal of rows both change the scroll range and may change the current row,
    // so they share one slot.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &TDBGridEh::RowsReset);
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, &TDBGridEh::RowsReset);
    connect(m_model.get(), &TDBGridEhModel::currentMoved, this, &TDBGridEh::CurrentMoved);
    connect(m_model.get(), &TDBGridEhModel::repaintNeeded, this, [this] {
        // Updates are switched first because Qt ignores update() while they are disabled; on
        // resuming, the repaint would otherwise be lost.
        viewport()->setUpdatesEnabled(!m_model->Suspended());
        viewport()->update();
    });
}

TDBGridEh::~TDBGridEh() {
    // Detaches from the data before the columns go. Clear() calls back into ColumnsChanged(),
    // which uses the model, the scroll bars and the viewport, so it has to run here while they
    // still exist.
    m_model->SetDataSource(nullptr);
    m_columns.Clear();
}

TDataSource* TDBGridEh::DataSource() const {
    return m_model->DataSource();
}

void TDBGridEh::SetDataSource(TDataSource* value) {
    m_model->SetDataSource(value);
}

void TDBGridEh::SetOptions(TDBGridOptions value) {
    m_options = value;
    // Options can add or remove the titles and the indicator, which changes the room for rows and
    // columns, so the scroll bars are recomputed too.
    ColumnChanged();
}

void TDBGridEh::SetOptionsEh(TDBGridEhOptions value) {
    m_optionsEh = value;
    ColumnChanged();
}

void TDBGridEh::SetCtl3D(bool value) {
    m_ctl3D = value;
    setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TDBGridEh::SetFlat(bool value) {
    m_flat = value;
    ColumnChanged();
}

void TDBGridEh::SetFrozenCols(int value) {
    m_frozenCols = value;
    ColumnChanged();
}

void TDBGridEh::SetTitleButtons(bool value) {
    m_titleButtons = value;
    ColumnChanged();
}

void TDBGridEh::SetAutoFitColWidths(bool value) {
    m_autoFit = value;
    ColumnChanged();
}

void TDBGridEh::SetSelectedIndex(int value) {
    // The index counts hidden columns as well, as in the column list; a value out of range leaves
    // the selection as it was.
    if (value < 0 || value >= m_columns.Count() || value == m_selectedIndex)
        return;
    m_selectedIndex = value;
    viewport()->update();
}

TField* TDBGridEh::SelectedField() const {
    if (m_selectedIndex < 0 || m_selectedIndex >= m_columns.Count())
        return nullptr;
    return m_columns.Items(m_selectedIndex)->Field();
}

void TDBGridEh::ColumnsChanged() {
    m_model->ColumnsChanged();
    // Keeps the selection on an existing column: index 4 becomes 2 when three columns remain. With
    // no columns it rests at 0, which SelectedField() answers with nullptr.
    m_selectedIndex = std::clamp(m_selectedIndex, 0, std::max(0, m_columns.Count() - 1));
    ColumnChanged();
}

void TDBGridEh::ColumnChanged() {
    UpdateScrollBars();
    viewport()->update();
}

// ---- geometry ---------------------------------------------------------------------------------

int TDBGridEh::RowHeight() const {
    // Four pixels above the font's height make room for the two-pixel margins CellTextRect() takes
    // at top and bottom. All rows share this height, which lets DataRowAt() find a row by
    // division.
    return QFontMetrics(font()).height() + 4;
}

int TDBGridEh::TitleHeight() const {
    return (m_options & dgTitles) ? RowHeight() + 2 : 0;
}

int TDBGridEh::IndicatorWidth() const {
    return (m_options & dgIndicator) ? kIndicatorWidth : 0;
}

// Returns one width for each entry of visible, in the same order. Fitting changes only these
// display widths and leaves the columns' own Width() alone.
std::vector<int> TDBGridEh::DisplayWidths(const std::vector<int>& visible) const {
    std::vector<int> widths;
    widths.reserve(visible.size());
    int total = 0;
    int fitTotal = 0;
    for (int index : visible) {
        const TColumnEh* column = m_columns.Items(index);
        widths.push_back(column->Width());
        total += column->Width();
        if (column->AutoFitColWidth())
            fitTotal += column->Width();
    }
    const int room = viewport()->width() - IndicatorWidth();
    if (!m_autoFit || fitTotal <= 0 || room <= 0)
        return widths;
    // The fitting columns share the difference in proportion to their widths.
    const int difference = room - total;
    // Shares are rounded toward zero, so the remainder goes to the last fitting column. Widths 50,
    // 60 and 30, the last two fitting, in a room of 240: the difference is 100, the shares are 66
    // and 33, and the last column gets 1 more, giving 50, 126 and 64.
    int given = 0;
    int lastFit = -1;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const TColumnEh* column = m_columns.Items(visible[i]);
        if (!column->AutoFitColWidth())
            continue;
        // The product is taken in 64 bits so that large widths cannot overflow; a negative
        // difference shrinks the columns.
        const int share = int(qint64(difference) * column->Width() / fitTotal);
        // Where this minimum takes hold, the widths may add up to more than the room, and
        // horizontal scrolling covers the rest.
        widths[i] = std::max(kMinColumnWidth, widths[i] + share);
        given += share;
        lastFit = int(i);
    }
    if (lastFit >= 0)
        widths[std::size_t(lastFit)] =
            std::max(kMinColumnWidth, widths[std::size_t(lastFit)] + difference - given);
    return widths;
}

// Lists the visible columns from left to right in viewport coordinates. A span's place in the
// result counts visible columns only, while its dataCol is the index in the full column list.
std::vector<TDBGridEh::ColumnSpan> TDBGridEh::Layout() const {
    std::vector<int> visible;
    for (int i = 0; i < m_columns.Count(); ++i)
        if (m_columns.Items(i)->Visible())
            visible.push_back(i);
    const std::vector<int> widths = DisplayWidths(visible);
    std::vector<ColumnSpan> spans;
    spans.reserve(visible.size());
    int x = IndicatorWidth();
    const int scroll = horizontalScrollBar()->value();
    for (std::size_t i = 0; i < visible.size(); ++i) {
        // Hidden columns do not use up the frozen count. Frozen spans ignore the scroll offset;
        // the others move left by it and may lie partly or wholly beneath the frozen ones.
        const bool frozen = int(i) < m_frozenCols;
        spans.push_back(
            {m_columns.Items(visible[i]), visible[i], frozen ? x : x - scroll, widths[i], frozen});
        x += widths[i];
    }
    return spans;
}

int TDBGridEh::FrozenWidth(const std::vector<ColumnSpan>& spans) const {
    int width = IndicatorWidth();
    for (const ColumnSpan& span : spans)
        if (span.frozen)
            width += span.width;
    return width;
}

int TDBGridEh::TopRow() const {
    return verticalScrollBar()->value();
}

int TDBGridEh::VisibleRowCount() const {
    // Counts whole rows only: 193 pixels with rows of 20 give 9. The result is at least 1, so that
    // paging still moves in a very low window.
    return std::max(1, (viewport()->height() - DataTop()) / std::max(1, RowHeight()));
}

// The result points into spans, so the caller must keep that vector alive while using it.
const TDBGridEh::ColumnSpan* TDBGridEh::SpanAt(const std::vector<ColumnSpan>& spans, int x) const {
    // Frozen columns lie over the scrolled ones.
    for (const ColumnSpan& span : spans)
        if (span.frozen && x >= span.left && x < span.left + span.width)
            return &span;
    const int scrollStart = FrozenWidth(spans);
    // Here x is over the indicator or left of it; a scrolled column hidden beneath the frozen area
    // must not be hit.
    if (x < scrollStart)
        return nullptr;
    for (const ColumnSpan& span : spans)
        if (!span.frozen && x >= span.left && x < span.left + span.width)
            return &span;
    return nullptr;
}

TColumnEh* TDBGridEh::ColumnAt(int X) const {
    const std::vector<ColumnSpan> spans = Layout();
    const ColumnSpan* span = SpanAt(spans, X);
    return span ? span->column : nullptr;
}

qint64 TDBGridEh::DataRowAt(int Y) const {
    if (Y < DataTop())
        return -1;
    const qint64 row = TopRow() + (Y - DataTop()) / std::max(1, RowHeight());
    return row < m_model->rowCount() ? row : -1;
}

TGridCoord TDBGridEh::MouseCoord(int X, int Y) const {
    TGridCoord coord;
    const std::vector<ColumnSpan> spans = Layout();
    if (X >= 0 && X < IndicatorWidth()) {
        coord.X = 0;
    } else if (const ColumnSpan* span = SpanAt(spans, X)) {
        // The column number is the span's place among the visible columns, found from its distance
        // to the start of the vector.
        coord.X = IndicatorOffset() + int(span - spans.data());
    }
    if (Y >= 0 && Y < DataTop()) {
        coord.Y = 0;
    } else if (const qint64 row = DataRowAt(Y); row >= 0) {
        coord.Y = TitleOffset() + int(row - TopRow());
    }
    // A point that misses on either axis yields the default coordinate, so a caller does not get
    // half a cell.
    if (coord.X < 0 || coord.Y < 0)
        return {};
    return coord;
}

QRect TDBGridEh::CellRect(const TColumnEh* column, qint64 row) const {
    // One row more than the whole ones is accepted, for the row cut off at the bottom. A row
    // scrolled out of view gives an empty rectangle.
    if (row < TopRow() || row >= TopRow() + VisibleRowCount() + 1 || row >= m_model->rowCount())
        return {};
    const std::vector<ColumnSpan> spans = Layout();
    for (const ColumnSpan& span : spans) {
        if (span.column != column)
            continue;
        const int top = DataTop() + int(row - TopRow()) * RowHeight();
        // The pixel on the right and at the bottom belongs to the grid line when lines are on,
        // matching the cells PaintRows() hands out.
        return QRect(span.left, top, span.width - ((m_options & dgColLines) ? 1 : 0),
                     RowHeight() - ((m_options & dgRowLines) ? 1 : 0));
    }
    return {};
}

QRect TDBGridEh::CellTextRect(const QRect& cell) const {
    QRect rect = cell;
    int margin = 2;
    if (m_optionsEh & dghData3D) {
        rect.adjust(1, 1, -1, -1);
        margin = 1;
    }
    // A flat grid gives up one pixel of margin above and below the text.
    const int vertical = m_flat ? margin - 1 : margin;
    return rect.adjusted(margin, vertical, -margin, -vertical);
}

// ---- following the data set -------------------------------------------------------------------

qint64 TDBGridEh::CurrentRow() const {
    TADODataSet* dataSet = DataSet();
    // Turns the 1-based record number into a 0-based row; a record number of 0 also ends as -1,
    // meaning none.
    return dataSet && !m_model->Suspended() ? dataSet->RecNo() - 1 : -1;
}

void TDBGridEh::UpdateScrollBars() {
    const int rows = m_model->rowCount();
    const int page = VisibleRowCount();
    // The top row stops where the last page is full: 100 rows with 9 to a page give a maximum of
    // 91.
    verticalScrollBar()->setRange(0, std::max(0, rows - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    const std::vector<ColumnSpan> spans = Layout();
    // Only widths are summed here, so it does not matter that Layout() still used the old scroll
    // offset.
    int scrollingWidth = 0;
    for (const ColumnSpan& span : spans)
        if (!span.frozen)
            scrollingWidth += span.width;
    const int room = std::max(0, viewport()->width() - FrozenWidth(spans));
    horizontalScrollBar()->setRange(0, std::max(0, scrollingWidth - room));
    horizontalScrollBar()->setPageStep(std::max(1, room));
    horizontalScrollBar()->setSingleStep(20);
}

void TDBGridEh::RowsReset() {
    // The new range comes first, because a scroll bar cuts a value to its range and
    // ScrollToCurrent() could otherwise stop short of the row.
    UpdateScrollBars();
    CurrentMoved();
}

void TDBGridEh::CurrentMoved() {
    ScrollToCurrent();
    viewport()->update();
}

// Scrolls no further than needed: a row above the view becomes the top row, a row below it the
// last whole one. With 9 rows to a page, row 20 sets the top row to 12, showing 12 to 20.
void TDBGridEh::ScrollToCurrent() {
    const qint64 row = CurrentRow();
    if (row < 0)
        return;
    const int page = VisibleRowCount();
    if (row < TopRow())
        verticalScrollBar()->setValue(int(row));
    else if (row >= TopRow() + page)
        verticalScrollBar()->setValue(int(row - page + 1));
}

void TDBGridEh::MoveToRow(qint64 row) {
    TADODataSet* dataSet = DataSet();
    // Staying on the same row makes no call to the data set. The view is not scrolled here; it
    // follows when the model emits currentMoved.
    if (dataSet && row >= 0 && row < dataSet->RecordCount() && row != dataSet->RecNo() - 1)
        dataSet->SetRecNo(row + 1);
}

void TDBGridEh::MoveBy(qint64 distance) {
    TADODataSet* dataSet = DataSet();
    // An empty data set must leave here, since clamp needs an upper bound that is not below the
    // lower one, and the bound would be -1.
    if (!dataSet || dataSet->IsEmpty())
        return;
    const qint64 target = std::clamp<qint64>(dataSet->RecNo() - 1 + distance, 0, dataSet->RecordCount() - 1);
    MoveToRow(target);
}

// Hidden columns are passed over; when none is visible the selection stays.
void TDBGridEh::SelectEdgeColumn(bool first) {
    for (int i = 0; i < m_columns.Count(); ++i) {
        const int index = first ? i : m_columns.Count() - 1 - i;
        if (m_columns.Items(index)->Visible()) {
            SetSelectedIndex(index);
            return;
        }
    }
}

void TDBGridEh::MoveColumn(int step) {
    // The step gives the direction and must not be 0. With no visible column further that way, the
    // selection stays where it is.
    for (int i = m_selectedIndex + step; i >= 0 && i < m_columns.Count(); i += step) {
        if (m_columns.Items(i)->Visible()) {
            SetSelectedIndex(i);
            return;
        }
    }
}

// ---- painting ---------------------------------------------------------------------------------

void TDBGridEh::PaintFixedCell(QPainter& painter, const QRect& rect, bool raised) {
    painter.fillRect(rect, ColorToQColor(clBtnFace));
    // White edges at the top and left against the shadow at the bottom and right make the cell
    // look raised.
    if (raised) {
        painter.setPen(Qt::white);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    }
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

void TDBGridEh::PaintTitles(QPainter& painter, const std::vector<ColumnSpan>& spans, const QRect& clip) {
    if (!(m_options & dgTitles))
        return;
    const int height = TitleHeight();
    const bool raised = m_titleButtons || (m_optionsEh & dghFixed3D);
    if (IndicatorWidth() > 0)
        PaintFixedCell(painter, QRect(0, 0, IndicatorWidth(), height), raised);
    const int scrollStart = FrozenWidth(spans);
    for (const ColumnSpan& span : spans) {
        painter.save();
        // Keeps a half-scrolled title from being drawn over the frozen ones and the indicator.
        if (!span.frozen)
            painter.setClipRect(QRect(scrollStart, 0, clip.width(), height));
        const QRect rect(span.left, 0, span.width, height);
        PaintFixedCell(painter, rect, raised);
        const TColumnTitleEh* title = span.column->Title();
        QRect textRect = rect.adjusted(3, 1, -3, -1);
        if (title->SortMarker() != smNoneEh) {
            const int size = 7;
            const int x = rect.right() - size - 4;
            const int y = rect.center().y();
            QPolygon triangle;
            if (title->SortMarker() == smUpEh)
                triangle << QPoint(x, y + 2) << QPoint(x + size, y + 2) << QPoint(x + size / 2, y - 3);
            else
                triangle << QPoint(x, y - 2) << QPoint(x + size, y - 2) << QPoint(x + size / 2, y + 3);
            painter.setBrush(ColorToQColor(clBtnShadow));
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(triangle);
            // The text ends before the sort marker: with the title's right edge at 99 the triangle
            // starts at 88 and the text stops at 86.
            textRect.setRight(x - 2);
        }
        painter.setPen(ColorToQColor(clBtnText));
        painter.setFont(font());
        painter.drawText(textRect, TextFlags(title->Alignment(), false), title->Caption());
        painter.restore();
    }
}

void TDBGridEh::PaintIndicator(QPainter& painter, int firstRow, int lastRow) {
    if (IndicatorWidth() == 0)
        return;
    const qint64 current = CurrentRow();
    // firstRow has to be the top row, since positions are counted from it. With no rows, lastRow
    // is below firstRow and nothing is drawn.
    for (int row = firstRow; row <= lastRow; ++row) {
        const QRect rect(0, DataTop() + (row - firstRow) * RowHeight(), IndicatorWidth(), RowHeight());
        PaintFixedCell(painter, rect, m_optionsEh & dghFixed3D);
        if (row == current) {
            const QPoint c = rect.center();
            QPolygon triangle;
            triangle << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() - 2, c.y() + 4)
                     << QPoint(c.x() + 2, c.y());
            painter.setBrush(Qt::black);
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(triangle);
        }
    }
}

// Draws in the pixels just outside the cell, those left free by the shortened cell rectangle, so
// it must run after the cell's own clip is lifted.
void TDBGridEh::PaintGridLines(QPainter& painter, const QRect& cell) {
    painter.setPen(ColorToQColor(kLineColor));
    if (m_options & dgColLines)
        painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
    if (m_options & dgRowLines)
        painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
}

void TDBGridEh::DrawCellContent(const TColumnEh& column, const QRect& rect) {
    m_canvas.FillRect(rect);
    // Reads the row that PaintCell() stored and refills text, alignment and check state in the
    // shared object; the font set there is kept.
    column.GetColCellParams(m_cellParams.Row, m_cellParams);
    if (column.Checkboxes()) {
        m_canvas.DrawCheckBox(rect, m_cellParams.Checked, true);
        return;
    }
    m_canvas.TextRect(CellTextRect(rect), m_cellParams.Text,
                      TextFlags(m_cellParams.Alignment, column.WordWrap()));
}

// Draws in a fixed order: background and content, then the draw handler over them, then the focus
// frame and the grid lines, which the handler cannot cover.
void TDBGridEh::PaintCell(QPainter& painter, const ColumnSpan& span, const QRect& rect, qint64 row,
                          qint64 current) {
    TGridDrawState state;
    if (row == current && ((m_optionsEh & dghRowHighlight) || span.dataCol == m_selectedIndex))
        state |= gdSelected;
    if (row == current && span.dataCol == m_selectedIndex && hasFocus())
        state |= gdFocused;
    // Being selected does not yet mean being highlighted. With dghHighlightFocus set and
    // dghRowHighlight not set, the selected cell takes the highlight colours only while the grid
    // has focus.
    const bool highlighted =
        (state & gdSelected) &&
        ((state & gdFocused) || !(m_optionsEh & dghHighlightFocus) || (m_optionsEh & dghRowHighlight));
    TColor background = highlighted ? clHighlight : Color();
    m_cellParams.Row = row;
    m_cellParams.Font()->Assign(*Font());
    m_cellParams.Font()->SetColor(highlighted ? clHighlightText : clWindowText);
    // Asked after the default font and colours are set and before they reach the canvas, so
    // changes made to the font take effect for this cell.
    if (OnGetCellParams)
        OnGetCellParams(this, span.column, m_cellParams.Font(), background, state, row);
    m_canvas.SetPainter(&painter);
    m_canvas.SetBrushColor(background);
    m_canvas.Font()->Assign(*m_cellParams.Font());
    painter.save();
    // Intersecting keeps the clip PaintRows() set; replacing it would let a half-scrolled cell
    // paint over the frozen columns.
    painter.setClipRect(rect, Qt::IntersectClip);
    DrawCellContent(*span.column, rect);
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, rect, span.dataCol, span.column, state, row);
    painter.restore();
    if (state & gdFocused) {
        painter.save();
        painter.setPen(QPen(ColorToQColor(clWindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Qt draws a one-pixel outline one pixel wider and higher than the rectangle given, hence
        // the adjustment.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    PaintGridLines(painter, rect);
}

void TDBGridEh::PaintRows(QPainter& painter, const std::vector<ColumnSpan>& spans, const QRect& clip) {
    const int rows = m_model->rowCount();
    const int first = TopRow();
    // Includes the partly visible row below the last whole one. With no rows this is -1 and the
    // loops do nothing.
    const int last = std::min(rows - 1, first + VisibleRowCount());
    const qint64 current = CurrentRow();
    const int scrollStart = FrozenWidth(spans);
    const int height = RowHeight();
    const int cellHeight = height - ((m_options & dgRowLines) ? 1 : 0);
    // Scrolled columns are painted first and the frozen ones afterwards, so that the frozen ones
    // end on top.
    for (const bool frozenPass : {false, true}) {
        painter.save();
        if (!frozenPass)
            painter.setClipRect(QRect(scrollStart, DataTop(), std::max(0, clip.right() - scrollStart + 1),
                                      viewport()->height() - DataTop()));
        for (const ColumnSpan& span : spans) {
            if (span.frozen != frozenPass || span.left + span.width < clip.left() || span.left > clip.right())
                continue;
            const int cellWidth = span.width - ((m_options & dgColLines) ? 1 : 0);
            for (int row = first; row <= last; ++row) {
                const QRect rect(span.left, DataTop() + (row - first) * height, cellWidth, cellHeight);
                if (rect.intersects(clip))
                    PaintCell(painter, span, rect, row, current);
            }
        }
        painter.restore();
    }
    // The painter belongs to the running paintEvent() and ends with it, so the canvas must not
    // keep pointing to it.
    m_canvas.SetPainter(nullptr);
    PaintIndicator(painter, first, last);
}

void TDBGridEh::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect clip = event->rect();
    painter.fillRect(clip, ColorToQColor(Color()));
    // Rows are not read while the model is suspended; the area stays plain background, without
    // titles.
    if (m_model->Suspended())
        return;
    const std::vector<ColumnSpan> spans = Layout();
    PaintRows(painter, spans, clip);
    PaintTitles(painter, spans, viewport()->rect());
}

void TDBGridEh::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A lower window holds fewer rows, so the range is renewed first and the current row is then
    // brought back into view.
    UpdateScrollBars();
    ScrollToCurrent();
}

void TDBGridEh::scrollContentsBy(int, int) {
    // Repaints everything, because titles, indicator and frozen columns stay in place while the
    // rest moves.
    viewport()->update();
}

// ---- mouse and keys ---------------------------------------------------------------------------

const TDBGridEh::ColumnSpan* TDBGridEh::ResizeEdgeAt(const std::vector<ColumnSpan>& spans,
                                                     const QPoint& point) const {
    if (!(m_options & dgColumnResize) || point.y() >= TitleHeight())
        return nullptr;
    for (const ColumnSpan& span : spans) {
        const int edge = span.left + span.width;
        // An edge beneath the frozen columns cannot be grabbed. A column starting at 12 with width
        // 64 has its edge at 76 and reacts from 73 to 79; where two edges lie close together, the
        // left column wins.
        if (std::abs(point.x() - edge) <= kResizeGrip && (span.frozen || edge >= FrozenWidth(spans)))
            return &span;
    }
    return nullptr;
}

void TDBGridEh::MoveToPoint(const QPoint& point) {
    // Taken before the row moves, so the column is the one under the pointer at the time of the
    // click. A click below the last row changes neither row nor column.
    const std::vector<ColumnSpan> spans = Layout();
    if (const qint64 row = DataRowAt(point.y()); row >= 0) {
        MoveToRow(row);
        if (const ColumnSpan* span = SpanAt(spans, point.x()))
            SetSelectedIndex(span->dataCol);
    }
}

void TDBGridEh::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    const std::vector<ColumnSpan> spans = Layout();
    if (point.y() < DataTop()) {
        // The edge is tested before the title, so a press that starts a resize does not also
        // become a title click.
        if (const ColumnSpan* edge =
                event->button() == Qt::LeftButton ? ResizeEdgeAt(spans, point) : nullptr) {
            m_resizing = edge->column;
            m_resizeStartX = point.x();
            m_resizeStartWidth = edge->column->Width();
        } else if (const ColumnSpan* span = SpanAt(spans, point.x());
                   span && event->button() == Qt::LeftButton) {
            m_titlePressed = span->column;
        }
    } else {
        MoveToPoint(point);
    }
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    // Runs after the move, so the handler already finds the clicked row and column current.
    if (OnMouseDown)
        OnMouseDown(this, ButtonOf(event->button()), MouseShift(event), point.x(), point.y());
}

void TDBGridEh::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    if (m_resizing) {
        // Measured from the start of the drag, so rounding and limits do not build up: a width of
        // 64 grabbed at 76 and dragged to 90 becomes 78. SetWidth() then applies the column's own
        // limits.
        m_resizing->SetWidth(std::max(kMinColumnWidth, m_resizeStartWidth + point.x() - m_resizeStartX));
        return;
    }
    const bool onEdge = !(event->buttons() & Qt::LeftButton) && ResizeEdgeAt(Layout(), point);
    viewport()->setCursor(onEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TDBGridEh::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    if (m_resizing) {
        m_resizing = nullptr;
        return;
    }
    TColumnEh* pressed = m_titlePressed;
    // Cleared before the handlers run, so a release that arrives during them finds no title
    // pressed.
    m_titlePressed = nullptr;
    // A click counts only when the button is released over the title on which it was pressed.
    if (pressed && point.y() >= 0 && point.y() < DataTop() && ColumnAt(point.x()) == pressed)
        TitleClicked(pressed);
}

// Does not mark a title as pressed, so double-clicking a title gives one title click, from the
// first press and release.
void TDBGridEh::mouseDoubleClickEvent(QMouseEvent* event) {
    m_lastMouse = event->position().toPoint();
    if (m_lastMouse.y() >= DataTop())
        MoveToPoint(m_lastMouse);
    if (OnDblClick)
        OnDblClick(this);
    // The second press of a double click is a press too, marked double.
    if (OnMouseDown)
        OnMouseDown(this, ButtonOf(event->button()), MouseShift(event) | ssDouble, m_lastMouse.x(),
                    m_lastMouse.y());
}

void TDBGridEh::TitleClicked(TColumnEh* column) {
    // Read before the handlers, since the first of them may free the column. The later check
    // compares pointers only and does not touch the column.
    const int index = column->Index();
    if (OnTitleClick)
        OnTitleClick(this, index, column);
    // The handler may have removed the column.
    if (m_titleButtons && OnTitleBtnClick && m_columns.IndexOf(column) >= 0)
        OnTitleBtnClick(this, index, column);
}

void TDBGridEh::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    TADODataSet* dataSet = DataSet();
    switch (event->key()) {
    case Qt::Key_Up:
        MoveBy(-1);
        break;
    case Qt::Key_Down:
        MoveBy(1);
        break;
    case Qt::Key_PageUp:
        MoveBy(-VisibleRowCount());
        break;
    case Qt::Key_PageDown:
        MoveBy(VisibleRowCount());
        break;
    case Qt::Key_Home:
        if (ctrl)
            MoveToRow(0);
        else
            SelectEdgeColumn(true);
        break;
    case Qt::Key_End:
        // Without a data set, Ctrl+End selects the last visible column as End does. With an empty
        // one the row is -1, which MoveToRow() ignores.
        if (ctrl && dataSet)
            MoveToRow(dataSet->RecordCount() - 1);
        else
            SelectEdgeColumn(false);
        break;
    case Qt::Key_Left:
        MoveColumn(-1);
        break;
    case Qt::Key_Right:
        MoveColumn(1);
        break;
    default:
        // Unhandled keys go to the base class and skip the accept below, so the base decides
        // whether they travel on to the parent.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
