// SourceLines.h -- the line splitter shared by the definition, constants and state files.
//
// Walks the text line by line: a carriage return or line feed ends a line; blanks and
// tabs at its start are skipped and at its end cut; a semicolon cuts the rest of the
// line (inside quotes too); bytes are upper-cased (ASCII only) outside double quotes, or
// everywhere when quotes are not recognised; a Shift-JIS lead byte and its trail byte
// pass through untouched and count as text. A lead byte never takes a line break or the
// end of the text as its trail byte, so a stray lead byte cannot join two lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

enum class QuoteMode {
    Recognised,  // definition and state files: a double quote toggles quoting
    Ignored,     // constants files: quotes are ordinary bytes
};

using SourceLineHandler = std::function<int(const std::string&)>;

// Hands every line that has text to `handler`. Stops at the first non-zero result and
// returns it; returns 0 when every line was handled.
int SplitSourceLines(const std::string& text, QuoteMode quotes, const SourceLineHandler& handler);

// The same splitting of a text that arrives in pieces: feeding the pieces one after
// another and then finishing hands `handler` the lines SplitSourceLines gives for the
// whole text, whatever the pieces. Only the line in progress is kept.
class SourceLineSplitter {
public:
    SourceLineSplitter(QuoteMode quotes, SourceLineHandler handler)
        : quotes_(quotes), handler_(std::move(handler)) {}

    // Handles the lines `data` completes. Stops at the first non-zero result and returns
    // it (the splitter is then done); 0 otherwise.
    int Feed(const char* data, size_t size);
    // Handles the line after the last line break, if any.
    int Finish();

private:
    int EndLine();

    QuoteMode quotes_;
    SourceLineHandler handler_;
    std::string line_;        // the raw bytes of the line in progress, its leading blanks skipped
    bool started_ = false;    // a byte other than a leading blank has arrived for it
    bool stopped_ = false;
};
