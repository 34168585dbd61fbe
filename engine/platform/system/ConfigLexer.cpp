// ConfigLexer.cpp -- configuration token scanning.
#include "engine/platform/system/ConfigLexer.h"

// Leaves delimiters to the shared scan and supplies only the reading of bare words.
LexToken& ConfigLexer::ScanToken() {
    return ScanDelimitedToken(kLexWord, [this](int first) { return ReadWord(first); });
}

std::string ConfigLexer::ReadWord(int first) {
    std::string text(1, static_cast<char>(first));
    for (;;) {
        int c = GetChar();
        // In `a=b` the equals sign ends the word and is pushed back, so the next scan still finds
        // it.
        if (c == 0 || IsSpace(c) || c == '"' || c == ',' || c == '=') {
            UngetChar(c);
            return text;
        }
        text += static_cast<char>(c);
    }
}
