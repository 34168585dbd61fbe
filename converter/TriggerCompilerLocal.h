// TriggerCompilerLocal.h -- helpers shared by the trigger compiler's source files.
#pragma once

#include "converter/TriggerCompiler.h"

// Prints the opcode's trace line (scFUNC_ and its name) and emits it.
void EmitTraced(int opcode);

// The pending redirection (0 for none), then the keyword's opcode, both traced.
void EmitKeywordOpcode(int redirection, int opcode);

// Prints the trace line of a primary that cannot be compiled.
void TraceUnknownPrimary();

// Advances past a token of `kind`; false when the current token is another.
bool Expect(TokenCursor& cursor, int kind);

// The comparison token standing at the cursor (= != > < >= <=), or -1.
int ComparisonAt(const TokenCursor& cursor);

// The special forms; each writes `redirection` just before the keyword's opcode.
bool CompileAnimElem(TokenCursor& cursor, const TriggerForm& form, int redirection);
bool CompileProjectileTrigger(TokenCursor& cursor, const TriggerForm& form, int redirection);
bool CompileHitDefAttr(TokenCursor& cursor, const TriggerForm& form, int redirection);
bool CompileTimeMod(TokenCursor& cursor, const TriggerForm& form, int redirection);
bool CompileGetStageVar(TokenCursor& cursor, const TriggerForm& form, int redirection);
