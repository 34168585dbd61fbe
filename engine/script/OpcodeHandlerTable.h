// OpcodeHandlerTable.h -- the handler of every opcode, indexed by the opcode word.
//
// Handler conventions: a handler reads its inline operands (ScriptContext::ReadOperand),
// pops its operands (last pushed first), pushes exactly one result and returns
// non-zero. It returns 0, failing the block, only when the stack holds fewer values
// than it pops, the stack is full, or an inline operand is missing. A none result is
// no failure. Entries 241 to 255, and opcodes whose handlers are not built, hold a
// handler that returns 0: such an opcode fails its block. No entry is null.
#pragma once

#include "converter/ScriptOpcodes.h"

#include <array>

class ScriptContext;

using OpcodeHandler = int (*)(ScriptContext& context);

inline constexpr int kOpcodeTableSize = 256;

// The handler of an opcode word below kOpcodeTableSize.
extern const std::array<OpcodeHandler, kOpcodeTableSize> kOpcodeHandlerTable;
