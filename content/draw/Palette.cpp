// Palette.cpp -- ramps, character palettes and palette files.
#include "content/draw/Palette.h"

#include <algorithm>

namespace {

uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

void FillRamp(std::vector<PcxColor>& palette, int first, Rgb base) {
    for (int k = 0; k < kRampShades; ++k) {
        const float t = static_cast<float>(k) / (kRampShades - 1);
        // With 16 shades, the base colour appears almost unchanged at shade 11, where light is
        // 0.997. At the top, a channel of 100 becomes 100 * 1.25 * 0.68 + 255 * 0.32, or 167. The
        // palette must already hold first + kRampShades entries.
        const float light = 0.30f + 0.95f * t;                // brightness of the base colour
        const float white = t > 0.8f ? (t - 0.8f) * 1.6f : 0;  // highlights run towards white
        const auto mix = [&](int c) { return Clamp8(c * light * (1 - white) + 255 * white); };
        palette[first + k] = {mix(base.r), mix(base.g), mix(base.b)};
    }
}

void FillGradient(std::vector<PcxColor>& palette, int first, int count, Rgb dark, Rgb light) {
    for (int k = 0; k < count; ++k) {
        // Both end colours are reached exactly; a single entry gets the light one.
        const float t = count > 1 ? static_cast<float>(k) / (count - 1) : 1.0f;
        palette[first + k] = {Clamp8(dark.r + (light.r - dark.r) * t), Clamp8(dark.g + (light.g - dark.g) * t),
                              Clamp8(dark.b + (light.b - dark.b) * t)};
    }
}

std::vector<PcxColor> CharacterPalette(const Outfit& outfit) {
    std::vector<PcxColor> palette(256);
    palette[1] = {18, 14, 22};
    FillRamp(palette, kRampSkin, outfit.skin);
    FillRamp(palette, kRampHair, outfit.hair);
    FillRamp(palette, kRampTop, outfit.top);
    FillRamp(palette, kRampBottom, outfit.bottom);
    FillRamp(palette, kRampAccent, outfit.accent);
    FillRamp(palette, kRampGear, outfit.gear);
    FillRamp(palette, kRampMetal, outfit.metal);
    FillGradient(palette, kRampEye, kRampShades, {20, 16, 24}, {250, 250, 250});
    // Two gradients of 8 share one 16-entry ramp, so sparks run from red through orange to near
    // white.
    FillGradient(palette, kRampSpark, 8, {200, 60, 0}, {255, 200, 40});
    FillGradient(palette, kRampSpark + 8, 8, {255, 210, 60}, {255, 255, 245});
    FillGradient(palette, kRampGuard, kRampShades, {20, 60, 200}, {235, 250, 255});
    FillGradient(palette, kRampEnergy, kRampShades, {120, 20, 160}, {255, 235, 255});
    FillGradient(palette, kRampSpirit, kRampShades, {10, 70, 90}, {220, 255, 250});
    FillGradient(palette, kRampDust, kRampShades, {60, 52, 44}, {230, 220, 200});
    return palette;
}

std::string WritePaletteFile(const std::vector<PcxColor>& palette) {
    std::string out(768, '\0');
    for (int i = 0; i < 256; ++i) {
        // Colours are written last entry first: entry 255 takes bytes 0..2 and entry 0 bytes
        // 765..767. Entries beyond a shorter palette get the default colour.
        const PcxColor c = 255 - i < static_cast<int>(palette.size()) ? palette[255 - i] : PcxColor{};
        out[3 * i] = static_cast<char>(c.r);
        out[3 * i + 1] = static_cast<char>(c.g);
        out[3 * i + 2] = static_cast<char>(c.b);
    }
    return out;
}
