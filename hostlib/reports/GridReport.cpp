/*
 * Prints a grid as a paginated table. The constructor captures columns, row count, fonts and table
 * width; Measure derives the page geometry from these and the printer, and PageCount and Print
 * both use it, so their totals agree. Print scales the painter so that PaintPage can draw in
 * points. SetupPrinter has to run before the other two, since it changes the page they measure.
 * Cell texts are read from the grid's columns during painting, so the grid must outlive the
 * report.
 */
#include "reports/GridReport.h"

#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0; // screen pixels at 96 dpi
constexpr double kFontPoints = 9;
constexpr double kTitlePoints = 14;
constexpr double kCellPadding = 2;

Qt::Alignment CellAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QRectF PageRect(const QPrinter& printer) {
    return printer.pageLayout().paintRect(QPageLayout::Point);
}

} // namespace

struct GridReport::Metrics {
    QRectF page;      // points, origin at the printable area's top left
    double scale = 1; // column widths shrunk to the page width
    double rowHeight = 0;
    double titleHeight = 0;
    double footHeight = 0;
    qint64 rowsPerPage = 1;
};

GridReport::GridReport(TDBGridEh* grid, const QString& title)
    : m_grid(grid)
    , m_title(title)
    , m_columns(ReportColumns(grid))
    , m_rows(ReportRowCount(grid))
    , m_tableWidth(0) {
    // A width of 0 or less counts as one pixel, here and in PaintPage, so both arrive at the same
    // total. A 100-pixel column takes 75 points.
    for (const ReportColumn& column : m_columns)
        m_tableWidth += std::max(column.width, 1) * kPointsPerPixel;
    m_font = grid ? grid->font() : QFont();
    m_font.setPixelSize(int(kFontPoints)); // painter units are points
    m_titleFont = m_font;
    m_titleFont.setPixelSize(int(kTitlePoints));
    m_titleFont.setBold(true);
}

void GridReport::SetupPrinter(QPrinter& printer) const {
    // Portrait is set first so that the width test does not depend on the orientation left by an
    // earlier call.
    printer.setPageOrientation(QPageLayout::Portrait);
    if (m_tableWidth > PageRect(printer).width())
        printer.setPageOrientation(QPageLayout::Landscape);
}

GridReport::Metrics GridReport::Measure(const QPrinter& printer) const {
    Metrics metrics;
    const QRectF paint = PageRect(printer);
    metrics.page = QRectF(0, 0, paint.width(), paint.height());
    // Shrinks but never enlarges: a table 1000 points wide on an 800-point page gives 0.8.
    metrics.scale = m_tableWidth > metrics.page.width() ? metrics.page.width() / m_tableWidth : 1.0;
    metrics.rowHeight = std::ceil(QFontMetricsF(m_font).height() * 1.5);
    metrics.titleHeight = m_title.isEmpty() ? 0 : std::ceil(QFontMetricsF(m_titleFont).height() * 1.8);
    metrics.footHeight = metrics.rowHeight * 1.5;
    // The last rowHeight is the column-title row. With a page of 800, title 30, foot 24 and rows
    // of 16, the body is 730 and holds 45 rows.
    const double body = metrics.page.height() - metrics.titleHeight - metrics.footHeight - metrics.rowHeight;
    // At least one row, even on a tiny page, because PageCount divides by this number.
    metrics.rowsPerPage = std::max<qint64>(1, qint64(body / metrics.rowHeight));
    return metrics;
}

int GridReport::PageCount(const QPrinter& printer) const {
    const Metrics metrics = Measure(printer);
    // Rounds up: 101 rows at 45 a page make (101 + 44) / 45 = 3 pages. A grid without rows still
    // gets one page with its headings.
    return int(std::max<qint64>(1, (m_rows + metrics.rowsPerPage - 1) / metrics.rowsPerPage));
}

void GridReport::Print(QPrinter& printer) const {
    const Metrics metrics = Measure(printer);
    const int pages = PageCount(printer);
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    const double pointsToDevice = printer.resolution() / 72.0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        // Without the matching restore the scale factors would multiply from page to page.
        painter.save();
        painter.scale(pointsToDevice, pointsToDevice);
        PaintPage(painter, metrics, page, pages);
        painter.restore();
    }
}

void GridReport::PaintPage(QPainter& painter, const Metrics& metrics, int page, int pages) const {
    double y = 0;
    if (!m_title.isEmpty()) {
        painter.setFont(m_titleFont);
        painter.drawText(QRectF(0, 0, metrics.page.width(), metrics.titleHeight), Qt::AlignCenter, m_title);
        y = metrics.titleHeight;
    }
    painter.setFont(m_font);
    const QFontMetricsF fonts(m_font);
    // Captures y by reference, so a cell lands on whichever row y has reached. The table's scale
    // narrows columns but not the font, so text that no longer fits ends in an ellipsis.
    const auto cell = [&](double x, double width, const QString& text, Qt::Alignment alignment) {
        const QRectF rect(x, y, width, metrics.rowHeight);
        painter.drawRect(rect);
        const QRectF inner = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter.drawText(inner, alignment, fonts.elidedText(text, Qt::ElideRight, inner.width()));
    };
    painter.setPen(QPen(Qt::black, 0.5));
    double x = 0;
    painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
    for (const ReportColumn& column : m_columns) {
        const double width = std::max(column.width, 1) * kPointsPerPixel * metrics.scale;
        cell(x, width, column.title, Qt::AlignCenter);
        x += width;
    }
    painter.setBrush(Qt::NoBrush);
    y += metrics.rowHeight;
    // Pages count from 0: with 45 rows a page, page 2 paints rows 90 to 134, or fewer when the
    // grid ends sooner.
    const qint64 first = qint64(page) * metrics.rowsPerPage;
    const qint64 last = std::min(m_rows, first + metrics.rowsPerPage);
    for (qint64 row = first; row < last; ++row, y += metrics.rowHeight) {
        x = 0;
        for (const ReportColumn& column : m_columns) {
            const double width = std::max(column.width, 1) * kPointsPerPixel * metrics.scale;
            const QString text = column.column->Checkboxes()
                                     ? (column.column->Checked(row) ? QStringLiteral("√") : QString())
                                     : column.column->DisplayText(row);
            cell(x, width, text, CellAlignment(column.column->Alignment()));
            x += width;
        }
    }
    painter.drawText(
        QRectF(0, metrics.page.height() - metrics.footHeight, metrics.page.width(), metrics.footHeight),
        Qt::AlignCenter, QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
}
