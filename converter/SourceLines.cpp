// SourceLines.cpp -- one line at a time, cut, trimmed and upper-cased.
#include "converter/SourceLines.h"

#include "compat/ShiftJis.h"

namespace {

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Builds one line: text so far, where its last non-blank character ends, and state.
// The text's storage is kept from line to line.
struct LineBuilder {
    std::string text;
    size_t textEnd = 0;  // length up to the last non-blank character
    bool inQuotes = false;
    bool inComment = false;

    void AppendByte(char byte, bool blank) {
        if (text.empty() && blank) return;  // leading blanks
        text.push_back(byte);
        if (!blank) textEnd = text.size();
    }

    void AppendPair(const char* bytes) {
        text.append(bytes, 2);
        textEnd = text.size();
    }

    // The line without its trailing blanks; valid until the next Clear.
    const std::string& Finish() {
        text.resize(textEnd);
        return text;
    }

    void Clear() {
        text.clear();
        textEnd = 0;
        inQuotes = false;
        inComment = false;
    }
};

unsigned char Fold(unsigned char c, bool upper) {
    return (upper && c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

int SplitSourceLines(const std::string& text, QuoteMode quotes, const std::function<int(const std::string&)>& handler) {
    LineBuilder line;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLineBreak(c)) {
            if (line.textEnd > 0) {
                if (int result = handler(line.Finish())) return result;
            }
            line.Clear();
            continue;
        }
        const bool pair = IsShiftJisLead(c) && i + 1 < size && !IsLineBreak(static_cast<unsigned char>(text[i + 1])) &&
                          text[i + 1] != '\0';
        if (line.inComment) {
            i += pair ? 1 : 0;
            continue;
        }
        if (pair) {
            line.AppendPair(&text[i]);
            ++i;
            continue;
        }
        if (c == ';') {
            line.inComment = true;
            continue;
        }
        if (c == '"' && quotes == QuoteMode::Recognised) line.inQuotes = !line.inQuotes;
        const char folded = static_cast<char>(Fold(c, !line.inQuotes || quotes == QuoteMode::Ignored));
        line.AppendByte(folded, IsBlank(c));
    }
    if (line.textEnd > 0) return handler(line.Finish());
    return 0;
}
