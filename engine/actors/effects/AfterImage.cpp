// AfterImage.cpp -- the after-image ring, its capture and its palettes.
#include "engine/actors/effects/AfterImage.h"

#include "engine/actors/characters/Actor.h"
#include "engine/platform/render/ColorConvert.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <algorithm>

namespace {

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Keeps a gap of 0 or less from reaching the division and modulo below. Count and index both go
// through it, so they agree on the spacing.
int FrameGap(const AfterImageParams& params) { return std::max(params.frameGap, 1); }

// postBright + (c + bright) x contrast / 256 in 64 bits, limited to 0..255.
Uint8 CaptureChannel(const AfterImageParams& params, int channel, float c) {
    // With the default red settings a channel of 100 gives 130 x 120 / 256 = 60, the fraction
    // being dropped.
    const int64_t lit = static_cast<int64_t>(SaturatingTrunc(c)) + params.palBright[channel];
    const int64_t v = params.palPostBright[channel] + lit * params.palContrast[channel] / 256;
    return static_cast<Uint8>(std::clamp<int64_t>(v, 0, 255));
}

// With the default red settings 60 becomes (60 + 10) x 0.65, cut to 45.
Uint8 FadeChannel(const AfterImageParams& params, int channel, Uint8 c) {
    const float v = (static_cast<float>(c) + static_cast<float>(params.palAdd[channel])) * params.palMul[channel];
    return static_cast<Uint8>(Clamp255(SaturatingTrunc(v)));
}

}  // namespace

// May be called before the first capture, when only the counters are reset. Palettes are left as
// they were, since a null sprite already marks a frame as empty.
void AfterImageRing::Restart(const Matrix3& matrix) {
    writeIndex = 0;
    ticks = 0;
    if (!frames) return;
    for (int i = 0; i < kAfterImageFrames; ++i) {
        frames[i].matrix.Copy(matrix);
        frames[i].sprite = nullptr;
    }
}

int AfterImageShownCount(const AfterImageParams& params) {
    // Length 20 with gap 4 shows 5 frames; once 6 are dropped, 14 / 4 leaves 3.
    const int64_t n = (static_cast<int64_t>(params.length) - params.droppedFrames) / FrameGap(params);
    return static_cast<int>(std::clamp<int64_t>(n, -1, kAfterImageFrames));
}

int AfterImageShownIndex(const AfterImageParams& params, int writeIndex, int k) {
    const int64_t gap = FrameGap(params);
    // Length is first rounded down to a multiple of the gap. With write index 5, length 20, gap 4
    // and nothing dropped, frame 0 starts at -15, which becomes 49 below, and frame 4 is at 1.
    const int64_t start = writeIndex - gap * (params.length / gap) + params.droppedFrames;
    const int64_t index = (start + gap * k) % kAfterImageFrames;
    return static_cast<int>(index < 0 ? index + kAfterImageFrames : index);
}

void AfterImageCapturePalette(const AfterImageParams& params, SDL_Color* out, const SDL_Color* in) {
    for (int i = 0; i < 256; ++i) {
        // The colour is copied before anything is written, so out and in may be the same array.
        float c[3] = {static_cast<float>(in[i].r), static_cast<float>(in[i].g), static_cast<float>(in[i].b)};
        if (params.palColor != 256) ScaleSaturation(c, params.palColor);
        if (params.palInvertAll) {
            for (float& v : c) v = 255.0f - v;
        }
        out[i].r = CaptureChannel(params, 0, c[0]);
        out[i].g = CaptureChannel(params, 1, c[1]);
        out[i].b = CaptureChannel(params, 2, c[2]);
        out[i].unused = 0;
    }
}

AfterImageFadeTable::AfterImageFadeTable(const AfterImageParams& params) {
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 256; ++c) channel[k][c] = FadeChannel(params, k, static_cast<Uint8>(c));
}

void AfterImageFadeTable::Apply(SDL_Color* palette) const {
    for (int i = 0; i < 256; ++i) {
        palette[i].r = channel[0][palette[i].r];
        palette[i].g = channel[1][palette[i].g];
        palette[i].b = channel[2][palette[i].b];
    }
}

// Builds all 768 table entries on each call; to age several palettes, keep one AfterImageFadeTable
// and apply it repeatedly.
void AfterImageFadePalette(const AfterImageParams& params, SDL_Color* palette) {
    AfterImageFadeTable(params).Apply(palette);
}

// Stores one frame per call without looking at time or timeGap, so pacing is up to the caller.
// drawMatrix must already be current.
void Actor::CaptureAfterImage() {
    if (!animPlayer) return;
    AfterImageRing& ring = afterImageRing;
    if (!ring.initialised) {
        ring.frames = std::make_unique<AfterImageFrame[]>(kAfterImageFrames);
        ring.initialised = 1;
        // Must follow the allocation, as Restart skips the frames while there are none.
        ring.Restart(drawMatrix);
    }
    AfterImageFrame& frame = ring.frames[ring.writeIndex];
    frame.matrix.Copy(drawMatrix);
    const AnimElement* element = DisplayedElement();
    // With alternative sprites or no element, an empty frame is stored and the index still
    // advances, so the spacing of the trail holds.
    const SpriteEntry* sprite = element && !animPlayer->altSprites ? element->sprite : nullptr;
    const SDL_Palette* palette = sprite && sprite->surface ? sprite->surface->format->palette : nullptr;
    // The frame only borrows the sprite, which must outlive its place in the ring.
    frame.sprite = sprite;
    if (sprite && palette) {
        // Zero-filled because the capture reads all 256 entries even when the palette has fewer.
        SDL_Color in[256] = {};
        std::copy(palette->colors, palette->colors + std::min(palette->ncolors, 256), in);
        AfterImageCapturePalette(afterImage, frame.palette, in);
    }
    ring.writeIndex = (ring.writeIndex + 1) % kAfterImageFrames;
}
