// CharacterDefTest.cpp -- the character definition reader: tokens and stored lists.
#include "engine/actors/characters/Character.h"
#include "engine/actors/characters/DefLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The definition text read as from a file.
void ReadDef(Character& c, const std::string& text) {
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    c.ReadLines(stream);
    SDL_RWclose(stream);
}

std::vector<std::string> Stored(const Character& c, const std::string& section, const std::string& key) {
    const TextParser::Values* values = c.Find(section, key);
    return values ? *values : std::vector<std::string>{};
}

struct Token {
    int kind;
    std::string text;
};

std::vector<Token> Scan(const std::string& text) {
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    DefLexer lexer;
    lexer.Attach(stream);
    std::vector<Token> out;
    for (int guard = 0; guard < 32; ++guard) {
        const LexToken& t = lexer.NextToken();
        out.push_back({t.kind, t.text});
        if (t.kind == kLexEnd) break;
    }
    SDL_RWclose(stream);
    return out;
}

}  // namespace

TEST(DefLexer, TokensByFirstCharacter) {
    const std::vector<Token> tokens = Scan(" Sprite\t= \"KFM.sff\", A.B ,[Files x");
    const std::vector<Token> expected = {
        {kLexWord, "sprite"}, {kLexEquals, "="}, {kLexQuoted, "KFM.sff"}, {kLexComma, ","},
        {kLexWord, "a.b"},    {kLexComma, ","},  {kLexSection, "Files x"}, {kLexEnd, ""},
    };
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tokens[i].kind, expected[i].kind) << i;
        EXPECT_EQ(tokens[i].text, expected[i].text) << i;
    }
    // An unclosed quote runs to the end of the input.
    const std::vector<Token> open = Scan("\"abc");
    EXPECT_EQ(open[0].kind, kLexQuoted);
    EXPECT_EQ(open[0].text, "abc");
}

TEST(DefLexer, ShiftJisPairsStayWhole) {
    // 0x83 0x41 is one character whose trail byte is an upper-case "A"; 0x95 0x5C has a
    // trail byte equal to a backslash, 0x81 0x2C one equal to a comma.
    const std::string word = "X\x83\x41Y\x81\x2C";
    const std::vector<Token> tokens = Scan(word + " \"\x95\x5C\x83\x41\"");
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].kind, kLexWord);
    EXPECT_EQ(tokens[0].text, "x\x83\x41y\x81\x2C");
    EXPECT_EQ(tokens[1].text, "\x95\x5C\x83\x41");
    EXPECT_EQ(tokens[2].kind, kLexEnd);
}

TEST(CharacterDef, LinesStoreListsUnderSectionAndKey) {
    Character c;
    ReadDef(c,
            "[Files]\n"
            "sprite = KFM.SFF\n"
            "anim = \"Kfm.AIR\" ; a comment\n"
            "pal3 =\n"
            "pal4 = a,,b\n"
            "pal5 = a, \"B c\", d\n"
            "cmd = first.cmd\n"
            "cmd = second.cmd\n"
            "= stray\n"
            "sound kfm.snd\n"
            "[Arcade]\n"
            "intro.storyboard = intro.def\n");
    struct Case {
        const char* section;
        const char* key;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"Files", "sprite", {"kfm.sff"}},             // words are lower-cased
        {"Files", "anim", {"Kfm.AIR"}},               // quoted text keeps its case
        {"Files", "pal3", {}},                        // no value: nothing stored
        {"Files", "pal4", {"a"}},                     // the list ends at the empty item
        {"Files", "pal5", {"a", "B c", "d"}},
        {"Files", "cmd", {"second.cmd"}},             // a later line replaces the list
        {"Files", "sound", {}},                       // no "=": ignored
        {"Arcade", "intro.storyboard", {"intro.def"}},
        {"files", "SPRITE", {"kfm.sff"}},             // lookups ignore case
    };
    for (const Case& k : cases) EXPECT_EQ(Stored(c, k.section, k.key), k.values) << k.section << "@" << k.key;
    EXPECT_EQ(c.entries.count("Files@pal3"), 0u);
}
