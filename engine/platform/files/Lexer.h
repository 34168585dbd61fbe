// Lexer.h -- the tokenizer base under the engine's text formats.
//
// A lexer reads one SDL stream (not owned; the caller closes it) byte by byte, with one
// pushed-back character and one pushed-back token. Each format's subclass supplies
// ScanToken and picks its digit test. NextToken returns the lexer's own `current`
// record (or the push-back record), which the next scan overwrites: callers copy (or
// move out) what they keep. A NUL byte reads as the end of input. A Shift-JIS lead byte
// takes the byte after it into a token, except a line end or the end of input.
// The stream is read ahead in blocks, so it may be left past the last byte the lexer
// used (the caller may close it while the lexer still exists).
#pragma once

#include "engine/platform/files/LexToken.h"

#include <SDL.h>

#include <string>
#include <vector>

class Lexer {
public:
    Lexer() = default;
    virtual ~Lexer() = default;
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // Tab, LF, CR and space.
    virtual bool IsSpace(int c) const;
    // Scans one token into `current` and returns it.
    virtual LexToken& ScanToken() = 0;
    // The pushed-back token if there is one (clearing the flag), else a new scan whose
    // `position` is the stream position where scanning began.
    virtual LexToken& NextToken();
    // The digit slot: "0" to "9" here; scanners of dotted numbers use IsDigitOrPoint.
    virtual bool IsDigit(int c) const { return IsDecimalDigit(c); }
    // "a" to "z" and "A" to "Z".
    virtual bool IsAlpha(int c) const;
    // IsAlpha or IsDigit, through the slots of this object.
    virtual bool IsIdentifierChar(int c) const { return IsAlpha(c) || IsDigit(c); }

    // "0" to "9".
    static bool IsDecimalDigit(int c) { return c >= '0' && c <= '9'; }
    // "0" to "9" and ".".
    static bool IsDigitOrPoint(int c) { return IsDecimalDigit(c) || c == '.'; }
    // CR or LF, which never pairs with a Shift-JIS lead byte.
    static bool IsLineEndChar(int c) { return c == '\r' || c == '\n'; }

    // Reads from `stream` (which may be null: it then reads as empty), dropping a pushed-
    // back character. tokenBufferSize becomes the stream's size plus one; the stream is
    // rewound to its start.
    void Attach(SDL_RWops* stream);
    // The pushed-back character (clearing it), else the next byte, or 0 at the end.
    int GetChar();
    // Pushes one character back; a second push-back before the next read replaces it.
    void UngetChar(int c);
    // Reads blanks and pushes back the first character that is not one.
    void SkipBlanks();
    // The next NextToken returns a copy of `token` (text, kind and position).
    void PushBack(const LexToken& token);

    // Room the longest token of the attached stream needs (stream size + 1, 4096 before
    // Attach). Token text lives in std::string, so nothing depends on it for safety.
    int tokenBufferSize = 4096;

protected:
    // Appends `c` to `text` and, for a Shift-JIS lead byte, the byte after it unless that
    // is a line end (left to be read next). False when the input ends where that byte
    // should be.
    bool TakeChar(std::string& text, int c);
    // The text up to `close` or the end of input, without the closing character; both
    // bytes of a Shift-JIS character are taken together, so a trail byte never closes it.
    std::string ReadEnclosed(int close);
    // A word from `first` up to a blank, the end of input, "," or "=" (and a double quote
    // when `quoteEnds`), Shift-JIS pairs kept whole; the character that ends it is pushed
    // back.
    std::string ReadPlainWord(int first, bool quoteEnds);
    // The scanner shape the definition formats share: blanks skipped, then the end of
    // input, quoted text (as `quotedKind`), "," or "=", a section name in brackets, or a
    // word read by `readWord(first)`.
    template <typename ReadWordFn>
    LexToken& ScanDelimitedToken(int quotedKind, ReadWordFn readWord) {
        SkipBlanks();
        int c = GetChar();
        switch (c) {
            case 0: current.Set("", kLexEnd); break;
            case '"': current.Set(ReadEnclosed('"'), quotedKind); break;
            case ',': current.Set(",", kLexComma); break;
            case '=': current.Set("=", kLexEquals); break;
            case '[': current.Set(ReadEnclosed(']'), kLexSection); break;
            default: current.Set(readWord(c), kLexWord); break;
        }
        return current;
    }

    LexToken current;

private:
    bool Fill();

    SDL_RWops* stream_ = nullptr;
    char buffer_[4096];
    int pos_ = 0, size_ = 0;  // the unread bytes of buffer_ are [pos_, size_)
    bool hasPushedChar_ = false;
    int pushedChar_ = 0;
    bool hasPushedToken_ = false;
    LexToken pushedToken_;
};

// The values of a "key = value, value" line after its "=": words or quoted texts
// separated by commas, ending at the first token that is neither (an empty item ends
// the list).
std::vector<std::string> ReadValueList(Lexer& lexer);
