// StoryboardLexer.cpp -- storyboard line token scanning.
#include "engine/match/storyboard/StoryboardLexer.h"

LexToken& StoryboardLexer::ScanToken() {
    return ScanDelimitedToken(kLexWord, [this](int first) { return ReadPlainWord(first, true); });
}
