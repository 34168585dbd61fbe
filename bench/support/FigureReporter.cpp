// FigureReporter.cpp -- the console reporter that keeps counters for a summary.
#include "bench/support/FigureReporter.h"

#include <unistd.h>

#include <cstdio>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

std::string FigureName(const Run& run) {
    const std::string& args = run.run_name.args;
    return args.empty() ? run.run_name.function_name : run.run_name.function_name + "/" + args;
}

// Each batch of runs goes first to the console table and then into figures_. Finalize, which the
// library calls after the last batch, hands those figures to the summary, so the summary's lines
// come below the finished table.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter(OutputOptions options, SummaryPrinter summary) : ConsoleReporter(options), summary_(summary) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        figures_.Collect(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(figures_);
        std::fflush(stdout);
    }

private:
    SummaryPrinter summary_;
    BenchFigures figures_;
};

// The console options a plain run would take: colour only on a terminal, and never with
// --benchmark_color=false (a reporter of one's own does not see the flag).
benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
    bool color = isatty(fileno(stdout));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no") color = false;
        if (arg == "--benchmark_color=true" || arg == "--benchmark_color=yes") color = true;
    }
    return color ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

// Values are kept per benchmark name, and a later plain run overwrites an earlier one until a
// median arrives. Three repetitions reporting 5, 6 and 9 store 5, then 6, then 9, and the median
// aggregate finally replaces that with 6.
void BenchFigures::Collect(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Mean, deviation and other aggregates carry the same FigureName as the plain runs, so
        // without this skip they would overwrite the value.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string name = FigureName(run);
        // The first lookup of a name inserts false, so its first plain run passes; after a median,
        // only another median may replace the value.
        if (haveMedian_[name] && !median) continue;
        haveMedian_[name] = median;
        for (const auto& counter : run.counters) counters_[name][counter.first] = counter.second.value;
    }
}

double BenchFigures::Get(const std::string& name, const char* counter) const {
    const auto f = counters_.find(name);
    if (f == counters_.end()) return -1.0;
    const auto c = f->second.find(counter);
    return c == f->second.end() ? -1.0 : c->second;
}

int RunBenchmarksWithSummary(int argc, char** argv, SummaryPrinter summary) {
    // Must come before Initialize, which removes the flags it recognises from argv and would leave
    // ConsoleOptions no colour flag to find.
    const benchmark::ConsoleReporter::OutputOptions options = ConsoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter(options, summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
