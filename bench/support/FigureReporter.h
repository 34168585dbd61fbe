// FigureReporter.h -- a benchmark program's own main: the usual console table, then a
// summary the program prints from the counters of its runs (ratios, goals).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The counters of a run's benchmarks. A counter is its median over the repetitions when
// they were aggregated, else the last run's; failed runs leave none.
class BenchFigures {
public:
    void Collect(const std::vector<benchmark::BenchmarkReporter::Run>& runs);
    // Counter `counter` of benchmark `name` ("BM_Compile/300"; "BM_Startup" for one
    // without arguments), or -1 when that benchmark or counter did not report (filtered
    // out of this run, failed, or not measured).
    double Get(const std::string& name, const char* counter) const;

private:
    std::map<std::string, std::map<std::string, double>> counters_;
    std::map<std::string, bool> haveMedian_;
};

// Prints the lines that follow the table; it flushes nothing itself.
using SummaryPrinter = void (*)(const BenchFigures& figures);

// Runs the benchmarks named on the command line as benchmark_main would, the table in
// the colours a plain run would use, then `summary`. Returns main's exit code (1 on
// arguments the library does not know).
int RunBenchmarksWithSummary(int argc, char** argv, SummaryPrinter summary);
