// DeterminismTest.cpp -- the same match from the same seed and inputs comes out the same,
// tick for tick, in one process run twice and in separate processes; another seed gives
// another fight, so the record really follows the fight.
#include "tests/e2e/DriverProcess.h"
#include "tests/support/BundledGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Plays scripted matches through the driver's match mode and compares their reports as text, one
// line per tick. For each of two game types, one process plays seed 4711 twice, a second process
// plays it once more, and a third plays seed 4712. The first three reports have to agree line for
// line, and the last has to differ. A count of distinct states, life values and positions keeps
// two equal but uneventful records from passing.
constexpr int kTicks = 3000;

struct MatchRecord {
    std::vector<std::string> lines;
    DriverRun run;
};

// With `twice` set, the driver writes its second report to the same path plus ".2", which the
// caller has to read itself. Reports and logs of one folder lie side by side, so each call needs
// its own `name`.
MatchRecord RecordMatch(const BundledGame& folder, int gameType, int seed, const std::string& name, bool twice) {
    const std::string report = folder.Path() + name;
    std::vector<std::string> args = {"match", folder.Path(), std::to_string(gameType), std::to_string(seed),
                                     std::to_string(kTicks), report};
    if (twice) args.push_back("twice");
    MatchRecord record;
    record.run = RunDriver(args, report + ".log");
    record.lines = ReadLines(report);
    return record;
}

// How much of the fight the record shows: distinct states, life values and positions.
struct Variety {
    std::set<std::string> states, lives, positions;
};
Variety VarietyOf(const std::vector<std::string>& lines) {
    Variety v;
    for (const std::string& line : lines) {
        // Each player's part follows a " | ", so searching again from at + 3 steps past the
        // separator just used. The summary line has no separator and adds nothing.
        for (size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ", at + 3)) {
            // For the last player the inner find gives npos; the length is then huge and substr
            // cuts it at the line's end.
            const std::string player = line.substr(at + 3, line.find(" | ", at + 3) - at - 3);
            const size_t s = player.find(" s="), x = player.find(" x="), l = player.find(" l="), p = player.find(" p=");
            // Relies on the driver's field order s, x, y, l, p. From "56 s=200 x=... y=... l=1000
            // p=0 a=0" this keeps "56 s=200", and the life below becomes "56 l=1000", so equal
            // values of two players count separately.
            v.states.insert(player.substr(0, player.find(' ')) + player.substr(s, x - s));
            v.positions.insert(player.substr(x, l - x));
            v.lives.insert(player.substr(0, player.find(' ')) + player.substr(l, p - l));
        }
    }
    return v;
}

}  // namespace

TEST(Determinism, SameSeedAndInputsGiveTheSameTicksInAndAcrossProcesses) {
    BundledGame folder;
    ASSERT_TRUE(folder.Ready()) << folder.problems;
    const struct {
        const char* name;
        int gameType;
    } cases[] = {{"versus, both sides' keys scripted", 1}, {"watch, both sides computer-controlled", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = std::to_string(c.gameType);
        const MatchRecord first = RecordMatch(folder, c.gameType, 4711, "first" + tag, true);
        ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
        EXPECT_EQ(first.run.output, "") << "the match printed messages";
        std::printf("[ time ] %s: two runs in one process took %.1f s\n", c.name, first.run.seconds);
        // 3000 tick lines and the summary make 3001. A match that ended early would give fewer,
        // and the comparisons below would cover less of a fight.
        ASSERT_EQ(first.lines.size(), static_cast<size_t>(kTicks + 1));
        EXPECT_EQ(SummaryValue(first.lines.back(), "ticks"), kTicks);

        const std::vector<std::string> again = ReadLines(folder.Path() + "first" + tag + ".2");
        EXPECT_EQ(FirstDifference(first.lines, again), "") << "the second run in the same process differs";
        const MatchRecord other = RecordMatch(folder, c.gameType, 4711, "other" + tag, false);
        ASSERT_EQ(other.run.exitCode, 0) << other.run.output;
        EXPECT_EQ(FirstDifference(first.lines, other.lines), "") << "a second process differs";

        const Variety v = VarietyOf(first.lines);
        EXPECT_GE(v.states.size(), 12u) << "the fighters did little";
        EXPECT_GE(v.lives.size(), 6u) << "hardly a hit landed";
        EXPECT_GE(v.positions.size(), 50u);

        const MatchRecord reseeded = RecordMatch(folder, c.gameType, 4712, "reseeded" + tag, false);
        ASSERT_EQ(reseeded.run.exitCode, 0) << reseeded.run.output;
        // The seed feeds the key scripts as well as GameRandom, so both change here.
        EXPECT_NE(FirstDifference(first.lines, reseeded.lines), "") << "another seed played the same fight";
    }
}
