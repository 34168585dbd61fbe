// ScreenArt.h -- flat, hand-placed pictures for the menus, the fight screen and the
// storyboards: panels, frames, gradients, star fields, hills and lettering.
//
// Every screen picture uses the one screen palette below, so the pictures of an archive
// look alike whatever order they are drawn in. Index 0 is transparent, 1 the outline.
#pragma once

#include "content/font/GlyphFont.h"
#include "content/formats/PcxWriter.h"
#include "content/formats/SpriteArchiveWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// The gradients of the screen palette, by first entry; each holds kShadeCount shades,
// darkest first.
enum ScreenRamp : int {
    kNight = 2,     // deep blue to violet: skies and panels
    kGold = 18,     // lettering, frames, highlights
    kSteel = 34,    // frames and empty bars
    kRed = 50,      // damage, side 2
    kBlue = 66,     // side 1, power
    kGreen = 82,    // life
    kTeal = 98,     // select screen
    kEmber = 114,   // fire, KO lettering
    kSand = 130,    // dunes and sunsets
    kStar = 146,    // star field and glints
};
constexpr int kShadeCount = 16;

// The palette every screen picture carries.
const std::vector<PcxColor>& ScreenPalette();

// Shade `shade` (0 to 15, clamped) of `ramp`.
uint8_t Shade(ScreenRamp ramp, int shade);

class ScreenArt {
public:
    ScreenArt(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Put(int x, int y, uint8_t index);
    uint8_t At(int x, int y) const;
    void Fill(int x, int y, int w, int h, uint8_t index);
    // Rows from shade `from` at the top to shade `to` at the bottom of the rectangle.
    void VerticalGradient(int x, int y, int w, int h, ScreenRamp ramp, int from, int to);
    // Columns from shade `from` at the left to `to` at the right.
    void HorizontalGradient(int x, int y, int w, int h, ScreenRamp ramp, int from, int to);
    // A one-pixel rectangle outline.
    void Frame(int x, int y, int w, int h, uint8_t index);
    // A raised edge: light on the top and left, dark on the bottom and right.
    void Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark);
    void Disc(float cx, float cy, float r, uint8_t index);
    void Ellipse(float cx, float cy, float rx, float ry, uint8_t index);
    // Sparse glints of the star ramp, placed by a fixed seed.
    void Stars(int count, uint32_t seed, int top, int bottom);
    // A hill line: every column from its height to the bottom of the picture in `index`;
    // the height is a sum of sines, so a picture tiles when `waves` divide its width.
    void Hills(int base, const std::vector<float>& amplitudes, const std::vector<int>& waves, uint8_t index);
    // Lettering in the glyph font, `scale` pixels per glyph cell, shaded from `from` to `to`
    // of `ramp` down the glyph; returns the width drawn. `Outline` afterwards rings it.
    int Letters(const std::vector<Glyph>& glyphs, int x, int y, int scale, const std::string& text, ScreenRamp ramp,
                int from, int to);
    // The outline colour on every empty pixel next to a painted one.
    void Outline();

    PcxPicture Picture() const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// The width `Letters` draws for `text` at `scale` (six cells a glyph, less the last gap).
int LettersWidth(const std::string& text, int scale);

// An archive entry with its own copy of the screen palette.
SffSprite ScreenSprite(int group, int image, const ScreenArt& art, int axisX, int axisY);
