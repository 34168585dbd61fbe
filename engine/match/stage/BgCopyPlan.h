// BgCopyPlan.h -- which copies of a tiled background element are drawn in a frame.
//
// Copies that the rasterizer would draw alike (the same corners once truncated to whole
// pixels) come one after another along an axis and are kept as one run; copies wholly
// outside the clip are left out. A run drawn over itself is drawn only as often as it can
// still change the picture, so the cost of an element per frame follows the part of the
// screen it covers, not its tile counts.
#pragma once

#include "engine/match/stage/BgElement.h"

#include <vector>

// Copies of an element along one axis that draw alike: where they go and how many there are.
struct CopyRun {
    float position;
    long long count;
};

struct BgCopyPlan {
    std::vector<CopyRun> columns;  // x positions, left to right in drawing order
    std::vector<CopyRun> rows;     // y positions, the outer loop
    int blendMode = 0;             // the mode the copies draw with

    // How many of n alike copies drawn one over another can change the picture: one
    // for a mode that ignores the destination, else n up to the point where every
    // pixel has settled (see the drawing code), then that point with n's parity.
    long long Repeats(long long n) const;
    // The number of copies drawn.
    long long Draws() const;
};

// The plans of a normal and an anim element under the current clip and camera.
BgCopyPlan PlanNormalCopies(const BgElement& e);
BgCopyPlan PlanAnimCopies(const BgElement& e);
