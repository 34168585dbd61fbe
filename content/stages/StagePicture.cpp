// StagePicture.cpp -- palettes, dithering, shapes and noise of the stage pictures.
#include "content/stages/StagePicture.h"

#include <algorithm>
#include <cmath>

namespace {

// A 4x4 ordered-dither threshold in 0..1.
float Threshold(int x, int y) {
    // Each number 0..15 appears once, so over a 4x4 tile a fraction of n/16 raises exactly n of
    // the 16 pixels.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Masking with 3 repeats the tile every four pixels. The half step keeps the result between
    // 1/32 and 31/32, so a fraction of 0 is never rounded up.
    return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

// Adding 0.5 before the cast turns truncation into rounding to the nearest value, as long as the
// channel is not negative.
Rgb Lerp(Rgb a, Rgb b, float t) {
    return {static_cast<int>(a.r + (b.r - a.r) * t + 0.5f), static_cast<int>(a.g + (b.g - a.g) * t + 0.5f),
            static_cast<int>(a.b + (b.b - a.b) * t + 0.5f)};
}

// The stops must be in rising order of `at`, and there must be at least one. Before the first
// stop, `previous` is that stop itself, so the span is 0 and its colour is returned unblended.
Rgb Sample(std::initializer_list<ColourStop> stops, float t) {
    const ColourStop* previous = stops.begin();
    for (const ColourStop& s : stops) {
        if (t <= s.at) {
            const float span = s.at - previous->at;
            return span > 0 ? Lerp(previous->colour, s.colour, (t - previous->at) / span) : s.colour;
        }
        previous = &s;
    }
    return previous->colour;
}

uint8_t Channel(int c) { return static_cast<uint8_t>(std::clamp(c, 0, 255)); }

// Every step can be undone (a shifted xor, a product with an odd number), so different inputs give
// different hashes.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(int i, uint32_t seed) { return (Mix(static_cast<uint32_t>(i) * 0x9E3779B9u + seed) & 0xFFFF) / 65535.0f; }

}  // namespace

StagePicture::StagePicture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0), palette_(256) {
    palette_[0] = {255, 0, 255};
}

int StagePicture::AddRamp(int count, std::initializer_list<ColourStop> stops) {
    // Entry 0 is taken from the start, so 255 colours fit: 1 + 255 passes, 1 + 256 does not. A
    // refused ramp changes nothing.
    if (count <= 0 || used_ + count > 256) return 1;
    const int first = used_;
    for (int k = 0; k < count; ++k) {
        // A ramp of one colour samples position 1, the light end, which also avoids dividing by 0.
        const Rgb c = Sample(stops, count > 1 ? static_cast<float>(k) / (count - 1) : 1.0f);
        palette_[static_cast<size_t>(first + k)] = {Channel(c.r), Channel(c.g), Channel(c.b)};
    }
    used_ += count;
    return first;
}

// With 5 colours and t 0.6, `scaled` is 2.4: the pixel at (0, 0) has threshold 0.03 and gets entry
// 3, the one at (0, 1) has 0.78 and keeps entry 2.
uint8_t StagePicture::Shade(int x, int y, int first, int count, float t) {
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count - 1);
    int k = static_cast<int>(scaled);
    if (scaled - static_cast<float>(k) > Threshold(x, y)) ++k;
    return static_cast<uint8_t>(first + std::min(k, count - 1));
}

void StagePicture::Set(int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = index;
}

uint8_t StagePicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void StagePicture::Fill(int x0, int y0, int x1, int y1, uint8_t index) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) Set(x, y, index);
}

void StagePicture::Disc(float cx, float cy, float r, int first, int count) {
    if (r <= 0) return;
    // The box is one pixel wider on each side because the casts cut towards 0; the distance test
    // picks the real pixels.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r) Set(x, y, Shade(x, y, first, count, 1.0f - d / r));
        }
}

PcxPicture StagePicture::ToPcx() const {
    PcxPicture p;
    p.width = width_;
    p.height = height_;
    p.pixels = pixels_;
    p.palette = palette_;
    return p;
}

float PeriodicNoise(float x, float period, int cells, uint32_t seed) {
    cells = std::max(cells, 1);
    const float u = x / period * static_cast<float>(cells);
    const float cell = std::floor(u);
    const float f = u - cell;
    // The remainder of a negative number is negative in C++, hence the second step: cell -1 of 8
    // becomes 7.
    const int i = ((static_cast<int>(cell) % cells) + cells) % cells;
    const float s = f * f * (3.0f - 2.0f * f);
    // The right neighbour of the last lattice point is point 0, which closes the loop without a
    // jump.
    return Lattice(i, seed) + (Lattice((i + 1) % cells, seed) - Lattice(i, seed)) * s;
}

float PixelHash(int x, int y, uint32_t seed) {
    // `y` is hashed before it meets `x`, so swapping the two gives another value. The result can
    // be exactly 1, which callers that scale it must allow for.
    return (Mix(static_cast<uint32_t>(x) * 0x27D4EB2Fu ^ Mix(static_cast<uint32_t>(y) + seed)) & 0xFFFFFF) / 16777215.0f;
}
