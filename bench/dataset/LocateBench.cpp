// Locate on a data set by the settings list's two-field key (L_BH;L_ZTBH), against the same lookups
// in a hash map built once, and a single first Locate (a scan of the rows) against a plain loop over
// the same two columns. Prints one ratio line per benchmark at the end.
#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "support/BenchRatios.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::int64_t rowCount = 100'000;
constexpr int lookups = 10'000;
constexpr int scans = 100;

struct Fixture {
    std::shared_ptr<data::Recordset> recordset;
    std::vector<std::int64_t> bh, ztbh;    // the key columns as plain vectors, in row order
    std::vector<std::pair<int, int>> keys; // existing keys, in random order
};

data::FieldDef field(const char* name, data::FieldType type) {
    data::FieldDef def;
    def.name = QString::fromLatin1(name);
    def.type = type;
    return def;
}

const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture made;
        made.recordset = std::make_shared<data::Recordset>(QList<data::FieldDef>{
            field("L_BH", data::FieldType::Integer), field("L_ZTBH", data::FieldType::Integer),
            field("VC_YH", data::FieldType::WideString), field("EN_NLL", data::FieldType::Double)});
        std::vector<std::pair<int, int>> all;
        for (std::int64_t i = 0; i < rowCount; ++i)
            all.emplace_back(int(i / 4 + 1), int(i % 4 + 1));
        std::mt19937 random(20240105);
        std::shuffle(all.begin(), all.end(), random);
        data::Recordset& rs = *made.recordset;
        rs.reserve(rowCount);
        for (const auto& [bh, ztbh] : all) {
            const data::Bookmark row = rs.appendRow();
            rs.setInt(row, 0, bh);
            rs.setInt(row, 1, ztbh);
            rs.setText(row, 2, u"烟台银行股份有限公司");
            rs.setDouble(row, 3, 2.25);
            made.bh.push_back(bh);
            made.ztbh.push_back(ztbh);
        }
        std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
        for (int i = 0; i < lookups; ++i)
            made.keys.push_back(all[pick(random)]);
        return made;
    }();
    return f;
}

std::uint64_t pack(std::int64_t bh, std::int64_t ztbh) {
    return (std::uint64_t(bh) << 32) ^ std::uint64_t(ztbh);
}

void locateTwoField(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        TADODataSet ds; // a fresh data set: what the index costs to build is counted
        ds.SetRecordset(f.recordset);
        for (const auto& [bh, ztbh] : f.keys)
            benchmark::DoNotOptimize(ds.Locate(QStringLiteral("L_BH;L_ZTBH"), VarArrayOf({bh, ztbh})));
    }
}

void locateTwoFieldBaseline(benchmark::State& state) {
    const Fixture& f = fixture();
    std::unordered_map<std::uint64_t, std::int64_t> map;
    for (std::size_t i = f.bh.size(); i-- > 0;) // the first row of a key wins
        map[pack(f.bh[i], f.ztbh[i])] = std::int64_t(i);
    for (auto _ : state)
        for (const auto& [bh, ztbh] : f.keys)
            benchmark::DoNotOptimize(map.find(pack(bh, ztbh)));
}

void locateFirst(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < scans; ++i) {
            TADODataSet ds; // a first Locate on a data set scans its rows
            ds.SetRecordset(f.recordset);
            const auto& [bh, ztbh] = f.keys[std::size_t(i)];
            benchmark::DoNotOptimize(ds.Locate(QStringLiteral("L_BH;L_ZTBH"), VarArrayOf({bh, ztbh})));
        }
    }
}

void locateFirstBaseline(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        for (int i = 0; i < scans; ++i) {
            const auto& [bh, ztbh] = f.keys[std::size_t(i)];
            std::size_t row = 0;
            while (row < f.bh.size() && !(f.bh[row] == bh && f.ztbh[row] == ztbh))
                ++row;
            benchmark::DoNotOptimize(row);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    fixture();
    benchmark::RegisterBenchmark("locate_two_field", locateTwoField)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("locate_two_field_baseline", locateTwoFieldBaseline)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("locate_first_scan", locateFirst)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("locate_first_scan_baseline", locateFirstBaseline)
        ->Unit(benchmark::kMillisecond);
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    for (const char* name : {"locate_two_field", "locate_first_scan"})
        bench::printRatio(times, name, name, std::string(name) + "_baseline", "report");
    return 0;
}
