// CommandLexer.cpp -- command file token scanning.
#include "engine/actors/commands/CommandLexer.h"

LexToken& CommandLexer::ScanToken() {
    return ScanDelimitedToken(kLexQuoted, [this](int first) { return ReadPlainWord(first, false); });
}
