// FightScreenLexer.h -- the scanner of fight screen definition lines.
//
// Kinds: "," 2, "=" 4, end of the line 6, word 7, section name 10 (the text after "["
// up to "]" or the end, blanks kept). Blanks are skipped before a token. A double-quoted
// text (up to the next double quote or the end) is a word without its quotes; any other
// word runs up to a blank, a double quote, "," or "=", and the character that ended it
// is read again by the next scan. Shift-JIS pairs stay whole.
#pragma once

#include "engine/platform/files/Lexer.h"

class FightScreenLexer : public Lexer {
public:
    LexToken& ScanToken() override;
    bool IsDigit(int c) const override { return IsDigitOrPoint(c); }
};
