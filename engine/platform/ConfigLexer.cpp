// ConfigLexer.cpp -- configuration token scanning.
#include "engine/platform/ConfigLexer.h"

#include "compat/ShiftJis.h"

// Reads one configuration token: blanks are skipped, the next character decides the kind, and
// ReadEnclosed or ReadWord collects any longer text.
LexToken& ConfigLexer::ScanToken() {
    SkipBlanks();
    int c = GetChar();
    switch (c) {
        case 0: current.Set("", kLexEnd); break;
        case '"': current.Set(ReadEnclosed('"'), kLexWord); break;
        case ',': current.Set(",", kLexComma); break;
        case '=': current.Set("=", kLexEquals); break;
        case '[': current.Set(ReadEnclosed(']'), kLexSection); break;
        default: current.Set(ReadWord(c), kLexWord); break;
    }
    return current;
}

std::string ConfigLexer::ReadWord(int first) {
    std::string text(1, static_cast<char>(first));
    for (;;) {
        int c = GetChar();
        if (c == 0 || IsSpace(c) || c == '"' || c == ',' || c == '=') {
            // The delimiter goes back for the next scan, so a=b yields the word a, the equals sign
            // and the word b.
            UngetChar(c);
            return text;
        }
        text += static_cast<char>(c);
    }
}
