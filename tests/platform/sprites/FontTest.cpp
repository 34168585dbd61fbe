// Bitmap fonts: the file, the glyph map, colour banks, alignments and drawing.
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sprites/FontLexer.h"
#include "engine/platform/sprites/FontRef.h"

#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "tests/support/FontWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

// A picture whose every pixel holds `index`, with palette entry i = (i, 255 - i, 64).
std::string FlatPicture(int width, int height, uint8_t index) {
    PcxPicture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, index);
    p.palette.resize(256);
    // Red rises and green falls with the index, so a drawn colour tells which entry was used:
    // index 250 shows as (250, 5, 64).
    for (int i = 0; i < 256; ++i) p.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 64};
    return WritePcx(p);
}

// Packs the picture and the text into one font file in memory and hands back the result of
// LoadFromStream, which is 1 for a loaded font and -1 for a failure in the tests below. The stream
// is closed before the font is used, so a loaded font has to do without it.
int LoadFont(Font& font, const std::string& pcx, const std::string& text) {
    FontFile file;
    file.pcx = pcx;
    file.text = text;
    const std::string bytes = WriteFont(file);
    // SDL reads straight from this memory without copying it, so bytes has to outlive the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const int result = font.LoadFromStream(rw);
    SDL_RWclose(rw);
    return result;
}

// With cells 8 wide the three letters need a picture 24 wide. The CRLF line ends and the text
// after the semicolon must not disturb the values.
const char kFixedText[] =
    "[Def]\r\nSize = 8, 8\r\nSpacing = 1, 2\r\nOffset = 0, 0\r\nType = Fixed ; comment\r\n"
    "[Map]\r\nA\r\nB\r\nC\r\n";

// A 320x240 565 target; everything drawn is non-black.
class FontDrawTest : public testing::Test {
protected:
    // The drawing code finds its destination through SetTargetSurface, which is shared by the
    // whole program, so a private surface is put there before each test body. The 16-bit format is
    // what lets Pixel read whole Uint16 values.
    void SetUp() override {
        target_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        SetTargetSurface(target_);
    }
    void TearDown() override {
        // The shared target is reset before the surface is freed, so it does not point at freed
        // memory between tests.
        SetTargetSurface(nullptr);
        SDL_FreeSurface(target_);
    }
    Uint16 Pixel(int x, int y) const {
        // The pitch counts bytes, and halving it gives the row step in 16-bit pixels.
        return static_cast<const Uint16*>(target_->pixels)[y * target_->pitch / 2 + x];
    }
    // Left, top, right, bottom (inclusive) of the drawn pixels; left > right when none.
    SDL_Rect Bounds() const {
        // The limits start inside out, so the first drawn pixel sets all four. The result is a
        // position and a size: columns 100 to 129 give x 100 and w 30. With nothing drawn r stays
        // -1, and 0 > 320 is false, so the width is 0.
        int l = 320, t = 240, r = -1, b = -1;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (Pixel(x, y)) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        return {static_cast<Sint16>(l), static_cast<Sint16>(t), static_cast<Uint16>(r + 1 > l ? r + 1 - l : 0),
                static_cast<Uint16>(b + 1 > t ? b + 1 - t : 0)};
    }
    // The background value 0 is left out, so a glyph from a flat picture should give a set of
    // exactly one colour.
    std::set<Uint16> Colours() const {
        std::set<Uint16> out;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (Pixel(x, y)) out.insert(Pixel(x, y));
        return out;
    }
    // Expected colours go through the target's own format and so lose the same low bits as a 565
    // pixel does.
    Uint16 Mapped(int r, int g, int b) const { return static_cast<Uint16>(SDL_MapRGB(target_->format, r, g, b)); }
    void Clear() { SDL_FillRect(target_, nullptr, 0); }

    SDL_Surface* target_ = nullptr;
};

