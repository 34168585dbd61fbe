// Font.h -- bitmap fonts: one PCX picture of glyphs, a character map and colour banks.
//
// File layout (little-endian): a 64-byte header (u32 offset of the PCX picture at 16,
// u32 offset of the text part at 24), the picture, and the text part: lines in the form
// of the text definition files with two sections.
//   [Def]  Size = w, h   Spacing = x, y   Offset = x, y   Colors = n   Type = Fixed
//   [Map]  one line per glyph: the character (the line's first byte, or a word "0xNN"),
//          then for a variable-width font its x position and width in the picture.
// Type (and Size, for fixed-width fonts) must stand before [Map]. Palette index 0 is
// transparent. Positions are in the 320x240 layout centred on the logical screen.
#pragma once

#include "engine/platform/sprites/FontLexer.h"
#include "engine/platform/sprites/SpriteEntry.h"
#include "engine/platform/files/TextParser.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FontGlyph {
    uint16_t x = 0;
    uint16_t y = 0;  // always 0
    uint16_t width = 0;
};

class Font : public TextParser {
public:
    Font() = default;
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the font file at `path` from the file system. Returns 1, or -1 when the file
    // cannot be opened, is shorter than its header, or its picture cannot be decoded.
    int Load(const std::string& path);
    // The same from a stream (read to its end; not closed).
    int LoadFromStream(SDL_RWops* stream);
    // One line of the text part; always 0.
    int ParseLine(const std::string& line) override;

    // Selects colour bank `bank`: with n = Colors, the top n palette entries take the
    // picture's own entries 256 - n * (bank + 1) onwards; a bank whose block lies outside
    // the palette turns drawing off until a valid bank is selected. One-colour fonts
    // draw bank 1 grey and bank 2 yellow; their other banks draw the picture's colours.
    void SelectBank(int bank);

    // Draws one character at (x, y) (top left of the glyph, before Offset). Returns the
    // advance: Spacing x plus the glyph width, or plus Size w without a glyph.
    int DrawGlyph(int x, int y, unsigned char character);
    // Text with "\n" (next line) and "\r" (back to the line start); y is the bottom of
    // the first line. Right and centred text align by the widest line. Each returns the
    // sum of the advances; a null text draws nothing and gives 0.
    int DrawLeft(int x, int y, const char* text);
    int DrawCentered(int x, int y, const char* text);
    int DrawRight(int x, int y, const char* text);
    // The width of the widest line; 0 for a null text.
    int TextWidth(const char* text) const;

    const FontGlyph* FindGlyph(unsigned char character) const;
    bool HasPicture() const { return picture.surface != nullptr; }

    std::map<int, FontGlyph> glyphs;
    SpriteEntry picture;  // owns its surface
    std::array<SDL_Color, 256> savedPalette{};
    int sizeW = 0, sizeH = 0;
    int spacingX = 0, spacingY = 0;
    int offsetX = 0, offsetY = 0;
    int colors = 1;  // palette entries per colour bank
    int bank = 0;
    bool drawable = false;

private:
    void Reset();
    void ReadTextPart(const uint8_t* text, size_t size);
    int LayoutValue(const char* key, int index) const;
    void ParseMapLine(const std::string& line);
    void ParseGlyph(const std::string& line, FontLexer& lexer);
    void ParseKeyLine(const std::string& line);
    void ParseKey(FontLexer& lexer);
    int Draw(int startX, int y, const char* text);
    int Advance(unsigned char character) const;

    bool inMap_ = false;
    bool fixedWidth_ = false;
    int runningX_ = 0;
    std::string section_;
};
