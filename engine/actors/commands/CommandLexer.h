// CommandLexer.h -- the token scanner of command file lines.
//
// Blanks are skipped; then: the end of the line (or a NUL byte) is kind 6; a double
// quote starts quoted text running to the next double quote, kept without the quotes
// (kind 8); "," is kind 2 and "=" kind 4; "[" starts a section name running to "]"
// (kind 10); anything else starts a word (kind 7) that runs until a blank, ",", "=" or
// the end, the stopping character pushed back. A Shift-JIS lead byte always takes the
// next byte with it, so a trail byte never ends a token.
#pragma once

#include "engine/platform/files/Lexer.h"

class CommandLexer : public Lexer {
public:
    LexToken& ScanToken() override;
};
