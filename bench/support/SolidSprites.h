// SolidSprites.h -- sprite files and fonts of one-colour pictures, for benchmark inputs.
#pragma once

#include "content/formats/PcxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// How every picture of a file looks: a palette of one colour throughout, and, when
// transparentCorner is set, a top-left pixel of index 0 (transparent), as real sprites
// have some.
struct SolidLook {
    PcxColor color;
    bool transparentCorner = false;
};

// A sprite's numbers and size in pixels; its axis defaults to the top-left corner.
struct SolidSprite {
    int group, image, w, h;
    int axisX = 0, axisY = 0;
};

// A w x h PCX picture of palette index `index` everywhere, looking as `look` says.
std::string SolidPicture(int w, int h, uint8_t index, const SolidLook& look);

// A sprite file holding `sprites` in order, each a SolidPicture of index 3.
std::string SolidSpriteFile(const std::vector<SolidSprite>& sprites, const SolidLook& look);

// A fixed-width font of 8x8 glyphs with a spacing of 1, one glyph per byte of
// `characters`, all one SolidPicture of index 1.
std::string SolidFont(const std::string& characters, const SolidLook& look);
