// FontLexer.h -- the token scanner of a font's text lines.
//
// Blanks (space, tab, CR, LF) are skipped; the end of the line (or a NUL byte) is kind 6;
// "," is kind 2 and "=" kind 4; anything else starts a word (kind 7) that runs to a
// blank, a "," or the end of the line ("=" inside a word belongs to it). A Shift-JIS lead
// byte takes the byte after it into the word, never the end of the line. Token text
// keeps at most 4095 characters.
#pragma once

#include "engine/platform/files/Lexer.h"

class FontLexer : public Lexer {
public:
    LexToken& ScanToken() override;
    bool IsDigit(int c) const override { return IsDigitOrPoint(c); }
};
