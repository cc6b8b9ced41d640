// Get_YHCKJX_List of 100,000 settings through the service (parameter text in, record-set XML
// out) against the bare SQL query of the same rows, read column by column, in the same run.
// Each is repeated and its best run taken, which a busy machine disturbs least. Ends with the line
// "ratio get_yhckjx_list VALUE goal 2".
#include "store/Database.h"
#include "support/BenchRatios.h"
#include "transport/Service.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

// Dealt out in turn over three account sets: 33,334 to the first and 33,333 to each of the others.
constexpr int kSettings = 100'000;
constexpr int kFirstNumber = 1000;
// The account sets and the date window repeat the WHERE clause of both queries below. Change them
// together, or the service and the bare SQL no longer select the same rows.
const QString kListParam =
    QStringLiteral(R"(<param ztbh="1,2,3" begindate="20240101" enddate="20241231" verify="1"/>)");

// The list's rows in plain SQL: the values of the shown version of each setting, and the names
// of its accounts from the ledger (a corresponding-account list of several codes has none here).
constexpr const char* kRowsQuery =
    "SELECT s.bh, s.ztbh, s.state, v.deposit_name, v.deposit_no, v.accrual_type, v.annual_rate_e6, "
    "v.days_per_year, "
    "v.posting_lag, v.begin_date, v.end_date, d.name, j.name, c.name, i.name, t.name, v.rate_type, "
    "v.benchmark_rate, v.modifier_id, v.verifier_id FROM accrual_setting s "
    "JOIN setting_version v ON v.ztbh = s.ztbh AND v.bh = s.bh "
    "AND v.slot = CASE WHEN s.state IN (2, 3, 4) THEN 2 ELSE 1 END "
    "LEFT JOIN ledger_account d ON d.ztbh = v.ztbh AND d.code = v.corresponding_accounts "
    "LEFT JOIN ledger_account j ON j.ztbh = v.ztbh AND j.code = v.debit_account "
    "LEFT JOIN ledger_account c ON c.ztbh = v.ztbh AND c.code = v.credit_account "
    "LEFT JOIN ledger_account i ON i.ztbh = v.ztbh AND i.code = v.interest_account "
    "LEFT JOIN ledger_account t ON t.ztbh = v.ztbh AND t.code = v.tax_account "
    "WHERE s.ztbh IN (1, 2, 3) AND v.begin_date <= '2024-12-31' AND (v.end_date IS NULL OR v.end_date >= "
    "'2024-01-01') "
    "ORDER BY s.ztbh, s.bh";

// The same without the account names: the settings' own columns only (reported, not the goal).
constexpr const char* kValuesQuery =
    "SELECT s.bh, s.ztbh, s.state, v.deposit_name, v.deposit_no, v.accrual_type, v.annual_rate_e6, "
    "v.days_per_year, "
    "v.posting_lag, v.begin_date, v.end_date, v.corresponding_accounts, v.debit_account, v.credit_account, "
    "v.interest_account, v.tax_account, v.rate_type, v.benchmark_rate, v.modifier_id, v.verifier_id "
    "FROM accrual_setting s JOIN setting_version v ON v.ztbh = s.ztbh AND v.bh = s.bh "
    "AND v.slot = CASE WHEN s.state IN (2, 3, 4) THEN 2 ELSE 1 END "
    "WHERE s.ztbh IN (1, 2, 3) AND v.begin_date <= '2024-12-31' AND (v.end_date IS NULL OR v.end_date >= "
    "'2024-01-01') "
    "ORDER BY s.ztbh, s.bh";

// Account codes that the generated settings of one account set refer to.
struct Fund {
    int ztbh;
    std::array<const char*, 3> deposits; // corresponding-account codes
    const char* debit;
    const char* credit;
    // Null where the set has no tax account; the column is then stored as NULL.
    const char* tax;
};
const std::array<Fund, 3> kFunds{{
    {1, {"100201", "100202", "100203"}, "120401", "601101", "222101"},
    {2, {"100201", "100202", "100203"}, "120401", "601101", "222101"},
    {3, {"102101", "102102", "102101"}, "113101", "611101", nullptr},
}};

