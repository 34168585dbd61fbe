// ConfigLexer.h -- the scanner of configuration file lines.
//
// Kinds: "," 2, "=" 4, end of input 6, word or quoted text 7, section name 10. A bare
// word ends at a blank, a quote, a comma or an equals sign; quoted text and section
// names run to their closing character (or the end) and keep Shift-JIS pairs whole.
#pragma once

#include "engine/platform/files/Lexer.h"

class ConfigLexer : public Lexer {
public:
    LexToken& ScanToken() override;
    bool IsDigit(int c) const override { return IsDigitOrPoint(c); }

private:
    // A word that starts with `first`; the character that ends it is pushed back.
    std::string ReadWord(int first);
};
