// CodeEmitter.h -- the code words of a conversion: the block being built and the output.
//
// Every compiler of the converter writes through here. Words of the line being compiled
// collect in the one CodeBlock; a finished block is appended to the CodeOutput, the
// whole code area of the file in order. A sized block is BeginBlock, EmitWord(0) as the
// length placeholder, the id and code, PatchBlockSize(0), then CommitBlock when the line
// is accepted (an abandoned block is dropped by the next BeginBlock). A marker is
// BeginBlock, EmitWord, CommitBlock. The literal emitters print their trace line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A copy of the CodeBlock taken for a trial; restoring it drops the words emitted since.
using SavedBlock = std::vector<uint16_t>;

void BeginBlock();

// Appends the low 16 bits of `word` to the CodeBlock.
void EmitWord(int32_t word);

// Stores the block's word count minus 1 into word `index` (the length placeholder) and
// prints "Size:%d ". Returns false, storing nothing, when the block would hold more
// words after its length than the format allows; the caller drops the line.
bool PatchBlockSize(size_t index);

// Appends the CodeBlock's words to the CodeOutput; the block itself is kept.
void CommitBlock();

// Writes one marker word straight to the CodeOutput (BeginBlock, EmitWord, CommitBlock,
// BeginBlock).
void EmitMarker(uint16_t word);

// Size of the CodeOutput in bytes.
size_t CodeOutputSize();

// Empties the CodeBlock and the CodeOutput (start of a run, and for tests).
void ResetCode();

SavedBlock SaveBlock();
void RestoreBlock(SavedBlock saved);

// Drops every word after the first `words` of the CodeBlock: a rollback to a length
// taken earlier, without copying the block.
void TruncateBlock(size_t words);

// The words so far, for the compilers' checks and for tests.
const std::vector<uint16_t>& CurrentBlock();
const std::vector<uint16_t>& CodeOutputWords();

// Literals, each printing its trace line first.
void EmitPushZero();             // 191
void EmitPushOne();              // 192
void EmitPushInt16(int32_t v);   // 31 v
void EmitPushInt32(int32_t v);   // 32 low high
void EmitPushFloat(float f);     // 33 low high of the bits
void EmitOmittedValue();         // 190, no trace

// The integer literal rule: 0, 1, 2..32766 as PUSH_INT16, anything else as PUSH_INT32.
void EmitPushInt(int32_t v);

// Writes every CodeOutput word as u16 little-endian. False when a write fails.
bool WriteCodeWords(FILE* file);
