// PcxWriter.h -- writes 8-bit run-length PCX pictures with a 256-colour palette (content and fixtures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PcxColor {
    uint8_t r = 0, g = 0, b = 0;
};

struct PcxPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width * height palette indices, row by row
    std::vector<PcxColor> palette; // up to 256 colours; missing ones are black
    bool paletteTrailer = true;    // write the 0x0C marker and the 768-byte palette
};

// A width x height picture whose pixel (x, y) holds index (x + y * width) % 256, with
// palette entry i = (i, 255 - i, seed + i) so pictures of different seeds differ.
PcxPicture MakeTestPicture(int width, int height, int seed = 0);

// A palette whose entry i is (r + i, g + i, b + i), each wrapping at 256.
std::vector<PcxColor> MakeRampPalette(uint8_t r, uint8_t g, uint8_t b);

// The PCX file bytes: 128-byte header (version 5, RLE, 8 bits, 1 plane, even bytes per
// line), the run-length coded rows, then the palette trailer when asked for.
std::string WritePcx(const PcxPicture& picture);
