// Record-set operations on a million rows against the plainest code doing the same work, in one run:
// sort by a text column, filter "l_xgbz>1", the find filter's delete walk, and the memory a settings
// list takes. Ends with one "ratio NAME VALUE goal GOAL" line per measurement.

#include "recordset/HeapCounter.h"
#include "recordset/SettingsRows.h"
#include "support/BenchRatios.h"

#include <QList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t rowCount = 1'000'000;

// Built on first use and shared by the sort and filter benchmarks, so whoever sorts or filters it
// has to undo that before returning. The delete walks build their own lists because they need
// fresh rows for each iteration.
data::Recordset& settings() {
    static const auto rs = settingsrows::build(rowCount, nullptr, true);
    return *rs;
}

// --- sort by a text column ---------------------------------------------------------------------

void sortOurs(benchmark::State& state) {
    data::Recordset& rs = settings();
    for (auto _ : state) {
        // Reading the first row afterwards keeps any ordering work put off until the first access
        // inside the timing.
        rs.SetSort(QStringLiteral("VC_YH"));
        benchmark::DoNotOptimize(rs.rowAt(0));
    }
    // Returns the shared list to its unsorted order for the benchmarks that follow.
    rs.SetSort(QString());
}

// Copies the texts out by bookmark, which for this freshly built list runs from 0 to rowCount - 1.
// The length is passed explicitly because a string view need not end in a null character.
std::vector<std::u16string> bankNames() {
    data::Recordset& rs = settings();
    std::vector<std::u16string> names;
    names.reserve(std::size_t(rowCount));
    for (std::int64_t row = 0; row < rowCount; ++row) {
        const QStringView text = rs.textAt(row, settingsrows::bankName);
        names.emplace_back(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    }
    return names;
}

void sortBaselineU16(benchmark::State& state) {
    const std::vector<std::u16string> names = bankNames();
    for (auto _ : state) {
        // Sorting in place would leave later iterations with sorted input, which is cheaper, so
        // each one starts from an untimed copy in row order.
        state.PauseTiming();
        std::vector<std::u16string> copy = names;
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

void sortBaselineQString(benchmark::State& state) {
    std::vector<QString> names;
    for (const std::u16string& name : bankNames())
        names.emplace_back(QString::fromUtf16(name.data(), qsizetype(name.size())));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> copy = names;
        // Copying QStrings only shares their buffers. Detaching gives each string its own, so the
        // sort neither reads the buffers of `names` nor pays for the copying.
        for (QString& text : copy)
            text.detach();
        state.ResumeTiming();
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

// --- filter "l_xgbz>1" -------------------------------------------------------------------------

void filterOurs(benchmark::State& state) {
    data::Recordset& rs = settings();
    for (auto _ : state) {
        rs.SetFilter(QStringLiteral("l_xgbz>1"));
        // The count is read after the filter is set, so it reflects the filtered rows and includes
        // any evaluation delayed until then.
        benchmark::DoNotOptimize(rs.RecordCount());
    }
    rs.SetFilter(QString());
}

void filterBaseline(benchmark::State& state) {
    data::Recordset& rs = settings();
    // The flags are pulled into a flat vector before timing, which leaves the baseline a bare
    // compare and append. The growth of `kept` is timed, as the result has to be built in either
    // case.
    std::vector<std::int64_t> flags(static_cast<std::size_t>(rowCount));
    for (std::int64_t row = 0; row < rowCount; ++row)
        flags[std::size_t(row)] = rs.intAt(row, settingsrows::changeFlag);
    for (auto _ : state) {
        std::vector<std::uint32_t> kept;
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i] > 1)
                kept.push_back(std::uint32_t(i));
        benchmark::DoNotOptimize(kept.data());
    }
}

// --- delete every second row, walking from the last row back -------------------------------------

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Building the list is excluded by timing manually from just before MoveLast.
void deleteWalkOurs(benchmark::State& state) {
    for (auto _ : state) {
        const auto rs = settingsrows::build(rowCount);
        const auto start = std::chrono::steady_clock::now();
        rs->MoveLast();
        while (!rs->Bof()) {
            // After a Delete the loop does not move but tests whichever row the cursor lands on.
            // Should that be an odd row already passed, it is simply stepped over again. The walk
            // ends when moving back from the first row sets Bof.
            if (rs->intAt(rs->Bookmark(), settingsrows::settingNumber) % 2 == 0)
                rs->Delete();
            else
                rs->MovePrevious();
        }
        state.SetIterationTime(secondsSince(start));
        // Setting numbers alternate between odd and even, so exactly 500,000 rows must remain.
        if (rs->RecordCount() != rowCount / 2)
            state.SkipWithError("wrong number of rows left");
    }
}

// The kept rows copied into plain typed columns: texts into one buffer per column with end offsets,
// numbers, decimals and dates into vectors, NULLs as flags.
struct PlainColumn {
    // Decides which of the vectors below is filled; the others stay empty.
    data::StorageClass storage;
    // One flag per kept row, whatever the storage class.
    std::vector<bool> nulls;
    std::vector<std::int64_t> integers;
    std::vector<data::Decimal> decimals;
    std::vector<data::Timestamp> stamps;
    std::vector<char16_t> characters;
    // Text i runs from ends[i - 1], or 0 for the first, up to ends[i]. The texts "ab", "" and "c"
    // give the ends 2, 2, 3.
    std::vector<std::size_t> ends;
};

// A NULL number, decimal or date still appends a placeholder, so that index i means the same row
// in the values and in the flags. Storage classes without a case of their own are copied as text.
void copyCell(const data::Recordset& from, data::Bookmark row, int field, PlainColumn& to) {
    const bool null = from.isNull(row, field);
    to.nulls.push_back(null);
    switch (to.storage) {
    case data::StorageClass::Int64:
        to.integers.push_back(null ? 0 : from.intAt(row, field));
        break;
    case data::StorageClass::Decimal:
        to.decimals.push_back(null ? data::Decimal() : from.decimalAt(row, field));
        break;
    case data::StorageClass::DateTime:
        to.stamps.push_back(null ? data::Timestamp() : from.timestampAt(row, field));
        break;
    default: {
        const QStringView text = from.textAt(row, field);
        to.characters.insert(to.characters.end(), text.utf16(), text.utf16() + text.size());
        // Recorded after the insert, so it is the end of this text and the start of the next.
        to.ends.push_back(to.characters.size());
        break;
    }
    }
}

// Gets the result of the delete walk by copying the odd rows forward into new columns and never
// touching the source. Creating and growing those columns is part of the timed work.
void deleteWalkBaseline(benchmark::State& state) {
    for (auto _ : state) {
        const auto rs = settingsrows::build(rowCount);
        const auto start = std::chrono::steady_clock::now();
        std::vector<PlainColumn> kept;
        for (const data::FieldDef& field : rs->fields())
            kept.push_back(PlainColumn{data::storageOf(field.type), {}, {}, {}, {}, {}, {}});
        for (data::Bookmark row = 0; row < rowCount; ++row) {
            if (rs->intAt(row, settingsrows::settingNumber) % 2 == 0)
                continue;
            for (int field = 0; field < rs->fieldCount(); ++field)
                copyCell(*rs, row, field, kept[std::size_t(field)]);
        }
        state.SetIterationTime(secondsSince(start));
        // The first column's flags give the number of kept rows, since copyCell adds one per cell.
        if (kept.front().nulls.size() != std::size_t(rowCount / 2))
            state.SkipWithError("wrong number of rows kept");
    }
}

// --- reporting ---------------------------------------------------------------------------------

struct MemoryFigures {
    // Highest byte count during the build, above the starting level.
    std::int64_t peak = 0;
    // Bytes still in use once the list is complete, above the same level.
    std::int64_t held = 0;
    // Size of the bare values, filled in by settingsrows::build.
    std::int64_t raw = 0;
};

// Heap taken while building a million-row settings list, against the size of its raw values.
MemoryFigures measureMemory() {
    MemoryFigures figures;
    const std::int64_t before = heap::current();
    heap::resetPeak();
    {
        // The inner block keeps the list alive while `held` is read. The peak can be read after
        // the list is gone, because freeing memory never lowers it.
        const auto rs = settingsrows::build(rowCount, &figures.raw);
        figures.held = heap::current() - before;
    }
    figures.peak = heap::peak() - before;
    return figures;
}

} // namespace

// A fixed count stops the library from adding more iterations of a slow million-row sort.
BENCHMARK(sortOurs)->Name("sort_text/ours")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(sortBaselineU16)
    ->Name("sort_text/baseline_u16string")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(sortBaselineQString)
    ->Name("sort_text/baseline_qstring")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(filterOurs)->Name("filter_l_xgbz/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(filterBaseline)->Name("filter_l_xgbz/baseline")->Unit(benchmark::kMillisecond);
// With manual time the library reports what SetIterationTime was given. The count is fixed at 3
// because the library would otherwise choose it from that time alone, ignoring the costly build
// around it.
BENCHMARK(deleteWalkOurs)
    ->Name("delete_walk/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(deleteWalkBaseline)
    ->Name("delete_walk/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

int main(int argc, char** argv) {
    // Runs before the benchmarks, so the shared list of settings() does not exist yet.
    const MemoryFigures memory = measureMemory();
    std::printf("memory of a %lld-row settings list: peak %.1f MB, held %.1f MB, raw values %.1f MB\n",
                static_cast<long long>(rowCount), double(memory.peak) / 1e6, double(memory.held) / 1e6,
                double(memory.raw) / 1e6);

    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    // The second and third arguments are the names given at registration and must match them
    // exactly.
    bench::printRatio(times, "sort_text_1m", "sort_text/ours", "sort_text/baseline_u16string", "1.5");
    bench::printRatio(times, "sort_text_1m_vs_qstring", "sort_text/ours", "sort_text/baseline_qstring",
                      "report");
    bench::printRatio(times, "filter_l_xgbz_1m", "filter_l_xgbz/ours", "filter_l_xgbz/baseline", "2");
    bench::printRatio(times, "delete_walk_1m", "delete_walk/ours", "delete_walk/baseline", "3");
    // Printed directly, as it is a ratio of bytes and not of benchmark times. It uses the peak, so
    // temporary memory during the build counts too: a peak of 180 MB over 100 MB of raw values
    // would print 1.80.
    std::printf("ratio memory_settings_1m %.2f goal 2\n", double(memory.peak) / double(memory.raw));
    return 0;
}
