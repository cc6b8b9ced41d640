/*
 * Reads a workbook part by part through the external unzip program. Read() first loads the styles
 * and the shared strings, because cells refer to both by index, then walks the sheets named in
 * xl/workbook.xml and has ReadSheet resolve those indices into plain cell data. Cells are kept in
 * a hash by reference, so RowValues has to build references again with ColumnName to put a row in
 * order. The XML is streamed once per part, which makes the order of elements matter.
 */
#include "support/host/XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Built-in number formats the writer refers to by id alone.
QString BuiltinFormat(int id) {
    // An id not listed here comes out empty, as the general format does.
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 14:
        return QStringLiteral("m/d/yyyy");
    default:
        return {};
    }
}

// The two lists grow together, one entry for each xf read, and a cell's s attribute indexes both.
struct Styles {
    QList<QString> formats; // by cellXfs index
    QList<bool> bold;
};

// Relies on the order of a styles part: number formats, then fonts, then cellXfs, so that
// everything an xf refers to is already known when it is reached. The two flags keep out the font
// and xf elements that also occur in other sections, which would shift the indices.
Styles ReadStyles(const QByteArray& xml) {
    QHash<int, QString> numFmts;
    QList<bool> fontBold;
    Styles styles;
    QXmlStreamReader reader(xml);
    bool inFonts = false;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isEndElement()) {
            if (name == u"fonts")
                inFonts = false;
            else if (name == u"cellXfs")
                inCellXfs = false;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == u"numFmt")
            numFmts.insert(attributes.value(QLatin1StringView("numFmtId")).toInt(),
                           attributes.value(QLatin1StringView("formatCode")).toString());
        else if (name == u"fonts")
            inFonts = true;
        else if (name == u"cellXfs")
            inCellXfs = true;
        else if (inFonts && name == u"font")
            fontBold.append(false);
        else if (inFonts && name == u"b" && !fontBold.isEmpty())
            fontBold.last() = true;
        else if (inCellXfs && name == u"xf") {
            const int numFmtId = attributes.value(QLatin1StringView("numFmtId")).toInt();
            const int fontId = attributes.value(QLatin1StringView("fontId")).toInt();
            // A format defined in the file wins over the built-in one of the same id.
            styles.formats.append(numFmts.contains(numFmtId) ? numFmts.value(numFmtId)
                                                             : BuiltinFormat(numFmtId));
            styles.bold.append(fontId < fontBold.size() && fontBold[fontId]);
        }
    }
    return styles;
}

// Every si takes a place in the list, even without text, since cells count entries by position.
// The t elements inside it are joined, because formatted text is split into several runs.
QStringList ReadSharedStrings(const QByteArray& xml) {
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t" && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

// "AB12" gives 12; a reference without trailing digits gives 0.
int RowOf(const QString& ref) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+$"));
    return digits.match(ref).captured().toInt();
}

// Collects a cell from its start tag on and stores it at its end tag, when type and value are both
// complete.
XlsxSheet ReadSheet(const QByteArray& xml, const Styles& styles, const QStringList& shared) {
    XlsxSheet sheet;
    QXmlStreamReader reader(xml);
    QString ref;
    XlsxCell cell;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isEndElement() && name == u"c") {
            // The value of a shared text is an index: "3" becomes the fourth shared string. The
            // other two text types already hold their text and are renamed "s", so tests see a
            // single type for text.
            if (cell.type == u"s" && !cell.value.isEmpty())
                cell.value = shared.value(cell.value.toInt());
            else if (cell.type == u"inlineStr" || cell.type == u"str")
                cell.type = QStringLiteral("s");
            sheet.cells.insert(ref, cell);
            sheet.rows = qMax(sheet.rows, RowOf(ref));
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == u"pane" && attributes.value(QLatin1StringView("state")) == u"frozen") {
            sheet.frozenAt = attributes.value(QLatin1StringView("topLeftCell")).toString();
        } else if (name == u"col") {
            const int last = attributes.value(QLatin1StringView("max")).toInt();
            // One col element covers the 1-based range min to max: min 2 and max 4 set widths[1]
            // to widths[3]. Columns before it that have no definition keep the width 0.
            while (sheet.widths.size() < last)
                sheet.widths.append(0);
            for (int c = attributes.value(QLatin1StringView("min")).toInt(); c <= last; ++c)
                sheet.widths[c - 1] = attributes.value(QLatin1StringView("width")).toDouble();
        } else if (name == u"c") {
            ref = attributes.value(QLatin1StringView("r")).toString();
            cell = XlsxCell();
            cell.type = attributes.hasAttribute(QLatin1StringView("t"))
                            ? attributes.value(QLatin1StringView("t")).toString()
                            : QStringLiteral("n");
            const int style = attributes.value(QLatin1StringView("s")).toInt();
            cell.format = styles.formats.value(style);
            cell.bold = styles.bold.value(style);
        } else if (name == u"v" || name == u"t") {
            cell.value += reader.readElementText();
        }
    }
    return sheet;
}

// Takes a 0-based column. Letters have no zero digit, hence the c - 1 in each round: 25 gives "Z",
// and 26 starts as c = 27, gives "A", goes on with c = 1 and ends as "AA".
QString ColumnName(int column) {
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

} // namespace

QStringList XlsxSheet::RowValues(int row) const {
    QStringList values;
    int last = -1;
    // The hash has no order, so the last cell is found by probing. The search gives up at the 65th
    // missing column in a row, which spares an empty row the full 16384 lookups; a cell beyond
    // such a gap is not seen.
    for (int c = 0; c < 16384; ++c) {
        const QString ref = ColumnName(c) + QString::number(row);
        if (cells.contains(ref))
            last = c;
        else if (c > last + 64)
            break;
    }
    for (int c = 0; c <= last; ++c)
        values.append(cells.value(ColumnName(c) + QString::number(row)).value);
    return values;
}

// An unzip that cannot start, takes over a minute or reports an error gives the same empty result
// as a part without content.
QByteArray XlsxWorkbook::Part(const QString& path, const QString& part) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

XlsxWorkbook XlsxWorkbook::Read(const QString& path) {
    XlsxWorkbook workbook;
    const QByteArray book = Part(path, QStringLiteral("xl/workbook.xml"));
    if (book.isEmpty()) {
        workbook.error = QStringLiteral("no xl/workbook.xml in ") + path;
        return workbook;
    }
    // A missing styles or strings part is no error: the lists stay empty, and lookups in them give
    // default values.
    const Styles styles = ReadStyles(Part(path, QStringLiteral("xl/styles.xml")));
    const QStringList shared = ReadSharedStrings(Part(path, QStringLiteral("xl/sharedStrings.xml")));
    QXmlStreamReader reader(book);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"sheet")
            continue;
        // The part is chosen by position: the second sheet listed is read from sheet2.xml.
        const int index = int(workbook.sheets.size()) + 1;
        XlsxSheet sheet =
            ReadSheet(Part(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index)), styles, shared);
        // ReadSheet works with a reader of its own, so this one still stands on the sheet element.
        sheet.name = reader.attributes().value(QLatin1StringView("name")).toString();
        workbook.sheets.append(sheet);
    }
    if (reader.hasError())
        workbook.error = reader.errorString();
    return workbook;
}
