// ExpressionTestLine.h -- compiles one source line as an expression for the expression
// and trigger compiler tests, with the trace it prints.
#pragma once

#include "converter/CodeEmitter.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/SourceLines.h"
#include "converter/StringTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Words = std::vector<uint16_t>;

struct CompiledLine {
    bool ok = false;
    Words words;
    std::string trace;
};

// The line as the state file reader hands it on: trimmed, upper-cased outside quotes.
inline std::string SourceLine(const std::string& text) {
    std::string line;
    SplitSourceLines(text, QuoteMode::Recognised, [&line](const std::string& l) {
        line = l;
        return 0;
    });
    return line;
}

// Compiles `text` as one whole line: the expression must end the line.
inline CompiledLine CompileExpressionLine(const std::string& text) {
    const std::vector<ScriptToken> tokens = TokenizeExpression(SourceLine(text));
    TokenCursor cursor(tokens);
    CompiledLine result;
    BeginBlock();
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    result.ok = CompileLogicalOr(cursor) && cursor.AtEnd();
    std::fflush(stdout);
    result.trace = testing::internal::GetCapturedStdout();
    result.words = CurrentBlock();
    return result;
}

// The number of lines of a trace.
inline size_t TraceLines(const std::string& trace) {
    size_t n = 0;
    for (char c : trace) n += c == '\n';
    return n;
}

// A test fixture with the converter's keyword maps built.
class KeywordMapsTest : public ::testing::Test {
protected:
    void SetUp() override { BuildKeywordMaps(); }
    void TearDown() override { FreeKeywordMaps(); }
};

// A line and the words it must compile to.
struct WordCase {
    const char* line;
    Words words;
};

// Every line compiles, each on an empty string table, to exactly its words.
template <size_t N>
void ExpectCompiles(const WordCase (&cases)[N]) {
    for (const WordCase& c : cases) {
        ClearStringTable();
        const CompiledLine compiled = CompileExpressionLine(c.line);
        EXPECT_TRUE(compiled.ok) << c.line;
        EXPECT_EQ(compiled.words, c.words) << c.line;
    }
}

// Every line fails to compile.
template <size_t N>
void ExpectFails(const char* const (&lines)[N]) {
    for (const char* line : lines) EXPECT_FALSE(CompileExpressionLine(line).ok) << line;
}
