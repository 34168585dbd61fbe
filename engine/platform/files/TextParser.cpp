// TextParser.cpp -- line splitting, file reading and lookups of text definition files.
#include "engine/platform/files/TextParser.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/ConfigFile.h"

#include <cstdlib>
#include <utility>

namespace {

// Files up to this size are read into memory with one read.
constexpr int kInMemoryLimit = 0x20000;

// Buffered byte input over a stream with one byte of lookahead, so a line end never
// needs a seek back (which a deflated zip member serves by inflating from the start).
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

// Reads the rest of the stream into `out`, at most `limit` bytes. False on a read error
// or when the stream holds more than `limit`.
bool ReadToEnd(SDL_RWops* stream, std::string& out, long long limit) {
    char chunk[65536];
    for (;;) {
        int n = SDL_RWread(stream, chunk, 1, sizeof chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        if (static_cast<long long>(out.size()) + n > limit) return false;
        out.append(chunk, n);
    }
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
    bool complete = ReadToEnd(file, text, kMaxWholeFileBytes);
    SDL_RWclose(file);
    if (!complete) return 0;
    SDL_RWops* memory = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!memory) return 0;
    int result = ReadLines(memory);
    SDL_RWclose(memory);
    return result;
}

int TextParser::ReadLines(SDL_RWops* stream) {
    StreamBytes in(stream);
    std::string line;
    bool comment = false;
    int result = 0;
    lineCount = 0;
    for (int c = in.Next(); c >= 0; c = in.Next()) {
        if (IsShiftJisLead(static_cast<unsigned char>(c))) {
            if (!comment) line += static_cast<char>(c);
            int trail = in.Next();
            if (trail < 0) break;  // the pending line is still parsed below
            if (!comment) line += static_cast<char>(trail);
        } else if (IsLineEnd(c)) {
            int next = in.Next();
            if (next >= 0 && !IsLineEnd(next)) in.Unread();
            comment = false;
            ++lineCount;
            if (!line.empty()) {
                result = ParseLine(line);
                if (result != 0) return result;
                line.clear();
            }
        } else if (c == ';') {
            comment = true;
        } else if (!comment) {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) {
        ++lineCount;
        result = ParseLine(line);
    }
    return result;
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
