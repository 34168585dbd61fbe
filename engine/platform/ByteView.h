// ByteView.h -- bounded little-endian reads over bytes held in memory.
//
// Every read names its offset and checks that the bytes are there; a read that would
// run past the end fails and leaves its output untouched. Binary file readers use this
// instead of casting into the data.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Size() const { return size_; }
    const uint8_t* Data() const { return data_; }

    // True when `count` bytes exist at `offset`.
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    // Each returns false (and writes nothing) when the value does not fit in the bytes.
    bool U8(uint64_t offset, uint8_t& out) const;
    bool U16(uint64_t offset, uint16_t& out) const;
    bool S16(uint64_t offset, int16_t& out) const;
    bool U32(uint64_t offset, uint32_t& out) const;

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

inline bool ByteView::U8(uint64_t offset, uint8_t& out) const {
    if (!Has(offset, 1)) return false;
    out = data_[offset];
    return true;
}

inline bool ByteView::U16(uint64_t offset, uint16_t& out) const {
    if (!Has(offset, 2)) return false;
    out = static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    return true;
}

inline bool ByteView::S16(uint64_t offset, int16_t& out) const {
    uint16_t u = 0;
    if (!U16(offset, u)) return false;
    out = static_cast<int16_t>(u);
    return true;
}

inline bool ByteView::U32(uint64_t offset, uint32_t& out) const {
    if (!Has(offset, 4)) return false;
    out = static_cast<uint32_t>(data_[offset]) | (static_cast<uint32_t>(data_[offset + 1]) << 8) |
          (static_cast<uint32_t>(data_[offset + 2]) << 16) |
          (static_cast<uint32_t>(data_[offset + 3]) << 24);
    return true;
}
