/*
 * Exports a grid to an xlsx workbook through libxlsxwriter. WriteGridWorkbook opens the workbook,
 * lets a SheetWriter fill it and closes it, returning an empty text on success or a message for
 * the user. SheetWriter settles a kind and a cell format for each column once, then walks the rows
 * by position, starting a further sheet when one is full. The library runs in constant-memory
 * mode, where a row is flushed once a later one begins, so cells have to be written in ascending
 * row order.
 */
#include "reports/GridWorkbook.h"

#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "format/FormatSettings.h"
#include "reports/ExcelNumberFormat.h"
#include "reports/ReportGrid.h"

#include <QByteArray>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Row limit of an xlsx sheet, counting the title and heading rows.
constexpr lxw_row_t kSheetRows = 1'048'576;
// Longest text an xlsx cell can hold, in characters.
constexpr qsizetype kMaxCellText = 32'767;
constexpr double kExactIntegers = 9007199254740992.0; // 2^53: beyond it a double loses digits

// Decides how a column's cells are written. Coded takes its text from the grid column, Text from
// the field.
enum class CellKind { Text, Coded, Number, Date, Boolean };

struct SheetColumn {
    ReportColumn report;
    CellKind kind;
    // Owned by the workbook, not by this struct; null when the column needs no format.
    lxw_format* format;
};

CellKind KindOf(const ReportColumn& column) {
    // Coded and checkbox columns are settled before the field type is looked at, so a coded
    // integer is written as its shown text, not as a number.
    if (column.coded)
        return CellKind::Coded;
    if (column.column->Checkboxes())
        return CellKind::Boolean;
    switch (column.field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        return CellKind::Number;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return CellKind::Date;
    case ftBoolean:
        return CellKind::Boolean;
    default:
        return CellKind::Text;
    }
}

// The pattern the grid shows a date field in when it has no display format of its own.
QString DefaultDatePattern(TFieldType type) {
    const TFormatSettings& settings = FormatSettings();
    if (type == ftDate)
        return settings.ShortDateFormat;
    if (type == ftTime)
        return settings.LongTimeFormat;
    return settings.ShortDateFormat + u' ' + settings.LongTimeFormat;
}

// Needs kind to be set already, since the kind picks the pattern language. Text, coded and boolean
// columns give an empty pattern, which NumberFormat turns into no format.
QString ColumnFormat(const SheetColumn& column) {
    const TField* field = column.report.field;
    if (column.kind == CellKind::Number)
        return ExcelNumberFormat(field->DisplayFormat());
    if (column.kind == CellKind::Date)
        return ExcelDateFormat(field->DisplayFormat().isEmpty() ? DefaultDatePattern(field->DataType())
                                                                : field->DisplayFormat());
    return {};
}

lxw_format* NumberFormat(lxw_workbook* workbook, const QString& pattern) {
    if (pattern.isEmpty())
        return nullptr;
    lxw_format* format = workbook_add_format(workbook);
    format_set_num_format(format, pattern.toUtf8().constData());
    return format;
}

// A sheet name the spreadsheet accepts: no []:*?/\ and at most 31 characters.
QString SheetName(const QString& title, int sheet) {
    QString name = title.trimmed();
    for (QChar& c : name)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    // The number is added from the second sheet on, and the title is shortened to make room: a
    // 40-character title on sheet 2 keeps 28 characters plus "(2)", 31 in all.
    const QString suffix = sheet > 1 ? QStringLiteral("(%1)").arg(sheet) : QString();
    return name.left(31 - suffix.size()) + suffix;
}

// Success gives an empty text, which WriteGridWorkbook passes on as its own sign of success.
QString WriterError(lxw_error error) {
    switch (error) {
    case LXW_NO_ERROR:
        return {};
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足。");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("无法创建文件。");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("无法创建临时文件。");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("写入文件时出错，磁盘空间可能不足。");
    default:
        return QStringLiteral("写入文件时出错（错误码 %1）。").arg(int(error));
    }
}

