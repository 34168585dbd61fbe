// FontLexer.cpp -- font text tokens.
#include "engine/platform/FontLexer.h"

#include "compat/ShiftJis.h"

namespace {

// Cuts a font text line into commas, equals signs and words, moving pos_ forward with each token
// until the end kind repeats.
constexpr size_t kMaxTokenChars = 4095;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

const FontToken& FontLexer::NextToken() {
    const size_t end = line_.find('\0') == std::string::npos ? line_.size() : line_.find('\0');
    while (pos_ < end && IsBlank(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    current_.text.clear();
    if (pos_ >= end) {
        current_.kind = 6;
        return current_;
    }
    const char c = line_[pos_];
    if (c == ',' || c == '=') {
        current_.kind = c == ',' ? 2 : 4;
        current_.text.assign(1, c);
        ++pos_;
        return current_;
    }
    current_.kind = 7;
    while (pos_ < end) {
        const unsigned char b = static_cast<unsigned char>(line_[pos_]);
        if (IsBlank(b) || b == ',') break;
        const size_t width = IsShiftJisLead(b) && pos_ + 1 < end ? 2 : 1;
        // A two-byte character is kept or dropped whole: at 4094 bytes it no longer fits, yet pos_
        // still moves past it.
        if (current_.text.size() + width <= kMaxTokenChars) current_.text.append(line_, pos_, width);
        pos_ += width;
    }
    return current_;
}
