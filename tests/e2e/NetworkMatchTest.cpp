// NetworkMatchTest.cpp -- two engine processes on loopback play one network match to its
// end, each scripting only its own player's keys, and see the same match tick for tick.
#include "engine/platform/net/NetworkSession.h"
#include "tests/e2e/DriverProcess.h"
#include "tests/support/BundledGame.h"
#include "tests/support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(NetworkMatch, HostAndJoiningSideSeeTheSameMatchToItsEnd) {
    // Short rounds keep the whole match to a few thousand ticks.
    BundledGame folder("[Options]\nTime = 15\n");
    ASSERT_TRUE(folder.Ready()) << folder.problems;
    PortLock lock(kNetDefaultPort);
    const std::string port = std::to_string(kNetDefaultPort), seed = "2024";
    const std::string hostReport = folder.Path() + "host.report", joinReport = folder.Path() + "join.report";
    DriverProcess host(QM_E2E_DRIVER, {"net", "host", folder.Path(), port, seed, hostReport}, "/", hostReport + ".log");
    DriverProcess join(QM_E2E_DRIVER, {"net", "join", folder.Path(), port, seed, joinReport}, "/", joinReport + ".log");
    const int hostExit = host.Wait(1200), joinExit = join.Wait(60);
    std::printf("[ time ] the network match took %.1f s\n", host.Seconds());
    ASSERT_EQ(hostExit, 0) << host.Output();
    ASSERT_EQ(joinExit, 0) << join.Output();

    const std::vector<std::string> hostLines = ReadLines(hostReport), joinLines = ReadLines(joinReport);
    ASSERT_GT(hostLines.size(), 100u);
    EXPECT_EQ(FirstDifference(hostLines, joinLines), "");
    const std::string& summary = hostLines.back();
    std::printf("[ data ] %s\n", summary.c_str());
    EXPECT_GE(SummaryValue(summary, "last_state"), 600) << "the match ran to its end";
    EXPECT_GE(SummaryValue(summary, "side1_rounds") + SummaryValue(summary, "side2_rounds"), 2) << summary;
}
