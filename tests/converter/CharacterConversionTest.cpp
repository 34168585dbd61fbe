// CharacterConversionTest.cpp -- whole characters through the real ravelbind program,
// read back with the test-side decoder.
#include "compat/ShiftJis.h"
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/SampleScripts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The text is twelve characters long, and the failure cases compare it with the whole of foo.bin.
// A failed run must therefore leave a file holding this header and not a byte of code after it,
// even when some lines compiled before the failure.
const std::string kFailedHeader = "SCRIPT  ----";

// A character folder chars/foo with the given files, and data/core.cns.
void WriteCharacter(const TempDir& dir, const std::string& def, const std::string& cns, const std::string& st,
                    const std::string& core = "; shared states\n") {
    // The names written here must match those in kDef, except data/core.cns, which the .def does
    // not mention. The common and command files hold nothing but a comment, so the records a test
    // decodes come from its own `st` and `core` texts.
    dir.Write("chars/foo/foo.def", def);
    dir.Write("chars/foo/foo.cns", cns);
    dir.Write("chars/foo/foo.st", st);
    dir.Write("chars/foo/common.cns", "; common states\n");
    dir.Write("chars/foo/foo.cmd", "; commands\n");
    dir.Write("data/core.cns", core);
}

const char* kDef = "[Info]\nname = \"A\"\n[Files]\ncns = foo.cns\nstcommon = common.cns\nst = foo.st\ncmd = foo.cmd\n";

// The converter gets the bare character name and a relative output name, and the tests read the
// result back as foo.bin directly under the temporary folder. Nothing is checked here: each test
// must look at exitCode itself before it relies on the file.
ConverterRunResult Convert(const TempDir& dir) { return RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"foo", "foo.bin"}); }

}  // namespace

