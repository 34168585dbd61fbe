// StagePicture.h -- an 8-bit stage picture painted from gradients, noise and shapes.
//
// Each picture builds its own palette ramp by ramp; index 0 is left transparent (the
// colour key of masked elements), so painting never uses it. Pictures meant to be tiled
// across the screen draw with functions periodic in their width (PeriodicNoise, whole
// sine cycles), so the copies join without a seam.
#pragma once

#include "content/draw/Palette.h"
#include "content/formats/PcxWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// One stop of a colour ramp: the colour at position `at` (0..1) along it.
struct ColourStop {
    float at;
    Rgb colour;
};

class StagePicture {
public:
    StagePicture(int width, int height);

    // Appends `count` colours through the stops (evenly sampled from 0 to 1); returns
    // the first index, or 1 when the palette is full (the picture then repeats colours).
    int AddRamp(int count, std::initializer_list<ColourStop> stops);
    int AddRamp(int count, Rgb dark, Rgb light) { return AddRamp(count, {{0, dark}, {1, light}}); }

    // The entry of shade `t` (0..1, clamped) of the ramp at `first` with `count` colours,
    // ordered-dithered by the pixel's place so gradients show no bands.
    static uint8_t Shade(int x, int y, int first, int count, float t);

    void Set(int x, int y, uint8_t index);  // outside the picture: nothing
    uint8_t At(int x, int y) const;         // outside the picture: 0
    // Pixels with x in [x0, x1) and y in [y0, y1).
    void Fill(int x0, int y0, int x1, int y1, uint8_t index);
    // Pixels within `r` of the centre take shade 1 - distance / r of the ramp (the
    // brightest at the centre).
    void Disc(float cx, float cy, float r, int first, int count);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PcxPicture ToPcx() const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::vector<PcxColor> palette_;
    int used_ = 1;  // entry 0 stays the transparent key
};

// A smooth value noise in 0..1 over x that repeats every `period` units; `cells` lattice
// points per period (at least 1).
float PeriodicNoise(float x, float period, int cells, uint32_t seed);
// A hash of the pixel and seed, 0..1 (sparse details: stars, windows, grains).
float PixelHash(int x, int y, uint32_t seed);
