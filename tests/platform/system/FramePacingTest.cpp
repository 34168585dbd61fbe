// Frame pacing on a fake clock: periods, the group-of-eight hold, the measured rate.
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FramePacing.h"
#include "tests/platform/system/FakeFrameClock.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

class FramePacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineSettings();
        ResetFramePacing();
    }
    void TearDown() override {
        ResetEngineSettings();
        ResetFramePacing();
    }

    // Paces `frames` frames; returns the clock time each one was released at.
    std::vector<uint32_t> Pace(FakeFrameClock& clock, int frames) {
        std::vector<uint32_t> released;
        for (int i = 0; i < frames; ++i) {
            PaceFrame();
            released.push_back(clock.lastRead);
        }
        return released;
    }
};

TEST_F(FramePacingTest, SixtyHoldsSixteenMsAndEveryEighthFrameUntil133) {
    FakeFrameClock clock;
    GetEngineSettings().gameSpeed = 60.0f;
    std::vector<uint32_t> released = Pace(clock, 17);
    // The first call starts the clocks; the eighth frame after it closes the group.
    std::vector<uint32_t> expected = {0,   16,  32,  48,  64,  80,  96,  112, 133,
                                      149, 165, 181, 197, 213, 229, 245, 266};
    EXPECT_EQ(released, expected);
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 8000.0f / 133.0f);
    EXPECT_GT(clock.delays, 0);  // most of each period is slept, not polled
}

TEST_F(FramePacingTest, FirstFrameTakesTheGameSpeedAsTheRateWithoutWaiting) {
    FakeFrameClock clock(500);
    GetEngineSettings().gameSpeed = 30.0f;
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 60.0f);
    PaceFrame();
    EXPECT_EQ(clock.delays, 0);
    EXPECT_EQ(clock.reads, 1);
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 30.0f);
}

TEST_F(FramePacingTest, ShortPeriodsPollWithoutSleeping) {
    struct Case {
        float gameSpeed;
        uint32_t period;  // ms
    };
    // Periods of 2 ms or less never sleep: 2 - 2 must not wrap into a huge wait.
    for (Case c : {Case{400.0f, 2}, Case{500.0f, 2}, Case{1000.0f, 1}, Case{2000.0f, 0}}) {
        SCOPED_TRACE(c.gameSpeed);
        ResetFramePacing();
        FakeFrameClock clock;
        GetEngineSettings().gameSpeed = c.gameSpeed;
        std::vector<uint32_t> released = Pace(clock, 20);
        EXPECT_EQ(clock.delays, 0);
        for (size_t i = 1; i < released.size(); ++i) {
            EXPECT_GE(released[i] - released[i - 1], c.period);
            EXPECT_LE(released[i] - released[i - 1], 8000u / static_cast<uint32_t>(c.gameSpeed) + 1);
        }
    }
}

TEST_F(FramePacingTest, LargestRateNeitherWaitsNorMeasuresInfinity) {
    FakeFrameClock clock;
    GetEngineSettings().gameSpeed = FLT_MAX;  // what a GameSpeed too large for a float reads as
    std::vector<uint32_t> released = Pace(clock, 17);
    EXPECT_EQ(clock.delays, 0);
    EXPECT_EQ(clock.reads, 17);  // one read per frame: nothing to poll for
    EXPECT_TRUE(std::isfinite(GetMeasuredFrameRate()));
    EXPECT_GT(GetMeasuredFrameRate(), 0.0f);
}

TEST_F(FramePacingTest, ClockWrapAroundKeepsThePeriod) {
    FakeFrameClock clock(0xFFFFFFF0u);
    GetEngineSettings().gameSpeed = 60.0f;
    std::vector<uint32_t> released = Pace(clock, 9);
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(released[i] - released[i - 1], 16u) << i;
    EXPECT_EQ(released[8] - released[0], 133u);
    EXPECT_LT(clock.delays, 9 * 16);  // no frame slept for the length of the wrap
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 8000.0f / 133.0f);
}

TEST_F(FramePacingTest, SlowFramesAreNotHeldAndMeasureTheirRate) {
    FakeFrameClock clock;
    GetEngineSettings().gameSpeed = 60.0f;
    PaceFrame();
    for (int i = 0; i < 8; ++i) {
        clock.now += 25;  // each frame's work alone outlasts the period
        PaceFrame();
    }
    EXPECT_EQ(clock.delays, 0);
    EXPECT_NEAR(GetMeasuredFrameRate(), 8000.0f / 208.0f, 0.5f);
}

TEST_F(FramePacingTest, ResetStartsTheRunAgain) {
    FakeFrameClock clock;
    GetEngineSettings().gameSpeed = 60.0f;
    Pace(clock, 9);
    ResetFramePacing();
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 60.0f);
    int delaysBefore = clock.delays;
    clock.now += 5000;
    PaceFrame();  // a first frame again: no wait
    EXPECT_EQ(clock.delays, delaysBefore);
}

}  // namespace
