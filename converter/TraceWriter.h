// TraceWriter.h -- the converter's frequent writes to standard output (its trace).
//
// Every write goes into the stream's own stdio buffer, the one each printf of the program
// fills, so what is printed and its order stay the same. The converter prints from one
// thread only: with the GNU C library a write that fits the buffer is copied straight
// into it (as its putc_unlocked macro does for one character); anything else, and every
// write on another library, goes through fwrite.
#pragma once

#include "converter/ByteCopy.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

inline void TraceWrite(const char* data, size_t size) {
#if defined(__GLIBC__)
    FILE* out = stdout;
    // A line-buffered or unbuffered stream keeps no room here, so it always takes fwrite.
    if (out->_IO_write_ptr && static_cast<size_t>(out->_IO_write_end - out->_IO_write_ptr) > size) {
        CopyBytes(out->_IO_write_ptr, data, size);
        out->_IO_write_ptr += size;
        return;
    }
    fwrite_unlocked(data, 1, size, out);
#else
    std::fwrite(data, 1, size, stdout);
#endif
}

inline void TraceText(std::string_view text) { TraceWrite(text.data(), text.size()); }

// A NUL-terminated text, as fputs writes it.
inline void TraceText(const char* text) { TraceText(std::string_view(text)); }

inline void TraceChar(char c) { putc_unlocked(c, stdout); }
