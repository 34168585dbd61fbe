// SourceLines.h -- the line splitter shared by the definition, constants and state files.
//
// Walks the text line by line: a carriage return or line feed ends a line; blanks and
// tabs at its start are skipped and at its end cut; a semicolon cuts the rest of the
// line (inside quotes too); bytes are upper-cased (ASCII only) outside double quotes, or
// everywhere when quotes are not recognised; a Shift-JIS lead byte and its trail byte
// pass through untouched and count as text. A lead byte never takes a line break or the
// end of the text as its trail byte, so a stray lead byte cannot join two lines.
#pragma once

#include <functional>
#include <string>

enum class QuoteMode {
    Recognised,  // definition and state files: a double quote toggles quoting
    Ignored,     // constants files: quotes are ordinary bytes
};

// Hands every line that has text to `handler`. Stops at the first non-zero result and
// returns it; returns 0 when every line was handled.
int SplitSourceLines(const std::string& text, QuoteMode quotes, const std::function<int(const std::string&)>& handler);
