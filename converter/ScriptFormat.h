// ScriptFormat.h -- the compiled script file, as its writer and its readers agree on it.
//
// Layout (little-endian throughout):
//   0   8 bytes   magic "SCRIPT  "
//   8   u32       total length of the file in bytes
//   12  u16       N, the number of strings
//   14  u16       0xAAAA (the table is in file form)
//   16  N x u32   offset of string i, counted from 16 + 4N; the first is 0
//   ..  strings   each its bytes, a 0 byte, and one more 0 when its length is even
//   ..  words     info section, constants section, states section, to the end
//
// Words:  a block is [len][id][code...], len counting the words after itself (1 is an
// id without code, 65534 at most); a marker is one word outside any block; 0xFFFF ends
// every list and is never a block length, an opcode, a record kind or a controller.
//   info     := { 0|1|2 stringIndex | 3 { palette } 0xFFFF } 0xFFFF
//   consts   := { block(id = constants key) } 0xFFFF
//   states   := { record } 0xFFFF
//   record   := 0 lo hi { block(id = statedef parameter) } 0xFFFF
//             | 1 lo hi { controller { block(id = line type) } 0xFFFF } 0xFFFF
// lo and hi are the halves of the signed 32-bit state number (a fixed field: -1 is
// 0xFFFF 0xFFFF and is no end word there). Readers find block ends by len, never by
// scanning for 0xFFFF, since operand words can be 0xFFFF.
//
// Rules for readers: a file from disk must carry 0xAAAA at offset 14; its length field
// must equal its size; every offset, string, record and block must lie inside it.
#pragma once

#include "compat/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr char kScriptMagic[] = "SCRIPT  ";  // 8 bytes, no terminator in the file
inline constexpr size_t kScriptMagicSize = 8;
inline constexpr char kLengthPlaceholder[] = "----";  // offset 8 until the final write
inline constexpr size_t kLengthOffset = 8;
inline constexpr size_t kHeaderSize = 12;             // magic and length
inline constexpr size_t kStringTableOffset = 12;
inline constexpr size_t kStringOffsetsOffset = 16;
inline constexpr uint16_t kStringTableFileMark = 0xAAAA;
inline constexpr uint16_t kEndWord = 0xFFFF;

// Record kinds of the states section.
inline constexpr uint16_t kRecordStatedef = 0;
inline constexpr uint16_t kRecordState = 1;

// Limits the 16-bit words impose.
inline constexpr size_t kMaxBlockWordsAfterLen = 65534;  // len itself must stay below 0xFFFF
inline constexpr size_t kMaxStringCount = 65535;         // indexes 0..65534

// Info section keys.
enum InfoKey : uint16_t {
    kInfoName = 0,
    kInfoDisplayName = 1,
    kInfoAuthor = 2,
    kInfoPalDefaults = 3,
};
inline constexpr int kMaxPalDefault = 16;

// The bytes a string of `length` occupies in the table: its text and a 0, made even.
constexpr size_t PaddedStringLength(size_t length) { return (length + 2) & ~static_cast<size_t>(1); }

// Integer literal words: 0 -> [191]; 1 -> [192]; 2..32766 -> [31 v]; else [32 lo hi].
// Writes up to 3 words into `out`, returns how many.
inline int EncodeIntLiteral(int32_t value, uint16_t out[3]) {
    if (value == 0) {
        out[0] = 191;  // PUSH_INT_ZERO
        return 1;
    }
    if (value == 1) {
        out[0] = 192;  // PUSH_INT_ONE
        return 1;
    }
    if (value >= 2 && value <= 32766) {
        out[0] = 31;  // PUSH_INT16
        out[1] = static_cast<uint16_t>(value);
        return 2;
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    out[0] = 32;  // PUSH_INT32
    out[1] = static_cast<uint16_t>(bits & 0xFFFF);
    out[2] = static_cast<uint16_t>(bits >> 16);
    return 3;
}

// A float literal ([33 lo hi]) carries the IEEE 754 single-precision bits of its value:
// FloatBits and FloatFromBits (compat/ByteReader.h) convert.

// A 32-bit value from its two words, low half first (state numbers, literals).
constexpr int32_t JoinHalves(uint16_t low, uint16_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

// Reads at byte offsets of a compiled image, through the one bounded reader; every
// read says whether it fit.
class ScriptImageReader {
public:
    ScriptImageReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Size() const { return size_; }

    // Reads the u16 at byte `offset`; false when it does not lie inside the image.
    bool U16(size_t offset, uint16_t& out) const { return ByteReader(data_, size_).U16At(offset, out); }

    // Reads the u32 at byte `offset`; false when it does not lie inside the image.
    bool U32(size_t offset, uint32_t& out) const { return ByteReader(data_, size_).U32At(offset, out); }

    // True when bytes [offset, offset + count) lie inside the image.
    bool Has(size_t offset, size_t count) const { return offset <= size_ && size_ - offset >= count; }

    const uint8_t* At(size_t offset) const { return data_ + offset; }

private:
    const uint8_t* data_;
    size_t size_;
};
