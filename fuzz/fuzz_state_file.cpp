// fuzz_state_file.cpp -- the state file reader, the record compiler and the constants
// compiler on arbitrary file bytes.
#include "converter/CodeEmitter.h"
#include "converter/ConstantsCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/StateCompiler.h"
#include "converter/StateFileReader.h"
#include "converter/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The compilers trace everything on standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    BuildKeywordMaps();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetStateReader();
    ResetCode();
    ClearStringTable();
    const std::string text(reinterpret_cast<const char*>(data), size);
    SplitConstantLines(text);
    ResetConstantsCompiler();
    SplitStateLines(text + "\r\n");
    DumpTokenStream(GetStateTokenStream());
    CompileStateStream(GetStateTokenStream());
    return 0;
}
