#pragma once

#include "ehlib/ColCellParamsEh.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridColumnsEh.h"
#include "ehlib/DBGridEhModel.h"
#include "ehlib/GridCanvasEh.h"
#include "ehlib/GridTypesEh.h"
#include "vcl/WinControl.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class TADODataSet;
class TDataSource;
class TField;

// The data grid: a title row, an indicator column and columns over the fields of the data set of
// its data source, drawn from its model (TDBGridEhModel) row by row on screen only: uniform rows,
// so opening and scrolling a million rows costs what a hundred do. The grid's current row is the
// data set's current row; clicks and keys move the data set, and the grid follows it.
//
// Drawing a data cell: the cell's parameters start as the grid's colour and font (highlight
// colours for a selected cell), OnGetCellParams may change them, the grid draws the cell (text,
// or a check box), then OnDrawColumnCell may draw over it with Canvas() set to those parameters.
// Every event names the row by its 0-based position in the data set's order.
//
// The first FrozenCols visible columns stay in place when the others scroll sideways.
class TDBGridEh : public QAbstractScrollArea, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(int FrozenCols READ FrozenCols WRITE SetFrozenCols)
    Q_PROPERTY(bool TitleButtons READ TitleButtons WRITE SetTitleButtons)
    Q_PROPERTY(bool AutoFitColWidths READ AutoFitColWidths WRITE SetAutoFitColWidths)

public:
    using TDrawColumnCellEvent = std::function<void(TObject* Sender, const QRect& Rect, int DataCol,
                                                    TColumnEh* Column, TGridDrawState State, qint64 Row)>;
    using TGetCellParamsEvent = std::function<void(TObject* Sender, TColumnEh* Column, TFont* AFont,
                                                   TColor& Background, TGridDrawState State, qint64 Row)>;
    using TTitleClickEvent = std::function<void(TObject* Sender, int ACol, TColumnEh* Column)>;
    using TMouseEvent =
        std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

    explicit TDBGridEh(QObject* AOwner = nullptr);
    ~TDBGridEh() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* value);
    // The data set shown (linked and active); nullptr otherwise.
    TADODataSet* DataSet() const { return m_model->DataSet(); }
    TDBGridEhModel* Model() const { return m_model.get(); }

    TDBGridColumnsEh* Columns() { return &m_columns; }
    const TDBGridColumnsEh* Columns() const { return &m_columns; }

    TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions value);
    TDBGridEhOptions OptionsEh() const { return m_optionsEh; }
    void SetOptionsEh(TDBGridEhOptions value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);
    bool Flat() const { return m_flat; }
    void SetFlat(bool value);
    int FrozenCols() const { return m_frozenCols; }
    void SetFrozenCols(int value);
    // Titles drawn as buttons; a click on one raises OnTitleBtnClick.
    bool TitleButtons() const { return m_titleButtons; }
    void SetTitleButtons(bool value);
    bool AutoFitColWidths() const { return m_autoFit; }
    void SetAutoFitColWidths(bool value);

    // The current column (index among Columns), its field (nullptr for none).
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int value);
    TField* SelectedField() const;

    // Geometry. Points are in the grid's client area (where mouse events report them).
    int IndicatorOffset() const { return (m_options & dgIndicator) ? 1 : 0; }
    int TitleOffset() const { return (m_options & dgTitles) ? 1 : 0; }
    int RowHeight() const;
    int TitleHeight() const;
    TGridCoord MouseCoord(int X, int Y) const;
    // The column under X (nullptr over the indicator or beyond the last column), the data row under
    // Y (-1 over the title or below the last row).
    TColumnEh* ColumnAt(int X) const;
    qint64 DataRowAt(int Y) const;
    // The rectangle of a column's cell in a data row; empty when not on screen.
    QRect CellRect(const TColumnEh* column, qint64 row) const;
    // Where a cell's text goes: the cell less a margin of 2 pixels (1 inside the raised edge of 3-D
    // data cells), one less above and below when the grid is flat.
    QRect CellTextRect(const QRect& cell) const;
    int TopRow() const;
    // Rows that fit fully on screen.
    int VisibleRowCount() const;
    // Where the last mouse event happened, in client coordinates.
    QPoint LastMousePos() const { return m_lastMouse; }

    // The canvas of the cell being drawn (inside OnDrawColumnCell).
    TGridCanvasEh* Canvas() { return &m_canvas; }

    // Scrolls so that the data set's current row is on screen.
    void ScrollToCurrent();

    TNotifyEvent OnDblClick;
    TDrawColumnCellEvent OnDrawColumnCell;
    TGetCellParamsEvent OnGetCellParams;
    // A click on a column title, with or without title buttons.
    TTitleClickEvent OnTitleClick;
    // A click on a column title while title buttons are on.
    TTitleClickEvent OnTitleBtnClick;
    // A button pressed over the grid, after the grid moved to the clicked row and column.
    TMouseEvent OnMouseDown;

    // For TDBGridColumnsEh and TColumnEh.
    void ColumnsChanged();
    void ColumnChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

private:
    struct ColumnSpan {
        TColumnEh* column;
        int dataCol; // index among Columns
        int left;    // client x, after horizontal scrolling for scrolling columns
        int width;
        bool frozen;
    };

    std::vector<ColumnSpan> Layout() const;
    std::vector<int> DisplayWidths(const std::vector<int>& visible) const;
    int IndicatorWidth() const;
    int DataTop() const { return TitleHeight(); }
    int FrozenWidth(const std::vector<ColumnSpan>& spans) const;
    void UpdateScrollBars();
    void RowsReset();
    void CurrentMoved();
    qint64 CurrentRow() const;
    void MoveToRow(qint64 row);
    // Makes the row and column under a point current.
    void MoveToPoint(const QPoint& point);
    void MoveBy(qint64 distance);
    void MoveColumn(int step);
    void SelectEdgeColumn(bool first);

    void PaintTitles(QPainter& painter, const std::vector<ColumnSpan>& spans, const QRect& clip);
    void PaintIndicator(QPainter& painter, int firstRow, int lastRow);
    void PaintRows(QPainter& painter, const std::vector<ColumnSpan>& spans, const QRect& clip);
    void PaintCell(QPainter& painter, const ColumnSpan& span, const QRect& rect, qint64 row, qint64 current);
    void PaintGridLines(QPainter& painter, const QRect& cell);
    void DrawCellContent(const TColumnEh& column, const QRect& rect);
    void PaintFixedCell(QPainter& painter, const QRect& rect, bool raised);

    const ColumnSpan* SpanAt(const std::vector<ColumnSpan>& spans, int x) const;
    const ColumnSpan* ResizeEdgeAt(const std::vector<ColumnSpan>& spans, const QPoint& point) const;
    void TitleClicked(TColumnEh* column);

    std::unique_ptr<TDBGridEhModel> m_model;
    TDBGridColumnsEh m_columns;
    TDBGridOptions m_options;
    TDBGridEhOptions m_optionsEh;
    bool m_readOnly = false;
    bool m_ctl3D = true;
    bool m_flat = false;
    int m_frozenCols = 0;
    bool m_titleButtons = false;
    bool m_autoFit = false;
    int m_selectedIndex = 0;

    TGridCanvasEh m_canvas;
    TColCellParamsEh m_cellParams;
    QPoint m_lastMouse;
    // Column resizing by dragging a title edge, and the title a press started on.
    TColumnEh* m_resizing = nullptr;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    TColumnEh* m_titlePressed = nullptr;
};
