// ConstantsCompilerTest.cpp -- constants lines into blocks, their messages, and the file.
#include "compat/ShiftJis.h"
#include "converter/CodeEmitter.h"
#include "converter/ConstantsCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptConstantKeys.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// `result` is 0 even when lines were dropped and -1 when an expression failed. `words` is a copy,
// so a run stays usable after the next compile.
struct ConstantsRun {
    int result = 0;
    std::string output;
    std::vector<uint16_t> words;
};

// The keyword maps are shared by the whole process, so they are freed and rebuilt to give every
// call the same start. The text goes straight to SplitConstantLines without a file, and stdout is
// captured because that is where the messages are printed.
ConstantsRun CompileConstants(const std::string& text) {
    FreeKeywordMaps();
    BuildKeywordMaps();
    ConstantsRun run;
    testing::internal::CaptureStdout();
    run.result = SplitConstantLines(text);
    run.output = testing::internal::GetCapturedStdout();
    run.words = CodeOutputWords();
    ResetConstantsCompiler();
    return run;
}

// AtEnd makes stray words after the section a failure. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value, so after a decoding error the caller still gets the
// blocks read so far.
std::vector<DecodedBlock> Blocks(const ConstantsRun& run) {
    WordCursor cursor(run.words);
    std::vector<DecodedBlock> blocks;
    std::string error;
    EXPECT_TRUE(DecodeConstantsSection(cursor, blocks, error)) << error;
    EXPECT_TRUE(cursor.AtEnd());
    return blocks;
}

using Words = std::vector<uint16_t>;

}  // namespace

TEST(ConstantsCompiler, ValueLines) {
    // The expected words show the encoding. 2.4 is the float 0x4019999A, stored as 33 and then the
    // low word before the high one. `S2` puts the number first and then 83, the character code of
    // S. An empty place before a later value becomes 190, but a trailing comma adds nothing. `10 *
    // 2` is not folded: both operands come first and the operator word 2 last. `life =` still
    // yields a block, one without values, which differs from a dropped line.
    const struct {
        const char* line;
        std::optional<DecodedBlock> block;  // nothing: the line is dropped
    } cases[] = {
        {"life = 1000", DecodedBlock{scCONSTKEY_LIFE, {31, 1000}}},
        {"sparkno = S2", DecodedBlock{scCONSTKEY_SPARKNO, {31, 2, 31, 83}}},
        {"guard.sparkno = F40", DecodedBlock{scCONSTKEY_GUARD_SPARKNO, {31, 40, 31, 70}}},
        {"walk.fwd = 2.4", DecodedBlock{scCONSTKEY_WALK_FWD, {33, 0x999A, 0x4019}}},
        {"attack.width = 10, 12", DecodedBlock{scCONSTKEY_ATTACK_WIDTH, {31, 10, 31, 12}}},
        {"attack.width = 10,", DecodedBlock{scCONSTKEY_ATTACK_WIDTH, {31, 10}}},
        {"attack.width = ,5", DecodedBlock{scCONSTKEY_ATTACK_WIDTH, {190, 31, 5}}},
        {"attack.width = 5,,7", DecodedBlock{scCONSTKEY_ATTACK_WIDTH, {31, 5, 190, 31, 7}}},
        {"attack.width = ,,5", DecodedBlock{scCONSTKEY_ATTACK_WIDTH, {190, 190, 31, 5}}},
        {"life =", DecodedBlock{scCONSTKEY_LIFE, {}}},
        {"life = 10 * 2 ; comment", DecodedBlock{scCONSTKEY_LIFE, {31, 10, 31, 2, 2}}},
        {"data.life = 1000", std::nullopt},
        {"life 1000", std::nullopt},
        {"life = 1 2", std::nullopt},
        {"= 5", std::nullopt},
    };
    // The [Data] line is needed because lines ahead of any section are not compiled. Keys are not
    // tied to their section: walk.fwd compiles here under [Data] and elsewhere under [Velocity].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ConstantsRun run = CompileConstants(std::string("[Data]\n") + c.line + "\n");
        EXPECT_EQ(run.result, 0);
        const std::vector<DecodedBlock> blocks = Blocks(run);
        if (c.block)
            EXPECT_EQ(blocks, std::vector<DecodedBlock>{*c.block});
        else
            EXPECT_TRUE(blocks.empty());
    }
}

