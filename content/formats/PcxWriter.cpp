// PcxWriter.cpp -- 8-bit PCX pictures.
#include "content/formats/PcxWriter.h"

namespace {

// Serialises 8-bit indexed pictures to PCX bytes, and makes simple pictures and palettes to feed
// that. WritePcx puts out the header, run-length codes each row by itself so that no run crosses a
// row end, then appends the palette if asked. Pixels and palette entries missing from short
// vectors are written as zero, so the layout after them does not shift.
void PutU16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

std::string Header(const PcxPicture& picture, int bytesPerLine) {
    std::string h;
    h.push_back(10);  // manufacturer
    h.push_back(5);   // version
    h.push_back(1);   // run-length encoding
    h.push_back(8);   // bits per pixel
    PutU16(h, 0);
    PutU16(h, 0);
    // The window's corners are inclusive, so a picture 320 pixels wide stores 319.
    PutU16(h, picture.width - 1);
    PutU16(h, picture.height - 1);
    PutU16(h, 72);
    PutU16(h, 72);
    h.append(48, '\0');  // 16-colour palette, unused
    h.push_back(0);      // reserved
    h.push_back(1);      // planes
    PutU16(h, bytesPerLine);
    PutU16(h, 1);  // palette information: colour
    h.resize(128, '\0');
    return h;
}

// Runs of up to 63 equal bytes; a single byte below 0xC0 is stored as it is.
void EncodeRow(std::string& out, const std::vector<uint8_t>& row) {
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 63) ++run;
        // The two top bits mark a count byte and leave six for the run, hence the limit of 63. A
        // lone 0xC5 has to be written as C1 C5, or a decoder would take it for a run of 5.
        if (run > 1 || row[i] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
        out.push_back(static_cast<char>(row[i]));
        i += run;
    }
}

}  // namespace

PcxPicture MakeTestPicture(int width, int height, int seed) {
    PcxPicture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint8_t>(i % 256);
    p.palette.resize(256);
    for (int i = 0; i < 256; ++i)
        p.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(seed + i)};
    return p;
}

std::vector<PcxColor> MakeRampPalette(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<PcxColor> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(r + i), static_cast<uint8_t>(g + i),
                      static_cast<uint8_t>(b + i)};
    return palette;
}

std::string WritePcx(const PcxPicture& picture) {
    // Rounds up to an even number: 27 becomes 28, and 28 stays 28. The pixel loop does not touch
    // the padding byte, so it keeps its initial 0.
    const int bytesPerLine = (picture.width + 1) & ~1;
    std::string out = Header(picture, bytesPerLine);
    std::vector<uint8_t> row(bytesPerLine, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            size_t at = static_cast<size_t>(y) * picture.width + x;
            row[x] = at < picture.pixels.size() ? picture.pixels[at] : 0;
        }
        EncodeRow(out, row);
    }
    if (picture.paletteTrailer) {
        out.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {
            PcxColor c = i < static_cast<int>(picture.palette.size()) ? picture.palette[i] : PcxColor{};
            out.push_back(static_cast<char>(c.r));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.b));
        }
    }
    return out;
}
