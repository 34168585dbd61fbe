// FontWriter.cpp -- bitmap font files.
#include "content/formats/FontWriter.h"

#include <cstdint>

namespace {

// Lays out a font file as a zeroed 64-byte header, the PCX bytes and the text, with little-endian
// offsets and sizes patched into the header.
void PutU32At(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WriteFont(const FontFile& font) {
    std::string out(64, '\0');
    out.replace(0, 6, "QMFONT", 6);  // not read by the engine
    const uint32_t picture = 64;
    const uint32_t text = static_cast<uint32_t>(64 + font.pcx.size());
    // An override changes just the number stored; the picture still starts at byte 64. With 1000
    // bytes of PCX the text starts at 1064.
    PutU32At(out, 16, font.pictureOffsetOverride >= 0 ? static_cast<uint32_t>(font.pictureOffsetOverride) : picture);
    PutU32At(out, 20, static_cast<uint32_t>(font.pcx.size()));
    PutU32At(out, 24, font.textOffsetOverride >= 0 ? static_cast<uint32_t>(font.textOffsetOverride) : text);
    PutU32At(out, 28, static_cast<uint32_t>(font.text.size()));
    return out + font.pcx + font.text;
}
