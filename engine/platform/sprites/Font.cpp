// Font.cpp -- reading bitmap fonts, colour banks and text drawing.
#include "engine/platform/sprites/Font.h"

#include "compat/ByteReader.h"
#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "engine/platform/sprites/FontLexer.h"
#include "engine/platform/sprites/PcxDecoder.h"
#include "engine/platform/render/Renderer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Loads a bitmap font from one file holding a PCX picture and a text part, and draws text by
// copying glyph columns out of that picture. LoadFromStream decodes the picture, keeps a copy of
// its palette and reads the text lines through ParseLine, where the current section decides
// whether a line is a key or a glyph; only then can the layout be read from the stored keys.
// SelectBank recolours the picture, so it affects text drawn after it. Measuring and drawing use
// the same advances.
constexpr size_t kHeaderBytes = 64;
constexpr size_t kReadChunk = 1 << 16;

std::string Fold(const std::string& text) { return FoldAsciiCase(text); }

bool StartsWithCaseless(const std::string& line, const char* prefix) {
    const std::string p(prefix);
    return line.size() >= p.size() && Fold(line.substr(0, p.size())) == Fold(p);
}

// The integer an atoi reading gives, saturated to 16 bits without a sign.
uint16_t ToGlyphField(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<uint16_t>(std::clamp<long long>(v, 0, 65535));
}

// Layout values from the file are kept within a range in which sums of a few of them
// cannot overflow.
constexpr long long kMaxLayoutValue = 1 << 20;

int AddSaturated(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}

bool ReadStream(SDL_RWops* stream, std::string& out) {
    out.clear();
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        const int got = SDL_RWread(stream, &chunk[0], 1, static_cast<int>(chunk.size()));
        if (got <= 0) return true;
        if (out.size() + static_cast<size_t>(got) > static_cast<uint64_t>(kMaxWholeFileBytes)) return false;
        out.append(chunk, 0, static_cast<size_t>(got));
    }
}

void SetPaletteEntries(SDL_Surface* surface, const SDL_Color* colours, int first, int count) {
    SetSpritePalette(surface, colours, first, count);
}

}  // namespace

Font::~Font() { picture.FreeSurface(); }

// Runs before each load, so a failed one leaves an empty font that is not drawable. Clearing
// `entries` matters too: otherwise a key absent from the new file would keep the old font's value.
void Font::Reset() {
    glyphs.clear();
    entries.clear();
    picture.FreeSurface();
    sizeW = sizeH = spacingX = spacingY = offsetX = offsetY = 0;
    colors = 1;
    bank = 0;
    drawable = false;
    inMap_ = fixedWidth_ = false;
    runningX_ = 0;
    section_.clear();
}

int Font::Load(const std::string& path) {
    Reset();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return -1;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const int result = LoadFromStream(stream);
    if (stream) SDL_RWclose(stream);
    return result;
}

