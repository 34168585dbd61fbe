// ScreenArt.cpp -- the screen palette and the flat picture painter.
#include "content/screens/ScreenArt.h"

#include "content/draw/Palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Paints pictures of palette indices in memory and turns them into sprites. The shape methods
// write through Put, which drops pixels outside the picture, so callers may draw across the edges;
// Outline instead works over the whole buffer. Later drawing overwrites earlier, so a picture is
// built from back to front. Picture then copies the buffer together with the one shared palette,
// and ScreenSprite wraps the result.
std::vector<PcxColor> MakeScreenPalette() {
    std::vector<PcxColor> p(256);
    p[1] = {8, 8, 16};
    FillGradient(p, kNight, kShadeCount, {6, 8, 28}, {120, 80, 170});
    FillGradient(p, kGold, kShadeCount, {70, 40, 8}, {255, 240, 150});
    FillGradient(p, kSteel, kShadeCount, {18, 20, 28}, {225, 230, 240});
    FillGradient(p, kRed, kShadeCount, {50, 6, 8}, {255, 120, 100});
    FillGradient(p, kBlue, kShadeCount, {6, 18, 60}, {140, 200, 255});
    FillGradient(p, kGreen, kShadeCount, {8, 50, 16}, {200, 255, 120});
    FillGradient(p, kTeal, kShadeCount, {4, 22, 28}, {90, 200, 200});
    FillGradient(p, kEmber, kShadeCount, {60, 8, 0}, {255, 230, 130});
    FillGradient(p, kSand, kShadeCount, {70, 34, 20}, {255, 200, 120});
    FillGradient(p, kStar, kShadeCount, {80, 80, 110}, {255, 255, 255});
    return p;
}

const Glyph* FindGlyph(const std::vector<Glyph>& glyphs, int code) {
    // Lower-case text finds the capital's glyph. The cast matters because toupper is undefined for
    // negative char values other than EOF.
    code = std::toupper(static_cast<unsigned char>(code));
    for (const Glyph& g : glyphs)
        if (g.code == code) return &g;
    return nullptr;
}

}  // namespace

const std::vector<PcxColor>& ScreenPalette() {
    // Built on the first call and shared from then on, so callers can keep the reference.
    static const std::vector<PcxColor> palette = MakeScreenPalette();
    return palette;
}

uint8_t Shade(ScreenRamp ramp, int shade) {
    return static_cast<uint8_t>(ramp + std::clamp(shade, 0, kShadeCount - 1));
}

// Sizes below 1 become 1, which keeps the modulo in Stars and the division in Hills away from
// zero. pixels_ is sized from width_ and height_, so both must be declared before it.
ScreenArt::ScreenArt(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

void ScreenArt::Put(int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = index;
}

uint8_t ScreenArt::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void ScreenArt::Fill(int x, int y, int w, int h, uint8_t index) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) Put(col, row, index);
}

void ScreenArt::VerticalGradient(int x, int y, int w, int h, ScreenRamp ramp, int from, int to) {
    for (int row = 0; row < h; ++row) {
        // Dividing by h - 1 makes the last row land exactly on `to`: 12 to 6 over 6 rows gives 12,
        // 11, 10, 9, 8, 6. A single row takes `from`, which avoids dividing by zero.
        const int shade = h > 1 ? from + (to - from) * row / (h - 1) : from;
        Fill(x, y + row, w, 1, Shade(ramp, shade));
    }
}

void ScreenArt::HorizontalGradient(int x, int y, int w, int h, ScreenRamp ramp, int from, int to) {
    for (int col = 0; col < w; ++col) {
        const int shade = w > 1 ? from + (to - from) * col / (w - 1) : from;
        Fill(x + col, y, 1, h, Shade(ramp, shade));
    }
}

void ScreenArt::Frame(int x, int y, int w, int h, uint8_t index) {
    Fill(x, y, w, 1, index);
    Fill(x, y + h - 1, w, 1, index);
    Fill(x, y, 1, h, index);
    Fill(x + w - 1, y, 1, h, index);
}

void ScreenArt::Bevel(int x, int y, int w, int h, uint8_t light, uint8_t dark) {
    Fill(x, y, w, 1, light);
    Fill(x, y, 1, h, light);
    // The dark edges start one pixel in, so the top right and bottom left corners stay light and
    // the bottom right one is dark.
    Fill(x + 1, y + h - 1, w - 1, 1, dark);
    Fill(x + w - 1, y + 1, 1, h - 1, dark);
}