// Fills one workbook from one grid. The workbook, the data set and the grid's columns are borrowed
// and must outlive it; the grid and its data set must not be null.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* workbook, TDBGridEh* grid, const QString& title, bool showTitle)
        : m_workbook(workbook)
        , m_dataSet(grid->DataSet())
        , m_title(title)
        , m_showTitle(showTitle && !title.isEmpty()) {
        m_titleFormat = workbook_add_format(workbook);
        format_set_bold(m_titleFormat);
        format_set_font_size(m_titleFormat, 14);
        m_headerFormat = workbook_add_format(workbook);
        format_set_bold(m_headerFormat);
        format_set_align(m_headerFormat, LXW_ALIGN_CENTER);
        format_set_bottom(m_headerFormat, LXW_BORDER_THIN);
        format_set_bg_color(m_headerFormat, 0xE8E8E8);
        for (const ReportColumn& report : ReportColumns(grid)) {
            SheetColumn column{report, KindOf(report), nullptr};
            column.format = NumberFormat(workbook, ColumnFormat(column));
            m_columns.push_back(column);
        }
    }

    lxw_error Write() {
        const qint64 rows = m_dataSet->RecordCount();
        const lxw_row_t firstDataRow = m_showTitle ? 2 : 1;
        // With a title, rows 0 and 1 are taken and 1,048,574 remain for data; without one,
        // 1,048,575.
        const qint64 rowsPerSheet = qint64(kSheetRows - firstDataRow);
        qint64 position = 0;
        int sheet = 0;
        // The body runs at least once, so an empty data set still gives a sheet with headings.
        // Without a title row, 2,000,000 records put 1,048,575 on the first sheet and 951,425 on
        // the second.
        do {
            lxw_worksheet* worksheet =
                workbook_add_worksheet(m_workbook, SheetName(m_title, ++sheet).toUtf8().constData());
            if (!worksheet)
                return LXW_ERROR_MEMORY_MALLOC_FAILED;
            if (const lxw_error error = WriteHead(worksheet))
                return error;
            const qint64 end = qMin(rows, position + rowsPerSheet);
            // position runs on across sheets, while row starts afresh on each.
            for (lxw_row_t row = firstDataRow; position < end; ++position, ++row)
                if (const lxw_error error = WriteRow(worksheet, row, position))
                    return error;
        } while (position < rows);
        return LXW_NO_ERROR;
    }

