// BgDefLexer.h -- the scanner of background and stage definition lines.
//
// Kinds: "," 2, "=" 4, end of input 6, word 7, quoted text 8 (without its quotes),
// section name 10 (the text after "[" up to "]" or the end). A word runs up to a blank,
// a double quote, "," or "="; case is kept everywhere, and Shift-JIS pairs stay whole.
#pragma once

#include "engine/platform/files/Lexer.h"

class BgDefLexer : public Lexer {
public:
    LexToken& ScanToken() override;
};
