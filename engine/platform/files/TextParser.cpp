// TextParser.cpp -- line splitting, file reading and lookups of text definition files.
#include "engine/platform/files/TextParser.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/ConfigFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Files up to this size are read into memory with one read.
constexpr int kInMemoryLimit = 0x20000;

// Buffered byte input over a stream with one byte of lookahead, so a line end never
// needs a seek back (which a deflated zip member serves by inflating from the start).
// The pending line is built byte by byte.
class StreamBytes {
public:
    explicit StreamBytes(SDL_RWops* stream) : stream_(stream) {}

    // The next byte, or -1 at the end of input.
    int Next() {
        if (pos_ == size_) Fill();
        return pos_ < size_ ? static_cast<unsigned char>(buffer_[pos_++]) : -1;
    }
    // Gives back the byte just read.
    void Unread() { --pos_; }
    // Appends the byte just read to the pending line.
    void Append(int c) { line_ += static_cast<char>(c); }
    bool LineEmpty() const { return line_.empty(); }
    const std::string& Line() { return line_; }
    void ClearLine() { line_.clear(); }

private:
    void Fill() {
        pos_ = size_ = 0;
        int n = stream_ ? SDL_RWread(stream_, buffer_, 1, sizeof buffer_) : 0;
        if (n > 0) size_ = n;
    }

    SDL_RWops* stream_;
    char buffer_[8192];
    int pos_ = 0;
    int size_ = 0;
    std::string line_;
};

// Byte input over text in memory. The bytes a line keeps always lie side by side (a
// comment only drops the rest of its line), so the pending line is a range of the text,
// copied once when it is handed on, into a string whose room is reused line after line.
class TextBytes {
public:
    explicit TextBytes(std::string_view text) : text_(text) {}

    int Next() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1; }
    void Unread() { --pos_; }
    void Append(int) {
        if (begin_ == end_) begin_ = pos_ - 1;
        end_ = pos_;
    }
    bool LineEmpty() const { return begin_ == end_; }
    const std::string& Line() {
        line_.assign(text_.data() + begin_, end_ - begin_);
        return line_;
    }
    void ClearLine() { begin_ = end_ = 0; line_.clear(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t begin_ = 0, end_ = 0;  // the pending line
    std::string line_;
};

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

unsigned char FoldByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldByte(a[i]) != FoldByte(b[i])) return false;
    }
    return true;
}

constexpr size_t kReadBlock = 1 << 20;

// Appends up to `room` bytes of the stream to `out`; the count read, or -1 on an error.
int ReadMore(SDL_RWops* stream, std::string& out, size_t room) {
    const size_t start = out.size();
    room = std::min<size_t>(room, INT_MAX);
    out.resize(start + room);
    const int n = SDL_RWread(stream, &out[start], 1, static_cast<int>(room));
    out.resize(start + static_cast<size_t>(n > 0 ? n : 0));
    return n;
}

// Reads the rest of the stream into `out`, at most `limit` bytes, without growing a large
// string step by step: with the size known (`expected` >= 0) into room made at once (one
// byte more, so the end is seen without growing), else in blocks joined once at the end.
// False on a read error or when the stream holds more than `limit`.
bool ReadToEnd(SDL_RWops* stream, std::string& out, long long expected, long long limit) {
    out.clear();
    std::vector<std::string> blocks;
    if (expected >= 0 && expected <= limit) out.reserve(static_cast<size_t>(expected) + 1);
    long long total = 0;
    for (;;) {
        const bool intoOut = out.capacity() > out.size();
        std::string& into = intoOut ? out : blocks.emplace_back();
        const int n = ReadMore(stream, into, intoOut ? out.capacity() - out.size() : kReadBlock);
        if (n < 0) return false;
        if (n == 0) break;
        total += n;
        if (total > limit) return false;
    }
    if (blocks.empty()) return true;
    std::string joined;
    joined.reserve(static_cast<size_t>(total));
    joined += out;
    for (std::string& block : blocks) {
        joined += block;
        std::string().swap(block);
    }
    out = std::move(joined);
    return true;
}

// The size of a seekable stream (rewound afterwards); -1 when it cannot be found.
int StreamSize(SDL_RWops* stream) {
    int size = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (SDL_RWseek(stream, 0, RW_SEEK_SET) != 0) return -1;
    return size;
}

