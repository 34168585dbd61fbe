// EmitterTest.cpp -- literal encodings, block sizes, trials, the string table and the
// final write of the compiled file.
#include "converter/CodeEmitter.h"
#include "converter/OutputFile.h"
#include "converter/ScriptFormat.h"
#include "converter/StringTable.h"
#include "tests/support/ScriptFileDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

// Checks the lowest layer of the converter, from single literals up to a finished file. Words are
// emitted into a current block, which can be saved, restored and given a size, and they reach the
// output only when the block is committed; markers go to the output directly. Strings are interned
// into a separate table that is written ahead of the code. Both stores are global, so the fixture
// empties them around each test. Printed captures the trace that many of these calls write, and
// Written returns the bytes they put into a file.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCode();
        ClearStringTable();
    }
    void TearDown() override {
        ResetCode();
        ClearStringTable();
    }
};

// Runs `body` with standard output captured and returns what it printed.
template <typename F>
std::string Printed(F body) {
    // Flushes earlier output first, so that it does not count as printed by the body.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The bytes a writer puts into a temporary file.
template <typename F>
std::string Written(F write, bool* ok = nullptr) {
    FILE* f = std::tmpfile();
    // Not fatal, as a fatal assertion needs a void function.
    EXPECT_NE(f, nullptr);
    // The result is kept apart from the bytes, so a caller can examine both.
    const bool result = write(f);
    if (ok) *ok = result;
    // Seeking to the end gives the size; the rewind then puts the position back for reading what
    // was just written.
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::rewind(f);
    std::string bytes(static_cast<size_t>(size), '\0');
    EXPECT_EQ(std::fread(&bytes[0], 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

}  // namespace

// Zero and one take a single word, and 2 to 32766 take two. The value 32767 already needs the
// 32-bit form although it would fit in 16 signed bits, and so do negative numbers. The low half
// comes first: 65536 is 32, 0, 1.
TEST_F(EmitterTest, IntegerLiteralsTakeTheShortestForm) {
    const struct {
        int32_t value;
        Words words;
        const char* trace;
    } cases[] = {
        {0, {191}, "scFUNC_PUSH_INT_ZERO\n"},
        {1, {192}, "scFUNC_PUSH_INT_ONE\n"},
        {2, {31, 2}, "scFUNC_PUSH_INT16(2)\n"},
        {32766, {31, 32766}, "scFUNC_PUSH_INT16(32766)\n"},
        {32767, {32, 32767, 0}, "scFUNC_PUSH_INT32(32767)\n"},
        {-1, {32, 0xFFFF, 0xFFFF}, "scFUNC_PUSH_INT32(-1)\n"},
        {65536, {32, 0, 1}, "scFUNC_PUSH_INT32(65536)\n"},
        {INT32_MIN, {32, 0, 0x8000}, "scFUNC_PUSH_INT32(-2147483648)\n"},
    };
    for (const auto& c : cases) {
        // A fresh block per case keeps the words of earlier cases out of the comparison.
        BeginBlock();
        EXPECT_EQ(Printed([&] { EmitPushInt(c.value); }), c.trace);
        EXPECT_EQ(CurrentBlock(), c.words) << c.value;
        // Three words are enough for the longest form, an opcode and two halves.
        uint16_t encoded[3];
        const int n = EncodeIntLiteral(c.value, encoded);
        // EncodeIntLiteral and EmitPushInt have to stay in step, so both are held against the same
        // words.
        EXPECT_EQ(Words(encoded, encoded + n), c.words) << "the shared encoding agrees";
    }
}

// The bits are stored unchanged, low half first: -0.5 is 0xBF000000 and gives 0x0000, 0xBF00. The
// trace rounds to six decimals, so only the words show the exact value.
TEST_F(EmitterTest, FloatLiteralsCarryTheSinglePrecisionBits) {
    const struct {
        float value;
        Words words;
        const char* trace;
    } cases[] = {
        {2.0f, {33, 0x0000, 0x4000}, "scFUNC_PUSH_FLOAT(2.000000)\n"},
        {2.7182817f, {33, 0xF854, 0x402D}, "scFUNC_PUSH_FLOAT(2.718282)\n"},
        {3.1415927f, {33, 0x0FDB, 0x4049}, "scFUNC_PUSH_FLOAT(3.141593)\n"},
        {-0.5f, {33, 0x0000, 0xBF00}, "scFUNC_PUSH_FLOAT(-0.500000)\n"},
    };
    for (const auto& c : cases) {
        BeginBlock();
        EXPECT_EQ(Printed([&] { EmitPushFloat(c.value); }), c.trace);
        EXPECT_EQ(CurrentBlock(), c.words);
    }
    BeginBlock();
    // An omitted value is one word of its own, distinct from the 191 that pushes zero.
    EmitOmittedValue();
    EXPECT_EQ(CurrentBlock(), Words{190});
}

TEST_F(EmitterTest, SizedBlocksAndMarkersReachTheOutput) {
    BeginBlock();
    // Reserves the place of the size, which is known only once the rest of the block has been
    // emitted.
    EmitWord(0);
    EmitWord(768);
    EmitWord(31);
    EmitWord(5);
    // The size counts the words after the reserved one: 768, 31 and 5 make 3.
    EXPECT_EQ(Printed([] { EXPECT_TRUE(PatchBlockSize(0)); }), "Size:3 ");
    CommitBlock();
    // Goes straight to the output and so lands behind the block committed just before.
    EmitMarker(0xFFFF);
    BeginBlock();
    EmitWord(0x12345);  // only the low 16 bits are kept
    EXPECT_EQ(CurrentBlock(), Words{0x2345});
    // The block begun after the marker was never committed, so 0x2345 is missing here.
    EXPECT_EQ(CodeOutputWords(), (Words{3, 768, 31, 5, 0xFFFF}));
    // The size is in bytes: five words of two bytes.
    EXPECT_EQ(CodeOutputSize(), 10u);
}

// A length of 65535 would be 0xFFFF, the same word that ends a section, so 65534 is the largest
// allowed.
TEST_F(EmitterTest, BlockLengthMayNotReachTheEndWord) {
    for (size_t after : {size_t{65534}, size_t{65535}}) {
        BeginBlock();
        EmitWord(0);
        for (size_t i = 0; i < after; ++i) EmitWord(7);
        bool patched = false;
        Printed([&] { patched = PatchBlockSize(0); });
        EXPECT_EQ(patched, after == 65534) << after;
        // When patching fails, the reserved word keeps its 0 instead of a cut-off length.
        EXPECT_EQ(CurrentBlock()[0], after == 65534 ? 65534 : 0);
    }
}

// Restoring removes the two words that the push of 300 added after the save. The saved block is
// moved back in, so it serves for one restore.
TEST_F(EmitterTest, RestoredTrialLeavesTheBlockAsItWas) {
    BeginBlock();
    EmitWord(0);
    EmitWord(5);
    SavedBlock saved = SaveBlock();
    Printed([] { EmitPushInt(300); });
    RestoreBlock(std::move(saved));
    EXPECT_EQ(CurrentBlock(), (Words{0, 5}));
}

// A repeated string returns its first index and uses up no number; the comparison is
// case-sensitive.
TEST_F(EmitterTest, InternedStringsAreDenseAndExact) {
    EXPECT_EQ(InternString("a"), 0);
    EXPECT_EQ(InternString("b"), 1);
    EXPECT_EQ(InternString("a"), 0);
    EXPECT_EQ(InternString("A"), 2);
    EXPECT_EQ(StringCount(), 3u);
}

// The indexes run from 0 to 65534. One more string would get 65535, the end word 0xFFFF, so it is
// refused with -1.
TEST_F(EmitterTest, StringIndexesStopBeforeTheEndWord) {
    int last = -1;
    for (int i = 0; i < 65535; ++i) last = InternString(std::to_string(i));
    EXPECT_EQ(last, 65534);
    int overflow = 0;
    Printed([&] { overflow = InternString("one more"); });
    EXPECT_EQ(overflow, -1);
    EXPECT_EQ(InternString("17"), 17) << "known strings are still found";
}

// The table starts with a 16-bit count and a fixed word, then holds one 32-bit offset per string,
// counted from the start of the text. Each string ends in a zero and is padded to an even length:
// "abcd" takes 5 bytes, so "x" starts at offset 6. The expected bytes contain zeros, which is why
// their lengths are given explicitly.
TEST_F(EmitterTest, StringTableLayout) {
    const struct {
        std::vector<std::string> strings;
        std::string bytes;
    } cases[] = {
        {{}, std::string("\x00\x00\xAA\xAA", 4)},
        {{"abc", ""}, std::string("\x02\x00\xAA\xAA"
                                  "\x00\x00\x00\x00\x04\x00\x00\x00"
                                  "abc\x00\x00\x00",
                                  18)},
        {{"abcd", "x"}, std::string("\x02\x00\xAA\xAA"
                                    "\x00\x00\x00\x00\x06\x00\x00\x00"
                                    "abcd\x00\x00x\x00",
                                    20)},
    };
    for (const auto& c : cases) {
        ClearStringTable();
        for (const std::string& s : c.strings) InternString(s);
        std::string printed;
        // The outer helper collects the file bytes while the inner one captures the listing
        // printed during the same write.
        const std::string bytes = Written([&](FILE* f) {
            bool ok = false;
            printed = Printed([&] { ok = WriteStringTable(f); });
            return ok;
        });
        EXPECT_EQ(bytes, c.bytes);
        if (c.strings.size() == 2 && c.strings[0] == "abc") {
            EXPECT_NE(printed.find("  0abc\n  1\n"), std::string::npos) << printed;
        }
    }
}

TEST_F(EmitterTest, FinalWriteGivesADecodableFileWithItsLength) {
    ASSERT_EQ(InternString("A"), 0);
    // The first 0 is the record kind and the second the index of "A". Each 0xFFFF closes a
    // section.
    for (uint16_t w : {0, 0, 0xFFFF, 0xFFFF}) EmitMarker(w);  // info NAME "A"; no constants
    bool ok = false;
    std::string printed;
    const std::string bytes = Written([&](FILE* f) {
        // The header has to come first, as the string table and the code follow it in the file.
        EXPECT_TRUE(WriteHeader(f));
        printed = Printed([&] { ok = WriteFinalOutput(f); });
        return ok;
    });
    EXPECT_TRUE(ok);
    // The four markers are 8 bytes; the other 2 are one more word added during the final write.
    EXPECT_NE(printed.find("Code Size: 10byte.\n"), std::string::npos) << printed;
    DecodedScript script;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(bytes, script, error)) << error;
    EXPECT_EQ(script.lengthField, bytes.size());
    // Adds up the header, the table's count and fixed word, one offset, "A" with its zero, and the
    // code.
    EXPECT_EQ(bytes.size(), 12u + 4 + 4 + 2 + 10);
    EXPECT_EQ(script.strings, std::vector<std::string>{"A"});
    EXPECT_EQ(script.info, (std::vector<DecodedInfoRecord>{{0, {0}}}));
    EXPECT_TRUE(script.records.empty());
}

TEST_F(EmitterTest, FailedFinalWriteIsReported) {
    // Writes to this Linux device fail for lack of space; where it does not exist, the test is
    // skipped.
    FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full";
    InternString("name");
    // Small writes can sit in the stdio buffer and seem to succeed, so the code is made 10000
    // bytes long.
    for (int i = 0; i < 5000; ++i) EmitMarker(1);
    // Starts as true, so a false at the end can only come from the writers.
    bool ok = true;
    Printed([&] { ok = WriteHeader(full) && WriteFinalOutput(full); });
    EXPECT_FALSE(ok);
    std::fclose(full);
}
