// Reading record-set XML against the plainest work that cannot be avoided: a pugixml parse of the same
// text with the same options. The text is a 100,000-row settings list (the list's columns plus L_BH,
// state and VC_FHR, Chinese names of their usual lengths). Ends with one "ratio NAME VALUE goal GOAL"
// line per measurement.
#include "RowsetXml.h"
#include "SettingsRows.h"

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                const auto [entry, first] =
                    times.emplace(run.run_name.function_name, run.GetAdjustedRealTime());
                entry->second = first ? entry->second : std::min(entry->second, run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    std::printf("settings list: %lld rows, %.1f MB of XML\n", static_cast<long long>(rowCount),
                double(settingsListXml().size()) / 1e6);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char* name, const char* ours, const char* goal) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find("xml_to_recordset/baseline_pugixml");
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
            std::printf("ratio %s n/a goal %s\n", name, goal);
            return false;
        }
        std::printf("ratio %s %.2f goal %s\n", name, a->second / b->second, goal);
        return true;
    };
    const bool measured = ratio("xml_to_recordset_100k", "xml_to_recordset/ours", "1.5");
    ratio("xml_to_recordset_100k_from_qstring", "xml_to_recordset/ours_from_qstring", "report");
    return measured ? 0 : 1;
}
