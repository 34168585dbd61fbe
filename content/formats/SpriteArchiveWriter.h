// SpriteArchiveWriter.h -- writes sprite archives (.sff), for the bundled content and for test fixtures.
//
// The mirror of SpriteArchive::Read: a 512-byte header, then one 32-byte subheader per
// sprite followed by its PCX bytes. Every field the reader looks at can be set, including
// broken ones (counts, offsets, chains) for robustness tests.
#pragma once

#include "content/formats/PcxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct SffSprite {
    int group = 0;
    int image = 0;
    int axisX = 0;
    int axisY = 0;
    int linkIndex = 0;
    bool samePalette = false;
    std::string pcx;  // the picture's bytes; empty makes a linked sprite (length 0)
    // When not negative, written as the next-subheader offset instead of the real one.
    long long nextOverride = -1;
    // When not negative, written as the data length instead of pcx.size().
    long long lengthOverride = -1;
};

struct SffArchive {
    std::vector<SffSprite> sprites;
    long long countOverride = -1;  // header count; -1 writes sprites.size()
    uint32_t firstOffset = 512;    // where the first subheader lies (at least 512)
    uint8_t paletteType = 0;
};

// A sprite of `picture` (written as PCX) with its axis.
SffSprite PictureSprite(int group, int image, const PcxPicture& picture, int axisX, int axisY,
                        bool samePalette = false);

// A linked sprite sharing the picture of entry `link`.
SffSprite LinkedSprite(int group, int image, int link);

// The archive's bytes. The last sprite's next offset is 0.
std::string WriteSpriteArchive(const SffArchive& archive);
