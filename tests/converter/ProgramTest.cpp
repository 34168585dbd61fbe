// ProgramTest.cpp -- the ravelbind program as a user runs it: arguments, searches,
// messages and exit codes, and what it leaves in the output file.
#include "converter/ConverterMessages.h"
#include "converter/FileSearch.h"
#include "converter/StateMessages.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/TempDir.h"

#include "compat/ShiftJis.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the converter in `folder` with `args` (after the program path).
ConverterRunResult RunConverter(const std::string& folder, const std::vector<std::string>& args) {
    return RunConverterProgram(QM_CONVERTER_PATH, folder, args);
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

std::string Formatted(Msg id, const std::string& argument) {
    std::vector<char> buffer(MessageText(id).size() + argument.size() + 1);
    std::snprintf(buffer.data(), buffer.size(), MessageText(id).c_str(), argument.c_str());
    return buffer.data();
}

const std::string kFailedHeader = "SCRIPT  ----";

}  // namespace

// Every message is kept as bytes beside its text: the bytes must be that text in CP932.
TEST(Program, MessageBytesAreTheirTextsInShiftJis) {
    for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
        const Msg id = static_cast<Msg>(i);
        EXPECT_EQ(MessageText(id), Utf8ToShiftJis(MessageSourceText(id))) << "message " << i;
    }
    for (int i = 0; i < static_cast<int>(StateMsg::Count); ++i) {
        const StateMsg id = static_cast<StateMsg>(i);
        EXPECT_EQ(StateMessageText(id), Utf8ToShiftJis(StateMessageSourceText(id))) << "state message " << i;
    }
}

TEST(Program, WrongArgumentCountPrintsUsage) {
    const std::string usage = Formatted(Msg::Usage, QM_CONVERTER_PATH);
    // "コンバート" as Shift-JIS bytes, right after "infile  : ".
    EXPECT_NE(usage.find("  infile  : \x83\x52\x83\x93\x83\x6F\x81\x5B\x83\x67"), std::string::npos);
    EXPECT_EQ(usage.rfind("Ravelbind ver.20061109\n" + std::string(QM_CONVERTER_PATH) + " infile outfile\n", 0), 0u);
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"foo"},
                             std::vector<std::string>{"foo", "foo.bin", "extra"}}) {
        TempDir dir;
        const ConverterRunResult run = RunConverter(dir.Path(), args);
        EXPECT_EQ(run.exitCode, 255);
        EXPECT_EQ(run.output, usage);
        EXPECT_TRUE(Entries(dir.Path()).empty()) << "no output file is created";
    }
}

TEST(Program, MissingCharacter) {
    TempDir dir;
    dir.MakeFolder("chars/foo");  // a folder, but no definition in it
    const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "foo.bin"});
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_EQ(run.output, Utf8ToShiftJis("変換するファイルが見つかりませんでした。ファイル名を確認してください。\n"
                                         "File not found. Please check file name.foo"));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"chars"}) << "no output file is created";
}

// Each layout holds one definition without a constants entry; its [Files] line names
// where it was found, and the run stops at the missing entry with the 12-byte header.
TEST(Program, DefinitionSearchCandidates) {
    const struct {
        const char* definition;
        const char* argument;
        const char* otherFolder;  // a folder that must not be taken for the definition
    } cases[] = {
        {"foo", "foo", nullptr},
        {"chars/foo", "foo", nullptr},
        {"chars/foo/foo.def", "foo", "chars/foo"},
        {"chars/kfm/kfm.def", "KFM", "chars/kfm"},
        {"elsewhere/x.def", "elsewhere\\x.def", nullptr},
    };
    const std::string noCns = Utf8ToShiftJis("DEFファイルにCNSファイルが定義されていません。");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        TempDir dir;
        if (c.otherFolder) dir.MakeFolder(c.otherFolder);
        dir.Write(c.definition, std::string("[Files]\nwhere = ") + c.definition + "\n");
        const ConverterRunResult run = RunConverter(dir.Path(), {c.argument, "out.bin"});
        EXPECT_EQ(run.exitCode, 254);
        std::string where = c.definition;
        for (char& ch : where) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_NE(run.output.find("WHERE = " + where + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.substr(run.output.size() - noCns.size()), noCns);
        EXPECT_EQ(ReadFileBytes(dir.Path() + "out.bin"), kFailedHeader);
    }
}

