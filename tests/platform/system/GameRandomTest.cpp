// The deterministic game random generator.
#include "engine/platform/system/GameRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the game's random generator as a 23-bit shift register that gives the same sequence for
// the same seed; Draw reseeds first, so two lists can be compared.
std::vector<int> Draw(int seed, int n) {
    SeedGameRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(GameRandom());
    return out;
}

TEST(GameRandomTest, SequencesFromKnownSeeds) {
    // Each draw shifts left by one; 16 is followed by 33, not 32, because bit 4 feeds back into
    // bit 0.
    EXPECT_EQ(Draw(1, 8), (std::vector<int>{2, 4, 8, 16, 33, 66, 132, 264}));
    EXPECT_EQ(Draw(0x400000, 1), (std::vector<int>{1})) << "bit 22 feeds back";
    EXPECT_EQ(Draw(static_cast<int>(0x80000001u), 8), (Draw(1, 8))) << "high bits leave after one step";
}

TEST(GameRandomTest, DeadSeedsAreReplacedAndValuesStayIn23Bits) {
    EXPECT_EQ(Draw(0, 8), (Draw(1, 8)));
    EXPECT_EQ(Draw(0x800000, 8), (Draw(1, 8)));
    for (int v : Draw(0x12345, 10000)) {
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 0x7FFFFF);
    }
}

}  // namespace