// This compares raw bytes instead of using DecodeScriptFile, so a change of format shows here even
// if the converter and the test decoder were changed together.
TEST(CharacterConversion, SmallestCharacterComesOutByteForByte) {
    TempDir dir;
    WriteCharacter(dir, kDef, "[Data]\n[Size]\n",
                   "[Statedef 0]\ntype = S\n[State 0, 1]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n");
    const ConverterRunResult run = Convert(dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The length must be given because the literal contains zero bytes; built from the pointer
    // alone, the string would stop at the first of them. Change the 72 together with the bytes.
    const std::string expected(
        "\x53\x43\x52\x49\x50\x54\x20\x20\x48\x00\x00\x00\x01\x00\xaa\xaa\x00\x00\x00\x00\x41\x00"
        "\x00\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\x00\x00\x03\x00\x0b\x03\x1f\x00\x53\x00\xff\xff"
        "\x01\x00\x00\x00\x00\x00\x11\x02\x02\x00\x05\x00\xc0\x00\x02\x00\xd8\x04\xbf\x00\xff\xff\xff\xff\xff\xff",
        72);
    EXPECT_EQ(ReadFileBytes(dir.Path() + "foo.bin"), expected);
    EXPECT_NE(run.output.find("Code Size: 50byte.\n"), std::string::npos);
}

// Refused lines cost only themselves and the exit code stays 0. One leaves a trace: `trigger1 = 1
// 1` is reported, yet its block 5 stays in the controller with the single word 191, the code for
// 0, while `trigger2 = 1` becomes block 6 with 192, the code for 1. The lines `elem = 5` and
// `bogus = 1` leave no block, and the controller of type Nothing disappears whole.
TEST(CharacterConversion, BadLinesAreReportedAndTheRunGoesOn) {
    TempDir dir;
    WriteCharacter(dir, kDef, "[Data]\nlife = 800\nbogus = 1\nattack 5\n[Size]\nxscale = 2, 3, \n",
                   "[Statedef 0]\ntype = X\nctrl = 1\n"
                   "[State 0, 1]\ntype = ChangeState\ntrigger1 = 1 1\ntrigger2 = 1\nvalue = 0\nelem = 5\nbogus = 1\n"
                   "[State 0, 2]\ntype = Nothing\ntrigger1 = 1\n"
                   "[Statedef 7 x]\n[State 7]\ntype = CtrlSet\ntrigger1 = 1\nvalue = 1\n"
                   "[Statedef 8]\n[State 8]\ntype = PlaySnd\ntrigger1 = 1\nvalue = S5, 2\n",
                   "[Statedef 5150]\ntype = L\n");
    const ConverterRunResult run = Convert(dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    DecodedScript script;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(ReadFileBytes(dir.Path() + "foo.bin"), script, error)) << error;
    // Word 31 announces an integer in the next word, so `life = 800` gives 31, 800. The comma that
    // ends `xscale = 2, 3, ` adds no third value.
    EXPECT_EQ(script.constants, (std::vector<DecodedBlock>{{scCONSTKEY_LIFE, {31, 800}},
                                                            {scCONSTKEY_XSCALE, {31, 2, 31, 3}}}));
    // A statedef and its controllers are separate records: 5150 has no controllers and gives one,
    // states 0 and 8 give two each. The count is asserted because the checks below index up to
    // records[4].
    ASSERT_EQ(script.records.size(), 5u);
    EXPECT_EQ(script.records[0].state, 5150) << "core.cns comes first";
    // The refused `type = X` leaves no parameter behind, but `ctrl = 1` in the same statedef is
    // kept.
    EXPECT_EQ(script.records[1].params, (std::vector<DecodedBlock>{{scSTATEDEF_CTRL, {192}}}));
    // The refused [Statedef 7 x] changes nothing: its [State 7] joins state 0.
    EXPECT_EQ(script.records[2].controllers,
              (std::vector<DecodedController>{{scCTRL_CHANGESTATE, {{5, {191}}, {6, {192}}, {scPARAM_VALUE, {191}}}},
                                              {scCTRL_CTRLSET, {{5, {192}}, {scPARAM_VALUE, {192}}}}}));
    EXPECT_EQ(script.records[3].state, 8);
    // The sound value `S5, 2` becomes 5, then 191 (a zero) for the S prefix, then 2.
    EXPECT_EQ(script.records[4].controllers,
              (std::vector<DecodedController>{{scCTRL_PLAYSND, {{5, {192}}, {scPARAM_VALUE, {31, 5, 191, 31, 2}}}}}));
    // The converter prints Shift-JIS while this source is UTF-8, so each text is converted before
    // the search. Reports quote the script line in upper case, which is why `bogus = 1` is looked
    // for as BOGUS = 1.
    for (const char* message : {"知らないプロパティです。\nこの行は変換できませんでした。\nUnknown property. I ignored this line.\nBOGUS = 1\n",
                                "= がありません。\nnot exist \"=\".\nATTACK 5\n",
                                "S,C,A,L,Uで指定してください\nこの行は変換できませんでした。\nTYPE = X\n",
                                "知らないStateControlerです。\nこの行は変換できませんでした。\nTYPE = NOTHING\n",
                                "]がありません。[STATEDEF 7 X]\n",
                                "Error StateNo.0 SkipLine:TRIGGER1 = 1 1 \n",
                                "Error StateNo.0 SkipLine:ELEM = 5 \n"})
        EXPECT_NE(run.output.find(Utf8ToShiftJis(message)), std::string::npos) << message;
}

// The exit code tells which stage failed: 254 for the constants file, 253 for the state file. A
// [State] ahead of any statedef is fatal, unlike the one after the refused [Statedef 7 x] above,
// which still had state 0 to join.
TEST(CharacterConversion, FilesThatFailTheRun) {
    const struct {
        const char* what;
        const char* cns;  // null: no constants file
        const char* st;
        int exitCode;
        const char* message;
    } cases[] = {
        {"missing constants file", nullptr, "[Statedef 0]\n", 254, "file not found [FOO.CNS]\n"},
        {"constants expression", "[Data]\nlife = 10 +\n", "[Statedef 0]\n", 254, ""},
        {"empty state file", "", "", 253, "chars\\foo\\FOO.STの変換に失敗しました。"},
        {"controller before any statedef", "", "[State 0]\ntype = CtrlSet\nvalue = 1\n[Statedef 0]\n", 253,
         "chars\\foo\\FOO.STの変換に失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps a foo.bin or foo.cns of the previous case from deciding
        // the result.
        TempDir dir;
        WriteCharacter(dir, kDef, c.cns ? c.cns : "", c.st);
        // WriteCharacter always creates foo.cns, so the case without one has to delete it again
        // before the converter runs.
        if (!c.cns) std::remove((dir.Path() + "chars/foo/foo.cns").c_str());
        const ConverterRunResult run = Convert(dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(Utf8ToShiftJis(c.message)), std::string::npos) << run.output;
        EXPECT_EQ(ReadFileBytes(dir.Path() + "foo.bin"), kFailedHeader);
    }
}

// The sample character of the data folder converts cleanly: no line refused or dropped,
// every statedef and controller present.
TEST(CharacterConversion, SampleCharacterConvertsCleanly) {
    TempDir dir;
    CopySampleScripts(dir, QM_SOURCE_DIR "/data/", "kestrel");
    const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"kestrel", "kestrel.bin"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // An exit code of 0 does not prove a clean conversion, since refused lines also end with 0.
    // Both report texts are searched because a line dropped inside a state says SkipLine and a
    // refused property or type says the Japanese sentence.
    EXPECT_EQ(run.output.find("SkipLine"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(Utf8ToShiftJis("この行は変換できませんでした。")), std::string::npos) << run.output;
    DecodedScript script;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(ReadFileBytes(dir.Path() + "kestrel.bin"), script, error)) << error;
    EXPECT_EQ(script.constants.size(), 45u) << "one block per key line";
    std::vector<int32_t> statedefs;
    size_t controllers = 0;
    for (const DecodedRecord& r : script.records) {
        // Records of kind 0 are the statedefs; controllers are added up over the records of every
        // kind.
        if (r.kind == 0) statedefs.push_back(r.state);
        controllers += r.controllers.size();
    }
    // core.cns first, then common.st, the state file and the command file's state -1.
    ASSERT_FALSE(statedefs.empty());
    // The first and last numbers check the order in which the files are joined, the totals below
    // that nothing was lost. Adding a statedef or controller to the sample character or to the
    // shared files means updating those totals.
    EXPECT_EQ(statedefs.front(), -10);
    EXPECT_EQ(statedefs.back(), -1);
    EXPECT_EQ(statedefs.size(), 59u);
    EXPECT_EQ(controllers, 203u);
}
