// ExpressionCompilerTest.cpp -- precedence, trials and their traces, nesting bounds.
#include "converter/CodeEmitter.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

class ExpressionCompilerTest : public ::testing::Test {
protected:
    void SetUp() override { BuildKeywordMaps(); }
    void TearDown() override { FreeKeywordMaps(); }
};

// Compiles `text` as one whole expression line; the block's words, or nothing on failure.
bool CompileLine(const std::string& text, Words& words) {
    const std::vector<ScriptToken> tokens = TokenizeExpression(text);
    TokenCursor cursor(tokens);
    BeginBlock();
    const bool ok = CompileLogicalOr(cursor) && cursor.AtEnd();
    words = CurrentBlock();
    return ok;
}

}  // namespace

TEST_F(ExpressionCompilerTest, IntegerLiteral) {
    Words words;
    ASSERT_TRUE(CompileLine("5", words));
    EXPECT_EQ(words, (Words{31, 5}));
}