TEST(Program, FailuresLeaveOnlyTheHeader) {
    const struct {
        const char* what;
        std::string definition;
        int exitCode;
    } cases[] = {
        {"unquoted name", "[Info]\nname = foo\n[Files]\ncns = foo.cns\n", 255},
        {"empty definition", "", 255},
        {"constants that cannot be converted", "[Files]\ncns = foo.cns\nstcommon = common1.cns\ncmd = foo.cmd\n", 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("chars/foo/foo.def", c.definition);
        dir.Write("chars/foo/foo.cns", "[Data]\nlife = (1\n");
        dir.Write("data/core.cns", "; shared states\n");
        const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "foo.bin"});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(ReadFileBytes(dir.Path() + "foo.bin"), kFailedHeader);
    }
}

TEST(Program, OutputThatCannotBeCreated) {
    TempDir dir;
    dir.Write("chars/foo/foo.def", "[Files]\ncns = foo.cns\n");
    const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "missing/foo.bin"});
    EXPECT_EQ(run.exitCode, 254);
    EXPECT_EQ(run.output, Formatted(Msg::OutputFailed, "missing/foo.bin"));
    EXPECT_NE(run.output.find("I can't open/write file.\n"), std::string::npos);
}

TEST(Program, InputFileSearchCandidates) {
    EXPECT_EQ(InputFileCandidates("foo.cns", "foo"),
              (std::vector<std::string>{"foo.cns", "chars\\foo.cns", "chars\\foo\\foo.cns", "data\\foo.cns"}));
    TempDir dir;
    const ScopedWorkingFolder inDir(dir.Path());
    ASSERT_TRUE(inDir.Entered());
    dir.MakeFolder("FOO.CNS");  // a folder of the name as written does not count
    EXPECT_EQ(SearchInputFile("FOO.CNS", "foo"), "FOO.CNS") << "none found: the name as written";
    dir.Write("data/foo.cns", "");
    EXPECT_EQ(SearchInputFile("FOO.CNS", "foo"), "data\\FOO.CNS");
    dir.Write("chars/foo/foo.cns", "");
    EXPECT_EQ(SearchInputFile("FOO.CNS", "foo"), "chars\\foo\\FOO.CNS");
    dir.Write("chars/foo.cns", "");
    EXPECT_EQ(SearchInputFile("FOO.CNS", "foo"), "chars\\FOO.CNS");
}

namespace {

// A character chars/foo whose definition names `files` (lines of [Files]); every file
// it could name exists and holds one statedef numbered after it, and data/core.cns
// holds statedef 5150.
void WriteNamedCharacter(const TempDir& dir, const std::string& files) {
    dir.Write("chars/foo/foo.def", "[Info]\nname = \"A\"\n[Files]\n" + files);
    dir.Write("chars/foo/foo.cns", "[Data]\nlife = 1000\n");
    dir.Write("data/core.cns", "[Statedef 5150]\n");
    dir.Write("chars/foo/common.cns", "[Statedef 100]\n");
    dir.Write("chars/foo/foo.st", "[Statedef 200]\n");
    for (int n = 0; n < 16; ++n)
        dir.Write("chars/foo/st" + std::to_string(n) + ".st", "[Statedef " + std::to_string(300 + n) + "]\n");
    dir.Write("chars/foo/foo.cmd", "[Statedef -1]\n");
}

// The paths of the "...をコンバートしています" lines, in the order they were printed
// (the fixtures' paths hold no blank).
std::vector<std::string> ConvertedPaths(const std::string& output) {
    const std::string suffix = Utf8ToShiftJis("をコンバートしています") + "\n";
    std::vector<std::string> paths;
    size_t start = 0;
    for (size_t at; (at = output.find(suffix, start)) != std::string::npos; start = at + suffix.size()) {
        // The path follows a line break, or the "Size:%d " trace of the file before.
        const size_t before = at == 0 ? std::string::npos : output.find_last_of(" \n", at - 1);
        const size_t from = std::max(before == std::string::npos ? 0 : before + 1, start);
        paths.push_back(output.substr(from, at - from));
    }
    return paths;
}

bool IsCharacterDevice(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

// Only ST and ST3 of the numbered files are named: the run converts the constants,
// core.cns, STCOMMON, ST, ST3 and CMD in this order, each found by the search, and
// writes their records in the same order.
TEST(Program, FilesAreConvertedInTheirFixedOrder) {
    TempDir dir;
    WriteNamedCharacter(dir, "cmd = foo.cmd\nst3 = st3.st\nst = foo.st\ncns = foo.cns\nstcommon = common.cns\n");
    const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "foo.bin"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ConvertedPaths(run.output),
              (std::vector<std::string>{"chars\\foo\\FOO.CNS", "data\\core.cns", "chars\\foo\\COMMON.CNS",
                                        "chars\\foo\\FOO.ST", "chars\\foo\\ST3.ST", "chars\\foo\\FOO.CMD"}));
    const std::string bytes = ReadFileBytes(dir.Path() + "foo.bin");
    DecodedScript script;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(bytes, script, error)) << error;
    EXPECT_EQ(script.lengthField, bytes.size()) << "the length at offset 8 is the file's size";
    std::vector<int32_t> states;
    for (const DecodedRecord& r : script.records) states.push_back(r.state);
    EXPECT_EQ(states, (std::vector<int32_t>{5150, 100, 200, 303, -1}));
}