// Writes one version row of setting i through the prepared insert from fill(). The parameter
// numbers follow the column order of that statement. All 20 are bound on each call, with NULL
// bound explicitly, so nothing from the previous row can carry over.
void insertVersion(server::store::Statement& insert, const Fund& fund, int bh, int slot, int i) {
    // Setting 5 becomes "工商银行5支行存款户", setting 98 "建设银行1支行存款户".
    const QString name = QStringLiteral("%1银行%2支行存款户")
                             .arg(i % 2 ? QStringLiteral("工商") : QStringLiteral("建设"))
                             .arg(i % 97);
    const char* code = fund.deposits[i % 3];
    // Setting 15 belongs to set 1 and gets the two-code list. The list goes only into the
    // corresponding accounts; the interest account below keeps the single code.
    const QString corresponding =
        fund.ztbh == 1 && i % 5 == 0 ? QStringLiteral("100201,100202") : QString::fromLatin1(code);
    insert.reset();
    insert.bind(1, fund.ztbh).bind(2, bh).bind(3, slot).bind(4, name);
    // Padding to 11 digits keeps the length at 19 and the number unique per setting: 42 gives
    // 6222020200000000042.
    insert.bind(5, QStringLiteral("62220202%1").arg(i, 11, 10, QLatin1Char('0')));
    // Adding the slot makes the two versions of a setting differ: setting 42 gets 392001 in slot 1
    // and 392002 in slot 2.
    insert.bind(6, QStringLiteral("0%1").arg(1 + i % 7))
        .bind(7, std::int64_t(350000 + i % 1000 * 1000 + slot));
    insert.bind(8, i % 2 ? 360 : 365).bind(9, i % 3).bind(10, QStringLiteral("2024-01-01"));
    // Every fourth setting has an open end, which the queries admit through their IS NULL test.
    // The others end on the last day of the window, so each generated row passes the date filter.
    if (i % 4)
        insert.bind(11, QStringLiteral("2024-12-31"));
    else
        insert.bindNull(11);
    insert.bind(12, corresponding)
        .bind(13, QString::fromLatin1(fund.debit))
        .bind(14, QString::fromLatin1(fund.credit));
    insert.bind(15, QString::fromLatin1(code));
    if (fund.tax && i % 3 == 0)
        insert.bind(16, QString::fromLatin1(fund.tax));
    else
        insert.bindNull(16);
    insert.bind(17, 99).bindNull(18).bind(19, 1 + i % 3);
    // The slot 2 version, added for a modified setting, has no verifier yet.
    if (slot == 1)
        insert.bind(20, 2);
    else
        insert.bindNull(20);
    insert.run();
}

// 100,000 settings over the three demo fund account sets; one in ten awaits a modification.
void fill(const QString& file) {
    const std::unique_ptr<server::store::Database> db = server::store::Database::open(file);
    // One transaction spans all 210,000 inserts; without it SQLite would commit each one
    // separately, which is far slower.
    db->exec("BEGIN");
    server::store::Statement setting =
        db->prepare("INSERT INTO accrual_setting (ztbh, bh, state, rates_pending) VALUES (?, ?, ?, 0)");
    // The column order here fixes the parameter numbers used in insertVersion().
    server::store::Statement version =
        db->prepare("INSERT INTO setting_version (ztbh, bh, slot, deposit_name, deposit_no, accrual_type, "
                    "annual_rate_e6, "
                    "days_per_year, posting_lag, begin_date, end_date, corresponding_accounts, "
                    "debit_account, credit_account, "
                    "interest_account, tax_account, rate_type, benchmark_rate, modifier_id, verifier_id) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kSettings; ++i) {
        const Fund& fund = kFunds[i % 3];
        const int bh = kFirstNumber + i;
        // State 3 makes the queries' CASE pick slot 2, and state 1 picks slot 1. A setting in
        // state 3 therefore needs its slot 2 row, or the inner join drops it from the result.
        const bool modified = i % 10 == 0;
        setting.reset();
        setting.bind(1, fund.ztbh).bind(2, bh).bind(3, modified ? 3 : 1).run();
        insertVersion(version, fund, bh, 1, i);
        if (modified)
            insertVersion(version, fund, bh, 2, i);
    }
    db->exec("COMMIT");
}

