// Lexer.cpp -- character input, push-back and token dispatch.
#include "engine/platform/files/Lexer.h"

#include "compat/ShiftJis.h"

#include <utility>

// Characters come from the stream in blocks through Fill, and GetChar hands them out one by one,
// giving a pushed-back character first. NextToken works the same way one level up: a pushed-back
// token goes first, otherwise the subclass's ScanToken builds one with the reading helpers here.
// Before Attach, or with a null stream, reading yields 0, which the helpers take as the end of
// input.
bool Lexer::IsSpace(int c) const { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool Lexer::IsAlpha(int c) const { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void Lexer::Attach(SDL_RWops* stream) {
    pos_ = size_ = 0;
    stream_ = stream;
    hasPushedChar_ = false;
    if (!stream_) return;
    int size = SDL_RWseek(stream_, 0, RW_SEEK_END);
    SDL_RWseek(stream_, 0, RW_SEEK_SET);
    // A failed seek gives a negative size and keeps the previous value; the upper bound keeps the
    // + 1 from overflowing int.
    if (size >= 0 && size < 0x7FFFFFFF) tokenBufferSize = size + 1;
}

int Lexer::GetChar() {
    if (hasPushedChar_) {
        hasPushedChar_ = false;
        return pushedChar_;
    }
    if (pos_ == size_ && !Fill()) return 0;
    // The cast keeps bytes from 0x80 up positive.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

bool Lexer::Fill() {
    pos_ = size_ = 0;
    if (!stream_) return false;
    const int n = SDL_RWread(stream_, buffer_, 1, sizeof buffer_);
    if (n <= 0) return false;
    size_ = n;
    return true;
}

void Lexer::UngetChar(int c) {
    hasPushedChar_ = true;
    pushedChar_ = c;
}

void Lexer::SkipBlanks() {
    int c = GetChar();
    while (c != 0 && IsSpace(c)) c = GetChar();
    UngetChar(c);
}

void Lexer::PushBack(const LexToken& token) {
    hasPushedToken_ = true;
    // NextToken returns pushedToken_ by reference, so a caller may push that same record back; its
    // contents are already in place.
    if (&token == &pushedToken_) return;
    pushedToken_.Set(token.text, token.kind);
    pushedToken_.position = token.position;
}

LexToken& Lexer::NextToken() {
    if (hasPushedToken_) {
        hasPushedToken_ = false;
        return pushedToken_;
    }
    // The stream stands at the end of the block read ahead, so the unread bytes are subtracted:
    // 100 bytes read with 10 used gives 100 - 90 = 10.
    int position = stream_ ? SDL_RWtell(stream_) - static_cast<int>(size_ - pos_) : 0;
    LexToken& token = ScanToken();
    token.position = position;
    return token;
}

bool Lexer::TakeChar(std::string& text, int c) {
    text += static_cast<char>(c);
    if (!IsShiftJisLead(static_cast<unsigned char>(c))) return true;
    int trail = GetChar();
    if (trail == 0) return false;
    if (IsLineEndChar(trail)) {
        UngetChar(trail);  // a line end is never a trail byte
        return true;
    }
    text += static_cast<char>(trail);
    return true;
}

std::string Lexer::ReadEnclosed(int close) {
    std::string text;
    for (int c = GetChar(); c != 0 && c != close; c = GetChar()) {
        if (!TakeChar(text, c)) break;
    }
    return text;
}

std::string Lexer::ReadPlainWord(int first, bool quoteEnds) {
    std::string text;
    if (!TakeChar(text, first)) return text;
    for (;;) {
        int c = GetChar();
        if (c == 0 || IsSpace(c) || c == ',' || c == '=' || (quoteEnds && c == '"')) {
            // Pushing the ending character back lets it start the next token: "a=b" gives the word
            // "a", then "=".
            UngetChar(c);
            return text;
        }
        if (!TakeChar(text, c)) return text;
    }
}

std::vector<std::string> ReadValueList(Lexer& lexer) {
    std::vector<std::string> values;
    for (;;) {
        // The text is moved out: the next scan overwrites it anyway.
        LexToken& value = lexer.NextToken();
        if (value.kind != kLexWord && value.kind != kLexQuoted) break;
        values.push_back(std::move(value.text));
        // The token that ends the list is consumed, not pushed back: "a, b c" returns a and b, and
        // c is gone.
        if (lexer.NextToken().kind != kLexComma) break;
    }
    return values;
}
