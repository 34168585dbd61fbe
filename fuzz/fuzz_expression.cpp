// fuzz_expression.cpp -- arbitrary bytes lexed and compiled as one expression line.
#include "converter/CodeEmitter.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptLexer.h"
#include "converter/StringTable.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BuildKeywordMaps();
    // The compiler traces every opcode on standard output; keep the fuzzer's log quiet.
    std::fflush(stdout);
    if (FILE* null = std::tmpfile()) dup2(fileno(null), fileno(stdout));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptLexer lexer(text.data(), text.data() + text.size());
    std::vector<ScriptToken> tokens;
    AppendExpressionTokens(lexer, tokens);
    tokens.push_back(ScriptToken{});
    TokenCursor cursor(tokens);
    BeginBlock();
    const bool ok = CompileLogicalOr(cursor);
    if (cursor.depth != 0) __builtin_trap();
    if (cursor.Position() >= tokens.size()) __builtin_trap();
    (void)ok;
    std::rewind(stdout);
    ClearStringTable();
    ResetCode();
    return 0;
}
