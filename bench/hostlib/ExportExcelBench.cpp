// The Excel export of a 100,000-row settings list (TRepExportExcel, from the grid to the .xlsx file)
// against libxlsxwriter writing the same cells, already converted, with the same formats and
// options: what the export adds to the writer itself. Prints one ratio line.
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "recordset/SettingsRows.h"
#include "reports/TRepExportExcel.h"
#include "support/BenchRatios.h"
#include "vcl/Application.h"
#include "vcl/Classes.h"
#include "vcl/Form.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Sets the grid's rows, the prepared cells and the writer's last sheet row alike, so both
// benchmarks cover 100,000 rows of 17 columns, 1.7 million cells.
constexpr int kRows = 100'000;

// The settings list's visible columns, with their widths.
const struct {
    // Serves as field name and as caption, and as the header text of the direct writer.
    const char* field;
    int width;
} kColumns[] = {{"L_ZTBH", 200},       {"VC_YH", 120},     {"VC_ZH", 100},     {"VC_JXLB", 220},
                {"EN_NLL", 80},        {"L_JXTS", 80},     {"D_BEGIN", 80},    {"D_END", 80},
                {"VC_DYKMMC", 140},    {"VC_JFKMMC", 140}, {"VC_DFKMMC", 140}, {"VC_LXDZKMMC", 140},
                {"VC_LXSDSKMMC", 140}, {"L_JZRQ", 100},    {"L_LLLB", 140},    {"VC_JZLL", 210},
                {"VC_LLR", 80}};

// A settings list in a grid on a form that is not shown. The data set, source and grid are created
// on the form and never deleted here, so the form has to outlive both raw pointers.
struct ListGrid {
    ListGrid() {
        form.resize(900, 500);
        dataSet = new TADODataSet(&form);
        dataSet->SetRecordset(std::shared_ptr<data::Recordset>(settingsrows::build(kRows)));
        auto* source = new TDataSource(&form);
        source->SetDataSet(dataSet);
        grid = new TDBGridEh(&form);
        grid->SetAlign(alClient);
        for (const auto& c : kColumns) {
            TColumnEh* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(c.field));
            column->Title()->SetCaption(QString::fromLatin1(c.field));
            column->SetWidth(c.width);
        }
        // Column 3 is VC_JXLB. Keys and texts pair up by position, so both lists need the same
        // length and order: "01" goes with the first text, "07" with the seventh.
        TColumnEh* jxlb = grid->Columns()->Items(3);
        jxlb->KeyList()->Assign({"01", "02", "03", "04", "05", "06", "07"});
        jxlb->PickList()->Assign({"积数法", "余额法", "积数+分段", "余额+累进分段", "余额+非累进分段",
                                  "余额+当日买入-当日卖出(积数法)", "余额+当日买入-当日卖出(余额法)"});
        grid->SetDataSource(source);
    }
    TForm form;
    TADODataSet* dataSet;
    TDBGridEh* grid;
};

std::unique_ptr<ListGrid> g_list;
// Points at a folder on main's stack, so it is valid only while the benchmarks run.
QTemporaryDir* g_folder;

// Builds the grid on first use rather than at static initialisation, because widgets need the
// QApplication that main creates first.
ListGrid& List() {
    if (!g_list)
        g_list = std::make_unique<ListGrid>();
    return *g_list;
}

// The grid and the action are prepared before the loop, so just ExportToFile is timed. A non-empty
// return value is the error text and fails the benchmark.
void ExportFromGrid(benchmark::State& state) {
    TRepExportExcel action(&List().form);
    action.SetSource(List().grid);
    action.SetTitle(QStringLiteral("银行存款计息"));
    action.SetShowTitle(true);
    const QString path = g_folder->filePath(QStringLiteral("grid.xlsx"));
    for (auto _ : state)
        if (const QString error = action.ExportToFile(path); !error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
}

// The same cells as the export writes them, converted beforehand: texts as UTF-8, numbers and
// dates as doubles.
using Cell = std::variant<std::monostate, QByteArray, double>;

// Flattens the grid row by row: cell (p, c) lands at index p * 17 + c, so row 1, column 6 is cell
// 23. WriterAlone reads the vector back in the same order.
std::vector<Cell> Cells() {
    ListGrid& list = List();
    std::vector<Cell> cells;
    cells.reserve(size_t(kRows) * std::size(kColumns));
    const data::Recordset& rows = *list.dataSet->Recordset();
    for (qint64 p = 0; p < kRows; ++p) {
        // The column's DisplayText takes the position p, while the field and record-set reads take
        // this bookmark; the two must not be mixed up.
        const data::Bookmark row = list.dataSet->RowAt(p);
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            TColumnEh* column = list.grid->Columns()->Items(c);
            TField* field = column->Field();
            // NULL comes first and still adds an empty cell, otherwise all later indexes would
            // shift. Column 3 is tested before the type checks so that it takes the column's
            // display text, which goes through the pick list, and not the field's own text.
            if (field->IsNullOfRow(row))
                cells.emplace_back();
            else if (c == 3)
                cells.emplace_back(column->DisplayText(p).toUtf8());
            else if (field->DataType() == ftDate)
                cells.emplace_back(rows.timestampAt(row, field->RecordsetField()).toOleDate());
            else if (field->DataType() == ftWideString || field->DataType() == ftString)
                cells.emplace_back(field->DisplayTextOfRow(row).toUtf8());
            else
                cells.emplace_back(field->AsFloatOfRow(row));
        }
    }
    return cells;
}