TEST(FontTest, FixedWidthGlyphsLieSideBySide) {
    Font font;
    ASSERT_EQ(LoadFont(font, FlatPicture(24, 8, 1), kFixedText), 1);
    EXPECT_EQ(font.sizeW, 8);
    EXPECT_EQ(font.sizeH, 8);
    EXPECT_EQ(font.spacingX, 1);
    EXPECT_EQ(font.spacingY, 2);
    EXPECT_EQ(font.colors, 1);
    const char* letters = "ABC";
    for (int i = 0; i < 3; ++i) {
        const FontGlyph* g = font.FindGlyph(static_cast<unsigned char>(letters[i]));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->x, 8 * i);
        EXPECT_EQ(g->width, 8);
    }
    EXPECT_EQ(font.FindGlyph('D'), nullptr);
    // A letter adds its width 8 and the spacing 1, the last one included: AB is 18, ABC is 27 and
    // the A after the carriage return is 9. Without the return to the line start the second line
    // would measure 36.
    EXPECT_EQ(font.TextWidth("AB\nABC\rA"), 27);
    EXPECT_EQ(font.TextWidth("AxA"), 27);  // a character without a glyph advances Size w
    EXPECT_EQ(font.TextWidth(nullptr), 0);
}

TEST(FontTest, VariableWidthMapLines) {
    Font font;
    // There is no Type line here, so a map line carries its own x and width. The second entry for
    // 0xE9 replaces the first, a line that begins with a blank defines the space, and 0xzz is no
    // hex number, so its first character '0' is the one defined.
    const std::string text = std::string("[Def]\nSize = 4, 6\n[Map]\n0x41 3 5\nB 10 2\n") +
                             "\xE9 20 7\n0xE9 30 9\n0x1FF 1 1\n  40 3\n0xzz 50 1\n";
    ASSERT_EQ(LoadFont(font, FlatPicture(64, 6, 1), text), 1);
    struct Row {
        int character, x, width;
    };
    const Row rows[] = {{'A', 3, 5}, {'B', 10, 2}, {0xE9, 30, 9}, {' ', 40, 3}, {'0', 50, 1}};
    for (const Row& r : rows) {
        const FontGlyph* g = font.FindGlyph(static_cast<unsigned char>(r.character));
        ASSERT_NE(g, nullptr) << r.character;
        EXPECT_EQ(g->x, r.x) << r.character;
        EXPECT_EQ(g->width, r.width) << r.character;
    }
    EXPECT_EQ(font.glyphs.size(), 5u);  // 0x1FF names no byte
}

// The tokens of one line as "kind:text" items.
std::string FontTokens(const std::string& line) {
    // The size takes in the string's terminating zero byte, so the lexer meets that byte at the
    // end of the line.
    SDL_RWops* rw = SDL_RWFromConstMem(line.c_str(), static_cast<int>(line.size() + 1));
    FontLexer lexer;
    lexer.Attach(rw);
    std::string out;
    // The limit of 16 tokens makes a lexer that fails to reach its end token fail the comparison
    // instead of hanging the test.
    for (int i = 0; i < 16; ++i) {
        const LexToken& t = lexer.NextToken();
        out += std::to_string(t.kind) + ":" + t.text + " ";
        if (t.kind == kLexEnd) break;
    }
    SDL_RWclose(rw);
    return out;
}

TEST(FontTest, LexerTokens) {
    struct Row {
        std::string line, expected;
    };
    // In the expected lists 7 marks a word and 6 the end. An equals sign is a token when it stands
    // apart but part of the word in a=b, while a comma splits words even without blanks. The word
    // of 5000 letters is cut to 4095, and its rest is dropped rather than returned as another
    // token.
    const Row rows[] = {
        {"Size = 8, 8", "7:Size 4:= 7:8 2:, 7:8 6: "},
        {"a=b,,c", "7:a=b 2:, 2:, 7:c 6: "},
        {"\x81\x40x y", "7:\x81\x40x 7:y 6: "},     // a pair stays whole
        {"\x81 x", "7:\x81 x 6: "},                // even with a blank as its second byte
        {"ab\x81", "7:ab\x81 6: "},                // a lead byte that ends the line
        {"ab\x81\ncd", "7:ab\x81 7:cd 6: "},      // a line end is never a second byte
        {"\xE0", "7:\xE0 6: "},
        {std::string(5000, 'w'), "7:" + std::string(4095, 'w') + " 6: "},
    };
    for (const Row& r : rows) EXPECT_EQ(FontTokens(r.line), r.expected) << r.line;
}

