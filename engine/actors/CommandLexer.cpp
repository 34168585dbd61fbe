// CommandLexer.cpp -- command file token scanning.
#include "engine/actors/CommandLexer.h"

#include "compat/ShiftJis.h"

namespace {

// Splits command file text into tokens, choosing each token's kind from the first character after
// the blanks; whatever is not a quote, comma, equals sign, opening bracket or the end starts a
// word.
bool IsLead(int c) { return IsShiftJisLead(static_cast<unsigned char>(c)); }

}  // namespace

LexToken& CommandLexer::ScanToken() {
    SkipBlanks();
    int c = GetChar();
    switch (c) {
        case 0: current.Set("", kLexEnd); break;
        case '"': current.Set(ReadEnclosed('"'), kLexQuoted); break;
        case ',': current.Set(",", kLexComma); break;
        case '=': current.Set("=", kLexEquals); break;
        case '[': current.Set(ReadEnclosed(']'), kLexSection); break;
        default: current.Set(ReadWord(c), kLexWord); break;
    }
    return current;
}

std::string CommandLexer::ReadWord(int first) {
    // `first` is never a blank, ",", "=" or the end: ScanToken dispatched on it.
    std::string text;
    for (int c = first;; c = GetChar()) {
        // The delimiter goes back for the next scan, so `a=b` gives a word, an equals token and
        // another word.
        if (!text.empty() && (c == 0 || IsSpace(c) || c == ',' || c == '=')) {
            UngetChar(c);
            return text;
        }
        text += static_cast<char>(c);
        // The trail byte skips the delimiter test, so a two-byte character stays whole.
        if (IsLead(c)) {
            int trail = GetChar();
            if (trail == 0) return text;
            text += static_cast<char>(trail);
        }
    }
}
