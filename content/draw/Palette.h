// Palette.h -- the 256-colour palettes of the generated content.
//
// A palette is cut into ramps of 16 shades, darkest first: a material of a figure or an
// effect draws with one ramp, and its shade picks the entry. Index 0 is transparent and
// index 1 the outline colour in every palette.
#pragma once

#include "content/formats/PcxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int kRampShades = 16;

// The ramps of a character palette, by first entry.
enum Ramp : int {
    kRampSkin = 2,
    kRampHair = 18,
    kRampTop = 34,
    kRampBottom = 50,
    kRampAccent = 66,
    kRampGear = 82,    // gloves, boots, bands
    kRampMetal = 98,   // buckles, trims
    kRampEye = 114,    // eyes and mouth: a few shades used
    kRampSpark = 160,  // hit sparks: white core, yellow, orange
    kRampGuard = 176,  // guard sparks: white and blue
    kRampEnergy = 192, // projectiles and the super's flash
    kRampSpirit = 208, // summoned helpers
    kRampDust = 224,   // dust and shadows
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A ramp from `base`: shade 0 is deep shadow, shade 15 a highlight towards white.
void FillRamp(std::vector<PcxColor>& palette, int first, Rgb base);

// A ramp that runs from `dark` to `light` evenly (effect ramps and font banks).
void FillGradient(std::vector<PcxColor>& palette, int first, int count, Rgb dark, Rgb light);

// The colours a character wears; everything else of its palette is shared.
struct Outfit {
    Rgb skin, hair, top, bottom, accent, gear, metal;
};

// The full palette of a character in `outfit`, with the shared effect ramps.
std::vector<PcxColor> CharacterPalette(const Outfit& outfit);

// A palette file: 256 colours of three bytes, colour i of the file being entry 255 - i.
std::string WritePaletteFile(const std::vector<PcxColor>& palette);
