/*
 * Drives the grid with mouse and key events and checks both directions of the link: input moves
 * the data set, and moves of the data set scroll the grid. The other tests cover geometry: hit
 * testing, frozen columns, width limits, resizing and auto fit. Each test calls Open before it
 * touches the grid. Grid rows count from 0 while RecNo counts from 1, so a click on row 4 gives
 * RecNo 5.
 */
#include "platform/ehlib/GridFixture.h"

#include <QScrollBar>

namespace {

class DBGridEhTest : public GridFixture {};

TEST_F(DBGridEhTest, AClickMovesTheDataSetAndThenReportsThePress) {
    Open(20);
    // Start values that the click cannot produce, so a handler that never runs is noticed.
    qint64 recNoSeen = -1;
    TMouseButton buttonSeen = mbMiddle;
    TShiftState shiftSeen;
    grid->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState shift, int, int) {
        recNoSeen = dataSet->RecNo();
        buttonSeen = button;
        shiftSeen = shift;
    };
    Click(CellCenter(1, 4), Qt::ControlModifier);
    EXPECT_EQ(dataSet->RecNo(), 5);
    EXPECT_EQ(recNoSeen, 5) << "the handler sees the clicked row as current";
    EXPECT_EQ(buttonSeen, mbLeft);
    EXPECT_TRUE(shiftSeen & ssCtrl);
    EXPECT_EQ(grid->SelectedIndex(), 1);
    EXPECT_EQ(grid->SelectedField()->FieldName(), QStringLiteral("vc_name"));

    Click(CellCenter(0, 2), {}, Qt::RightButton);
    EXPECT_EQ(dataSet->RecNo(), 3);
    EXPECT_EQ(buttonSeen, mbRight);
}

TEST_F(DBGridEhTest, MapsPointsToGridCellsRowsAndColumns) {
    Open(3);
    const QPoint title(grid->CellRect(grid->Columns()->Items(1), 0).center().x(), grid->TitleHeight() / 2);
    const QPoint indicator(3, CellCenter(0, 1).y());
    const QPoint belowLastRow(CellCenter(0, 0).x(), grid->TitleHeight() + grid->RowHeight() * 5);
    // x and y count the indicator and the title as 0, so cell (2, 2) is (3, 3); below the last row
    // both are -1. ColumnAt looks at the x position alone: below the rows it still finds column 0,
    // and over the indicator it finds none. In column and row, -1 means nothing was hit.
    struct Case {
        QPoint point;
        int x, y;
        int column;
        qint64 row;
    } cases[] = {
        {CellCenter(0, 0), 1, 1, 0, 0}, {CellCenter(2, 2), 3, 3, 2, 2}, {title, 2, 0, 1, -1},
        {indicator, 0, 2, -1, 1},       {belowLastRow, -1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        const TGridCoord coord = grid->MouseCoord(c.point.x(), c.point.y());
        EXPECT_EQ(coord.X, c.x) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(coord.Y, c.y) << c.point.x() << "," << c.point.y();
        TColumnEh* column = grid->ColumnAt(c.point.x());
        EXPECT_EQ(column ? column->Index() : -1, c.column);
        EXPECT_EQ(grid->DataRowAt(c.point.y()), c.row);
    }
}

TEST_F(DBGridEhTest, TitleClicksRaiseTheTitleEventAndTheButtonEventOnlyWithTitleButtons) {
    Open(3);
    QStringList seen;
    grid->OnTitleClick = [&](TObject*, int col, TColumnEh* column) {
        seen << QStringLiteral("title %1 %2").arg(col).arg(column->FieldName());
    };
    grid->OnTitleBtnClick = [&](TObject*, int col, TColumnEh*) {
        seen << QStringLiteral("button %1").arg(col);
    };
    const QPoint title(CellCenter(1, 0).x(), grid->TitleHeight() / 2);
    Click(title);
    grid->SetTitleButtons(true);
    Click(title);
    // The first click adds only a title entry; the second adds title, then button, in that order.
    EXPECT_EQ(seen, (QStringList{"title 1 vc_name", "title 1 vc_name", "button 1"}));
    EXPECT_EQ(dataSet->RecNo(), 1) << "a title click does not move the data set";
}

TEST_F(DBGridEhTest, KeysMoveTheDataSetAndTheGridScrollsToTheCurrentRow) {
    Open(1000);
    grid->SetFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(dataSet->RecNo(), 2);
    QTest::keyClick(grid, Qt::Key_PageDown);
    // A page is the number of visible rows; with 1000 rows the end does not cut the move short.
    EXPECT_EQ(dataSet->RecNo(), 2 + grid->VisibleRowCount());
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(dataSet->RecNo(), 1000);
    EXPECT_EQ(grid->TopRow(), 1000 - grid->VisibleRowCount());
    // A move made by code is followed too.
    dataSet->Locate(QStringLiteral("l_id"), 10);
    // l_id 10 is row 9. The view comes from further down and scrolls just far enough, so the row
    // ends up on top.
    EXPECT_EQ(grid->TopRow(), 9);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(dataSet->RecNo(), 1);
    EXPECT_EQ(grid->TopRow(), 0);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->SelectedIndex(), 1);
}

