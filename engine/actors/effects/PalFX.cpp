// PalFX.cpp -- palette effect arithmetic.
#include "engine/actors/effects/PalFX.h"

#include "compat/ByteReader.h"
#include "engine/platform/render/ColorConvert.h"
#include "engine/platform/render/Math2D.h"

#include <algorithm>
#include <cmath>

namespace {

// 2 pi as the single-precision constant with the bits 0x40C90FDB.
float PalettePeriodTwoPi() { return FloatFromBits(0x40C90FDB); }

// The fraction is dropped before the limits apply, so 255.9 gives 255 and -0.5 gives 0, and the
// Uint8 casts in TransformColor cannot wrap.
int ClampChannel(float c) {
    int v = SaturatingTrunc(c);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

void PalFX::SetMul(int r, int g, int b) {
    mul[0] = static_cast<float>(r);
    mul[1] = static_cast<float>(g);
    mul[2] = static_cast<float>(b);
    mul[3] = 0.0f;
}

void PalFX::SetAdd(int r, int g, int b) {
    add[0] = static_cast<float>(r);
    add[1] = static_cast<float>(g);
    add[2] = static_cast<float>(b);
    add[3] = 0.0f;
}

void PalFX::ComputeEffectiveAdd(int tick) {
    // The plain add is copied first, so both early returns below leave a usable result.
    for (int i = 0; i < 4; ++i) effectiveAdd[i] = add[i];
    if (sinAdd[0] == 0.0f && sinAdd[1] == 0.0f && sinAdd[2] == 0.0f) return;
    const float angle = static_cast<float>(tick) * PalettePeriodTwoPi() / sinPeriod;
    const float wave = static_cast<float>(std::sin(static_cast<double>(angle)));
    // A period of 0 makes the angle infinite, or NaN at tick 0, and the sine of either is NaN.
    if (!std::isfinite(wave)) return;
    for (int i = 0; i < 3; ++i) effectiveAdd[i] = add[i] + sinAdd[i] * wave;
}

SDL_Color PalFX::TransformColor(int r, int g, int b) const {
    float c[3] = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
    if (color != 256) ScaleSaturation(c, color);
    if (invertAll) {
        // Black becomes 256 here, one above the channel range; only the final clamp brings it back
        // to 255.
        for (float& v : c) v = 256.0f - v;
    }
    SDL_Color result;
    // With r = 100, an add of 20 and a mul of 128, this gives 120 x 128 / 256 = 60.
    result.r = static_cast<Uint8>(ClampChannel((c[0] + effectiveAdd[0]) * mul[0] / 256.0f));
    result.g = static_cast<Uint8>(ClampChannel((c[1] + effectiveAdd[1]) * mul[1] / 256.0f));
    result.b = static_cast<Uint8>(ClampChannel((c[2] + effectiveAdd[2]) * mul[2] / 256.0f));
    result.unused = 0;
    return result;
}

void TransformPalette(const PalFX& effect, const SDL_Color* in, SDL_Color* out, int count) {
    count = std::min(count, 256);
    for (int i = 0; i < count; ++i) out[i] = effect.TransformColor(in[i].r, in[i].g, in[i].b);
}

PalFXRecolour::PalFXRecolour(SDL_Surface* surface, PalFX& effect) {
    const int count = SpritePaletteSize(surface);
    if (count == 0) return;
    // This has to come before TransformPalette, because TransformColor reads effectiveAdd and
    // never computes it.
    effect.ComputeEffectiveAdd(effect.elapsed);
    SDL_Color colours[256] = {};
    // A count above 0 already proves that the format, the palette and its colours exist.
    TransformPalette(effect, surface->format->palette->colors, colours, count);
    swap_.Apply(surface, colours);
}
