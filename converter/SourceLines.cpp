// SourceLines.cpp -- one line at a time, cut, trimmed and upper-cased.
#include "converter/SourceLines.h"

#include "compat/ShiftJis.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// The end of the raw line that starts at `begin`: the next line break or the end.
size_t RawLineEnd(const std::string& text, size_t begin) {
    const size_t size = text.size();
    size_t i = begin;
    while (i < size && !IsLineBreak(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// What CookLine must look at in a byte; 0 for an ordinary byte that is kept as it is.
enum ByteClass : unsigned char {
    kLead = 1,       // a Shift-JIS lead byte
    kSemicolon = 2,  // cuts the rest of the line
    kQuote = 4,      // toggles quoting where quotes are recognised
    kLower = 8,      // upper-cased outside quotes
    kBlank = 16,     // cut at the end of the line
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int c = 0; c < 256; ++c) {
            if (IsShiftJisLead(static_cast<unsigned char>(c))) of[c] |= kLead;
            if (c >= 'a' && c <= 'z') of[c] |= kLower;
        }
        of[static_cast<unsigned char>(';')] |= kSemicolon;
        of[static_cast<unsigned char>('"')] |= kQuote;
        of[static_cast<unsigned char>(' ')] |= kBlank;
        of[static_cast<unsigned char>('\t')] |= kBlank;
    }
};

constexpr ByteClasses kByteClasses;

// Turns the raw bytes in `line` into the line's text in place: cut at a comment,
// upper-cased outside quotes (or everywhere when quotes are ignored), trailing blanks
// cut. A lead byte takes the byte after it as its trail (never a NUL), and the pair
// passes through untouched. The raw line holds no line break, so a lead byte at its
// end stays alone, as at the end of the text.
void CookLine(std::string& line, QuoteMode quotes) {
    const size_t size = line.size();
    char* text = &line[0];
    const bool recognised = quotes == QuoteMode::Recognised;
    bool inQuotes = false;
    size_t textEnd = 0;  // length up to the last non-blank character
    size_t i = 0;
    for (; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned cls = kByteClasses.of[c];
        if (cls == 0) {
            textEnd = i + 1;
            continue;
        }
        if (cls == kLower) {  // the other common case
            if (!inQuotes || !recognised) text[i] = static_cast<char>(Fold(c));
            textEnd = i + 1;
            continue;
        }
        if (cls == kBlank) continue;
        if ((cls & kLead) && i + 1 < size && text[i + 1] != '\0') {
            ++i;
            textEnd = i + 1;
            continue;
        }
        if (cls & kSemicolon) break;
        if ((cls & kQuote) && recognised) inQuotes = !inQuotes;
        if ((cls & kLower) && (!inQuotes || !recognised)) text[i] = static_cast<char>(Fold(c));
        if (!(cls & kBlank)) textEnd = i + 1;
    }
    line.resize(textEnd);
}

}  // namespace

int SplitSourceLines(const std::string& text, QuoteMode quotes, const SourceLineHandler& handler) {
    std::string line;  // kept from line to line for its storage
    const size_t size = text.size();
    size_t begin = 0;
    while (begin < size) {
        // Leading blanks never belong to the line.
        while (begin < size && IsBlank(static_cast<unsigned char>(text[begin]))) ++begin;
        const size_t end = RawLineEnd(text, begin);
        line.assign(text, begin, end - begin);
        CookLine(line, quotes);
        if (!line.empty()) {
            if (int result = handler(line)) return result;
        }
        begin = end + 1;  // past the line break (or past the end)
    }
    return 0;
}

namespace {

// True when a byte of the word is a line feed or a carriage return.
inline bool HasLineBreak(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const uint64_t lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
    return (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
}

// The first line feed or carriage return in [p, end), or end; eight bytes at a time.
const char* FindLineBreak(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (HasLineBreak(word)) break;
    }
    while (p < end && !IsLineBreak(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

int SourceLineSplitter::EndLine() {
    CookLine(line_, quotes_);
    int result = 0;
    if (!line_.empty()) result = handler_(line_);
    line_.clear();
    started_ = false;
    if (result != 0) stopped_ = true;
    return result;
}

int SourceLineSplitter::Feed(const char* data, size_t size) {
    size_t i = 0;
    while (i < size && !stopped_) {
        if (!started_) {
            while (i < size && IsBlank(static_cast<unsigned char>(data[i]))) ++i;
            if (i == size) break;
            started_ = true;
        }
        const char* lineBreak = FindLineBreak(data + i, data + size);
        line_.append(data + i, lineBreak);
        i = static_cast<size_t>(lineBreak - data);
        if (i == size) break;
        ++i;  // past the line break
        if (int result = EndLine()) return result;
    }
    return 0;
}

int SourceLineSplitter::Finish() {
    if (stopped_ || !started_) return 0;
    return EndLine();
}
