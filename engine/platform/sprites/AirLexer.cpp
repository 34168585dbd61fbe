// AirLexer.cpp -- animation file tokens.
#include "engine/platform/sprites/AirLexer.h"

#include <string>

namespace {

// Splits a line of animation text into tokens, one per ScanToken call: the first character after
// the blanks picks the kind, and ScanRun gathers the rest of a word or number. Both fill the
// shared `current` token and return a reference to it, so the next scan overwrites the last
// result.
constexpr size_t kMaxTokenChars = 4095;

int KindOfPunctuation(int c) {
    switch (c) {
    case '[': return kLexOpenBracket;
    case ']': return kLexCloseBracket;
    case ',': return kLexComma;
    case ':': return kLexColon;
    case '=': return kLexEquals;
    case '-': return kLexMinus;
    default: return kLexOther;
    }
}

}  // namespace

LexToken& AirLexer::ScanRun(int first, bool number) {
    std::string text(1, static_cast<char>(first));
    for (int c = GetChar();; c = GetChar()) {
        if (number ? !IsDigit(c) : !IsIdentifierChar(c)) {
            // The character that ends a run goes back to be scanned next: "12,5" yields 12, a
            // comma, then 5.
            UngetChar(c);
            break;
        }
        if (text.size() < kMaxTokenChars) text.push_back(static_cast<char>(c));
    }
    current.Set(std::move(text), number ? kLexNumber : kLexWord);
    return current;
}

LexToken& AirLexer::ScanToken() {
    SkipBlanks();
    const int c = GetChar();
    if (c == 0) {
        current.Set(std::string(), kLexEnd);
        return current;
    }
    if (IsAlpha(c)) return ScanRun(c, false);
    if (IsDigit(c)) return ScanRun(c, true);
    current.Set(std::string(1, static_cast<char>(c)), KindOfPunctuation(c));
    return current;
}
