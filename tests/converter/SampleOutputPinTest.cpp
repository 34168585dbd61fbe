// SampleOutputPinTest.cpp -- the sample characters' compiled files and traces, pinned
// byte for byte by size and checksum. Any change to what the converter writes, however
// small, shows here; a deliberate change updates the pinned values.
#include "tests/support/ConverterRun.h"
#include "tests/support/SampleScripts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// 64-bit FNV-1a.
uint64_t Checksum(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct PinnedCharacter {
    const char* name;
    size_t binSize;
    uint64_t binChecksum;
    size_t traceSize;
    uint64_t traceChecksum;
};

const PinnedCharacter kPinned[] = {
    {"kestrel", 12808, 0x4c7bf1baad746842ull, 145771, 0x276c073c23d7c37dull},
    {"harrier", 12412, 0x8c3e50e035c8a5f3ull, 141619, 0xc549084f75d178bfull},
};

}  // namespace

TEST(SampleOutputPin, CompiledFilesAndTracesAreUnchanged) {
    const std::string source = QM_SOURCE_DIR "/data/";
    for (const PinnedCharacter& c : kPinned) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CopySampleScripts(dir, source, c.name);

        const std::string bin = std::string(c.name) + ".bin";
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {c.name, bin});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string compiled = ReadFileBytes(dir.Path() + bin);
        EXPECT_EQ(compiled.size(), c.binSize);
        EXPECT_EQ(Checksum(compiled), c.binChecksum);
        EXPECT_EQ(run.output.size(), c.traceSize);
        EXPECT_EQ(Checksum(run.output), c.traceChecksum);
    }
}
