// AfterImage.h -- an actor's after-image settings and its history of drawn frames.
#pragma once

#include "engine/platform/render/Matrix3.h"

#include <cstdint>
#include <memory>

struct SpriteEntry;

// Frames the history keeps.
inline constexpr int kAfterImageFrames = 64;

// What AFTERIMAGE (and PROJECTILE) set. Colour values are per channel: red, green, blue.
struct AfterImageParams {
    int32_t time = 0;    // ticks the images are captured (negative: for ever; 0: off)
    int32_t length = -1; // frames of history shown; -1: no trail
    int32_t palColor = 256;  // 0..256
    int32_t palInvertAll = 0;
    int32_t palBright[3] = {30, 30, 30};      // added before the contrast
    int32_t palContrast[3] = {120, 120, 220}; // in 1/256
    int32_t palPostBright[3] = {0, 0, 0};     // added after the contrast
    int32_t palAdd[3] = {10, 10, 25};         // added per tick of an image's age
    float palMul[3] = {0.65f, 0.65f, 0.75f};  // multiplied per tick of an image's age
    int32_t timeGap = 1;   // capture every timeGap ticks
    int32_t frameGap = 4;  // show every frameGap-th captured frame
    int32_t transType = 1; // the TRANS value given
    int32_t droppedFrames = 0;  // frames already taken off the end of the trail
    int32_t blend = 0;     // BlendMode of the images
    int32_t sourceWeight = 0;
    int32_t destWeight = 0;
};

// One captured frame: where and what was drawn, with the palette it was drawn with.
struct AfterImageFrame {
    Matrix3 matrix;
    const SpriteEntry* sprite = nullptr;
    uint8_t palette[256 * 4] = {};  // red, green, blue, 0 per colour
};

// The ring of the last kAfterImageFrames captures; its frames are allocated on the
// first capture, so actors without after-images carry no history.
struct AfterImageRing {
    std::unique_ptr<AfterImageFrame[]> frames;
    int32_t writeIndex = 0;
    int32_t ticks = 0;       // ticks since the capture started
    uint8_t initialised = 0;

    // Empties the history (its frames stay allocated).
    void Restart() {
        writeIndex = 0;
        ticks = 0;
        initialised = 0;
    }
};