void ScreenArt::Disc(float cx, float cy, float r, uint8_t index) { Ellipse(cx, cy, r, r, index); }

void ScreenArt::Ellipse(float cx, float cy, float rx, float ry, uint8_t index) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // The 0.5 tests the pixel's centre: a disc of radius 1 at 1, 1 covers exactly the four
            // pixels from 0, 0 to 1, 1.
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) Put(x, y, index);
        }
}

void ScreenArt::Stars(int count, uint32_t seed, int top, int bottom) {
    // The xorshift generator below would stay at 0 for ever, so a zero seed becomes 1. Equal
    // arguments on pictures of equal width give the same stars.
    uint32_t s = seed ? seed : 1;
    const auto next = [&s] {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return s;
    };
    const int span = std::max(bottom - top, 1);
    for (int i = 0; i < count; ++i) {
        // Each star takes three numbers in the order x, y, shade; another draw in between would
        // move all the later stars.
        const int x = static_cast<int>(next() % static_cast<uint32_t>(width_));
        const int y = top + static_cast<int>(next() % static_cast<uint32_t>(span));
        const int shade = static_cast<int>(next() % kShadeCount);
        Put(x, y, Shade(kStar, shade));
        if (shade > 12) {  // the brightest get a small cross
            Put(x - 1, y, Shade(kStar, 4));
            Put(x + 1, y, Shade(kStar, 4));
            Put(x, y - 1, Shade(kStar, 4));
            Put(x, y + 1, Shade(kStar, 4));
        }
    }
}

void ScreenArt::Hills(int base, const std::vector<float>& amplitudes, const std::vector<int>& waves, uint8_t index) {
    // One full turn spans the width, so whole wave counts make the right edge run on into the left
    // one when the picture is repeated.
    const float turn = 6.2831853f / static_cast<float>(width_);
    for (int x = 0; x < width_; ++x) {
        float h = static_cast<float>(base);
        for (size_t i = 0; i < amplitudes.size() && i < waves.size(); ++i)
            h += amplitudes[i] * std::sin(turn * static_cast<float>(waves[i] * x) + static_cast<float>(i));
        // height_ rows reach the bottom edge as long as h is not negative, and Put drops the
        // surplus.
        Fill(x, static_cast<int>(h), 1, height_, index);
    }
}

int ScreenArt::Letters(const std::vector<Glyph>& glyphs, int x, int y, int scale, const std::string& text,
                       ScreenRamp ramp, int from, int to) {
    int left = x;
    for (char c : text) {
        // A space or a character without a glyph draws nothing but still advances, so the width
        // depends on the text's length alone.
        if (const Glyph* g = c == ' ' ? nullptr : FindGlyph(glyphs, c)) {
            for (int r = 0; r < 7; ++r) {
                // Row 6 lands exactly on `to`: 15 to 5 asks for shades 15, 14, 12, 10, 9, 7, 5.
                const uint8_t ink = Shade(ramp, from + (to - from) * r / 6);
                for (int col = 0; col < 5; ++col)
                    if (g->rows[r][col] == '#') Fill(left + col * scale, y + r * scale, scale, scale, ink);
            }
        }
        left += 6 * scale;
    }
    return LettersWidth(text, scale);
}

void ScreenArt::Outline() {
    std::vector<uint8_t> out = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (At(x, y) != 0) continue;
            // Neighbours must be above 1, so pixels of the outline colour get no outline of their
            // own. Diagonal neighbours do not count, and At gives 0 beyond the edge, so border
            // pixels need no special case.
            if (At(x - 1, y) > 1 || At(x + 1, y) > 1 || At(x, y - 1) > 1 || At(x, y + 1) > 1)
                out[static_cast<size_t>(y) * width_ + x] = 1;
        }
    pixels_ = out;
}

PcxPicture ScreenArt::Picture() const {
    PcxPicture p;
    p.width = width_;
    p.height = height_;
    p.pixels = pixels_;
    p.palette = ScreenPalette();
    return p;
}

int LettersWidth(const std::string& text, int scale) {
    // The gap after the last letter is taken off: "FIGHT!" at scale 5 is 6 * 30 - 5 = 175 wide.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

SffSprite ScreenSprite(int group, int image, const ScreenArt& art, int axisX, int axisY) {
    // samePalette keeps its default of false, and every picture carries the full screen palette.
    return PictureSprite(group, image, art.Picture(), axisX, axisY);
}
