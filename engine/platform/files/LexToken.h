// LexToken.h -- one token of the engine's text scanners, and the token kinds they share.
//
// Every scanner of the engine's text formats produces a subset of one list of kinds;
// each format says which. The numbers are part of the formats' grammar, so the list is
// defined once here with a name per kind for traces and tests.
#pragma once

#include <string>

enum LexTokenKind : int {
    kLexOpenBracket = 0,  // "["
    kLexCloseBracket = 1, // "]"
    kLexComma = 2,        // ","
    kLexColon = 3,        // ":"
    kLexEquals = 4,       // "="
    kLexMinus = 5,        // "-"
    kLexEnd = 6,          // end of input, empty text
    kLexWord = 7,         // a word (or, in some scanners, quoted text)
    kLexQuoted = 8,       // quoted text, without the quotes
    kLexNumber = 9,       // a run of digits
    kLexSection = 10,     // the text between square brackets
    kLexOther = 11,       // any other single character; also the kind of a fresh token
    kLexKindCount = 12,
};

struct LexTokenKindInfo {
    int kind;
    const char* name;
};

// One row per kind, row i describing kind i.
constexpr LexTokenKindInfo kLexTokenKinds[] = {
    {kLexOpenBracket, "["},     {kLexCloseBracket, "]"}, {kLexComma, ","},
    {kLexColon, ":"},           {kLexEquals, "="},       {kLexMinus, "-"},
    {kLexEnd, "end"},           {kLexWord, "word"},      {kLexQuoted, "quoted"},
    {kLexNumber, "number"},     {kLexSection, "section"}, {kLexOther, "other"},
};

constexpr bool LexTokenKindsInOrder() {
    for (int i = 0; i < kLexKindCount; ++i) {
        if (kLexTokenKinds[i].kind != i) return false;
    }
    return sizeof kLexTokenKinds / sizeof kLexTokenKinds[0] == kLexKindCount;
}
static_assert(LexTokenKindsInOrder(), "kLexTokenKinds: row i must describe kind i");

// The name of a kind for traces; "?" for a number outside the list.
const char* LexTokenKindName(int kind);

class LexToken {
public:
    virtual ~LexToken() = default;

    // Replaces text and kind. Safe when `text` is (part of) this token's own text.
    void Set(std::string text, int kind);

    int position = 0;     // stream position at which scanning of the token began
    std::string text;
    int kind = kLexOther;
};