bool ReadsIntoMemory(int size) {
    if (size < 0 || size > kMaxWholeFileBytes) return false;
    return size <= kInMemoryLimit || GetConfig().GetInt("Misc", "BufferedRead", 0, 0) != 0;
}

}  // namespace

std::string StoreKey(const std::string& section, const std::string& key) {
    std::string text;
    text.reserve(section.size() + 1 + key.size());
    text += section;
    text += '@';
    text += key;
    return text;
}

int TextParser::ParseLine(const std::string&) { return 0; }

int TextParser::Load(const std::string& filePath) {
    path = filePath;
    SDL_RWops* file = OpenArchiveFile("ARC:", filePath.c_str(), "rb");
    if (!file) return 0;
    // Archive members are always read whole: they are compressed, and reading one in
    // place would inflate it again on every seek.
    if (!IsArchiveStream(file) && !ReadsIntoMemory(StreamSize(file))) {
        int result = ReadLines(file);
        SDL_RWclose(file);
        return result;
    }
    // Read on to the end of the file, so a stream that returns short reads still gives
    // the whole text.
    std::string text;
    // A member's size is not asked for: seeking to its end would inflate it once more.
    const long long size = IsArchiveStream(file) ? -1 : StreamSize(file);
    bool complete = ReadToEnd(file, text, size, kMaxWholeFileBytes);
    SDL_RWclose(file);
    if (!complete) return 0;
    return ReadTextLines(text);
}

namespace {

// The line splitter over either kind of input. A Shift-JIS lead byte takes the byte after
// it, except a line end: the line ends there.
template <typename Bytes>
int SplitLines(Bytes& in, TextParser& parser) {
    bool comment = false;
    int result = 0;
    parser.lineCount = 0;
    for (int c = in.Next(); c >= 0; c = in.Next()) {
        if (IsShiftJisLead(static_cast<unsigned char>(c))) {
            if (!comment) in.Append(c);
            const int trail = in.Next();
            if (trail < 0) break;  // the pending line is still parsed below
            if (IsLineEnd(trail)) {
                in.Unread();
            } else if (!comment) {
                in.Append(trail);
            }
        } else if (IsLineEnd(c)) {
            int next = in.Next();
            if (next >= 0 && !IsLineEnd(next)) in.Unread();
            comment = false;
            ++parser.lineCount;
            if (!in.LineEmpty()) {
                result = parser.ParseLine(in.Line());
                if (result != 0) return result;
                in.ClearLine();
            }
        } else if (c == ';') {
            comment = true;
        } else if (!comment) {
            in.Append(c);
        }
    }
    if (!in.LineEmpty()) {
        ++parser.lineCount;
        result = parser.ParseLine(in.Line());
    }
    return result;
}

}  // namespace

int TextParser::ReadLines(SDL_RWops* stream) {
    StreamBytes in(stream);
    return SplitLines(in, *this);
}

int TextParser::ReadTextLines(std::string_view text) {
    TextBytes in(text);
    return SplitLines(in, *this);
}

const TextParser::Values* TextParser::Find(const std::string& section,
                                           const std::string& key) const {
    const std::string wanted = StoreKey(section, key);
    for (const auto& entry : entries) {
        if (EqualsIgnoringCase(entry.first, wanted)) return &entry.second;
    }
    return nullptr;
}

const std::string* TextParser::Value(const std::string& section, const std::string& key,
                                     int index) const {
    const Values* values = Find(section, key);
    if (!values || index < 0 || static_cast<size_t>(index) >= values->size()) return nullptr;
    return &(*values)[index];
}

bool TextParser::Has(const std::string& section, const std::string& key, int index) const {
    return Value(section, key, index) != nullptr;
}

int TextParser::GetInt(const std::string& section, const std::string& key, int index,
                       int fallback) const {
    const std::string* value = Value(section, key, index);
    return value ? std::atoi(value->c_str()) : fallback;
}

float TextParser::GetFloat(const std::string& section, const std::string& key, int index,
                           float fallback) const {
    const std::string* value = Value(section, key, index);
    return value ? static_cast<float>(std::atof(value->c_str())) : fallback;
}

const char* TextParser::GetString(const std::string& section, const std::string& key, int index,
                                  const char* fallback) const {
    const std::string* value = Value(section, key, index);
    return value ? value->c_str() : fallback;
}

bool TextParser::StoreFirst(const std::string& key, Values values) {
    return entries.emplace(key, std::move(values)).second;
}

void TextParser::StoreReplace(const std::string& key, Values values) {
    entries[key] = std::move(values);
}
