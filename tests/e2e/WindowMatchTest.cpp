// WindowMatchTest.cpp -- the real quellmoth program in a window on a virtual X screen:
// the title is reached, a versus match is started by key presses sent to the window, and
// the engine's own capture key records the round; one recorded picture must match the
// golden checksum. Skipped where no virtual X screen or key sender is installed.
//
// With nobody pressing a key the round is the same on every run from its first frame,
// and once the intro is over the fighters stand and the picture repeats; the capture
// covers more than one repeat, so the golden picture is among the recorded ones however
// the key presses fall between frames. To make a new golden checksum (when the bundled
// content changes), run this test with QM_E2E_WRITE_GOLDEN=1: it writes the smallest
// checksum of the recorded standing pictures into the golden file and leaves that picture
// in the temporary folder to look at.
#include "tests/e2e/DriverProcess.h"
#include "tests/support/BundledGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::string kGoldenFile = QM_SOURCE_DIR "/tests/e2e/window/window-match.golden";
constexpr int kSkipped = 77;

struct Capture {
    int count = 0;     // recorded pictures with this checksum
    std::string file;  // the first of them, relative to the game folder
};

// Checksum -> its pictures.
std::map<std::string, Capture> Captures(const std::string& output) {
    std::map<std::string, Capture> captures;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("capture ", 0) != 0 || line.size() < 42) continue;
        Capture& c = captures[line.substr(8, 32)];
        if (c.count++ == 0) c.file = line.substr(41);
    }
    return captures;
}

}  // namespace

TEST(WindowMatch, KeysStartAVersusMatchWhoseCaptureMatchesTheGolden) {
    // An endless round keeps the timer still; no demo starts from the title.
    BundledGame folder("[Options]\nTime = 0\n");
    ASSERT_TRUE(folder.Ready()) << folder.problems;
    folder.AppendToSystemDef("[Demo Mode]\nenabled = 0\n");
    std::filesystem::copy_file(QM_ENGINE_PATH, folder.Path() + "quellmoth");
    DriverProcess run("/bin/bash", {QM_SOURCE_DIR "/tests/e2e/window/window-match.sh", folder.Path()}, "/",
                      folder.Path() + "window.log");
    const int exitCode = run.Wait(120);
    std::printf("[ time ] the window run took %.1f s\n", run.Seconds());
    if (exitCode == kSkipped) GTEST_SKIP() << "no xvfb-run or xdotool";
    const std::string output = run.Output();
    ASSERT_EQ(exitCode, 0) << output;
    const std::map<std::string, Capture> captures = Captures(output);
    ASSERT_GE(captures.size(), 2u) << "the capture key recorded the round:\n" << output;

    if (std::getenv("QM_E2E_WRITE_GOLDEN")) {
        // The standing pictures come back in every repeat: the ones seen more than once.
        for (const auto& [sum, capture] : captures)
            if (capture.count > 1) {
                std::ofstream(kGoldenFile) << sum << "\n";
                const std::string look = std::filesystem::temp_directory_path() / "quellmoth-window-golden.bmp";
                std::filesystem::copy_file(folder.Path() + capture.file, look,
                                           std::filesystem::copy_options::overwrite_existing);
                std::printf("[ gold ] wrote %s; the picture is %s\n", sum.c_str(), look.c_str());
                break;
            }
    }
    std::string golden;
    std::ifstream(kGoldenFile) >> golden;
    ASSERT_EQ(golden.size(), 32u) << "no golden checksum in " << kGoldenFile;
    EXPECT_EQ(captures.count(golden), 1u) << "no recorded picture matches the golden one\n" << output;
}