TEST(ConstantsCompiler, DroppedLinesAreReported) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"data.life = 1000", "知らないプロパティです。\nこの行は変換できませんでした。\nUnknown property. I ignored this line.\nDATA.LIFE = 1000\n"},
        {"life 1000", "= がありません。\nnot exist \"=\".\nLIFE 1000\n"},
        {"life = 1 2", "パラメータの数が多すぎたり、パラメータの値が変です。\nstrange params\nLIFE = 1 2\n"},
        {"[Foo]", "未知のセクションがあります。[FOO]\n"},
    };
    // The header is [Size] here, yet the key lines give the same kinds of report. [Foo] is itself
    // a section line and is reported without failing anything else.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ConstantsRun run = CompileConstants(std::string("[Size]\n") + c.line + "\n");
        EXPECT_NE(run.output.find(Utf8ToShiftJis(c.message)), std::string::npos) << run.output;
    }
}

// Each header decides anew whether the lines after it count. `life` is set five times and never
// compiled: before any header, in two state sections, in [Bogus], and after `[Size] extra`, whose
// trailing text spoils the header. Letter case does not matter, as [movement] and [SIZE] show.
TEST(ConstantsCompiler, OnlyValueSectionsAreCompiled) {
    const ConstantsRun run = CompileConstants(
        "life = 1\n[Statedef 0]\nlife = 2\n[State 0, 1]\nlife = 3\n[Velocity]\nwalk.fwd = 1\n"
        "[Bogus]\nlife = 4\n[movement]\nyaccel = 1\n[SIZE]\nheight = 2\n[Size] extra\nlife = 5\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(Blocks(run), (std::vector<DecodedBlock>{{scCONSTKEY_WALK_FWD, {192}},
                                                       {scCONSTKEY_YACCEL, {192}},
                                                       {scCONSTKEY_HEIGHT, {31, 2}}}));
}

// The unclosed `(1` stops the file, so `defence = 5` is never reached, whereas `life = 1 2` merely
// loses its own line.
TEST(ConstantsCompiler, ExpressionFailureFailsTheFile) {
    const ConstantsRun run = CompileConstants("[Data]\nlife = 1000\nattack = (1\ndefence = 5\n");
    EXPECT_EQ(run.result, -1);
    // The good line before it is written; no end word follows.
    EXPECT_EQ(run.words, (Words{3, scCONSTKEY_LIFE, 31, 1000}));
}

TEST(ConstantsCompiler, Files) {
    TempDir dir;
    FreeKeywordMaps();
    BuildKeywordMaps();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConvertConstantsFile(dir.Path() + "missing.cns"), -1);
    const std::string missing = testing::internal::GetCapturedStdout();
    EXPECT_NE(missing.find(Utf8ToShiftJis("ファイルが開けませんでした。\nファイルが存在するか確認してください。\n\n"
                                          "file not found [" + dir.Path() + "missing.cns]\n")),
              std::string::npos)
        << missing;
    // A file that cannot be opened produces no words at all, not even the 0xFFFF that an empty
    // constants section consists of.
    EXPECT_TRUE(CodeOutputWords().empty());

    for (const char* text : {"", "[Data]\n[Size]\n", "; only a comment"}) {
        SCOPED_TRACE(text);
        FreeKeywordMaps();
        BuildKeywordMaps();
        testing::internal::CaptureStdout();
        EXPECT_EQ(ConvertConstantsFile(dir.Write("x.cns", text)), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(CodeOutputWords(), (Words{0xFFFF})) << "the empty constants section";
    }
    // The last line needs no line break; a NUL byte ends nothing early.
    FreeKeywordMaps();
    BuildKeywordMaps();
    testing::internal::CaptureStdout();
    // The visible text has 27 characters; the length 28 takes in the literal's terminating zero
    // byte as well. The byte must not spoil the 9 just before it, nor the carriage return the 7.
    EXPECT_EQ(ConvertConstantsFile(dir.Write("y.cns", std::string("[Data]\r\nlife = 7\r\npower = 9", 28))), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CodeOutputWords(), (Words{3, scCONSTKEY_LIFE, 31, 7, 3, scCONSTKEY_POWER, 31, 9, 0xFFFF}));
}
