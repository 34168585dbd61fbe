// GlyphFont.h -- bitmap fonts made from the glyph text source (sources/font5x7.txt).
//
// A font is fixed-width with four colours a bank: glyphs are inked in palette entries
// 253 to 255 from top to bottom with a drop shadow in 252, and the blocks of four below
// hold the other banks: 0 white, 1 yellow, 2 red, 3 blue, 4 green, 5 grey.
#pragma once

#include <array>
#include <string>
#include <vector>

struct Glyph {
    int code = 0;
    std::array<std::string, 7> rows;  // five cells each, '#' inked
};

// The glyphs of the source text; lines that do not hold a glyph are passed over, and
// `error` names the first malformed glyph line (the result is then empty).
std::vector<Glyph> ReadGlyphs(const std::string& text, std::string& error);

// A font file whose glyphs are drawn `scale` times their size (1 or more).
std::string BuildFont(const std::vector<Glyph>& glyphs, int scale);
