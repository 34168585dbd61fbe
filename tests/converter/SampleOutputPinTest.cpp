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
    {"kestrel", 12766, 0x8999f5384302341ull, 145223, 0xd29a20238a707410ull},
    {"harrier", 12370, 0xaeff904d08b84bd1ull, 141071, 0x5d048d03dfd4859eull},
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
