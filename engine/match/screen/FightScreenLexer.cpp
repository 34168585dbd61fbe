// FightScreenLexer.cpp -- fight screen definition token scanning.
#include "engine/match/screen/FightScreenLexer.h"

LexToken& FightScreenLexer::ScanToken() {
    return ScanDelimitedToken(kLexWord, [this](int first) { return ReadPlainWord(first, true); });
}
