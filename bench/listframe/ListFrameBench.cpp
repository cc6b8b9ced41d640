// The list frame on a million rows: select-all by the "_Select" title, a Shift range over every
// row, pruning a selection of 100,000 after a reload and 10,000 node identities read through the
// record-set clone, each against one plain pass over the same rows (reading every row's key); and
// the grid's first paint of a million rows against a hundred. Prints one ratio line per benchmark.
#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "recordset/Recordset.h"
#include "support/BenchRatios.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int kRows = 1'000'000;

// Rows of the settings list's key: L_BH 1..rows, L_ZTBH 10, a name.
std::shared_ptr<data::Recordset> Rows(int rows, bool hiddenKey = false) {
    data::FieldDef bh;
    bh.name = QStringLiteral("L_BH");
    bh.type = data::FieldType::Integer;
    // Set for HiddenKey() alone; the other windows keep the key visible.
    bh.hidden = hiddenKey;
    data::FieldDef ztbh;
    ztbh.name = QStringLiteral("L_ZTBH");
    ztbh.type = data::FieldType::Integer;
    data::FieldDef name;
    name.name = QStringLiteral("VC_NAME");
    auto recordset = std::make_shared<data::Recordset>(QList<data::FieldDef>{bh, ztbh, name});
    recordset->reserve(rows);
    // Counting from 1 makes L_BH equal to the one-based record number, which CurrentIdThroughClone
    // relies on for its final check.
    for (int i = 1; i <= rows; ++i) {
        const data::Bookmark row = recordset->appendRow();
        recordset->setInt(row, 0, i);
        recordset->setInt(row, 1, 10);
        recordset->setText(row, 2, QStringLiteral("活期存款%1").arg(i));
    }
    return recordset;
}

// A shown list frame whose reload hands over `next` (or the record set it shows).
struct ListWindow {
    // The refresh handler and columns are in place before RefreshData runs, and the form is shown
    // and exposed first so that cell rectangles and mouse clicks meet a laid-out grid.
    explicit ListWindow(std::shared_ptr<data::Recordset> rows,
                        const QString& lookField = QStringLiteral("L_BH;L_ZTBH")) {
        form = std::make_unique<TForm>();
        form->resize(800, 500);
        frame = new TBaseListFrame(form.get());
        frame->SetAlign(alClient);
        dataSet = new TADODataSet(form.get());
        dataSet->SetRecordset(std::move(rows));
        // Hands `next` over once: the exchange empties it, so a later refresh without a new record
        // set keeps the current one. The handler captures this, so a ListWindow must stay at its
        // address.
        frame->OnRefresh = [this](TADODataSet*& ADataSet) {
            if (next)
                dataSet->SetRecordset(std::exchange(next, nullptr));
            ADataSet = dataSet;
        };
        for (const char* field : {"L_BH", "L_ZTBH", "VC_NAME"})
            frame->SetColumnSpec(frame->GetColumn(QString::fromLatin1(field), true),
                                 QStringLiteral("width=120"));
        frame->SetLookField(lookField);
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        frame->RefreshData();
    }
    // The row is a zero-based position, whereas SetRecNo counts from 1: record 1 is row 0. Callers
    // move to a record before asking for its cell, so that the point lies in the visible part.
    QPoint Cell(const char* field, qint64 row) const {
        return frame->DBGridEh1->CellRect(frame->GetColumn(QString::fromLatin1(field), false), row).center();
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::mouseClick(frame->DBGridEh1->viewport(), Qt::LeftButton, modifiers, at);
    }
    // Takes just the x of the row 0 cell and puts y in the middle of the title, so the grid's
    // vertical scroll position does not matter.
    void ClickSelectTitle() const {
        Click(QPoint(Cell("_Select", 0).x(), frame->DBGridEh1->TitleHeight() / 2));
    }

    std::unique_ptr<TForm> form;
    TBaseListFrame* frame = nullptr;
    TADODataSet* dataSet = nullptr;
    // Record set for the next RefreshData to show; null means keep the current one.
    std::shared_ptr<data::Recordset> next;
};