private:
    lxw_error WriteHead(lxw_worksheet* worksheet) {
        const lxw_row_t headerRow = m_showTitle ? 1 : 0;
        for (size_t c = 0; c < m_columns.size(); ++c)
            worksheet_set_column_pixels(worksheet, lxw_col_t(c), lxw_col_t(c),
                                        qMax(m_columns[c].report.width, 1), nullptr);
        // The argument is the number of rows kept in view: 2 with a title, 1 without.
        worksheet_freeze_panes(worksheet, headerRow + 1, 0);
        if (m_showTitle)
            if (const lxw_error error =
                    worksheet_write_string(worksheet, 0, 0, m_title.toUtf8().constData(), m_titleFormat))
                return error;
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (const lxw_error error =
                    worksheet_write_string(worksheet, headerRow, lxw_col_t(c),
                                           m_columns[c].report.title.toUtf8().constData(), m_headerFormat))
                return error;
        return LXW_NO_ERROR;
    }

    lxw_error WriteRow(lxw_worksheet* worksheet, lxw_row_t row, qint64 position) {
        // The grid column is asked by position but the field by bookmark, so both are needed
        // below.
        const data::Bookmark bookmark = m_dataSet->RowAt(position);
        const data::Recordset& recordset = *m_dataSet->Recordset();
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const SheetColumn& column = m_columns[c];
            const TField* field = column.report.field;
            const lxw_col_t col = lxw_col_t(c);
            // A null leaves its cell unwritten whatever the column's kind, so it stays blank
            // instead of turning into 0 or FALSE.
            if (field->IsNullOfRow(bookmark))
                continue;
            lxw_error error = LXW_NO_ERROR;
            switch (column.kind) {
            case CellKind::Coded:
                error = WriteText(worksheet, row, col, column.report.column->DisplayText(position),
                                  column.format);
                break;
            case CellKind::Text:
                error = WriteText(worksheet, row, col, field->DisplayTextOfRow(bookmark), column.format);
                break;
            case CellKind::Number:
                error = WriteNumber(worksheet, row, col, column, bookmark);
                break;
            case CellKind::Date:
                error = WriteDate(worksheet, row, col, column, recordset, bookmark);
                break;
            case CellKind::Boolean:
                error = worksheet_write_boolean(worksheet, row, col, field->ValueOfRow(bookmark).toBool(),
                                                column.format);
                break;
            }
            if (error)
                return error;
        }
        return LXW_NO_ERROR;
    }

    static lxw_error WriteText(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const QString& text,
                               lxw_format* format) {
        if (text.isEmpty())
            return LXW_NO_ERROR;
        // Longer text is cut, because the library refuses an over-long string with an error, and
        // that would end the export.
        const QByteArray utf8 = (text.size() > kMaxCellText ? text.left(kMaxCellText) : text).toUtf8();
        return worksheet_write_string(worksheet, row, col, utf8.constData(), format);
    }

    static lxw_error WriteNumber(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                 const SheetColumn& column, data::Bookmark bookmark) {
        const TField* field = column.report.field;
        // The double may already be rounded: 9007199254740993 arrives as 9007199254740992, which
        // still meets the limit, so the text is taken from the field instead.
        const double value = field->AsFloatOfRow(bookmark);
        if (std::fabs(value) >= kExactIntegers) // kept whole as the grid shows it
            return WriteText(worksheet, row, col, field->DisplayTextOfRow(bookmark), column.format);
        return worksheet_write_number(worksheet, row, col, value, column.format);
    }

    // OLE dates count from 1899-12-30 and the sheet's serials from 1900-01-00 with a day 1900-02-29
    // that never was: they agree from 1 March 1900 on and are one day apart before; a date before
    // 1900 has no serial and is written as the grid shows it.
    static lxw_error WriteDate(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                               const SheetColumn& column, const data::Recordset& recordset,
                               data::Bookmark bookmark) {
        const TField* field = column.report.field;
        const double oleDate = recordset.timestampAt(bookmark, field->RecordsetField()).toOleDate();
        // A time stored with a day, such as 2.75, is written as 0.75, which is 18:00.
        if (field->DataType() == ftTime) // the time of day alone: the serial's fraction
            return worksheet_write_number(worksheet, row, col, oleDate - std::floor(oleDate), column.format);
        // 1 March 1900 is 61 in both counts, the first day on which they agree.
        if (oleDate >= 61)
            return worksheet_write_number(worksheet, row, col, oleDate, column.format);
        // 1 January 1900 is OLE day 2 and serial 1; 28 February is 60 and becomes 59, so serial
        // 60, the day that never was, is not produced.
        if (oleDate >= 2)
            return worksheet_write_number(worksheet, row, col, oleDate - 1, column.format);
        return WriteText(worksheet, row, col, field->DisplayTextOfRow(bookmark), nullptr);
    }

    lxw_workbook* m_workbook;
    TADODataSet* m_dataSet;
    QString m_title;
    bool m_showTitle;
    lxw_format* m_titleFormat;
    lxw_format* m_headerFormat;
    std::vector<SheetColumn> m_columns;
};

} // namespace

QString WriteGridWorkbook(TDBGridEh* grid, const QString& path, const QString& title, bool showTitle,
                          const QString& scratchFolder) {
    if (!grid || !grid->DataSet())
        return QStringLiteral("没有可导出的数据。");
    // Held in a variable so that the bytes outlive the call to workbook_new_opt: options.tmpdir
    // points into them.
    QByteArray scratch = scratchFolder.toLocal8Bit();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // Null lets the library use its default temporary folder. Constant-memory mode keeps row data
    // in temporary files, so the folder needs room for a large export.
    options.tmpdir = scratch.isEmpty() ? nullptr : scratch.data();
    lxw_workbook* workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
    if (!workbook)
        return WriterError(LXW_ERROR_CREATING_XLSX_FILE);
    const lxw_error written = SheetWriter(workbook, grid, title, showTitle).Write();
    const lxw_error closed = workbook_close(workbook); // frees the workbook in every case
    // An error from writing is the earlier cause and wins; the closing error is reported when
    // writing went well.
    return WriterError(written ? written : closed);
}
