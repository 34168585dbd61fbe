// ShiftJis.h -- the double-byte text of the original platform (Shift-JIS, code page 932).
//
// Data files and messages are Shift-JIS bytes. Every scan over such text steps over a
// lead byte and the byte after it as one character, so a trail byte that equals a
// backslash, a slash, a quote or ";" is never taken for one.
#pragma once

#include <string>

// True for a Shift-JIS lead byte: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsShiftJisLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Converts UTF-8 text (the messages as written in the source) into Shift-JIS bytes.
// Characters without a Shift-JIS form become "?". ASCII text comes back unchanged.
std::string Utf8ToShiftJis(const std::string& utf8);

// Converts Shift-JIS bytes into UTF-8 (for tests and diagnostics); invalid bytes become "?".
std::string ShiftJisToUtf8(const std::string& sjis);

// Every `from` byte that is a character of its own turned into `to`; the trail byte of
// a double-byte character stays, even where it equals `from`.
std::string ReplaceAsciiByte(const std::string& text, char from, char to);

// ASCII-only case folding that leaves both bytes of every Shift-JIS character untouched.
std::string FoldAsciiCase(const std::string& text);
