// StoryboardLexer.h -- the scanner of storyboard definition lines.
//
// Kinds: "," 2, "=" 4, end of input 6, word 7, section name 10 (the text after "[" up
// to "]" or the end). A double-quoted text (up to the next double quote or the end) is
// returned as a word without its quotes; any other word runs up to a blank, a double
// quote, "," or "=". Case is kept everywhere and Shift-JIS pairs stay whole.
#pragma once

#include "engine/platform/files/Lexer.h"

class StoryboardLexer : public Lexer {
public:
    LexToken& ScanToken() override;
};
