// LexToken.cpp -- token text and kind names.
#include "engine/platform/files/LexToken.h"

#include <utility>

const char* LexTokenKindName(int kind) {
    if (kind < 0 || kind >= kLexKindCount) return "?";
    return kLexTokenKinds[kind].name;
}

void LexToken::Set(std::string newText, int newKind) {
    text = std::move(newText);  // the argument is already a copy, so aliasing is harmless
    kind = newKind;
}
