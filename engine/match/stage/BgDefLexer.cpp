// BgDefLexer.cpp -- background definition token scanning.
#include "engine/match/stage/BgDefLexer.h"

LexToken& BgDefLexer::ScanToken() {
    return ScanDelimitedToken(kLexQuoted, [this](int first) { return ReadPlainWord(first, true); });
}