// The required entries and the shared core.cns: each failure prints its message, ends
// the run with -3 and leaves the 12-byte header. A missing CMD entry is found only
// after the state files were converted.
TEST(Program, RequiredFilesThatFailTheRun) {
    const struct {
        const char* what;
        std::string files;
        bool removeCore;
        std::string message;
        std::vector<std::string> converted;
    } cases[] = {
        {"no STCOMMON entry", "cns = foo.cns\nst = foo.st\ncmd = foo.cmd\n", false,
         Utf8ToShiftJis("DEFファイルにSTCOMMONファイルが定義されていません。\nUndefined StCommon\n"),
         {"chars\\foo\\FOO.CNS", "data\\core.cns"}},
        {"no CMD entry", "cns = foo.cns\nstcommon = common.cns\nst = foo.st\nst15 = st15.st\n", false,
         Utf8ToShiftJis("DEFファイルにCMDファイルが定義されていません。\nUndefined Cmd\n"),
         {"chars\\foo\\FOO.CNS", "data\\core.cns", "chars\\foo\\COMMON.CNS", "chars\\foo\\FOO.ST",
          "chars\\foo\\ST15.ST"}},
        {"no core.cns", "cns = foo.cns\nstcommon = common.cns\ncmd = foo.cmd\n", true,
         Utf8ToShiftJis("data\\core.cnsファイルが見つかりません。"), {"chars\\foo\\FOO.CNS", "data\\core.cns"}},
        {"a named file that is missing", "cns = foo.cns\nstcommon = common.cns\nst2 = nowhere.st\ncmd = foo.cmd\n",
         false, Utf8ToShiftJis("NOWHERE.STの変換に失敗しました。"),
         {"chars\\foo\\FOO.CNS", "data\\core.cns", "chars\\foo\\COMMON.CNS", "NOWHERE.ST"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteNamedCharacter(dir, c.files);
        if (c.removeCore) std::remove((dir.Path() + "data/core.cns").c_str());
        const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "foo.bin"});
        EXPECT_EQ(run.exitCode, 253);
        ASSERT_GE(run.output.size(), c.message.size());
        EXPECT_EQ(run.output.substr(run.output.size() - c.message.size()), c.message) << run.output;
        EXPECT_EQ(ConvertedPaths(run.output), c.converted);
        EXPECT_EQ(ReadFileBytes(dir.Path() + "foo.bin"), kFailedHeader);
    }
}

// A final write that fails (a full disk) is reported with the output message and -3.
TEST(Program, FailedFinalWriteEndsWithMinusThree) {
    if (!IsCharacterDevice("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    WriteNamedCharacter(dir, "cns = foo.cns\nstcommon = common.cns\ncmd = foo.cmd\n");
    const ConverterRunResult run = RunConverter(dir.Path(), {"foo", "/dev/full"});
    EXPECT_EQ(run.exitCode, 253);
    const std::string message = Formatted(Msg::OutputFailed, "/dev/full");
    ASSERT_GE(run.output.size(), message.size());
    EXPECT_EQ(run.output.substr(run.output.size() - message.size()), message);
}
