// SpriteArchiveWriter.cpp -- sprite archive files.
#include "content/formats/SpriteArchiveWriter.h"

namespace {

// Makes sprite entries and strings them into an archive whose subheaders form a chain of file
// offsets. PictureSprite encodes a picture to PCX bytes, while LinkedSprite leaves the bytes empty
// and stores the index of another entry. WriteSpriteArchive then appends each entry as a subheader
// and its bytes. The Put helpers overwrite existing bytes, so the space has to be appended before
// a field is written.
void PutU32At(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutU16At(std::string& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

SffSprite PictureSprite(int group, int image, const PcxPicture& picture, int axisX, int axisY, bool samePalette) {
    SffSprite s;
    s.group = group;
    s.image = image;
    s.axisX = axisX;
    s.axisY = axisY;
    s.samePalette = samePalette;
    s.pcx = WritePcx(picture);
    return s;
}

SffSprite LinkedSprite(int group, int image, int link) {
    SffSprite s;
    s.group = group;
    s.image = image;
    s.linkIndex = link;
    return s;
}

std::string WriteSpriteArchive(const SffArchive& archive) {
    // A firstOffset below 512 is raised for the layout, while the header field at 24 still stores
    // it as given.
    std::string out(archive.firstOffset < 512 ? 512 : archive.firstOffset, '\0');
    out.replace(0, 8, "QMSPRITE", 8);  // not read by the engine
    const long long count =
        archive.countOverride >= 0 ? archive.countOverride : static_cast<long long>(archive.sprites.size());
    PutU32At(out, 20, static_cast<uint32_t>(count));
    PutU32At(out, 24, archive.firstOffset);
    out[32] = static_cast<char>(archive.paletteType);
    for (size_t i = 0; i < archive.sprites.size(); ++i) {
        const SffSprite& s = archive.sprites[i];
        const size_t at = out.size();
        out.append(32, '\0');
        const bool last = i + 1 == archive.sprites.size();
        // For a first entry at 512 with 200 bytes of PCX this is 744. An override replaces just
        // the stored number; the next entry still follows directly.
        const uint32_t next = last ? 0 : static_cast<uint32_t>(at + 32 + s.pcx.size());
        PutU32At(out, at, s.nextOverride >= 0 ? static_cast<uint32_t>(s.nextOverride) : next);
        PutU32At(out, at + 4,
                 s.lengthOverride >= 0 ? static_cast<uint32_t>(s.lengthOverride)
                                       : static_cast<uint32_t>(s.pcx.size()));
        // The cast keeps the two's complement bits of a negative axis, so -5 is stored as 0xFFFB.
        PutU16At(out, at + 8, static_cast<uint16_t>(s.axisX));
        PutU16At(out, at + 10, static_cast<uint16_t>(s.axisY));
        PutU16At(out, at + 12, static_cast<uint16_t>(s.group));
        PutU16At(out, at + 14, static_cast<uint16_t>(s.image));
        PutU16At(out, at + 16, static_cast<uint16_t>(s.linkIndex));
        out[at + 18] = s.samePalette ? 1 : 0;
        out += s.pcx;
    }
    return out;
}
