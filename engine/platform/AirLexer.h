// AirLexer.h -- the token scanner of animation file lines.
//
// Blanks (space, tab, CR, LF) are skipped; the end of the line (or a NUL byte) is kind 6;
// "[" 0, "]" 1, "," 2, ":" 3, "=" 4, "-" 5; a letter starts a word of letters and digits
// (kind 7); a digit starts a number of digits (kind 9; a sign is always its own token);
// any other byte is a token of kind 11. Token text keeps at most 4095 characters; the
// rest of a longer run is read and dropped.
#pragma once

#include <string>

struct AirToken {
    int kind = 11;
    std::string text;
};

class AirLexer {
public:
    explicit AirLexer(const std::string& line) : line_(line) {}

    // The next token, or the one pushed back.
    const AirToken& NextToken();
    // Makes the next NextToken return `token` again.
    void PushBack(const AirToken& token);

    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }
    static bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsIdentifierChar(int c) { return IsAlpha(c) || IsDigit(c); }

private:
    int GetChar();
    void UngetChar() { --pos_; }
    void ScanToken();
    void ScanRun(int first, bool (*keep)(int), int kind);

    const std::string& line_;
    size_t pos_ = 0;
    AirToken current_;
    AirToken pushed_;
    bool hasPushed_ = false;
};
