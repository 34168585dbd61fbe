// StateFileReader.h -- state files (core.cns, .st, .cmd) into records of the states section.
//
// The reader splits a file into lines, keeps the lines of each [State] section until the
// section ends, and then writes them to the StateTokenStream in the order the compiled
// format wants: TRIGGERALL, TRIGGER1..n (up to the first missing number), PERSISTENT,
// IGNOREHITPAUSE, SUPERMOVETIME, PAUSEMOVETIME, then every other parameter. The stream
// grammar ("int n" is a kind-0 token with the decimal text, "end" a kind-3 token):
//   statedef section: int 0, int n, { line }, end
//   controller:       int 1, int n, int c, { line }, end
//   line:             token of kind line type with the keyword as text, tokens, end
//   file:             { section }, end
// A refused line is reported and dropped, except a trigger line without "=": it is
// reported and kept, so the compiler fails it and writes the always-false block in its
// place (its trigger group then never holds). A refused [Statedef] header is reported
// and changes nothing: the lines after it go to the section the reader is in.
#pragma once

#include "converter/PackedTokens.h"
#include "converter/ScriptLexer.h"

#include <string>

// The tokens of one file, packed (about the size of the file).
using StateTokenStream = PackedTokens;

// Section modes of a state file; only Statedef and State have line handlers.
enum StateSection : int {
    kStateNone = 0,
    kStateStatedef = 1,
    kStateState = 2,
    kStateData = 3,
    kStateSize = 4,
    kStateVelocity = 5,
    kStateMovement = 6,
    kStateCommand = 7,
    kStateRemap = 8,
    kStateDefaults = 9,
};

// Converts one state file into state records in the code. Returns 0, or -1 when the
// file cannot be opened, is empty, cannot be read whole, or does not compile; the
// program reports it. The file is read in pieces and split as it arrives; what the
// reader reports about its lines is held until the whole file has been read, so a file
// that cannot be read to its end reports nothing but its failure.
int ConvertStateFile(const std::string& path);

// Splits `text` into lines, dispatches each and then "[EOF]": the stream of the file.
void SplitStateLines(const std::string& text);

int DispatchStateLine(const std::string& line);
void SetStateSectionMode(int mode);
void BeginStateSection(int mode);
void FlushController();
void ParseStatedefLine(const std::string& line);
void ParseStateLine(const std::string& line);

// Appends the lexer's remaining tokens (not its end token) to `out`. An identifier that
// is a trigger keyword becomes that keyword's token; S or F followed by a keyword or a
// number becomes the letter and then that keyword or number.
void TokenizeExpressionLine(ScriptLexer& lexer, StateTokenStream& out);

// The stream built so far.
const StateTokenStream& GetStateTokenStream();

// Empties the pending controller lines and the token stream and sets mode 0; the
// stream's storage is released.
void ResetStateReader();
