// FontWriter.h -- writes bitmap font files, for the bundled content and for test fixtures.
//
// Layout: a 64-byte header (u32 picture offset at 16, u32 text offset at 24), the PCX
// picture, then the text part with its [Def] and [Map] sections.
#pragma once

#include <string>

struct FontFile {
    std::string pcx;   // the glyph picture
    std::string text;  // the text part, as it is
    long long pictureOffsetOverride = -1;  // when not negative, written instead
    long long textOffsetOverride = -1;
};

std::string WriteFont(const FontFile& font);
