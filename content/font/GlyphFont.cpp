// GlyphFont.cpp -- glyph source reading and font building.
#include "content/font/GlyphFont.h"

#include "content/draw/Palette.h"
#include "content/formats/FontWriter.h"
#include "content/formats/PcxWriter.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace {

// Turns glyph source text into a list of glyphs, then paints such a list into one wide PCX strip
// and packs it with a text part into a font file. ReadGlyphs checks each line through ParseCode
// and ParseRow, and one malformed line discards the whole result. BuildFont gives glyph i the cell
// starting at i * cellW and writes the [Map] lines from the same vector, so picture cells and map
// entries must stay in the same order.
bool ParseCode(const std::string& word, int& code) {
    // A single character stands for itself, so the word "7" is code 55, not 7.
    if (word.size() == 1) {
        code = static_cast<unsigned char>(word[0]);
        return true;
    }
    // One or two hex digits may follow the prefix: "0x4A" gives 4 * 16 + 10 = 74. The x must be
    // lower case, the digits may be either.
    if (word.size() > 2 && word.size() <= 4 && word[0] == '0' && word[1] == 'x') {
        code = 0;
        for (size_t i = 2; i < word.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(word[i]))) return false;
            code = code * 16 + (std::isdigit(static_cast<unsigned char>(word[i])) ? word[i] - '0'
                                                                                   : std::tolower(word[i]) - 'a' + 10);
        }
        return code < 256;
    }
    return false;
}

bool ParseRow(const std::string& word) {
    if (word.size() != 5) return false;
    for (char c : word)
        if (c != '#' && c != '.') return false;
    return true;
}

std::vector<PcxColor> FontPalette() {
    std::vector<PcxColor> palette(256);
    const Rgb banks[][2] = {{{150, 150, 170}, {255, 255, 255}}, {{190, 120, 0}, {255, 240, 90}},
                            {{150, 10, 10}, {255, 110, 90}},    {{20, 50, 170}, {130, 200, 255}},
                            {{10, 110, 30}, {140, 255, 130}},   {{80, 80, 80}, {170, 170, 170}}};
    for (int bank = 0; bank < 6; ++bank) {
        // Banks fill the palette from the top down: bank 0 starts at 252, bank 1 at 248 and bank 5
        // at 232.
        const int first = 256 - 4 * (bank + 1);
        palette[first] = {10, 8, 16};  // the drop shadow
        FillGradient(palette, first + 1, 3, banks[bank][0], banks[bank][1]);
    }
    return palette;
}

// The ink of row r (0..6) of a glyph: brightest at the top.
uint8_t Ink(int row) { return static_cast<uint8_t>(row < 3 ? 255 : row < 5 ? 254 : 253); }

}  // namespace

std::vector<Glyph> ReadGlyphs(const std::string& text, std::string& error) {
    std::vector<Glyph> glyphs;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream words(line);
        std::string code;
        Glyph g;
        bool ok = static_cast<bool>(words >> code) && ParseCode(code, g.code);
        // After the first failure the && skips all further reads, so a line with too few rows or a
        // bad row reaches the error branch below.
        for (std::string& row : g.rows) ok = ok && static_cast<bool>(words >> row) && ParseRow(row);
        std::string extra;
        // An eighth row word also makes the line malformed.
        if (!ok || (words >> extra)) {
            error = "glyph line " + std::to_string(number) + " is malformed";
            return {};
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

std::string BuildFont(const std::vector<Glyph>& source, int scale) {
    // Lower-case letters are drawn as the capitals.
    std::vector<Glyph> glyphs = source;
    // Walks source rather than glyphs, because push_back may reallocate the vector it grows. 'A'
    // (65) is added again as 97, behind all the source glyphs.
    for (const Glyph& g : source)
        if (g.code >= 'A' && g.code <= 'Z') glyphs.push_back({g.code + 32, g.rows});
    // The 5 by 7 glyph and its shadow, shifted by scale, cover 6 * scale by 8 * scale; the extra 1
    // leaves an empty column and row. At scale 2 a cell is 13 by 17.
    const int cellW = 6 * scale + 1, cellH = 8 * scale + 1;
    PcxPicture picture;
    picture.width = cellW * static_cast<int>(glyphs.size());
    picture.height = cellH;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    picture.palette = FontPalette();
    const auto put = [&](int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.pixels[y * picture.width + x] = v;
    };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int left = static_cast<int>(i) * cellW;
        for (int pass = 0; pass < 2; ++pass)  // the shadow first, the ink over it
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col) {
                    if (glyphs[i].rows[r][col] != '#') continue;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const int x = left + col * scale + sx, y = r * scale + sy;
                            if (pass == 0) put(x + scale, y + scale, 252);
                            else put(x, y, Ink(r));
                        }
                }
    }
    std::string text = "[Def]\r\nSize = " + std::to_string(cellW) + ", " + std::to_string(cellH) +
                       "\r\nSpacing = 0, " + std::to_string(scale) + "\r\nColors = 4\r\nOffset = 0, 0\r\nType = Fixed\r\n[Map]\r\n";
    for (const Glyph& g : glyphs) {
        char line[16];
        std::snprintf(line, sizeof line, "0x%02X\r\n", g.code);
        text += line;
    }
    FontFile font;
    font.pcx = WritePcx(picture);
    font.text = text;
    return WriteFont(font);
}