// The windows live until main ends, before the application goes.
std::unique_ptr<ListWindow> g_selecting;
std::unique_ptr<ListWindow> g_hiddenKey;

// One window serves PlainPass, SelectAll, ShiftRange and PruneAfterReload, so selection and
// current row carry over between them. A benchmark that depends on either has to set its own
// starting state.
ListWindow& Selecting() {
    if (!g_selecting) {
        g_selecting = std::make_unique<ListWindow>(Rows(kRows));
        g_selecting->frame->SetMultiSelect(true);
    }
    return *g_selecting;
}

// One plain pass: every row's two-field key read as the identity a selection holds.
void PlainPass(benchmark::State& state) {
    const data::Recordset& rows = *Selecting().dataSet->Recordset();
    for (auto _ : state) {
        for (qint64 p = 0; p < rows.RecordCount(); ++p) {
            const data::Bookmark row = rows.rowAt(p);
            QVariant id = VarArrayOf({rows.valueAt(row, 0), rows.valueAt(row, 1)});
            benchmark::DoNotOptimize(id);
        }
    }
}

// The title click toggles: with everything selected it clears. The untimed part therefore clicks
// only when something is selected; clicking on an empty selection would select all rows and make
// the timed click the clearing one.
void SelectAll(benchmark::State& state) {
    ListWindow& w = Selecting();
    for (auto _ : state) {
        state.PauseTiming();
        if (w.frame->SelectedNodes()->Count() > 0)
            w.ClickSelectTitle(); // clears
        state.ResumeTiming();
        w.ClickSelectTitle();
    }
    // Looks at the state after the last iteration, so a click that missed the title cannot pass as
    // a fast result.
    if (w.frame->SelectedNodes()->Count() != kRows)
        state.SkipWithError("select-all did not select every row");
}

// The plain click on row 0 replaces the previous range and sets the anchor. The move to the last
// record then brings position 999,999 into view, untimed, and has to leave the anchor alone;
// otherwise the count check fails. The Shift click is the only timed step.
void ShiftRange(benchmark::State& state) {
    ListWindow& w = Selecting();
    for (auto _ : state) {
        state.PauseTiming();
        w.dataSet->SetRecNo(1);
        w.Click(w.Cell("VC_NAME", 0)); // the anchor
        w.dataSet->SetRecNo(kRows);
        const QPoint last = w.Cell("VC_NAME", kRows - 1);
        state.ResumeTiming();
        w.Click(last, Qt::ShiftModifier);
    }
    if (w.frame->SelectedNodes()->Count() != kRows)
        state.SkipWithError("the Shift range did not cover every row");
}

