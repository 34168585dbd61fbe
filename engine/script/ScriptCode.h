// ScriptCode.h -- word reads over a loaded compiled script image.
//
// Positions are word indexes from the start of the image (byte 2 * index): the code
// area starts at an even byte offset, so every code word has one. The loader checks
// every block against `words`; the machine checks again before it runs one.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct ScriptCode {
    const uint8_t* bytes = nullptr;
    uint32_t words = 0;  // whole words in the image

    uint16_t Word(uint32_t index) const {
        assert(index < words);
        return WordAt(bytes, index);
    }

    // Word `index` of the image at `bytes`; the caller checked the index.
    static uint16_t WordAt(const uint8_t* bytes, uint32_t index) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        uint16_t word;  // one (possibly unaligned) load
        std::memcpy(&word, bytes + 2 * static_cast<size_t>(index), sizeof word);
        return word;
#else
        return static_cast<uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
#endif
    }
};
