// Command files: the line scanner, reading modes and defaults, step compilation, bounds
// and filing.
#include "engine/actors/commands/CommandLexer.h"
#include "engine/platform/input/InputState.h"
#include "tests/actors/commands/CommandTestUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Token {
    int kind;
    std::string text;
    bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }
};

std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << "(" << LexTokenKindName(t.kind) << " '" << t.text << "')";
}

std::vector<Token> Scan(const std::string& line) {
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    CommandLexer lexer;
    lexer.Attach(stream);
    std::vector<Token> tokens;
    for (int guard = 0; guard < 64; ++guard) {
        const LexToken& t = lexer.NextToken();
        tokens.push_back({t.kind, t.text});
        if (t.kind == kLexEnd) break;
    }
    SDL_RWclose(stream);
    return tokens;
}

TEST(CommandLexerTest, ScansTheTokensOfCommandLines) {
    const struct {
        std::string line;
        std::vector<Token> tokens;
    } cases[] = {
        {"name = \"qcf x\"", {{kLexWord, "name"}, {kLexEquals, "="}, {kLexQuoted, "qcf x"}, {kLexEnd, ""}}},
        {"command=~D,DF ,\tx+y",
         {{kLexWord, "command"}, {kLexEquals, "="}, {kLexWord, "~D"}, {kLexComma, ","},
          {kLexWord, "DF"}, {kLexComma, ","}, {kLexWord, "x+y"}, {kLexEnd, ""}}},
        {"  [Command] rest", {{kLexSection, "Command"}, {kLexWord, "rest"}, {kLexEnd, ""}}},
        {"[Statedef -1", {{kLexSection, "Statedef -1"}, {kLexEnd, ""}}},
        // A quote does not end a word; an unclosed quote runs to the end.
        {"a\"b \"c d", {{kLexWord, "a\"b"}, {kLexQuoted, "c d"}, {kLexEnd, ""}}},
        // The byte after a Shift-JIS lead byte stays with it, even a comma or "=".
        {"\x82,x=\x81=", {{kLexWord, "\x82,x"}, {kLexEquals, "="}, {kLexWord, "\x81="}, {kLexEnd, ""}}},
        {"", {{kLexEnd, ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Scan(c.line), c.tokens) << c.line;
}

struct Step {
    int kind;
    int count;
    uint32_t keys;
    bool operator==(const Step& o) const { return kind == o.kind && count == o.count && keys == o.keys; }
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << std::hex << "{kind 0x" << s.kind << std::dec << ", count " << s.count << std::hex
               << ", keys 0x" << s.keys << "}" << std::dec;
}

std::vector<Step> StepsOf(const Command& command) {
    std::vector<Step> steps;
    for (const CommandStep& s : command.steps) steps.push_back({s.kind, s.count, s.keys});
    return steps;
}

TEST(CommandFileTest, CompilesElementsIntoSteps) {
    const struct {
        std::string elements;
        std::vector<Step> steps;
    } cases[] = {
        {"~D, DF, F, x", {{1, 1, kInputDirD}, {0, 1, kInputDirDF}, {0, 1, kInputDirF}, {0, 1, kInputX}}},
        {"~30$B, F, a", {{1, 30, kInputLeft}, {0, 1, kInputDirF}, {0, 1, kInputA}}},
        {"a, a", {{0, 1, kInputA}, {0x81, 1, kInputA}, {0x80, 1, kInputA}}},
        {">a, >a", {{0x80, 1, kInputA}, {0x81, 1, kInputA}, {0x80, 1, kInputA}}},
        {"/F", {{2, 1, kInputDirF}}},
        {"/>UB, ~0DB", {{0x82, 1, kInputDirUB}, {1, 1, kInputDirDB}}},
        {"$U, $D, $F", {{0, 1, kInputUp}, {0, 1, kInputDown}, {0, 1, kInputRight}}},
        {"a+b+c+x+y+z+s", {{0, 1, 0x20u | 0x80u | 0x200u | 0x40u | 0x10u | 0x100u | 0x1000u}}},
        // Blanks inside an element do not split it; an empty element is no step.
        {"x + y,, UF", {{0, 1, kInputX | kInputY}, {0, 1, kInputDirUF}}},
        // The count keeps its low 16 bits.
        {"~65537a", {{1, 1, kInputA}}},
        // Rejected elements are dropped, the rest of the command stays.
        {"UD, a, FB, ~/b, $DF, $UB, c", {{0, 1, kInputA}, {0, 1, kInputC}}},
        // Lower-case directions and unknown characters are ignored.
        {"d+f+a", {{0, 1, kInputA}}},
    };
    for (const auto& c : cases) {
        auto file = CommandsFromText(CommandBlock("t", c.elements));
        ASSERT_EQ(file->commandList.size(), 1u);
        EXPECT_EQ(StepsOf(*file->commandList[0]), c.steps) << c.elements;
    }
}

TEST(CommandFileTest, CompileStepNeedsACommand) {
    CommandFile file;
    EXPECT_FALSE(file.CompileStep("a"));
    file.ParseLine("[Command]");
    EXPECT_TRUE(file.CompileStep("a"));
    EXPECT_FALSE(file.CompileStep("U+D"));
    EXPECT_EQ(file.commandList[0]->steps.size(), 1u);
}

TEST(CommandFileTest, ReadsTimesFromDefaultsAndCommandKeys) {
    const struct {
        std::string text;
        int time, bufferTime;
    } cases[] = {
        {CommandBlock("t", "a"), 15, 1},
        {"[Defaults]\ncommand.time = 20\ncommand.buffer.time = 4\n" + CommandBlock("t", "a"), 20, 4},
        {"[Defaults]\ncommand.time = 5000\ncommand.buffer.time = 0\n" + CommandBlock("t", "a"), 1200, 1},
        {"[Defaults]\ncommand.time = -3\ncommand.buffer.time = 99\n" + CommandBlock("t", "a"), 1, 30},
        // The section and key names of defaults are looked up without case; a later
        // line replaces an earlier one.
        {"[defaults]\nCommand.Time = 9\nCommand.Time = 11\n" + CommandBlock("t", "a"), 11, 1},
        // Of keys that differ only in case, the first in byte order counts, as for
        // every other lookup of a text file.
        {"[Defaults]\ncommand.time = 9\nCOMMAND.TIME = 20\n" + CommandBlock("t", "a"), 20, 1},
        // Defaults placed after the command change nothing.
        {CommandBlock("t", "a") + "[Defaults]\ncommand.time = 30\n", 15, 1},
        // Command keys are not clamped; a value beyond 16 bits wraps.
        {CommandBlock("t", "a", "time = 5000\nbuffer.time = 0\n"), 5000, 0},
        {CommandBlock("t", "a", "time = 40000\n"), -25536, 1},
        // A lone hold forces a buffer time of 1; a later buffer.time line overrides it.
        {"[Defaults]\ncommand.buffer.time = 6\n" + CommandBlock("t", "/F"), 15, 1},
        {"[Defaults]\ncommand.buffer.time = 6\n" + CommandBlock("t", "/F", "buffer.time = 3\n"), 15, 3},
        {"[Defaults]\ncommand.buffer.time = 6\n" + CommandBlock("t", "/F, a"), 15, 6},
        // Command keys are matched with case; a value of the wrong kind is ignored.
        {CommandBlock("t", "a", "Time = 40\nbuffer.time = \"3\"\n"), 15, 1},
    };
    for (const auto& c : cases) {
        auto file = CommandsFromText(c.text);
        ASSERT_EQ(file->commandList.size(), 1u) << c.text;
        EXPECT_EQ(file->commandList[0]->time, c.time) << c.text;
        EXPECT_EQ(file->commandList[0]->bufferTime, c.bufferTime) << c.text;
        EXPECT_EQ(file->commandList[0]->remaining, 0);
    }
}

TEST(CommandFileTest, NamesMustBeQuotedAndKeyedInLowerCase) {
    auto file = CommandsFromText(
        "[Command]\nname = \"first\"\nName = \"capital\"\nname = bare\ncommand = a\n"
        "[command]\nname = \"\x82\xA0 x\"\n");
    ASSERT_EQ(file->commandList.size(), 2u);
    EXPECT_EQ(file->commandList[0]->name, "first");
    EXPECT_EQ(file->commandList[1]->name, "\x82\xA0 x");
}

TEST(CommandFileTest, SkipsTheStatePartUntilTheNextCommandBlock) {
    auto file = CommandsFromText(
        "name = \"before any block\"\ncommand = a\n" + CommandBlock("one", "a") +
        "[Statedef -1]\n[Defaults]\ncommand.time = 40\n[State -1, x]\ntrigger1 = 1\n"
        "[Command]x\nname = \"two\"\ncommand = b\n" +
        "[Other]\nname = \"kept\", plain\n[Command]\ncommand = c\n");
    ASSERT_EQ(file->commandList.size(), 3u);
    EXPECT_EQ(file->commandList[0]->name, "one");
    EXPECT_EQ(file->commandList[1]->name, "two");  // "[Command]x" starts a block again
    EXPECT_EQ(file->commandList[1]->time, 15);     // [Defaults] of the state part is unread
    EXPECT_EQ(file->commandList[2]->name, "");
    EXPECT_EQ(StepsOf(*file->commandList[2]), (std::vector<Step>{{0, 1, kInputC}}));
    EXPECT_EQ(file->Find("Defaults", "command.time"), nullptr);
    // Other sections' key lines are kept but change nothing.
    ASSERT_NE(file->Find("Other", "name"), nullptr);
    EXPECT_EQ(*file->Find("Other", "name"), (TextParser::Values{"kept", "plain"}));
}

TEST(CommandFileTest, BoundsTheCommandsAndTheirSteps) {
    std::string text;
    for (int i = 0; i < CommandFile::kMaxCommands + 5; ++i) text += CommandBlock("c" + std::to_string(i), "a");
    std::string many;
    for (int i = 0; i < CommandFile::kMaxCommandSteps + 20; ++i) many += "b,";
    text += "command = " + many + "\n";  // belongs to a dropped block: read nowhere
    auto file = CommandsFromText(text);
    ASSERT_EQ(file->commandList.size(), static_cast<size_t>(CommandFile::kMaxCommands));
    EXPECT_EQ(file->commandList.back()->steps.size(), 1u);

    // Repeated presses add a strict release each time; elements past the limit are dropped.
    auto steps = CommandsFromText(CommandBlock("long", many + "x"));
    EXPECT_EQ(steps->commandList[0]->steps.size(), static_cast<size_t>(CommandFile::kMaxCommandSteps));
    EXPECT_EQ(steps->commandList[0]->steps.back().keys, kInputB);
}

TEST(CommandFileTest, FilesEachCommandUnderItsLastStepsLowestBit) {
    const struct {
        std::string elements;
        int group, bit;  // group -1: not filed
    } cases[] = {
        {"D, a+b", 0, 5},      {"x, ~D", 1, 17},    {"/x", 2, 6},   {">$B", 0, 2},
        {"s", 0, 12},          {"~>c+UF", 1, 9},    {"/DB", 2, 23}, {"+", -1, 0},
    };
    for (const auto& c : cases) {
        auto file = CommandsFromText(CommandBlock("t", c.elements));
        const Command* command = file->commandList[0].get();
        int filed = 0;
        for (int group = 0; group < CommandFile::kIndexGroupCount; ++group) {
            for (int bit = 0; bit < CommandFile::kIndexBitCount; ++bit) {
                for (const Command* listed : file->IndexList(group, bit)) {
                    ASSERT_EQ(listed, command);
                    EXPECT_EQ(group, c.group) << c.elements;
                    EXPECT_EQ(bit, c.bit) << c.elements;
                    ++filed;
                }
            }
        }
        EXPECT_EQ(filed, c.group < 0 ? 0 : 1) << c.elements;
    }
    // Filing twice does not file twice.
    auto file = CommandsFromText(CommandBlock("t", "a"));
    file->BuildCommandIndex();
    EXPECT_EQ(file->IndexList(0, 5).size(), 1u);
}

TEST(CommandFileTest, LoadsFromDiskAndReadsAMissingFileAsEmpty) {
    TempDir dir;
    const std::string path = dir.Path() + "/kfm.cmd";
    std::ofstream(path) << "; moves\r\n[Command] ; the first\r\nname = \"punch\"\r\ncommand = x\r\n";
    auto file = LoadCommandFile(path);
    ASSERT_EQ(file->commandList.size(), 1u);
    EXPECT_EQ(file->commandList[0]->name, "punch");
    EXPECT_EQ(file->IndexList(0, 6).size(), 1u);
    EXPECT_TRUE(LoadCommandFile(dir.Path() + "/missing.cmd")->commandList.empty());
}

}  // namespace
