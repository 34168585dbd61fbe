// AnimationSet.h -- the actions of one animation file (.air): elements and collision boxes.
#pragma once

#include "engine/platform/SpriteEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

// An element lasting this many ticks or more, or ending at this tick or later, never ends.
constexpr int kEndlessTicks = 65535;

// A collision box in pixels relative to the owner's axis (y grows downwards), before
// facing and scale; always left <= right and top <= bottom.
struct ClsnBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int id = 0;
    int g = 0;
    int reserved[2] = {0, 0};
};

// One sprite shown for a number of ticks.
struct AnimElement {
    int group = -1;
    int image = -1;
    int offsetX = 0;  // pixels
    int offsetY = 0;  // pixels
    int endTick = 0;  // action tick at which this element ends (sum of durations so far)
    int blendType = 0;  // 0 none, 1 add, 2 subtract
    int blendDest = 0;  // destination weight, 0..255
    int blendSrc = 0;   // source weight, 0..255
    std::vector<ClsnBox> clsn1;  // attack boxes
    std::vector<ClsnBox> clsn2;  // body boxes
    uint8_t flipH = 0;
    uint8_t flipV = 0;
    uint8_t clsn1CornerCount = 0;  // 4 per box
    uint8_t clsn2CornerCount = 0;
    SpriteEntry* sprite = nullptr;  // found in the set's archive; not owned
};

struct AnimAction {
    int number = 0;
    std::vector<std::unique_ptr<AnimElement>> elements;
    int loopStart = 0;  // index of the element the action returns to after its last
};