TEST(FontTest, TextWidthIsTheLargestWholeLineSum) {
    Font font;
    // W advances 10 - 3 = 7 and the unmapped x advances 0 - 3 = -3. Wxx therefore measures 1, not
    // the 7 it reached after the W, and x over xx gives the larger of -3 and -6, so the maximum
    // must not start from 0.
    ASSERT_EQ(LoadFont(font, FlatPicture(16, 4, 1), "[Def]\nSize = 0, 4\nSpacing = -3, 0\n[Map]\nW 0 10\n"), 1);
    const struct {
        const char* text;
        int width;
    } rows[] = {{"W", 7}, {"Wxx", 1}, {"Wxx\nW", 7}, {"x", -3}, {"x\nxx", -3}, {"", 0}};
    for (const auto& r : rows) EXPECT_EQ(font.TextWidth(r.text), r.width) << r.text;

    // Widths past the int range saturate, and aligning by them stays in range.
    Font wide;
    // 3000 characters of 1048576 make 3145728000, beyond the int limit of 2147483647. Right
    // alignment at -100 would then start at -2147483747, which is below the int range too, so the
    // start position needs the same care as the width.
    ASSERT_EQ(LoadFont(wide, FlatPicture(16, 4, 1), "[Def]\nSize = 0, 4\nSpacing = 1048576, 0\n"), 1);
    const std::string text(3000, 'x');
    EXPECT_EQ(wide.TextWidth(text.c_str()), INT_MAX);
    EXPECT_EQ(wide.DrawRight(-100, 0, text.c_str()), INT_MAX);
    EXPECT_EQ(wide.DrawCentered(INT_MIN, 0, text.c_str()), INT_MAX);
}

TEST(FontTest, KeyLinesAndDefaults) {
    Font font;
    // The key is matched in lower case as well, and a key line with a single value leaves the
    // second one at 0.
    ASSERT_EQ(LoadFont(font, FlatPicture(8, 8, 1), "[Def]\nsize = 3\nOffset = 2, -4\nColors = 16\nSpacing=5\n"), 1);
    EXPECT_EQ(font.sizeW, 3);
    EXPECT_EQ(font.sizeH, 0);
    EXPECT_EQ(font.offsetX, 2);
    EXPECT_EQ(font.offsetY, -4);
    EXPECT_EQ(font.colors, 16);
    EXPECT_EQ(font.spacingX, 0);  // "Spacing=5" is one word, not a key line
    EXPECT_TRUE(font.drawable);

    // A value that ends in a lone Shift-JIS lead byte is still stored.
    Font lead;
    // The lexer keeps the lead byte attached to the word, so the number has to be taken from a 5
    // followed by that byte, with no line end after it.
    ASSERT_EQ(LoadFont(lead, FlatPicture(8, 8, 1), "[Def]\nSize = 3, 5\x81"), 1);
    EXPECT_EQ(lead.sizeH, 5);

    Font empty;
    ASSERT_EQ(LoadFont(empty, FlatPicture(8, 8, 1), ""), 1);
    EXPECT_EQ(empty.colors, 1);
    EXPECT_TRUE(empty.glyphs.empty());
}

