// Lexer base: character input, push-back, the character-test slots, token text.
#include "engine/platform/system/ConfigLexer.h"
#include "engine/platform/files/Lexer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character is a one-character token of kind 11; the end is kind 6.
class CharLexer : public Lexer {
public:
    LexToken& ScanToken() override {
        int c = GetChar();
        current.Set(c ? std::string(1, static_cast<char>(c)) : std::string(), c ? kLexOther : kLexEnd);
        return current;
    }
};

// Words and quoted texts of the shared scanner shape.
class WordLexer : public Lexer {
public:
    LexToken& ScanToken() override {
        return ScanDelimitedToken(kLexQuoted, [this](int first) { return ReadPlainWord(first, true); });
    }
};

struct MemoryStream {
    explicit MemoryStream(const std::string& bytes)
        : text(bytes), rw(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {}
    ~MemoryStream() { SDL_RWclose(rw); }
    std::string text;
    SDL_RWops* rw;
};

}  // namespace

TEST(Lexer, GetCharEndsAtTheEndAndAtNul) {
    MemoryStream in(std::string("ab\0c", 4));
    CharLexer lexer;
    EXPECT_EQ(lexer.tokenBufferSize, 4096);
    lexer.Attach(in.rw);
    EXPECT_EQ(lexer.tokenBufferSize, 5);
    EXPECT_EQ(lexer.GetChar(), 'a');
    lexer.UngetChar('x');
    lexer.UngetChar('y');  // replaces the first push-back
    EXPECT_EQ(lexer.GetChar(), 'y');
    EXPECT_EQ(lexer.GetChar(), 'b');
    EXPECT_EQ(lexer.GetChar(), 0);
    EXPECT_EQ(lexer.GetChar(), 'c');
    EXPECT_EQ(lexer.GetChar(), 0);
    EXPECT_EQ(lexer.GetChar(), 0);

    MemoryStream high("\xFF");
    lexer.Attach(high.rw);
    EXPECT_EQ(lexer.GetChar(), 0xFF);  // bytes are unsigned
}

TEST(Lexer, PushedBackTokenComesBackWhole) {
    MemoryStream in(" \t\r\nab");
    CharLexer lexer;
    lexer.Attach(in.rw);
    lexer.SkipBlanks();
    LexToken& a = lexer.NextToken();
    EXPECT_EQ(a.text, "a");
    // The stream position where scanning began: "a" was read and pushed back already.
    EXPECT_EQ(a.position, 5);
    lexer.PushBack(a);
    LexToken& again = lexer.NextToken();
    EXPECT_EQ(again.text, "a");
    EXPECT_EQ(again.kind, kLexOther);
    EXPECT_EQ(again.position, 5);
    lexer.PushBack(again);  // the push-back record itself
    EXPECT_EQ(lexer.NextToken().text, "a");
    EXPECT_EQ(lexer.NextToken().text, "b");
    EXPECT_EQ(lexer.NextToken().kind, kLexEnd);
}

TEST(Lexer, IdentifierTestFollowsTheDigitSlot) {
    CharLexer plain;
    ConfigLexer dotted;
    EXPECT_FALSE(plain.IsIdentifierChar('.'));
    EXPECT_TRUE(dotted.IsIdentifierChar('.'));
    for (int c : {'a', 'Z', '0', '9'}) {
        EXPECT_TRUE(plain.IsIdentifierChar(c));
        EXPECT_TRUE(dotted.IsIdentifierChar(c));
    }
    for (int c : {int('_'), int('-'), int(' '), 0x81}) EXPECT_FALSE(dotted.IsIdentifierChar(c));
    for (int c : {'\t', '\n', '\r', ' '}) EXPECT_TRUE(plain.IsSpace(c));
    EXPECT_FALSE(plain.IsSpace('\v'));
}

// A Shift-JIS lead byte keeps its second byte in words, quoted texts and sections, but
// never a line end or the end of input. Positions count the bytes the lexer has taken
// from the stream (a pushed-back character included), past its read-ahead block too.
TEST(Lexer, ShiftJisPairsNeverTakeALineEnd) {
    const struct {
        std::string text, tokens;
    } cases[] = {
        {"a\x81\x40 b", "7:a\x81\x40@0 7:b@4 6:@5"},
        {"a\x81 b", "7:a\x81 b@0 6:@4"},  // a blank is a second byte
        {"a\x81\nb", "7:a\x81@0 7:b@3 6:@4"},
        {"\"x\x81\r\ny\"z", "8:x\x81\r\ny@0 7:z@7 6:@8"},
        {"[s\x81\n]", "10:s\x81\n@0 6:@5"},
        {"a\x81", "7:a\x81@0 6:@2"},
        {std::string(5000, 'w') + " v", "7:" + std::string(5000, 'w') + "@0 7:v@5001 6:@5002"},
    };
    for (const auto& c : cases) {
        MemoryStream in(c.text);
        WordLexer lexer;
        lexer.Attach(in.rw);
        std::string out;
        for (int i = 0; i < 10; ++i) {
            const LexToken& t = lexer.NextToken();
            out += (out.empty() ? "" : " ") + std::to_string(t.kind) + ":" + t.text + "@" + std::to_string(t.position);
            if (t.kind == kLexEnd) break;
        }
        EXPECT_EQ(out, c.tokens) << testing::PrintToString(c.text);
    }
}

TEST(LexToken, SetWithItsOwnTextIsSafe) {
    LexToken token;
    EXPECT_EQ(token.kind, kLexOther);
    token.Set("a longer text than any small-string buffer holds", kLexWord);
    token.Set(token.text, kLexQuoted);
    EXPECT_EQ(token.text, "a longer text than any small-string buffer holds");
    token.Set(token.text.c_str() + 2, kLexWord);
    EXPECT_EQ(token.text, "longer text than any small-string buffer holds");
    EXPECT_STREQ(LexTokenKindName(kLexSection), "section");
    EXPECT_STREQ(LexTokenKindName(12), "?");
}