void WriterAlone(benchmark::State& state) {
    // Static, so the conversion happens once, outside the timed loop, and later repetitions reuse
    // it.
    static const std::vector<Cell> cells = Cells();
    const QByteArray path = g_folder->filePath(QStringLiteral("direct.xlsx")).toLocal8Bit();
    // A named buffer keeps the path bytes alive for the pointer stored in the options; a temporary
    // would be gone when workbook_new_opt reads it.
    QByteArray scratch = g_folder->path().toLocal8Bit();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode a row is flushed once a later one starts, so rows must be written top to
        // bottom: title 0, header 1, data from 2.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = scratch.data();
        lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
        lxw_format* title = workbook_add_format(workbook);
        format_set_bold(title);
        format_set_font_size(title, 14);
        lxw_format* header = workbook_add_format(workbook);
        format_set_bold(header);
        format_set_align(header, LXW_ALIGN_CENTER);
        format_set_bottom(header, LXW_BORDER_THIN);
        format_set_bg_color(header, 0xE8E8E8);
        lxw_format* date = workbook_add_format(workbook);
        format_set_num_format(date, "yyyy-mm-dd");
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "银行存款计息");
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            worksheet_set_column_pixels(sheet, c, c, kColumns[c].width, nullptr);
        worksheet_freeze_panes(sheet, 2, 0);
        worksheet_write_string(sheet, 0, 0, "银行存款计息", title);
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            worksheet_write_string(sheet, 1, c, kColumns[c].field, header);
        // Runs in step with the sheet position, i = (r - 2) * 17 + c; sheet row 3, column 6 reads
        // cell 23.
        size_t i = 0;
        for (lxw_row_t r = 2; r < lxw_row_t(kRows + 2); ++r)
            for (lxw_col_t c = 0; c < lxw_col_t(std::size(kColumns)); ++c, ++i) {
                // A NULL cell matches neither alternative and is left unwritten. Columns 6 and 7
                // are D_BEGIN and D_END, whose doubles are day numbers and need the date format to
                // show as dates.
                const Cell& cell = cells[i];
                if (const auto* text = std::get_if<QByteArray>(&cell))
                    worksheet_write_string(sheet, r, c, text->constData(), nullptr);
                else if (const auto* number = std::get_if<double>(&cell))
                    worksheet_write_number(sheet, r, c, *number, c == 6 || c == 7 ? date : nullptr);
            }
        // Closing assembles the file and frees the workbook with its formats, so it belongs in the
        // timed work and no pointer from above may be used afterwards.
        if (workbook_close(workbook) != LXW_NO_ERROR)
            state.SkipWithError("libxlsxwriter failed");
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is constructed, since that is when the platform plugin
    // is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TApplication application;
    QTemporaryDir folder;
    g_folder = &folder;
    // One iteration per repetition gives three full files per benchmark, each overwriting the one
    // before.
    for (auto* b : {benchmark::RegisterBenchmark("xlsx_writer_alone_100k", WriterAlone),
                    benchmark::RegisterBenchmark("export_excel_100k", ExportFromGrid)})
        b->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    // The form must be destroyed while both application objects still exist; left to static
    // destruction it would outlive them.
    g_list.reset();
    bench::printRatio(times, "export_excel_100k", "export_excel_100k", "xlsx_writer_alone_100k", "1.5");
    return 0;
}
