// Reading record-set XML against the plainest work that cannot be avoided: a pugixml parse of the same
// text with the same options. The text is a 100,000-row settings list (the list's columns plus L_BH,
// state and VC_FHR, Chinese names of their usual lengths). Ends with one "ratio NAME VALUE goal GOAL"
// line per measurement.
#include "RowsetXml.h"
#include "SettingsRows.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr std::int64_t rowCount = 100'000;

const QByteArray& settingsListXml()
{
    static const QByteArray xml = data::RowsetXml::write(*settingsrows::build(rowCount));
    return xml;
}

void xmlToRecordSet(benchmark::State& state)
{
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

// Raw attribute text, references decoded: what the reader asks of pugixml.
void pugixmlParse(benchmark::State& state)
{
    const QByteArray& xml = settingsListXml();
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result =
            document.load_buffer(xml.constData(), std::size_t(xml.size()), pugi::parse_escapes, pugi::encoding_utf8);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

BENCHMARK(xmlToRecordSet)->Name("xml_to_recordset/ours")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(pugixmlParse)->Name("xml_to_recordset/baseline_pugixml")->Unit(benchmark::kMillisecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    std::printf("settings list: %lld rows, %.1f MB of XML\n", static_cast<long long>(rowCount),
                double(settingsListXml().size()) / 1e6);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ours = reporter.times.find("xml_to_recordset/ours");
    const auto baseline = reporter.times.find("xml_to_recordset/baseline_pugixml");
    if (ours == reporter.times.end() || baseline == reporter.times.end() || baseline->second <= 0) {
        std::printf("ratio xml_to_recordset_100k n/a goal 1.5\n");
        return 1;
    }
    std::printf("ratio xml_to_recordset_100k %.2f goal 1.5\n", ours->second / baseline->second);
    return 0;
}
