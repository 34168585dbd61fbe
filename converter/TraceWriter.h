// TraceWriter.h -- the converter's frequent writes to standard output (its trace).
//
// The converter prints from one thread only, so these writes skip the stream's lock where
// the C library offers that; they go through the same stdio buffer as every printf of the
// program, so what is printed and its order stay the same.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

inline void TraceWrite(const char* data, size_t size) {
#if defined(__GLIBC__)
    fwrite_unlocked(data, 1, size, stdout);
#else
    std::fwrite(data, 1, size, stdout);
#endif
}

inline void TraceText(std::string_view text) { TraceWrite(text.data(), text.size()); }

// A NUL-terminated text, as fputs writes it.
inline void TraceText(const char* text) { TraceText(std::string_view(text)); }

inline void TraceChar(char c) { putc_unlocked(c, stdout); }
