// Reading record-set XML against the plainest work that cannot be avoided: a pugixml parse of the same
// text with the same options. The text is a 100,000-row settings list (the list's columns plus L_BH,
// state and VC_FHR, Chinese names of their usual lengths). Ends with one "ratio NAME VALUE goal GOAL"
// line per measurement.
#include "recordset/SettingsRows.h"
#include "rowsetxml/RowsetXml.h"
#include "support/BenchRatios.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace {

constexpr std::int64_t rowCount = 100'000;

const QByteArray& settingsListXml() {
    static const QByteArray xml = data::RowsetXml::write(*settingsrows::build(rowCount));
    return xml;
}

void xmlToRecordSet(benchmark::State& state) {
    const QByteArray& xml = settingsListXml();
    for (auto _ : state) {
        const data::RowsetXml::ReadResult result = data::RowsetXml::read(xml);
        if (!result.recordset || result.recordset->RecordCount() != rowCount) {
            state.SkipWithError("the settings list did not read back");
            return;
        }
        benchmark::DoNotOptimize(result.recordset.get());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

// The same from the wide text a host holds (converted to UTF-8 once, then parsed in place).
void xmlTextToRecordSet(benchmark::State& state) {
    static const QString text = QString::fromUtf8(settingsListXml());
    for (auto _ : state) {
        const data::RowsetXml::ReadResult result = data::RowsetXml::read(text);
        if (!result.recordset || result.recordset->RecordCount() != rowCount) {
            state.SkipWithError("the settings list did not read back");
            return;
        }
        benchmark::DoNotOptimize(result.recordset.get());
    }
}

// Raw attribute text, references decoded: what the reader asks of pugixml.
void pugixmlParse(benchmark::State& state) {
    const QByteArray& xml = settingsListXml();
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(xml.constData(), std::size_t(xml.size()),
                                                                   pugi::parse_escapes, pugi::encoding_utf8);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

// Five repetitions each; the ratio takes the best of each, which a busy machine disturbs least.
BENCHMARK(xmlToRecordSet)
    ->Name("xml_to_recordset/ours")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5);
BENCHMARK(xmlTextToRecordSet)
    ->Name("xml_to_recordset/ours_from_qstring")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5);
BENCHMARK(pugixmlParse)
    ->Name("xml_to_recordset/baseline_pugixml")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    std::printf("settings list: %lld rows, %.1f MB of XML\n", static_cast<long long>(rowCount),
                double(settingsListXml().size()) / 1e6);
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    const bool measured = bench::printRatio(times, "xml_to_recordset_100k", "xml_to_recordset/ours",
                                            "xml_to_recordset/baseline_pugixml", "1.5");
    bench::printRatio(times, "xml_to_recordset_100k_from_qstring", "xml_to_recordset/ours_from_qstring",
                      "xml_to_recordset/baseline_pugixml", "report");
    return measured ? 0 : 1;
}
