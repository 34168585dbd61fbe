// FontLexer.cpp -- font text tokens.
#include "engine/platform/sprites/FontLexer.h"

#include "compat/ShiftJis.h"

#include <string>

namespace {

constexpr size_t kMaxTokenChars = 4095;

}  // namespace

LexToken& FontLexer::ScanToken() {
    SkipBlanks();
    int c = GetChar();
    if (c == 0) {
        current.Set(std::string(), kLexEnd);
        return current;
    }
    if (c == ',' || c == '=') {
        current.Set(std::string(1, static_cast<char>(c)), c == ',' ? kLexComma : kLexEquals);
        return current;
    }
    std::string text;
    for (; c != 0 && !IsSpace(c) && c != ','; c = GetChar()) {
        const bool pair = IsShiftJisLead(static_cast<unsigned char>(c));
        const int trail = pair ? GetChar() : 0;
        if (text.size() < kMaxTokenChars) text.push_back(static_cast<char>(c));
        if (!pair) continue;
        if (trail == 0 || IsLineEndChar(trail)) {  // a lead byte before the end of the
            c = trail;                             // line stands alone; the end is read
            break;                                 // again next (never a trail byte)
        }
        if (text.size() < kMaxTokenChars) text.push_back(static_cast<char>(trail));
    }
    UngetChar(c);
    current.Set(std::move(text), kLexWord);
    return current;
}
