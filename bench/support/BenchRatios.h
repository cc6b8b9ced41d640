#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Console output as usual, without colour codes so the ratio lines stand alone; remembers the
// best (lowest) real time per iteration of every benchmark over its repetitions, by the name it
// was registered under, so that a busy machine skews both sides of a ratio alike.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    std::optional<double> best(const std::string& name) const;

private:
    std::map<std::string, double> m_best;
};

// Runs every registered benchmark (command-line flags honoured) and returns their best times.
RatioReporter runBenchmarks(int& argc, char** argv);

// Prints "ratio NAME VALUE goal GOAL" with VALUE = ours / baseline, or "n/a" when either side
// did not run; returns whether both ran.
bool printRatio(const RatioReporter& times, const char* name, const std::string& ours,
                const std::string& baseline, const char* goal);

} // namespace bench