// Holds the database file and both ways of reading it. Members are destroyed in reverse order, so
// the service goes before the directory its file lies in; the bare connection is closed first, in
// the destructor body.
struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("bench.db"));
    std::unique_ptr<server::Service> service;
    sqlite3* bare = nullptr;

    // The read-only connection cannot create a file, so it is opened last, once the service and
    // fill() have written the data.
    Fixture() {
        service = server::Service::open(file);
        service->loadDemoData();
        fill(file);
        // The same connection mode as the service's.
        sqlite3_open_v2(file.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr);
    }
    ~Fixture() { sqlite3_close(bare); }
};

// Built on first use and shared by the benchmarks. They call it before their timing loop, which
// keeps the filling out of the measured time.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void serviceList(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const server::CallResult result = f.service->call(1, QStringLiteral("Get_YHCKJX_List"), kListParam);
        // A run marked as failed is left out of the best times, so the final ratio is printed as
        // n/a.
        if (result.code < 0) {
            state.SkipWithError(result.error.toStdString().c_str());
            return;
        }
        bytes = std::size_t(result.xml.size());
        benchmark::DoNotOptimize(result.xml.constData());
    }
    state.counters["xml_MB"] = double(bytes) / 1e6;
}

// Steps through every row and reads every column as its stored type.
void bareQuery(benchmark::State& state, const char* sql) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Preparing is inside the loop, so parsing and planning the SQL count towards the time. If
        // it fails, the statement stays null, stepping returns no row, and the row check below
        // reports the error.
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(f.bare, sql, -1, &query, nullptr);
        std::int64_t rows = 0;
        std::int64_t sink = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(query);
            for (int c = 0; c < columns; ++c) {
                // Adding up lengths, first bytes and numbers gives each read a visible result, so
                // the compiler cannot drop it. A NULL column takes the integer branch and adds 0.
                if (sqlite3_column_type(query, c) == SQLITE_TEXT)
                    sink += sqlite3_column_bytes(query, c) + *sqlite3_column_text(query, c);
                else
                    sink += sqlite3_column_int64(query, c);
            }
            ++rows;
        }
        sqlite3_finalize(query);
        // Only too few rows is an error, since the demo data is in the same file and may add
        // matches. The statement is already finalized, so returning here leaks nothing.
        if (rows < kSettings) {
            state.SkipWithError("the bare query did not return every setting");
            return;
        }
        benchmark::DoNotOptimize(sink);
    }
}

constexpr int kRepetitions = 5;
// main() looks the times up by these names, so a renamed benchmark must be renamed there too.
BENCHMARK(serviceList)
    ->Name("get_yhckjx_list/service")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(bareQuery, rows, kRowsQuery)
    ->Name("get_yhckjx_list/bare_sql")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(bareQuery, values, kValuesQuery)
    ->Name("get_yhckjx_list/bare_sql_without_names")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char** argv) {
    const bench::RatioReporter times = bench::runBenchmarks(argc, argv);
    const auto ours = times.best("get_yhckjx_list/service");
    const auto values = times.best("get_yhckjx_list/bare_sql_without_names");
    // Either value is missing if its benchmark failed or was filtered out on the command line.
    if (ours && values)
        std::printf("service / bare query without the account names: %.2f\n", *ours / *values);
    // The exit code says whether both times were measured, not whether the goal of 2 was met.
    return bench::printRatio(times, "get_yhckjx_list", "get_yhckjx_list/service", "get_yhckjx_list/bare_sql",
                             "2")
               ? 0
               : 1;
}
