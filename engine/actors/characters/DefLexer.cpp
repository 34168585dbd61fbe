// DefLexer.cpp -- character definition token scanning.
#include "engine/actors/characters/DefLexer.h"

#include "compat/ShiftJis.h"

namespace {

// Splits definition lines into tokens: the shared delimiter scan handles quotes and separators,
// and calls ReadWord with the first character of anything else.
bool IsLead(int c) { return IsShiftJisLead(static_cast<unsigned char>(c)); }

char LowerAscii(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

}  // namespace

LexToken& DefLexer::ScanToken() {
    return ScanDelimitedToken(kLexQuoted, [this](int first) { return ReadWord(first); });
}

std::string DefLexer::ReadWord(int first) {
    // `first` is never a blank, ",", "=" or the end: ScanToken dispatched on it.
    std::string text;
    for (int c = first;; c = GetChar()) {
        // The empty-text test lets `first` through unexamined, so every word has at least one
        // byte.
        if (!text.empty() && (c == 0 || IsSpace(c) || c == ',' || c == '=')) {
            UngetChar(c);
            return text;
        }
        // The pair 0x83 0x41 stays whole, though 0x41 alone would become 0x61.
        if (IsLead(c)) {
            text += static_cast<char>(c);
            int trail = GetChar();
            if (trail == 0) return text;
            text += static_cast<char>(trail);
            continue;
        }
        text += LowerAscii(c);
    }
}
