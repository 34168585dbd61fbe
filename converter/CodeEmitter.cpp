// CodeEmitter.cpp -- the CodeBlock, the CodeOutput and the literal encodings.
#include "converter/CodeEmitter.h"

#include "converter/OutputFile.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "converter/TraceWriter.h"

#include <cassert>
#include <charconv>
#include <cstring>

namespace {

// Both vectors last across calls and are shared by every caller, so only one block can be under
// construction at a time.
std::vector<uint16_t> codeBlock;
std::vector<uint16_t> codeOutput;

// Writes `head`, `value` in decimal and `tail` to the trace in one write, as printf's
// "%d" would show the value.
template <size_t HeadSize, size_t TailSize>
void TraceNumber(const char (&head)[HeadSize], int value, const char (&tail)[TailSize]) {
    // Eleven characters hold the longest int, -2147483648. The two array sizes also count their
    // terminators, which are not copied.
    char line[HeadSize + 11 + TailSize];
    std::memcpy(line, head, HeadSize - 1);
    char* end = std::to_chars(line + HeadSize - 1, line + sizeof line, value).ptr;
    std::memcpy(end, tail, TailSize - 1);
    TraceWrite(line, static_cast<size_t>(end - line) + TailSize - 1);
}

}  // namespace

void BeginBlock() { codeBlock.clear(); }

void EmitWord(int32_t word) { codeBlock.push_back(static_cast<uint16_t>(word & 0xFFFF)); }

bool PatchBlockSize(size_t index) {
    // The placeholder must already have been emitted; the check is gone in builds with NDEBUG.
    assert(index < codeBlock.size());
    // The length word does not count itself: a block of placeholder, key and one push has 3 words
    // and stores 2.
    const size_t size = codeBlock.size() - 1;
    if (size > kMaxBlockWordsAfterLen) {
        std::printf("Block too long: %zu words\n", size);
        return false;
    }
    TraceNumber("Size:", static_cast<int>(size), " ");
    codeBlock[index] = static_cast<uint16_t>(size);
    return true;
}

void CommitBlock() { codeOutput.insert(codeOutput.end(), codeBlock.begin(), codeBlock.end()); }

void EmitMarker(uint16_t word) {
    BeginBlock();
    EmitWord(word);
    CommitBlock();
    // Clearing again keeps a later CommitBlock from appending the marker a second time.
    BeginBlock();
}

size_t CodeOutputSize() { return codeOutput.size() * 2; }

void ResetCode() {
    codeBlock.clear();
    codeBlock.shrink_to_fit();
    codeOutput.clear();
    codeOutput.shrink_to_fit();
}

SavedBlock SaveBlock() { return codeBlock; }

// Taken by value and moved in, so a caller that hands over its copy with std::move pays for no
// second one.
void RestoreBlock(SavedBlock saved) { codeBlock = std::move(saved); }

void TruncateBlock(size_t words) {
    // Only ever shortens: a resize to a larger count would append zero words.
    if (words < codeBlock.size()) codeBlock.resize(words);
}

// These are references to the live vectors, so later emits show through them and may invalidate
// iterators taken from them.
const std::vector<uint16_t>& CurrentBlock() { return codeBlock; }
const std::vector<uint16_t>& CodeOutputWords() { return codeOutput; }

void EmitPushZero() {
    TraceText("scFUNC_PUSH_INT_ZERO\n");
    EmitWord(scFUNC_PUSH_INT_ZERO);
}

void EmitPushOne() {
    TraceText("scFUNC_PUSH_INT_ONE\n");
    EmitWord(scFUNC_PUSH_INT_ONE);
}

void EmitPushInt16(int32_t v) {
    TraceNumber("scFUNC_PUSH_INT16(", static_cast<int>(v), ")\n");
    EmitWord(scFUNC_PUSH_INT16);
    EmitWord(v);
}

void EmitPushInt32(int32_t v) {
    TraceNumber("scFUNC_PUSH_INT32(", static_cast<int>(v), ")\n");
    const uint32_t bits = static_cast<uint32_t>(v);
    EmitWord(scFUNC_PUSH_INT32);
    // Low half first: 70000 is written as 4464, then 1.
    EmitWord(static_cast<int32_t>(bits & 0xFFFF));
    EmitWord(static_cast<int32_t>(bits >> 16));
}

void EmitPushFloat(float f) {
    std::printf("scFUNC_PUSH_FLOAT(%f)\n", static_cast<double>(f));
    // The float travels as its bit pattern, not as a rounded number: 1.0 is 0x3F800000 and is
    // written as 0, then 0x3F80.
    const uint32_t bits = FloatBits(f);
    EmitWord(scFUNC_PUSH_FLOAT);
    EmitWord(static_cast<int32_t>(bits & 0xFFFF));
    EmitWord(static_cast<int32_t>(bits >> 16));
}

void EmitOmittedValue() { EmitWord(scFUNC_PUSH_OMITTED); }

void EmitPushInt(int32_t v) {
    if (v == 0) return EmitPushZero();
    if (v == 1) return EmitPushOne();
    // 32767 and every negative value go to the 32-bit form; -1 becomes the opcode and two words of
    // 65535.
    if (v >= 2 && v <= 32766) return EmitPushInt16(v);
    EmitPushInt32(v);
}

bool WriteCodeWords(FILE* file) { return WriteU16Words(file, codeOutput); }