TEST_F(DBGridEhTest, FrozenColumnsStayWhenTheOthersScrollSideways) {
    // Three columns of 120 need 360, more than the form's 260, so the bar has room to move by 60.
    Open(3, {260, 200});
    grid->SetFrozenCols(1);
    const int frozenX = CellCenter(0, 0).x();
    const int scrolledX = CellCenter(1, 0).x();
    grid->horizontalScrollBar()->setValue(60);
    EXPECT_EQ(CellCenter(0, 0).x(), frozenX);
    EXPECT_EQ(CellCenter(1, 0).x(), scrolledX - 60);
    // A point left of the frozen edge belongs to the frozen column even where a scrolled one lies beneath.
    EXPECT_EQ(grid->ColumnAt(frozenX)->Index(), 0);
}

TEST_F(DBGridEhTest, ColumnWidthStaysWithinItsLimitsAndIndexMovesTheColumn) {
    Open(3);
    TColumnEh* column = grid->Columns()->Items(2);
    column->SetMinWidth(30);
    column->SetMaxWidth(50);
    column->SetWidth(10);
    EXPECT_EQ(column->Width(), 30);
    column->SetWidth(99);
    EXPECT_EQ(column->Width(), 50);
    column->SetIndex(0);
    EXPECT_EQ(grid->Columns()->Items(0)->FieldName(), QStringLiteral("l_state"));
    // With three columns only 0 to 2 are valid; 7 is ignored, not cut to the last place.
    column->SetIndex(7);
    EXPECT_EQ(column->Index(), 0);
    // Free takes the column out of both the grid and the model; the pointer must not be used
    // afterwards.
    column->Free();
    EXPECT_EQ(grid->Columns()->Count(), 2);
    EXPECT_EQ(grid->Model()->columnCount(), 2);
}

TEST_F(DBGridEhTest, DraggingATitleEdgeResizesTheColumnWithinItsLimits) {
    Open(3);
    TColumnEh* column = grid->Columns()->Items(0);
    column->SetMaxWidth(150);
    const QRect cell = grid->CellRect(column, 0);
    // QRect::right() is the last pixel inside the cell, so + 1 is the edge itself.
    const QPoint edge(cell.right() + 1, grid->TitleHeight() / 2);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(80, 0)),
                     grid->viewport()->mapToGlobal(QPointF(edge)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, edge + QPoint(80, 0));
    // 120 + 80 would be 200; the limit stops it at 150.
    EXPECT_EQ(column->Width(), 150);
}

TEST_F(DBGridEhTest, AutoFitGivesTheRoomLeftToTheFittingColumns) {
    Open(3, {600, 200});
    grid->Columns()->Items(1)->SetAutoFitColWidth(true);
    grid->SetAutoFitColWidths(true);
    const int room = grid->viewport()->width() - 12; // less the indicator
    const QRect last = grid->CellRect(grid->Columns()->Items(2), 0);
    // room + 12 is the full viewport width, so the last column must end at the right edge. With a
    // viewport of 600 the middle column would be drawn 588 - 240 = 348 wide.
    EXPECT_EQ(last.left() + 120, room + 12);
    EXPECT_EQ(grid->Columns()->Items(1)->Width(), 120) << "the designed width is kept";
}

} // namespace
