#pragma once

#include <QString>

class TDBGridEh;

// Writes the report columns and rows of a grid (ReportGrid.h) as one .xlsx workbook at `path`:
// an optional title row, the bold column titles frozen in view, then the rows, cells typed as the
// fields are (see TRepExportExcel.h). Rows are written one after the other and not kept, so a
// million rows need no more memory than a few. `scratchFolder` takes the writer's temporary files.
// Returns the empty text on success, else why it failed (Chinese, for the operator).
QString WriteGridWorkbook(TDBGridEh* grid, const QString& path, const QString& title, bool showTitle,
                          const QString& scratchFolder);
