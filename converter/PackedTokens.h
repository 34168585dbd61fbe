// PackedTokens.h -- a sequence of ScriptTokens kept as packed bytes.
//
// A state file's token stream and the pending lines of a controller are held this way:
// each token is its kind in two bytes, followed by the length and bytes of its text
// unless the text is the one its kind always spells (an operator, a keyword, a line
// type, the empty end text). So a stream takes about the size of its source, and
// reading it back gives every token exactly as it was appended. The texts of a state
// file's tokens come from the lexer and hold no NUL.
#pragma once

#include "converter/ByteCopy.h"
#include "converter/ScriptLexer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

class PackedTokens {
public:
    PackedTokens() = default;
    ~PackedTokens() { std::free(data_); }
    PackedTokens(const PackedTokens&) = delete;
    PackedTokens& operator=(const PackedTokens&) = delete;
    PackedTokens(PackedTokens&& other) noexcept { Take(other); }
    PackedTokens& operator=(PackedTokens&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            Take(other);
        }
        return *this;
    }

    void Append(int kind, std::string_view text);
    void Append(const ScriptToken& token) { Append(token.kind, token.text); }
    // Appends every token of `other`.
    void AppendAll(const PackedTokens& other) { Put(other.data_, other.size_); }

    bool Empty() const { return size_ == 0; }
    size_t Bytes() const { return size_; }
    // Drops the tokens; Clear keeps the storage, Release frees it.
    void Clear() { size_ = 0; }
    void Release() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    // A read position; valid while the tokens are neither appended to nor cleared.
    class Reader {
    public:
        explicit Reader(const PackedTokens& tokens) : at_(tokens.data_), end_(tokens.data_ + tokens.size_) {}
        bool Done() const { return at_ >= end_; }
        // Reads the next token (the caller checks Done first).
        void Next(int& kind, std::string_view& text) {
            const unsigned head = Byte(0) | (Byte(1) << 8);
            if ((head & ~kHasText) == kWideKind || (head & kHasText) == 0 || (Byte(2) & 0x80)) return NextSlow(kind, text);
            // The common case: a kind of 15 bits and a text shorter than 128 bytes.
            const size_t length = Byte(2);
            kind = static_cast<int>(head & ~kHasText);
            text = std::string_view(at_ + 3, length);
            at_ += 3 + length;
        }

    private:
        unsigned Byte(int i) const { return static_cast<unsigned char>(at_[i]); }
        void NextSlow(int& kind, std::string_view& text);

        const char* at_;
        const char* end_;
    };

    static constexpr unsigned kHasText = 0x8000;
    static constexpr unsigned kWideKind = 0x7FFF;  // followed by the kind in four bytes

private:
    void Put(const char* bytes, size_t n) {
        if (n > capacity_ - size_) Grow(n);
        CopyBytes(data_ + size_, bytes, n);
        size_ += n;
    }
    void Grow(size_t more);  // room for `more` bytes after the last
    void Take(PackedTokens& other) {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }

    // Grown with realloc, so a large stream grows in place (its pages are remapped, not
    // copied) and its peak stays near its size.
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The text every token of `kind` spells, or null when tokens of the kind carry their own.
const char* SpelledText(int kind);
