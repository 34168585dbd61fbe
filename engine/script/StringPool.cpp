// StringPool.cpp -- validating reader of the string table.
#include "engine/script/StringPool.h"

#include "converter/ScriptFormat.h"

#include <cstring>

// Checks the string table entry by entry and builds a view of each string inside the image. The
// views gather in a local vector that becomes the pool only after the last check, so a failed load
// leaves the pool empty and `codeStart` unchanged. With no strings, the code starts right after
// the offset table.
bool StringPool::Load(const ScriptImageReader& image, size_t& codeStart) {
    strings_.clear();
    uint16_t count = 0, mark = 0;
    if (!image.U16(kStringTableOffset, count) || !image.U16(kStringTableOffset + 2, mark)) return false;
    if (mark != kStringTableFileMark) return false;
    const size_t area = kStringOffsetsOffset + 4 * static_cast<size_t>(count);
    if (!image.Has(0, area)) return false;

    std::vector<std::string_view> strings;
    strings.reserve(count);
    size_t end = area;  // first byte after the last string read so far
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        image.U32(kStringOffsetsOffset + 4 * static_cast<size_t>(i), offset);
        if (i > 0 && offset <= previous) return false;
        const size_t start = area + offset;
        // Rejects a string that begins inside the previous one or its padding.
        if (start < end || !image.Has(start, 1)) return false;
        // The string ends with a 0 before the next string starts (or the image ends).
        size_t limit = image.Size() - start;
        if (i + 1 < count) {
            uint32_t next = 0;
            image.U32(kStringOffsetsOffset + 4 * static_cast<size_t>(i + 1), next);
            // With offsets 0 and 8 the terminator must be within the first 8 bytes. If the next
            // offset is not larger, the limit stays wide and the next pass rejects it.
            if (next > offset && next - offset < limit) limit = next - offset;
        }
        const void* nul = std::memchr(image.At(start), 0, limit);
        if (!nul) return false;
        const size_t length = static_cast<const uint8_t*>(nul) - image.At(start);
        if (!image.Has(start, PaddedStringLength(length))) return false;
        strings.emplace_back(reinterpret_cast<const char*>(image.At(start)), length);
        end = start + PaddedStringLength(length);
        previous = offset;
    }
    strings_.swap(strings);
    codeStart = end;
    return true;
}

