// DemoRunTest.cpp -- the whole program left alone on its title: demo matches follow each
// other for thousands of frames without a fault, rounds are won by both sides, and the
// memory in use at the end is what it was early on. Nothing is printed on the way: no
// file fails to load, no sanitizer speaks.
#include "tests/e2e/DriverProcess.h"
#include "tests/support/BundledGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr long long kFrames = QM_E2E_DEMO_FRAMES;
// The early sample, once the first demo matches have loaded everything they use.
constexpr long long kSampleFrame = kFrames / 4;
constexpr long long kMiB = 1024 * 1024;

}  // namespace

TEST(DemoRun, IdleTitleRunsDemoMatchesWithoutFaultAndWithFlatMemory) {
    BundledGame folder("[Debug]\nSpeedup = 1\n");
    ASSERT_TRUE(folder.Ready()) << folder.problems;
    // Demo fights long enough for rounds to be decided, not only cut off.
    folder.AppendToSystemDef("[Demo Mode]\nfight.endtime = 6000\n");
    const std::string report = folder.Path() + "demo.report";
    const DriverRun run =
        RunDriver({"game", folder.Path(), std::to_string(kFrames), std::to_string(kSampleFrame), report}, report + ".log");
    std::printf("[ time ] %lld frames took %.1f s\n", kFrames, run.seconds);
    const std::vector<std::string> lines = ReadLines(report);
    const std::string summary = lines.empty() ? "" : lines.back();
    ASSERT_EQ(run.exitCode, 0) << run.output << summary;
    EXPECT_EQ(run.output, "") << "every bundled file loads without a message, and nothing faults";
    std::printf("[ data ] %s\n", summary.c_str());
    EXPECT_EQ(SummaryValue(summary, "frames"), kFrames);
    EXPECT_GE(SummaryValue(summary, "matches"), 2) << "the title went to demo matches, one after another";
    EXPECT_GE(SummaryValue(summary, "side1_rounds"), 1) << summary;
    EXPECT_GE(SummaryValue(summary, "side2_rounds"), 1) << summary;
    // At the two frames the run may be in different screens or matches (fighters' sprites
    // differ by about a MiB); on the title the demo returns to, the heap is like for like.
    EXPECT_LT(SummaryValue(summary, "heap_at_end") - SummaryValue(summary, "heap_at_sample"), 4 * kMiB) << summary;
    // The sanitizer's quarantine keeps freed blocks resident on purpose.
    if (SummaryValue(summary, "sanitizer_heap") == 0) {
        EXPECT_LT(SummaryValue(summary, "resident_at_end") - SummaryValue(summary, "resident_at_sample"), 8 * kMiB)
            << summary;
    }
    EXPECT_GE(SummaryValue(summary, "title_visits"), 2) << summary;
    EXPECT_LT(SummaryValue(summary, "heap_last_title") - SummaryValue(summary, "heap_first_title"), kMiB / 4)
        << summary;
}
