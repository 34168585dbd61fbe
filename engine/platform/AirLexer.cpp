// AirLexer.cpp -- animation file tokens.
#include "engine/platform/AirLexer.h"

namespace {

// Cuts a line into tokens. NextToken returns a pushed-back token first; otherwise ScanToken picks
// the kind from the first non-blank byte and ScanRun gathers words and numbers. The reference
// returned points into the lexer and later calls overwrite it, so a caller must copy a token it
// wants to keep.
constexpr size_t kMaxTokenChars = 4095;

int KindOfPunctuation(int c) {
    switch (c) {
    case '[': return 0;
    case ']': return 1;
    case ',': return 2;
    case ':': return 3;
    case '=': return 4;
    case '-': return 5;
    default: return 11;
    }
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int AirLexer::GetChar() {
    if (pos_ >= line_.size()) {
        pos_ = line_.size() + 1;  // UngetChar steps back onto the end again
        return 0;
    }
    return static_cast<unsigned char>(line_[pos_++]);
}

const AirToken& AirLexer::NextToken() {
    if (hasPushed_) {
        hasPushed_ = false;
        return pushed_;
    }
    ScanToken();
    return current_;
}

void AirLexer::PushBack(const AirToken& token) {
    if (&token != &pushed_) pushed_ = token;
    hasPushed_ = true;
}

void AirLexer::ScanRun(int first, bool (*keep)(int), int kind) {
    current_.kind = kind;
    current_.text.assign(1, static_cast<char>(first));
    // GetChar gives 0 at the end of the line, which neither character test accepts, so the loop
    // ends there.
    for (int c = GetChar();; c = GetChar()) {
        if (!keep(c)) {
            UngetChar();
            return;
        }
        if (current_.text.size() < kMaxTokenChars) current_.text.push_back(static_cast<char>(c));
    }
}

void AirLexer::ScanToken() {
    int c = GetChar();
    while (c != 0 && IsBlank(c)) c = GetChar();
    if (c == 0) {
        current_.kind = 6;
        current_.text.clear();
        // Stepping back makes every further scan report the end again.
        UngetChar();
        return;
    }
    if (IsAlpha(c)) return ScanRun(c, IsIdentifierChar, 7);
    if (IsDigit(c)) return ScanRun(c, IsDigit, 9);
    current_.kind = KindOfPunctuation(c);
    current_.text.assign(1, static_cast<char>(c));
}
