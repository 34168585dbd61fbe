// fuzz_converter_lexer.cpp -- the converter's lexer on arbitrary line bytes.
#include "converter/ScriptLexer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    ScriptLexer lexer(begin, begin + size);
    // Every token consumes at least one byte, so the end comes within size + 1 tokens.
    for (size_t n = 0; n <= size + 1; ++n) {
        const ScriptToken& token = lexer.NextToken();
        token.ToInt();
        token.ToFloat();
        if (token.IsKind(kLexEnd)) return 0;
    }
    __builtin_trap();
}
