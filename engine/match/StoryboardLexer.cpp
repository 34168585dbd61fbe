// StoryboardLexer.cpp -- storyboard line token scanning.
#include "engine/match/StoryboardLexer.h"

#include "compat/ShiftJis.h"

// Cuts storyboard text into tokens, choosing the kind by the first character after blanks; the
// returned reference is to current, which the next call overwrites.
LexToken& StoryboardLexer::ScanToken() {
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

std::string StoryboardLexer::ReadWord(int first) {
    std::string text;
    if (!TakeChar(text, first)) return text;
    for (;;) {
        int c = GetChar();
        // The character that ends a word is put back, so in a=b the '=' becomes the next token. A
        // '[' does not end a word: a[b stays in one piece.
        if (c == 0 || IsSpace(c) || c == '"' || c == ',' || c == '=') {
            UngetChar(c);
            return text;
        }
        if (!TakeChar(text, c)) return text;
    }
}
