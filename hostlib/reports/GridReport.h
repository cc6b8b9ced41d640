#pragma once

#include "reports/ReportGrid.h"

#include <QFont>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class TDBGridEh;

// The printed form of a grid: on every page the title, the column titles and as many rows as fit,
// the page number and page count at the foot. Columns keep their on-screen proportions; the page
// turns landscape when they are wider than a portrait page, and the whole table shrinks to the page
// width when they are wider still. Laid out in points, so a preview and a PDF paginate alike.
class GridReport {
public:
    GridReport(TDBGridEh* grid, const QString& title);

    // Turns the printer's page landscape when the columns need it (before painting).
    void SetupPrinter(QPrinter& printer) const;
    int PageCount(const QPrinter& printer) const;
    // Paints every page on the printer (its first page already begun by the printer).
    void Print(QPrinter& printer) const;

private:
    struct Metrics;
    Metrics Measure(const QPrinter& printer) const;
    void PaintPage(QPainter& painter, const Metrics& metrics, int page, int pages) const;

    TDBGridEh* m_grid;
    QString m_title;
    std::vector<ReportColumn> m_columns;
    qint64 m_rows;
    double m_tableWidth; // points at 100 %
    QFont m_font;
    QFont m_titleFont;
};
