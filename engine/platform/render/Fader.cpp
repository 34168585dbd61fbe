// Fader.cpp -- screen fades.
#include "engine/platform/render/Fader.h"

#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <climits>

namespace {
// Fades the screen by blending one full-screen rectangle over it per frame. Set restarts the
// count, Update advances it, and Draw turns tick into a cover strength through CurrentAlpha for as
// long as tick has not passed length.
constexpr int kFaderLayer = 3;
}

Fader::Fader() {
    SetKind(kKindFader);
    SetLayer(kFaderLayer);
    SetPriority(INT_MAX);
}

void Fader::Set(uint32_t newColour, int from, int to, int newLength) {
    colour = newColour;
    fromAlpha = from;
    toAlpha = to;
    length = newLength;
    tick = 0;
}

int Fader::Update(int) {
    // Stops at length + 1, the first value that Draw takes as finished.
    if (tick <= length) ++tick;
    return 0;
}

int Fader::CurrentAlpha() const {
    if (length == 0) return std::clamp(fromAlpha, 0, 255);
    // At tick 10 of FadeOut(20) the step is 255 * 10 / 20 = 127.5, so the strength is 127.
    const float step = static_cast<float>(toAlpha - fromAlpha) * static_cast<float>(tick) / static_cast<float>(length);
    return std::clamp(static_cast<long long>(fromAlpha) + SaturatingTrunc(step), 0LL, 255LL);
}

int Fader::Draw(SDL_Surface*, int pass) {
    if (tick > length || pass != GetLayer() || length == 0) return 0;
    const int a = CurrentAlpha();
    // The colour is added in proportion to the cover: K a / 255 per channel, so black
    // adds nothing and white adds the grey (a, a, a).
    const auto scaled = [a](uint32_t channel) { return (channel & 0xFF) * static_cast<uint32_t>(a) / 255; };
    const uint32_t added = scaled(colour >> 16) << 16 | scaled(colour >> 8) << 8 | scaled(colour);
    // White at a = 128 adds 0x808080 and leaves the picture a weight of 127.
    SetBlendMode(kBlendAddColor, 255 - a, added);
    SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
    FillRect(0, 0, GetScreenWidth(), GetScreenHeight());
    return 0;
}
