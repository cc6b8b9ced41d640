#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reads back a written .xlsx workbook for tests: the parts are taken from the zip with the unzip
// tool and their XML read as the spreadsheet would, so a test sees what a spreadsheet sees: cells
// by reference ("B3") with their type, value and the number format and boldness of their style,
// the frozen panes and the column widths.
struct XlsxCell {
    QString type;   // "n" number, "s" text (inline or shared), "b" boolean
    QString value;  // the number as written, the text, "1"/"0"
    QString format; // number format code of the cell's style; empty for the general one
    bool bold = false;
};

struct XlsxSheet {
    QString name;
    QHash<QString, XlsxCell> cells;
    int rows = 0;         // the last row that holds a cell (1-based)
    QString frozenAt;     // top-left cell of the scrolling pane ("A3"); empty when nothing is frozen
    QList<double> widths; // column widths in characters, by column
    XlsxCell Cell(const QString& ref) const { return cells.value(ref); }
    // The texts of one row, column A on, up to its last cell.
    QStringList RowValues(int row) const;
};

struct XlsxWorkbook {
    QString error; // why the file could not be read; empty when it was
    QList<XlsxSheet> sheets;

    static XlsxWorkbook Read(const QString& path);
    // The raw XML of one part ("xl/worksheets/sheet1.xml"); empty when missing.
    static QByteArray Part(const QString& path, const QString& part);
};
