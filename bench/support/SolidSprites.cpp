// SolidSprites.cpp -- one-colour sprite files and fonts through the content writers.
#include "bench/support/SolidSprites.h"

#include "content/formats/FontWriter.h"
#include "content/formats/SpriteArchiveWriter.h"

// Builds one-colour pictures in memory and packs them as sprite files or fonts, with SolidPicture
// making the PCX data for both. All 256 palette entries hold the same colour, so the index affects
// transparency rather than the visible colour.
std::string SolidPicture(int w, int h, uint8_t index, const SolidLook& look) {
    PcxPicture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w * h), index);
    p.palette.assign(256, look.color);
    if (look.transparentCorner && !p.pixels.empty()) p.pixels[0] = 0;
    return WritePcx(p);
}

std::string SolidSpriteFile(const std::vector<SolidSprite>& sprites, const SolidLook& look) {
    SffArchive archive;
    for (const SolidSprite& s : sprites) {
        SffSprite sprite;
        sprite.group = s.group;
        sprite.image = s.image;
        sprite.axisX = s.axisX;
        sprite.axisY = s.axisY;
        // Index 3 is not 0, so only the optional corner pixel is transparent.
        sprite.pcx = SolidPicture(s.w, s.h, 3, look);
        archive.sprites.push_back(sprite);
    }
    return WriteSpriteArchive(archive);
}

std::string SolidFont(const std::string& characters, const SolidLook& look) {
    FontFile font;
    // One 8-pixel cell per character side by side: three characters give a 24x8 picture.
    font.pcx = SolidPicture(static_cast<int>(8 * characters.size()), 8, 1, look);
    font.text = "[Def]\nSize = 8, 8\nSpacing = 1, 0\nType = Fixed\n[Map]\n";
    for (char c : characters) font.text += std::string(1, c) + "\n";
    return WriteFont(font);
}
