// fuzz_def_reader.cpp -- the character definition reader on arbitrary file bytes.
#include "converter/CodeEmitter.h"
#include "converter/DefinitionReader.h"
#include "converter/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports bad lines on standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetDefinitionReader();
    ResetCode();
    ClearStringTable();
    std::string text(reinterpret_cast<const char*>(data), size);
    text.push_back('\r');
    SplitDefLines(text);
    return 0;
}
