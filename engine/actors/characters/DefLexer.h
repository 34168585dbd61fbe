// DefLexer.h -- the token scanner of character definition (.def) lines.
//
// Blanks are skipped; then: the end of input (or a NUL byte) is kind 6 with empty text;
// a double quote starts quoted text running to the next double quote or the end, kept
// without the quotes and with its case (kind 8); "," is kind 2 and "=" kind 4; "["
// starts a section name running to "]" or the end (kind 10); anything else starts a
// word (kind 7) running until a blank, ",", "=" or the end, lower-cased. A Shift-JIS
// lead byte always takes the next byte with it, unchanged, so a trail byte never ends
// a token nor is lower-cased.
#pragma once

#include "engine/platform/files/Lexer.h"

#include <string>

class DefLexer : public Lexer {
public:
    LexToken& ScanToken() override;

private:
    // A lower-cased word that starts with `first`; the character that ends it is pushed
    // back.
    std::string ReadWord(int first);
};
