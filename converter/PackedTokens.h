// PackedTokens.h -- a sequence of ScriptTokens kept as packed bytes.
//
// A state file's token stream and the pending lines of a controller are held this way:
// each token is its kind in two bytes, followed by the length and bytes of its text
// unless the text is the one its kind always spells (an operator, a keyword, a line
// type, the empty end text). So a stream takes about the size of its source, and
// reading it back gives every token exactly as it was appended.
#pragma once

#include "converter/ScriptLexer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PackedTokens {
public:
    void Append(int kind, std::string_view text);
    void Append(const ScriptToken& token) { Append(token.kind, token.text); }
    // Appends every token of `other`.
    void AppendAll(const PackedTokens& other) { bytes_.append(other.bytes_); }

    bool Empty() const { return bytes_.empty(); }
    size_t Bytes() const { return bytes_.size(); }
    // Drops the tokens; Clear keeps the storage, Release frees it.
    void Clear() { bytes_.clear(); }
    void Release() { std::string().swap(bytes_); }

    // A read position; valid while the tokens are neither appended to nor cleared.
    class Reader {
    public:
        explicit Reader(const PackedTokens& tokens)
            : at_(tokens.bytes_.data()), end_(tokens.bytes_.data() + tokens.bytes_.size()) {}
        bool Done() const { return at_ >= end_; }
        // Reads the next token (the caller checks Done first).
        void Next(int& kind, std::string_view& text);

    private:
        const char* at_;
        const char* end_;
    };

private:
    std::string bytes_;
};

// The text every token of `kind` spells, or null when tokens of the kind carry their own.
const char* SpelledText(int kind);
