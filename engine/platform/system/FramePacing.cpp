// FramePacing.cpp -- frame pacing with the group-of-eight hold.
#include "engine/platform/system/FramePacing.h"

#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FrameClock.h"

#include <cstdint>

namespace {

constexpr int kFramesPerGroup = 8;

struct PacingState {
    bool started = false;
    uint32_t lastFrameTicks = 0;   // ms, when the previous frame was released
    uint32_t frameGroupTicks = 0;  // ms, when the current group of eight began
    int frameCount = 0;            // frames of the current group, 0 to 7
    float measuredFrameRate = 60.0f;
};

PacingState pacing;

// Milliseconds of `numerator` / `gameSpeed`, truncated. Saturates, so a game speed that
// is zero, negative or not a number cannot make an undefined conversion (NaN gives 0).
uint32_t PeriodMs(float numerator, float gameSpeed) {
    float ms = numerator / gameSpeed;
    if (!(ms > 0.0f)) return 0;
    if (ms >= 4294967295.0f) return UINT32_MAX;
    return static_cast<uint32_t>(ms);
}

// Reads the clock without sleeping until `since` lies at least `ms` back.
uint32_t PollUntil(FrameClock& clock, uint32_t now, uint32_t since, uint32_t ms) {
    while (static_cast<uint32_t>(now - since) < ms) now = clock.Ticks();
    return now;
}

// Sleeps 1 ms at a time until `since` lies `ms` - 2 back; nothing for 2 ms or less.
uint32_t SleepUntilNearly(FrameClock& clock, uint32_t now, uint32_t since, uint32_t ms) {
    if (ms <= 2) return now;
    while (static_cast<uint32_t>(now - since) < ms - 2) {
        clock.Delay(1);
        now = clock.Ticks();
    }
    return now;
}

void CloseGroup(FrameClock& clock, uint32_t& now, float gameSpeed) {
    uint32_t groupMs = PeriodMs(8000.0f, gameSpeed);
    now = PollUntil(clock, now, pacing.frameGroupTicks, groupMs);
    uint32_t elapsed = now - pacing.frameGroupTicks;
    pacing.measuredFrameRate = elapsed == 0 ? gameSpeed : 8000.0f / static_cast<float>(elapsed);
    pacing.frameGroupTicks = now;
}

}  // namespace

void PaceFrame() {
    FrameClock& clock = GetFrameClock();
    float gameSpeed = GetEngineSettings().gameSpeed;
    uint32_t now = clock.Ticks();
    if (!pacing.started) {
        pacing.started = true;
        pacing.lastFrameTicks = pacing.frameGroupTicks = now;
        pacing.frameCount = 0;
        pacing.measuredFrameRate = gameSpeed;
        return;
    }
    uint32_t periodMs = PeriodMs(1000.0f, gameSpeed);
    now = SleepUntilNearly(clock, now, pacing.lastFrameTicks, periodMs);
    now = PollUntil(clock, now, pacing.lastFrameTicks, periodMs);
    if (++pacing.frameCount == kFramesPerGroup) {
        pacing.frameCount = 0;
        CloseGroup(clock, now, gameSpeed);
    }
    pacing.lastFrameTicks = now;
}

float GetMeasuredFrameRate() { return pacing.measuredFrameRate; }

void SetMeasuredFrameRate(float rate) { pacing.measuredFrameRate = rate; }

void ResetFramePacing() { pacing = PacingState{}; }
