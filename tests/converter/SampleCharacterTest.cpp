// SampleCharacterTest.cpp -- the bundled fighters through the real ravelbind program:
// nothing refused, every statedef and controller in the output.
#include "compat/ShiftJis.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One record as the source files announce it: a statedef, or the controllers of one.
struct ExpectedRecord {
    int kind;  // 0 statedef, 1 state
    int32_t state;
    size_t controllers;
    bool operator==(const ExpectedRecord& o) const {
        return kind == o.kind && state == o.state && controllers == o.controllers;
    }
};

std::ostream& operator<<(std::ostream& out, const ExpectedRecord& r) {
    return out << (r.kind == 0 ? "statedef " : "state ") << r.state << " (" << r.controllers << ")";
}

bool StartsWithNoCase(const std::string& line, const char* prefix) {
    return strncasecmp(line.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

// The records a state file should give, read from its section headers alone: each
// [Statedef n] is a statedef record, and its [State ...] sections one state record.
void AppendExpectedRecords(const std::string& text, std::vector<ExpectedRecord>& out) {
    std::istringstream lines(text);
    std::string line;
    std::vector<ExpectedRecord> statedefs;
    std::vector<size_t> counts;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find(';'));
        line.erase(0, line.find_first_not_of(" \t"));
        if (StartsWithNoCase(line, "[Statedef ")) {
            statedefs.push_back({0, std::stoi(line.substr(10)), 0});
            counts.push_back(0);
        } else if (StartsWithNoCase(line, "[State ") && !counts.empty()) {
            ++counts.back();
        }
    }
    for (size_t i = 0; i < statedefs.size(); ++i) {
        out.push_back(statedefs[i]);
        if (counts[i] > 0) out.push_back({1, statedefs[i].state, counts[i]});
    }
}

// Copies one bundled fighter's text files and the shared state files into `dir`.
void CopyFighter(TempDir& dir, const std::string& name) {
    const std::string source = QM_SOURCE_DIR "/data/";
    for (const char* ext : {".def", ".cns", ".st", ".cmd"})
        dir.Write("chars/" + name + "/" + name + ext, ReadFileBytes(source + "chars/" + name + "/" + name + ext));
    for (const char* shared : {"core.cns", "common.st"}) dir.Write(std::string("data/") + shared, ReadFileBytes(source + shared));
}

}  // namespace

// Every bundled fighter converts through the real ravelbind with no line refused, and
// its compiled file holds every statedef and controller its files announce.
TEST(SampleCharacter, EveryBundledFighterConvertsWithNothingRefused) {
    const std::string source = QM_SOURCE_DIR "/data/";
    const struct {
        const char* name;
        std::vector<const char*> strings;  // helper names and commands that reach the string table
    } fighters[] = {
        {"harrier", {"gale rush", "feather dart", "holdfwd", "holdback"}},
        {"kestrel", {"iron fury", "Kestrel's hawk", "holddown", "holdup"}},
    };
    for (const auto& f : fighters) {
        SCOPED_TRACE(f.name);
        const std::string name = f.name;
        TempDir dir;
        CopyFighter(dir, name);
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {name, name + ".bin"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* refusal : {"SkipLine", "scFUNC_???????????????", "この行は変換できませんでした。",
                                    "知らないプロパティです。", "未知のセクションがあります。", "ステート番号が変です。",
                                    "]がありません。", "= がありません。", "で指定してください", "Undefined"})
            EXPECT_EQ(run.output.find(Utf8ToShiftJis(refusal)), std::string::npos) << refusal << "\n" << run.output;

        DecodedScript script;
        std::string error;
        ASSERT_TRUE(DecodeScriptFile(ReadFileBytes(dir.Path() + name + ".bin"), script, error)) << error;
        EXPECT_EQ(script.constants.size(), 45u) << "every constants key, once";

        // The program reads core.cns, the common file, the state file and the command file.
        std::vector<ExpectedRecord> expected;
        AppendExpectedRecords(ReadFileBytes(source + "core.cns"), expected);
        AppendExpectedRecords(ReadFileBytes(source + "common.st"), expected);
        for (const char* ext : {".st", ".cmd"})
            AppendExpectedRecords(ReadFileBytes(source + "chars/" + name + "/" + name + ext), expected);
        std::vector<ExpectedRecord> actual;
        for (const DecodedRecord& r : script.records)
            actual.push_back({r.kind, r.state, r.kind == 0 ? 0 : r.controllers.size()});
        EXPECT_EQ(actual, expected);
        EXPECT_GT(expected.size(), 100u);

        for (const char* text : f.strings) {
            bool found = false;
            for (const std::string& s : script.strings) found = found || s == text;
            EXPECT_TRUE(found) << text;
        }
    }
}