// One Font goes through all these loads in turn, so a failed load must leave it fit for the next,
// and the good load at the end shows that it does.
TEST(FontTest, BrokenFilesFailWithoutAPicture) {
    Font font;
    SDL_RWops* shortHeader = SDL_RWFromConstMem("abc", 3);
    EXPECT_EQ(font.LoadFromStream(shortHeader), -1);
    SDL_RWclose(shortHeader);
    EXPECT_EQ(LoadFont(font, std::string(200, 'x'), kFixedText), -1);
    EXPECT_FALSE(font.HasPicture());
    EXPECT_EQ(font.LoadFromStream(nullptr), -1);

    FontFile file;
    file.pcx = FlatPicture(8, 8, 1);
    file.text = kFixedText;
    // The offset lies far past the end of the file, so no picture can be read and the whole load
    // fails.
    file.pictureOffsetOverride = 0x7FFFFFFF;
    const std::string bytes = WriteFont(file);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(font.LoadFromStream(rw), -1);
    SDL_RWclose(rw);

    TempDir dir;
    EXPECT_EQ(font.Load(dir.Path() + "missing.fnt"), -1);
    // With the picture offset back at -1 the picture loads again, which leaves the text offset as
    // the one broken part. A font without readable text still counts as loaded.
    file.pictureOffsetOverride = -1;
    file.textOffsetOverride = 0x7FFFFFFF;  // a text part past the end: no glyphs
    const std::string path = dir.Write("font.fnt", WriteFont(file));
    EXPECT_EQ(font.Load(path), 1);
    EXPECT_TRUE(font.HasPicture());
    EXPECT_TRUE(font.glyphs.empty());
}

TEST_F(FontDrawTest, AlignmentsPlaceTextByItsWidestLine) {
    Font font;
    ASSERT_EQ(LoadFont(font, FlatPicture(40, 8, 1),
                       "[Def]\nSize = 5, 8\nSpacing = 0, 2\n[Map]\nW 0 10\nA 10 5\n"), 1);
    struct Row {
        int alignment;
        const char* text;
        int left, top, width, height, result;
    };
    // The top is 50 - 8 = 42, and a second line lies 8 + 2 lower, which makes the height 18. The
    // widest line is 30, so the left edge is 100, 100 - 30 = 70 or 100 - 15 = 85. The result adds
    // up the advances of all lines, not the widest: WWW over W gives 40, and AAAA with W drawn
    // over it gives 20 + 10 = 30.
    const Row rows[] = {
        {1, "WWW\nW", 100, 42, 30, 18, 40},   // y is the bottom of the first line
        {-1, "WWW\nW", 70, 42, 30, 18, 40},   // both lines start at x - 30
        {0, "WWW\nW", 85, 42, 30, 18, 40},
        {1, "W?W", 100, 42, 25, 8, 25},       // the gap of a glyph the font lacks
        {1, "AAAA\rW", 100, 42, 20, 8, 30},   // back to the line start
        {2, "WWW", 0, 0, 0, 0, 0},            // no such alignment
    };
    for (const Row& r : rows) {
        Clear();
        FontRef ref;
        ref.font = &font;
        ref.x = 100;
        ref.y = 50;
        ref.alignment = r.alignment;
        EXPECT_EQ(DrawFontRefText(ref, r.text), r.result) << r.text << " " << r.alignment;
        const SDL_Rect b = Bounds();
        EXPECT_EQ(b.w, r.width) << r.text << " " << r.alignment;
        EXPECT_EQ(b.h, r.height) << r.text << " " << r.alignment;
        // For an empty drawing Bounds reports 320 and 240 as its corner, not the zeros of the row,
        // so the position is compared only when something was drawn.
        if (r.width) {
            EXPECT_EQ(b.x, r.left) << r.text << " " << r.alignment;
            EXPECT_EQ(b.y, r.top) << r.text << " " << r.alignment;
        }
    }
    FontRef none;
    EXPECT_EQ(DrawFontRefText(none, "W"), 0);
    EXPECT_EQ(font.DrawLeft(0, 0, nullptr), 0);
}

