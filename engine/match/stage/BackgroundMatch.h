// BackgroundMatch.h -- what a running match tells its stage background.
//
// The fight scene implements this and hands it to its stage (BackgroundSet::match) for
// as long as the match runs; a background without one is outside a match (menu screens,
// storyboards), where nothing is paused, hidden or recoloured and no camera follows.
#pragma once

#include <cstdint>
#include <vector>

// AssertSpecial bits the background drawing reads.
constexpr uint32_t kAssertNoBg = 0x20;
constexpr uint32_t kAssertNoFg = 0x40;

// One side player, as the camera follow sees it this tick.
struct CameraSubject {
    float x = 0.0f, y = 0.0f;
    int facing = 1;                // above 0 faces right
    float frontEdgeWidth = 0.0f;   // current edge widths
    float backEdgeWidth = 0.0f;
    bool followX = true;  // no SCREENBOUND holds this tick, or its movecamera x is set
    bool followY = true;  // likewise for movecamera y
};

class BackgroundMatch {
public:
    virtual ~BackgroundMatch() = default;
    // The stage stands still (its controllers and elements do not move).
    virtual bool IsBackgroundPaused() const = 0;
    // AssertSpecial flags ORed over all live players and helpers.
    virtual uint32_t AssertFlags() const = 0;
    // The screen colour overlay exists and its time is negative.
    virtual bool HasNegativeColorOverlay() const = 0;
    // Appends every side player in table order.
    virtual void CollectSidePlayers(std::vector<CameraSubject>& out) const = 0;
};
