// ByteReader.h -- the one bounded little-endian reader of binary data.
//
// Every binary format (sprite, sound and script files, network data) is read through
// this reader. Each read checks what remains before it touches a byte; a failed read
// returns false, leaves the cursor where it was, and sets the reader's failed flag, so a
// caller may read a whole record and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Unchecked loads for code that has already checked the bounds (a fixed-size header
// read whole, or a sample loop over a checked buffer); the reader below uses them too.
inline uint16_t LoadU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32LE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The IEEE 754 single-precision bits of a float, and the float of such bits.
inline uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float FloatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class ByteReader {
public:
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t Size() const { return size_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    bool Failed() const { return failed_; }
    // The bytes from the cursor on (valid while the data lives).
    const uint8_t* Here() const { return data_ + pos_; }

    // Moves the cursor to `offset`; false when it lies past the end.
    bool Seek(size_t offset) { return offset <= size_ ? (pos_ = offset, true) : Fail(); }
    bool Skip(size_t count) { return count <= Remaining() ? (pos_ += count, true) : Fail(); }

    bool U8(uint8_t& out) { return Take(1) ? (out = data_[pos_ - 1], true) : false; }
    bool U16(uint16_t& out) {
        if (!Take(2)) return false;
        out = LoadU16LE(data_ + pos_ - 2);
        return true;
    }
    bool S16(int16_t& out) {
        uint16_t u;
        return U16(u) ? (out = static_cast<int16_t>(u), true) : false;
    }
    bool U32(uint32_t& out) {
        if (!Take(4)) return false;
        out = LoadU32LE(data_ + pos_ - 4);
        return true;
    }
    bool S32(int32_t& out) {
        uint32_t u;
        return U32(u) ? (out = static_cast<int32_t>(u), true) : false;
    }
    // Copies `count` bytes; false (nothing copied) when fewer remain.
    bool Bytes(void* out, size_t count) {
        if (!Take(count)) return false;
        std::memcpy(out, data_ + pos_ - count, count);
        return true;
    }

    // Reads at `offset` without moving the cursor.
    bool U16At(size_t offset, uint16_t& out) const { return ByteReader(*this).SeekThen(offset).U16(out); }
    bool U32At(size_t offset, uint32_t& out) const { return ByteReader(*this).SeekThen(offset).U32(out); }

private:
    bool Fail() {
        failed_ = true;
        return false;
    }
    bool Take(size_t count) { return count <= Remaining() ? (pos_ += count, true) : Fail(); }
    ByteReader& SeekThen(size_t offset) {
        if (!Seek(offset)) pos_ = size_;
        return *this;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};
