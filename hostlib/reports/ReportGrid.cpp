/*
 * Finds the grid behind an action's source and lists the columns to report. A null source gives a
 * null grid, which ReportColumns and ReportRowCount take without harm, answering no columns and 0
 * rows, so callers can chain the calls and test only the final result.
 */
#include "reports/ReportGrid.h"

#include "dataset/ADODataSet.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "vcl/Classes.h"

#include <QObject>

TDBGridEh* ReportGridOf(QObject* source) {
    if (!source)
        return nullptr;
    if (auto* grid = qobject_cast<TDBGridEh*>(source))
        return grid;
    return source->findChild<TDBGridEh*>();
}

std::vector<ReportColumn> ReportColumns(TDBGridEh* grid) {
    std::vector<ReportColumn> columns;
    if (!grid || !grid->DataSet())
        return columns;
    TDBGridColumnsEh* all = grid->Columns();
    for (int i = 0; i < all->Count(); ++i) {
        TColumnEh* column = all->Items(i);
        TField* field = column->Field();
        if (!column->Visible() || !field)
            continue;
        columns.push_back(
            {column, field, column->Title()->Caption(), column->Width(), column->KeyList()->Count() > 0});
    }
    return columns;
}

qint64 ReportRowCount(TDBGridEh* grid) {
    return grid && grid->DataSet() ? grid->DataSet()->RecordCount() : 0;
}