// Selects positions 0 to 99,999 and then reloads equal rows from another record set, so no
// selected node may be dropped.
void PruneAfterReload(benchmark::State& state) {
    ListWindow& w = Selecting();
    std::shared_ptr<data::Recordset> other = Rows(kRows);
    std::shared_ptr<data::Recordset> shown = w.dataSet->Recordset();
    w.dataSet->SetRecNo(1);
    w.Click(w.Cell("VC_NAME", 0));
    w.dataSet->SetRecNo(100'000);
    w.Click(w.Cell("VC_NAME", 99'999), Qt::ShiftModifier);
    for (auto _ : state) {
        w.next = other; // the same rows in a record set of their own
        // Keeps `other` on the set that is not displayed: with A shown, the first pass loads B and
        // leaves A for the second. Holding both also keeps the destruction of a million rows out
        // of the timing.
        std::swap(other, shown);
        w.frame->RefreshData();
    }
    if (w.frame->SelectedNodes()->Count() != 100'000)
        state.SkipWithError("pruning lost nodes that are still there");
}

// Uses a single look field, so the identity is one plain value instead of a two-element array.
ListWindow& HiddenKey() {
    if (!g_hiddenKey)
        g_hiddenKey = std::make_unique<ListWindow>(Rows(kRows, true), QStringLiteral("L_BH"));
    return *g_hiddenKey;
}

void CurrentIdThroughClone(benchmark::State& state) {
    ListWindow& w = HiddenKey();
    for (auto _ : state) {
        for (int i = 0; i < 10'000; ++i) {
            // A stride of 97 spreads the reads over the list: records 1, 98, 195 and so on up to
            // 969,904. The largest step, 9,999 * 97 = 969,903, stays below a million, so no record
            // repeats.
            w.dataSet->SetRecNo(1 + (qint64(i) * 97) % kRows);
            QVariant id = w.frame->GetCurrentID();
            benchmark::DoNotOptimize(id);
        }
    }
    if (w.frame->GetCurrentID() != QVariant(int(1 + (qint64(9'999) * 97) % kRows)))
        state.SkipWithError("the identity read is not the current row's");
}

void PlainPassHidden(benchmark::State& state) {
    const data::Recordset& rows = *HiddenKey().dataSet->Recordset();
    for (auto _ : state) {
        for (qint64 p = 0; p < rows.RecordCount(); ++p) {
            QVariant id = rows.valueAt(rows.rowAt(p), 0);
            benchmark::DoNotOptimize(id);
        }
    }
}

// Opening a record set in the grid and painting it once.
void FirstPaint(benchmark::State& state, int rows) {
    // Keeps the rows across repetitions, keyed by row count, so that building a million of them is
    // neither repeated nor timed.
    static std::map<int, std::shared_ptr<data::Recordset>> cache;
    auto& recordset = cache[rows];
    if (!recordset)
        recordset = Rows(rows);
    TForm form;
    form.resize(800, 500);
    auto* dataSet = new TADODataSet(&form);
    auto* source = new TDataSource(&form);
    source->SetDataSet(dataSet);
    auto* grid = new TDBGridEh(&form);
    grid->SetAlign(alClient);
    for (const char* field : {"L_BH", "L_ZTBH", "VC_NAME"}) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(QString::fromLatin1(field));
        column->SetWidth(150);
    }
    grid->SetDataSource(source);
    // Shown while the data set is still empty, so creating and laying out the window stays outside
    // the measurement.
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    for (auto _ : state) {
        // Timing covers opening the record set and one synchronous render through grab. Detaching
        // it afterwards, untimed, makes the next iteration open it afresh instead of setting the
        // same one again.
        dataSet->SetRecordset(recordset);
        QPixmap picture = grid->viewport()->grab();
        benchmark::DoNotOptimize(picture);
        state.PauseTiming();
        dataSet->SetRecordset(nullptr);
        state.ResumeTiming();
    }
}

} // namespace

// The iteration count is left to the library, so a benchmark function may be entered more often
// than five times and its setup must bear repeating.
void Register(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TApplication application;
    // PlainPass runs first and builds the shared window before its own loop starts.
    Register(benchmark::RegisterBenchmark("plain_pass", PlainPass));
    Register(benchmark::RegisterBenchmark("select_all_title", SelectAll));
    Register(benchmark::RegisterBenchmark("shift_range_all_rows", ShiftRange));
    Register(benchmark::RegisterBenchmark("prune_100k_after_reload", PruneAfterReload));
    Register(benchmark::RegisterBenchmark("plain_pass_hidden_key", PlainPassHidden));
    Register(benchmark::RegisterBenchmark("current_id_clone_10k", CurrentIdThroughClone));
    Register(benchmark::RegisterBenchmark("first_paint_100", FirstPaint, 100));
    Register(benchmark::RegisterBenchmark("first_paint_1m", FirstPaint, kRows));
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    g_selecting.reset();
    g_hiddenKey.reset();
    // Names must match the registrations above. The goals compare whole runs: 10,000 identity
    // reads against a million plain reads at goal 3 allow one read about 300 times the plain cost.
    const struct {
        const char* name;
        const char* baseline;
        const char* goal;
    } ratios[] = {
        {"select_all_title", "plain_pass", "3"},
        {"shift_range_all_rows", "plain_pass", "3"},
        {"prune_100k_after_reload", "plain_pass", "3"},
        {"current_id_clone_10k", "plain_pass_hidden_key", "3"},
        {"first_paint_1m", "first_paint_100", "1.2"},
    };
    for (const auto& r : ratios)
        bench::printRatio(times, r.name, r.name, r.baseline, r.goal);
    return 0;
}
