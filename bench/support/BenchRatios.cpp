/*
 * Runs the registered benchmarks with normal console output while keeping the shortest time of
 * each, then prints the quotient of two such times.
 */
#include "support/BenchRatios.h"

#include <algorithm>
#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates such as the standard deviation are not run times and could undercut the real
        // minimum.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        const double time = run.GetAdjustedRealTime();
        // The function name carries no suffix such as "/repeats:5", so repetitions share one entry
        // and callers can look up the plain name.
        const auto [entry, added] = m_best.emplace(run.run_name.function_name, time);
        if (!added)
            entry->second = std::min(entry->second, time);
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::best(const std::string& name) const {
    const auto found = m_best.find(name);
    if (found == m_best.end())
        return std::nullopt;
    return found->second;
}

RatioReporter runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    return reporter;
}

bool printRatio(const RatioReporter& times, const char* name, const std::string& ours,
                const std::string& baseline, const char* goal) {
    const auto a = times.best(ours);
    const auto b = times.best(baseline);
    // Also guards the division below.
    if (!a || !b || *b <= 0) {
        std::printf("ratio %s n/a goal %s\n", name, goal);
        return false;
    }
    std::printf("ratio %s %.2f goal %s\n", name, *a / *b, goal);
    return true;
}

} // namespace bench
