// ScriptLexer.h -- the converter's tokenizer of one source line.
//
// The line arrives cut at its comment, trimmed and upper-cased outside string literals.
// The lexer splits it into numbers, identifiers, string literals, operators and an end
// token; keyword recognition is left to the callers. It splits the projectile-trigger
// names and the one-letter prefixes S and F from what follows (PROJHIT12, S5, F(1)).
// The text ends at its first NUL or at the end of the buffer, whichever comes first.
#pragma once

#include "converter/ScriptSelectors.h"

#include <cstdint>
#include <string>
#include <string_view>

// Token kinds of the lexer; the comparison operators are the format's comparison tokens. Later stages reuse ScriptToken with other kinds (keyword
// tokens 256 and up, line types, parameter ids).
enum LexKind : int {
    kLexInteger = 0,
    kLexReal = 1,      // the word contains "."
    kLexString = 2,    // a string literal, and also ":" alone
    kLexEnd = 3,
    kLexComma = 36,
    kLexPlus = 37,
    kLexMinus = 38,
    kLexStar = 39,
    kLexSlash = 40,
    kLexAmp = 41,
    kLexPercent = 42,
    kLexBar = 43,
    kLexBang = 44,
    kLexTilde = 45,
    kLexOpenParen = 46,
    kLexCloseParen = 47,
    kLexOpenBracket = 48,
    kLexCloseBracket = 49,
    kLexGreater = scCMP_GT,
    kLexLess = scCMP_LT,
    kLexCaret = 52,
    kLexEqual = scCMP_EQ,
    kLexPower = 54,        // **
    kLexAndAnd = 55,       // &&
    kLexBarBar = 56,       // ||
    kLexCaretCaret = 57,   // ^^
    kLexAssign = 58,       // :=
    kLexNotEqual = scCMP_NOTEQ,     // !=
    kLexGreaterEqual = scCMP_GTEQ, // >=
    kLexLessEqual = scCMP_LTEQ,    // <=
    kLexShiftLeft = 64,    // <<
    kLexShiftRight = 65,   // >>
    kLexIdentifier = 66,
};


// The decimal integer at the start of [begin, end) (blanks, a sign, then digits; the rest
// is ignored; a NUL ends the text), saturated to the 32-bit range; 0 without digits.
int32_t ParseTokenInt(const char* begin, const char* end);

struct ScriptToken {
    int kind = kLexEnd;
    std::string text;

    int GetKind() const { return kind; }
    bool IsKind(int k) const { return kind == k; }
    // The text as a decimal integer (leading blanks, a sign, then digits; the rest is
    // ignored), saturated to the 32-bit range; 0 when there are no digits.
    int32_t ToInt() const;
    // The text as a float through the C library's conversion; 0 when it is no number.
    float ToFloat() const;
};

// True for the characters that end a word: NUL, tab, blank and ! " % & ( ) * + , - / :
// < = > [ ] ^ | ~.
bool IsTokenDelimiter(unsigned char c);

// Byte-wise comparison: 0 when equal, negative when `a` sorts first (a prefix first).
int CompareTokenText(const std::string& a, const char* b);

// The spelling of an operator token kind ("!=", ":" for kLexString), or null for any
// other kind.
const char* OperatorText(int kind);

// The length of a NUL-terminated text.
size_t CountChars(const char* text);

class ScriptLexer {
public:
    // Positions the lexer at `begin`; the text is not copied and must outlive the lexer.
    ScriptLexer(const char* begin, const char* end);

    // Reads and returns the next token. The returned token is overwritten by the next
    // call. At the end of the text every call returns the end token again.
    const ScriptToken& NextToken();
    // The same reading without copying the text: returns the kind and sets `text` to the
    // token's bytes in the lexer's text.
    int NextView(std::string_view& text);

    void SkipBlanks();
    void SetCursor(const char* p) { cursor_ = p; }
    const char* Cursor() const { return cursor_; }
    // The end of the word that starts at the cursor.
    const char* WordEnd() const;

private:
    bool AtEnd(const char* p) const { return p >= end_ || *p == '\0'; }
    int ReadString(std::string_view& text);
    int ReadOperator(std::string_view& text);  // -1 when no operator starts here

    const char* cursor_;
    const char* end_;
    ScriptToken token_;
};

// A lexer over the whole of `text` (which must outlive it).
ScriptLexer CreateLexer(const std::string& text);