TEST_F(FontDrawTest, OffsetAndCentringOnALargerScreen) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    VideoSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.stretch = false;
    ASSERT_TRUE(InitVideo(settings));
    // InitVideo puts its own surface in place as the target, so this test reads that one and not
    // the fixture's target_.
    SDL_Surface* wide = GetTargetSurface();
    SDL_FillRect(wide, nullptr, 0);
    Font font;
    ASSERT_EQ(LoadFont(font, FlatPicture(8, 8, 1), "[Def]\nSize = 8, 8\nOffset = 3, -2\nType = fixed\n[Map]\nA\n"), 1);
    // The Offset line shifts the drawing but not the advance, which stays at the glyph's 8.
    EXPECT_EQ(font.DrawLeft(10, 20, "A"), 8);
    const Uint16* pixels = static_cast<const Uint16*>(wide->pixels);
    const int pitch = wide->pitch / 2;
    // x 10 + 3 + 160, y 20 - 8 - 2 + 120
    EXPECT_NE(pixels[130 * pitch + 173], 0);
    // The glyph covers columns 173 to 180 and rows 130 to 137. The checks pair a pixel just inside
    // with its neighbour just outside, so a shift by one shows.
    EXPECT_EQ(pixels[130 * pitch + 172], 0);
    EXPECT_EQ(pixels[129 * pitch + 173], 0);
    EXPECT_NE(pixels[137 * pitch + 180], 0);
    EXPECT_EQ(pixels[137 * pitch + 181], 0);
    // The pixels read above belong to the video surface, so the shutdown comes after the last
    // check.
    ShutdownVideo();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(FontDrawTest, OneColourBanks) {
    Font font;
    ASSERT_EQ(LoadFont(font, FlatPicture(8, 8, 1), "[Def]\nSize = 8, 8\nType = Fixed\n[Map]\nA\n"), 1);
    // Banks 1 and 2 replace the glyph colour by grey and yellow, while 0 and 3 show the picture's
    // own entry 1. Choosing 0 again after 2 proves that the own colour is restored and not lost.
    const struct {
        int bank;
        Uint16 colour;
    } rows[] = {{0, Mapped(1, 254, 64)}, {1, Mapped(128, 128, 128)}, {2, Mapped(255, 255, 0)},
                {0, Mapped(1, 254, 64)}, {3, Mapped(1, 254, 64)}};
    for (const auto& r : rows) {
        Clear();
        font.SelectBank(r.bank);
        font.DrawLeft(0, 8, "A");
        EXPECT_EQ(Colours(), std::set<Uint16>{r.colour}) << r.bank;
    }
}

TEST_F(FontDrawTest, SixteenColourBanks) {
    Font font;
    ASSERT_EQ(LoadFont(font, FlatPicture(8, 8, 250), "[Def]\nSize = 8, 8\nColors = 16\nType = Fixed\n[Map]\nA\n"), 1);
    // Index 250 takes entry 250 - 16 * bank of the picture's own palette.
    for (int bank : {0, 1, 3, 15, 0}) {
        Clear();
        font.SelectBank(bank);
        EXPECT_TRUE(font.drawable);
        font.DrawLeft(0, 8, "A");
        const int source = 250 - 16 * bank;
        EXPECT_EQ(Colours(), std::set<Uint16>{Mapped(source, 255 - source, 64)}) << bank;
    }
    // Bank 16 would need entry 250 - 256 = -6. Such a bank turns drawing off, yet the text still
    // advances by 8, and the next valid bank turns drawing on again.
    for (int bank : {16, -1, 0x7FFFFFFF}) {
        Clear();
        font.SelectBank(bank);
        EXPECT_FALSE(font.drawable) << bank;
        EXPECT_EQ(font.DrawLeft(0, 8, "A"), 8);
        EXPECT_TRUE(Colours().empty()) << bank;
    }
    font.SelectBank(2);
    EXPECT_TRUE(font.drawable);
}

}  // namespace
