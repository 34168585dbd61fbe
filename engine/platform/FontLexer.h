// FontLexer.h -- the token scanner of a font's text lines.
//
// Blanks (space, tab, CR, LF) are skipped; the end of the line (or a NUL byte) is kind 6;
// "," is kind 2 and "=" kind 4; anything else starts a word (kind 7) that runs to a
// blank, a "," or the end of the line ("=" inside a word belongs to it). A Shift-JIS lead
// byte takes the byte after it into the word, never the end of the line. Token text
// keeps at most 4095 characters.
#pragma once

#include <string>

struct FontToken {
    int kind = 11;
    std::string text;
};

class FontLexer {
public:
    explicit FontLexer(const std::string& line) : line_(line) {}

    const FontToken& NextToken();

private:
    const std::string& line_;
    size_t pos_ = 0;
    FontToken current_;
};
