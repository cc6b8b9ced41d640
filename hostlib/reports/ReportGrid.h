#pragma once

#include <QString>
#include <vector>

class QObject;
class TColumnEh;
class TDBGridEh;
class TField;

// What the export and print actions take from their source: the grid (the source itself, or the
// first grid inside a source frame or panel) and the columns to report, the visible ones that show
// a field of the open data set, in grid order. Columns without a field (the selection check boxes
// of a list) are the screen's own and are left out.
TDBGridEh* ReportGridOf(QObject* source);

struct ReportColumn {
    TColumnEh* column;
    TField* field;
    QString title;
    int width;  // pixels, as on screen
    bool coded; // shows the text of a code (pick list and key list)
};
std::vector<ReportColumn> ReportColumns(TDBGridEh* grid);

// Rows the grid shows (0 without an open data set).
qint64 ReportRowCount(TDBGridEh* grid);
