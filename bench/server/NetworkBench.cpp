// The service over loopback HTTP (yhckjx-server's own HTTP server in this process, the host's
// HTTP client) against the same calls in process, on an SQLite file with the demo data set and
// 1,000 more settings. Ends with three ratio lines:
//   ratio http_small_call VALUE goal report       a call with a one-row answer
//   ratio http_list_1000 VALUE goal 1.5           Get_YHCKJX_List of 1,000 rows
//   ratio http_concurrent_clients VALUE goal 2    C clients (the machine's cores, at most 20)
//                                                 making N read calls each, against one client
// Each is repeated and its best run taken.
#include "app/CallLog.h"
#include "app/HttpServer.h"
#include "support/BenchRatios.h"
#include "transport/HttpClient.h"
#include "transport/Service.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSettings = 1'000;
constexpr int kReadsPerClient = 200;
const int kClients = std::clamp(int(std::thread::hardware_concurrency()), 1, 20);

const QString kSmallCall = QStringLiteral("GetDatabaseDate_YHCKJX");
const QString kList = QStringLiteral("Get_YHCKJX_List");
// Every setting of fund account set 1 (the demo's four and the 1,000 added).
const QString kListParam =
    QStringLiteral(R"(<param ztbh="1" begindate="20240101" enddate="20241231" verify="1"/>)");
// Set 3's two settings: a small read.
const QString kSmallList =
    QStringLiteral(R"(<param ztbh="3" begindate="20240101" enddate="20241231" verify="1"/>)");

QString settingText(const QString& bh, int i) {
    return QStringLiteral(
               R"(<Param bh="%1" verify="1" ztbh="1" d_begin="2024-01-01" d_end="" vc_zh="6222%2" )"
               R"(vc_dykm="100202" vc_jfkm="120401" vc_dfkm="601101" vc_lxdzkm="100202" en_nll="0.35" )"
               R"(l_jxts="360" l_jzrq="1" vc_yh="基准存款户%3" vc_jxlb="02" vc_lxsdskm="" l_lllb="99" )"
               R"(vc_jzll=""/>)")
        .arg(bh)
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i);
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<server::Service> service;
    server::CallLog log{std::fopen("/dev/null", "w")};
    std::unique_ptr<server::HttpServer> http;
    std::thread serving;
    std::vector<std::unique_ptr<server::HttpClient>> clients;

    Fixture() {
        service = server::Service::open(dir.filePath(QStringLiteral("bench.db")), nullptr, kClients + 4);
        service->loadDemoData();
        service->setClock([] { return QDateTime(QDate(2024, 4, 1), QTime(10, 0)); });
        for (int i = 0; i < kSettings; ++i) {
            const server::CallResult number = service->call(3, QStringLiteral("get_publicseq_YHCKJX"), {});
            const QString bh =
                QString::fromUtf8(number.xml).section(QStringLiteral("nextid='"), 1).section(u'\'', 0, 0);
            service->call(3, QStringLiteral("Add_YHCKJX_Item"), settingText(bh, i));
        }
        server::HttpServer::Options options;
        options.port = 0;
        http = std::make_unique<server::HttpServer>(*service, log, options);
        QString error;
        if (!http->bind(&error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::exit(1);
        }
        serving = std::thread([this] { http->run(); });
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(
                server::HttpClient::create(QStringLiteral("http://127.0.0.1:%1").arg(http->port()), &error));
            clients.back()->signIn(3, QStringLiteral("demo-op3"));
        }
    }
    ~Fixture() {
        clients.clear();
        http->stop();
        serving.join();
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void check(benchmark::State& state, const server::CallResult& result) {
    if (result.code < 0)
        state.SkipWithError(result.error.toStdString().c_str());
    benchmark::DoNotOptimize(result.xml.constData());
}

void inProcess(benchmark::State& state, const QString& method, const QString& param) {
    Fixture& f = fixture();
    for (auto _ : state)
        check(state, f.service->call(3, method, param));
}

void overHttp(benchmark::State& state, const QString& method, const QString& param) {
    Fixture& f = fixture();
    for (auto _ : state)
        check(state, f.clients.front()->call(method, param));
}

// `clients` clients at once, each making kReadsPerClient small reads; the wall time of all.
void concurrentReads(benchmark::State& state, int clients) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&f, c] {
                for (int i = 0; i < kReadsPerClient; ++i)
                    f.clients[std::size_t(c)]->call(kList, kSmallList);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
}

constexpr int kRepetitions = 5;
BENCHMARK_CAPTURE(inProcess, small, kSmallCall, QString())
    ->Name("small_call/in_process")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(overHttp, small, kSmallCall, QString())
    ->Name("small_call/http")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(inProcess, list, kList, kListParam)
    ->Name("list_1000/in_process")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(overHttp, list, kList, kListParam)
    ->Name("list_1000/http")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(concurrentReads, one, 1)
    ->Name("concurrent/one_client")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(concurrentReads, all, kClients)
    ->Name("concurrent/all_clients")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    std::printf("concurrent clients: %d, %d reads each\n", kClients, kReadsPerClient);
    bool ran =
        bench::printRatio(times, "http_small_call", "small_call/http", "small_call/in_process", "report");
    ran = bench::printRatio(times, "http_list_1000", "list_1000/http", "list_1000/in_process", "1.5") && ran;
    ran = bench::printRatio(times, "http_concurrent_clients", "concurrent/all_clients",
                            "concurrent/one_client", "2") &&
          ran;
    return ran ? 0 : 1;
}
