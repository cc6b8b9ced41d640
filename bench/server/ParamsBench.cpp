// Reading a parameter text as large as the limits admit (1 MiB of UTF-8, 20,000 attributes in
// 9,991 elements, values with Chinese text and a reference each) through the service's reader,
// against a bare pugixml parse of the same text, in the same run, best of repetitions: the
// UTF-8 bytes as the network and the command line give them, and the UTF-16 text as a host in
// the same process gives it (which pugixml converts itself). Ends with the lines
// "ratio params_read VALUE goal 3" and "ratio params_read_utf16 VALUE goal 3".
#include "methods/ParamReader.h"
#include "methods/Params.h"
#include "support/BenchRatios.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <pugixml.hpp>

namespace {

using server::ParamReader;

constexpr int kRootAttributes = 20;
constexpr int kChildren = (ParamReader::kMaxAttributes - kRootAttributes) / 2;

// A value of about the given length in UTF-8 bytes: digits, Chinese, an escaped ampersand.
QString value(int index, int bytes) {
    const QString text = QStringLiteral("%1 工商银行 &amp; ").arg(index);
    return text + QString(std::max<qsizetype>(0, bytes - text.toUtf8().size()), u'x');
}

QString largestText() {
    QString text = QStringLiteral("<Param");
    for (int i = 0; i < kRootAttributes; ++i)
        text += QStringLiteral(" a%1=\"%2\"").arg(i).arg(value(i, 20));
    text += u'>';
    const int frame = int(QStringLiteral("<ZtLst toztbh=\"\" dykm=\"\"/>").size());
    const int room = int(ParamReader::kMaxBytes - text.toUtf8().size() - QStringLiteral("</Param>").size());
    const int perValue = (room / kChildren - frame) / 2;
    for (int i = 0; i < kChildren; ++i)
        text +=
            QStringLiteral("<ZtLst toztbh=\"%1\" dykm=\"%2\"/>").arg(value(i, perValue), value(i, perValue));
    return text + QStringLiteral("</Param>");
}

const QString& text() {
    static const QString largest = largestText();
    return largest;
}

const QByteArray& utf8() {
    static const QByteArray bytes = text().toUtf8();
    return bytes;
}

void serviceUtf8(benchmark::State& state) {
    for (auto _ : state) {
        const server::Params params = server::Params::parseUtf8(utf8());
        benchmark::DoNotOptimize(&params);
    }
    state.counters["bytes"] = double(utf8().size());
}

void serviceUtf16(benchmark::State& state) {
    for (auto _ : state) {
        const server::Params params = server::Params::parse(text());
        benchmark::DoNotOptimize(&params);
    }
}

void pugixml(benchmark::State& state, const void* contents, std::size_t bytes, pugi::xml_encoding encoding) {
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(contents, bytes, pugi::parse_default, encoding)) {
            state.SkipWithError("the text is not XML");
            return;
        }
        benchmark::DoNotOptimize(&document);
    }
}

void pugixmlUtf8(benchmark::State& state) {
    pugixml(state, utf8().constData(), std::size_t(utf8().size()), pugi::encoding_utf8);
}

void pugixmlUtf16(benchmark::State& state) {
    pugixml(state, text().utf16(), std::size_t(text().size()) * 2, pugi::encoding_utf16_le);
}

constexpr int kRepetitions = 7;
BENCHMARK(serviceUtf8)->Name("params_read/service")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(pugixmlUtf8)
    ->Name("params_read/bare_pugixml")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(serviceUtf16)
    ->Name("params_read_utf16/service")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK(pugixmlUtf16)
    ->Name("params_read_utf16/bare_pugixml")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    std::printf("parameter text: %lld bytes, %d elements, %d attributes\n",
                static_cast<long long>(utf8().size()), kChildren + 1, kRootAttributes + 2 * kChildren);
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    const bool utf8Ran =
        bench::printRatio(times, "params_read", "params_read/service", "params_read/bare_pugixml", "3");
    const bool utf16Ran = bench::printRatio(times, "params_read_utf16", "params_read_utf16/service",
                                            "params_read_utf16/bare_pugixml", "3");
    return utf8Ran && utf16Ran ? 0 : 1;
}
