// StateCompiler.h -- the statedef and controller compiler: a StateTokenStream into
// records of the states section.
//
// A statedef section becomes a statedef record (0, state number low and high half, one
// block per parameter line, 0xFFFF); the controllers of a statedef become one state
// record (1, low, high, then per controller its number, one block per line and 0xFFFF,
// then 0xFFFF). A line that does not compile is reported with its tokens and dropped;
// a trigger line is replaced by a block that pushes 0, so its trigger group never holds.
// NULL controllers are compiled but never written beyond their number and end word.
#pragma once

#include "converter/ExpressionCompiler.h"
#include "converter/StateFileReader.h"

// Prints every token as "[%04X:%s]" (kind, text), with a line break after each end token.
void DumpTokenStream(const StateTokenStream& stream);

// Compiles the whole stream into the code output. False when the stream breaks its
// grammar (the records written before stay in the code; the run then fails).
bool CompileStateStream(const StateTokenStream& stream);

// One statedef line (at its line type token) into the current block. False when it
// does not compile; the cursor then stands anywhere inside the line.
bool CompileStatedefParam(TokenCursor& cursor);

// One controller line of controller `controller` into the current block. False when it
// does not compile or the controller does not take it.
bool CompileControllerLine(TokenCursor& cursor, int controller);
