// AirLexer.h -- the token scanner of animation file lines.
//
// Blanks (space, tab, CR, LF) are skipped; the end of the line (or a NUL byte) is kind 6;
// "[" 0, "]" 1, "," 2, ":" 3, "=" 4, "-" 5; a letter starts a word of letters and digits
// (kind 7); a digit starts a number of digits (kind 9; a sign is always its own token);
// any other byte is a token of kind 11. Token text keeps at most 4095 characters; the
// rest of a longer run is read and dropped.
#pragma once

#include "engine/platform/files/Lexer.h"

class AirLexer : public Lexer {
public:
    LexToken& ScanToken() override;

private:
    LexToken& ScanRun(int first, bool number);
};
