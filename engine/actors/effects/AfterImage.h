// AfterImage.h -- an actor's after-image settings, its history of drawn frames, and the
// colour arithmetic of the trail.
//
// The ring keeps the last kAfterImageFrames captures. The trail shown is n frames,
// n = (length - droppedFrames) / frameGap, every frameGap-th capture, oldest first,
// starting length frames back from the write index (AfterImageShownIndex). Ring indices
// are always taken modulo kAfterImageFrames into 0..63.
#pragma once

#include "engine/platform/render/Matrix3.h"

#include <SDL.h>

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
    int32_t frameGap = 1;  // show every frameGap-th captured frame
    int32_t transType = 1; // the TRANS value given
    int32_t droppedFrames = 0;  // frames already taken off the end of the trail
    int32_t blend = 0;     // BlendMode of the images
    int32_t sourceWeight = 0;
    int32_t destWeight = 0;
};

// One captured frame: where and what was drawn, with the palette it is drawn with.
struct AfterImageFrame {
    Matrix3 matrix;
    const SpriteEntry* sprite = nullptr;  // null: an empty frame
    SDL_Color palette[256] = {};
};

// The history. Its frames are allocated (and initialised) by the first capture, so
// actors without after-images carry none.
struct AfterImageRing {
    std::unique_ptr<AfterImageFrame[]> frames;
    int32_t writeIndex = 0;  // 0..63: where the next capture goes
    int32_t ticks = 0;       // ticks since the capture started
    uint8_t initialised = 0;

    // Empties the history: write index and ticks 0, every frame empty with `matrix`.
    void Restart(const Matrix3& matrix);
};

// n: the number of frames the trail shows (0 or less: none), never more than the ring
// holds. A frame gap below 1 counts as 1 here and in AfterImageShownIndex.
int AfterImageShownCount(const AfterImageParams& params);

// The ring index of shown frame k (0 is the oldest): (writeIndex - frameGap x (length /
// frameGap) + droppedFrames + k x frameGap) modulo 64, never negative.
int AfterImageShownIndex(const AfterImageParams& params, int writeIndex, int k);

// The palette of a captured frame from the sprite's 256 colours: the saturation scaled
// by palColor / 256 through HSV unless palColor is 256, each channel inverted as 255 - c
// with palInvertAll, then postBright + (c + bright) x contrast / 256 (integer division),
// limited to 0..255. The fourth byte of each colour is 0.
void AfterImageCapturePalette(const AfterImageParams& params, SDL_Color* out, const SDL_Color* in);

// One tick of ageing: each channel of the 256 colours becomes (c + add) x mul,
// truncated and limited to 0..255.
void AfterImageFadePalette(const AfterImageParams& params, SDL_Color* palette);

// The same fade as one lookup per channel, made once and applied to every frame of a
// trail (the result of a channel depends on its own value only).
struct AfterImageFadeTable {
    explicit AfterImageFadeTable(const AfterImageParams& params);
    void Apply(SDL_Color* palette) const;

    Uint8 channel[3][256];
};