int Font::LoadFromStream(SDL_RWops* stream) {
    Reset();
    std::string bytes;
    if (!stream || !ReadStream(stream, bytes)) return -1;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    const ByteReader file(data, size);
    uint32_t pictureAt = 0, textAt = 0;
    // A file shorter than its header holds no font.
    if (size < kHeaderBytes || !file.U32At(16, pictureAt) || !file.U32At(24, textAt)) return -1;
    if (pictureAt >= size) return -1;
    // The picture runs to the text part when that follows it, else to the end.
    const size_t pictureEnd = textAt > pictureAt && textAt <= size ? textAt : size;
    picture.surface = DecodePcx(data + pictureAt, pictureEnd - pictureAt);
    if (!picture.surface) return -1;
    SDL_SetColorKey(picture.surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
    // SelectBank overwrites the surface palette, so it needs this untouched copy to switch back.
    std::copy(picture.surface->format->palette->colors, picture.surface->format->palette->colors + 256,
              savedPalette.begin());
    if (textAt < size) ReadTextPart(data + textAt, size - textAt);
    // Read after the text part, since these values come from the keys it stores; without one they
    // take the fallbacks, 0 here and 1 for the colours.
    sizeW = LayoutValue("Size", 0);
    sizeH = LayoutValue("Size", 1);
    spacingX = LayoutValue("Spacing", 0);
    spacingY = LayoutValue("Spacing", 1);
    offsetX = LayoutValue("Offset", 0);
    offsetY = LayoutValue("Offset", 1);
    colors = GetInt("Def", "Colors", 0, 1);
    bank = 0;
    drawable = true;
    return 1;
}

void Font::ReadTextPart(const uint8_t* text, size_t size) {
    SDL_RWops* stream = SDL_RWFromConstMem(text, static_cast<int>(size));
    if (!stream) return;
    ReadLines(stream);
    SDL_RWclose(stream);
}

int Font::LayoutValue(const char* key, int index) const {
    // A missing key gives 0. With both limited to 1048576 in size, `sizeH + spacingY` in Draw
    // stays within 2097152.
    const long long v = GetInt("Def", key, index, 0);
    return static_cast<int>(std::clamp(v, -kMaxLayoutValue, kMaxLayoutValue));
}

int Font::ParseLine(const std::string& line) {
    if (StartsWithCaseless(line, "[Map]")) {
        inMap_ = true;
        section_ = "Map";
        // The type and width are taken from the keys stored so far, so [Def] has to come before
        // [Map] for a fixed-width font.
        fixedWidth_ = Fold(GetString("Def", "Type", 0, "")) == "fixed";
        runningX_ = 0;
        // Fixed-width glyphs are laid out by Size w, so it is read before the map too.
        sizeW = LayoutValue("Size", 0);
    } else if (StartsWithCaseless(line, "[Def]")) {
        inMap_ = false;
        section_ = "Def";
    } else if (inMap_) {
        ParseMapLine(line);
    } else {
        ParseKeyLine(line);
    }
    return 0;
}

void Font::ParseMapLine(const std::string& line) {
    if (line.empty()) return;
    SDL_RWops* stream = SDL_RWFromConstMem(line.c_str(), static_cast<int>(line.size() + 1));
    if (!stream) return;
    FontLexer lexer;
    lexer.Attach(stream);
    ParseGlyph(line, lexer);
    SDL_RWclose(stream);
}

void Font::ParseGlyph(const std::string& line, FontLexer& lexer) {
    int character = static_cast<unsigned char>(line[0]);
    // A line that starts with a blank maps that blank; otherwise the first word is the
    // character itself, or its code in hexadecimal.
    if (character != ' ' && character != '\t') {
        const LexToken& word = lexer.NextToken();
        // "0x41" maps character 65, "A". The length test leaves a bare "0x" to map "0".
        if (word.text.size() > 2 && (word.text.compare(0, 2, "0x") == 0 || word.text.compare(0, 2, "0X") == 0)) {
            char* end = nullptr;
            const long code = std::strtol(word.text.c_str() + 2, &end, 16);
            if (end != word.text.c_str() + 2) {  // a word without hex digits maps its first byte
                if (code < 0 || code > 255) return;
                character = static_cast<int>(code);
            }
        }
    }
    FontGlyph glyph;
    // Fixed-width glyphs get their x from the order of the map lines: with a width of 8 they start
    // at 0, 8, 16. Any numbers on the line are not read.
    if (fixedWidth_) {
        glyph.x = static_cast<uint16_t>(std::clamp(runningX_, 0, 65535));
        glyph.width = static_cast<uint16_t>(std::clamp(sizeW, 0, 65535));
        runningX_ = static_cast<int>(std::min<long long>(static_cast<long long>(runningX_) + sizeW, INT_MAX));
    } else {
        glyph.x = ToGlyphField(lexer.NextToken().text);
        glyph.width = ToGlyphField(lexer.NextToken().text);
    }
    glyphs[character] = glyph;
}

// A word, "=", then values separated by ","; two commas in a row store an empty value.
void Font::ParseKeyLine(const std::string& line) {
    SDL_RWops* stream = SDL_RWFromConstMem(line.c_str(), static_cast<int>(line.size() + 1));
    if (!stream) return;
    FontLexer lexer;
    lexer.Attach(stream);
    ParseKey(lexer);
    SDL_RWclose(stream);
}

void Font::ParseKey(FontLexer& lexer) {
    LexToken& keyToken = lexer.NextToken();
    if (keyToken.kind != kLexWord) return;
    const std::string key = std::move(keyToken.text);  // the next scan overwrites the token
    if (lexer.NextToken().kind != kLexEquals) return;
    std::vector<std::string> values;
    bool expectValue = true;
    // "8,,10" stores "8", "" and "10", while "8," stores only "8". Two words without a comma
    // abandon the line before StoreReplace, so nothing from it is stored.
    for (LexToken* t = &lexer.NextToken(); t->kind != kLexEnd; t = &lexer.NextToken()) {
        if (t->kind == kLexComma) {
            if (expectValue) values.emplace_back();
            expectValue = true;
        } else if (t->kind == kLexWord && expectValue) {
            values.push_back(std::move(t->text));
            expectValue = false;
        } else {
            return;
        }
    }
    StoreReplace(StoreKey(section_, key), std::move(values));
}

void Font::SelectBank(int newBank) {
    if (newBank == bank) return;
    bank = newBank;
    SetSourceSprite(nullptr);
    const long long n = colors;
    // Banks are counted back from the end of the palette: with 16 colours bank 0 starts at 240,
    // bank 1 at 224 and bank 15 at 0. Bank 16 would start at -16 and cannot be drawn.
    const long long start = 256 - n * (static_cast<long long>(newBank) + 1);
    if (start < 0 || start > 255) {
        drawable = false;
        return;
    }
    drawable = true;
    if (!picture.surface) return;
    // The bank's colours go into the top `n` entries, so the picture's pixels need no change. With
    // 16 colours, bank 1 copies saved entries 224 to 239 over 240 to 255.
    if (n > 1) {
        SetPaletteEntries(picture.surface, savedPalette.data() + start, static_cast<int>(256 - n),
                          static_cast<int>(n));
        return;
    }
    static const SDL_Color kGrey = {128, 128, 128, 0};
    static const SDL_Color kYellow = {255, 255, 0, 0};
    // With one colour, banks 1 and 2 replace just entry 1; any other bank in range restores the
    // whole palette, undoing them.
    if (newBank == 1) {
        SetPaletteEntries(picture.surface, &kGrey, 1, 1);
    } else if (newBank == 2) {
        SetPaletteEntries(picture.surface, &kYellow, 1, 1);
    } else {
        SetPaletteEntries(picture.surface, savedPalette.data(), 0, 256);
    }
}

const FontGlyph* Font::FindGlyph(unsigned char character) const {
    const auto it = glyphs.find(character);
    return it == glyphs.end() ? nullptr : &it->second;
}

int Font::Advance(unsigned char character) const {
    const FontGlyph* glyph = FindGlyph(character);
    // A character without a glyph takes a full cell of `sizeW`; DrawGlyph returns the same sum, so
    // measured and drawn positions agree.
    return spacingX + (glyph ? glyph->width : sizeW);
}

int Font::DrawGlyph(int x, int y, unsigned char character) {
    const FontGlyph* glyph = FindGlyph(character);
    if (!glyph) return spacingX + sizeW;
    if (drawable && picture.surface)
        picture.BlitRegion(AddSaturated(x, offsetX), AddSaturated(y, offsetY), glyph->width, sizeH,
                           glyph->x, 0);
    return spacingX + glyph->width;
}

int Font::TextWidth(const char* text) const {
    if (!text) return 0;
    // The largest sum of a whole line: with negative advances a line's sum can be
    // smaller than the sum of its first characters.
    long long widest = LLONG_MIN, line = 0;
    for (const char* p = text;; ++p) {
        if (*p == '\0' || *p == '\n' || *p == '\r') {
            // A "\r" also ends a line here because Draw returns to the left edge for it. With
            // advances of 8, "AB\nC" measures 16 and an empty text 0.
            widest = std::max(widest, line);
            if (*p == '\0') break;
            line = 0;
            continue;
        }
        line += Advance(static_cast<unsigned char>(*p));
    }
    return static_cast<int>(std::clamp<long long>(widest, INT_MIN, INT_MAX));
}

int Font::Draw(int startX, int y, const char* text) {
    int x = startX;
    // `y` is the bottom of the first line: with a height of 10 and `y` 100, the line starts at 90,
    // and with spacing 2 the next one starts at 102.
    int lineY = AddSaturated(y, -static_cast<long long>(sizeH));
    long long sum = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            x = startX;
            lineY = AddSaturated(lineY, sizeH + spacingY);
        } else if (*p == '\r') {
            x = startX;
        } else {
            const int advance = DrawGlyph(x, lineY, static_cast<unsigned char>(*p));
            x = AddSaturated(x, advance);
            sum += advance;
        }
    }
    // This is the sum over all lines, not the widest: with advances of 8, "AB\nC" returns 24,
    // while TextWidth gives 16.
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int Font::DrawLeft(int x, int y, const char* text) { return text ? Draw(x, y, text) : 0; }

int Font::DrawCentered(int x, int y, const char* text) {
    // The block moves left by half its widest line, 12 for a width of 25. Each line starts at that
    // same x, so shorter lines are not centred on their own.
    return text ? Draw(AddSaturated(x, -static_cast<long long>(TextWidth(text) / 2)), y, text) : 0;
}

int Font::DrawRight(int x, int y, const char* text) {
    return text ? Draw(AddSaturated(x, -static_cast<long long>(TextWidth(text))), y, text) : 0;
}
