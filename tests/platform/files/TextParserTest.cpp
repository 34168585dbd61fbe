// Text definition files: line splitting, comments, Shift-JIS pairs, file reading, lookups.
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/files/TextParser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every line it is given; returns `stopAt`'s result on that line.
class LineRecorder : public TextParser {
public:
    int ParseLine(const std::string& line) override {
        lines.push_back(line);
        return line == stopAt ? 7 : 0;
    }
    std::vector<std::string> lines;
    std::string stopAt = "\x01never";
};

// The lines of `text` read from a stream; reading the same text from memory must give
// the same lines and count.
LineRecorder LinesOf(const std::string& text) {
    LineRecorder parser;
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    parser.ReadLines(stream);
    SDL_RWclose(stream);
    LineRecorder inMemory;
    inMemory.ReadTextLines(text);
    EXPECT_EQ(inMemory.lines, parser.lines) << testing::PrintToString(text);
    EXPECT_EQ(inMemory.lineCount, parser.lineCount) << testing::PrintToString(text);
    return parser;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextParserReadLines, SplitsLinesAndCountsLineEnds) {
    struct Case {
        std::string text;
        Lines lines;
        int lineCount;
    } cases[] = {
        {"a\r\nb", {"a", "b"}, 2},
        {"a\nb", {"a", "b"}, 2},
        {"a\rb", {"a", "b"}, 2},
        {"a\n\rb", {"a", "b"}, 2},
        {"a\r\rb", {"a", "b"}, 2},
        {"a\n\nb", {"a", "b"}, 2},  // the blank line is part of the first line end
        {"a\n\n\nb", {"a", "b"}, 3},
        {"a\r\n\r\nb", {"a", "b"}, 3},
        {"a\nb\n", {"a", "b"}, 2},
        {"   \n", {"   "}, 1},               // blanks are passed on untrimmed
        {"\n\n;only a comment\n", {}, 2},    // empty and comment-only lines are not
        {"k=1;c\nj=2", {"k=1", "j=2"}, 2},
        {"k=\"a;b\"", {"k=\"a"}, 1},         // no quoting: ";" in quotes cuts too
        {"", {}, 0},
        {std::string("a\0b", 3), {std::string("a\0b", 3)}, 1},
    };
    for (const Case& c : cases) {
        LineRecorder parser = LinesOf(c.text);
        EXPECT_EQ(parser.lines, c.lines) << testing::PrintToString(c.text);
        EXPECT_EQ(parser.lineCount, c.lineCount) << testing::PrintToString(c.text);
    }
}

TEST(TextParserReadLines, KeepsShiftJisPairsWhole) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"\x81;x\n", {"\x81;x"}},             // the trail byte is never a comment
        {"\x95\\\n", {"\x95\\"}},
        {"\x95=\x81\x40\n", {"\x95=\x81\x40"}},
        {"a\x81", {"a\x81"}},                 // a lead byte at the end ends reading
        // A line end is never a trail byte: the line ends there.
        {"\x81\nb\nc", {"\x81", "b", "c"}},
        {"\x81\r\nb", {"\x81", "b"}},
        {"a;\x81\nb\nc", {"a", "b", "c"}},     // in a comment too
        // UTF-8 text: the last byte of this character is in the lead range.
        {"[Command]\nname = \"\xe3\x81\x82\"\ncommand = a\n",
         {"[Command]", "name = \"\xe3\x81\x82\"", "command = a"}},
        {"k = \xe3\x81\x82\r\n[Statedef 200]\r\n", {"k = \xe3\x81\x82", "[Statedef 200]"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinesOf(c.text).lines, c.lines) << testing::PrintToString(c.text);
    }
}

TEST(TextParserReadLines, NonZeroParseLineStopsReading) {
    LineRecorder parser;
    parser.stopAt = "b";
    TempDir dir;
    std::string path = dir.Write("t.def", "a\nb\nc\n");
    EXPECT_EQ(parser.Load(path), 7);
    EXPECT_EQ(parser.lines, (Lines{"a", "b"}));
}

TEST(TextParserLoad, MissingFileReadsAsEmpty) {
    TempDir dir;
    LineRecorder parser;
    EXPECT_EQ(parser.Load(dir.Path() + "missing.def"), 0);
    EXPECT_EQ(parser.Load(dir.Path()), 0);  // a folder is not a file
    EXPECT_TRUE(parser.lines.empty());
    EXPECT_EQ(parser.path, dir.Path());
}

TEST(TextParserLoad, LargeFileReadsTheSameInPlaceAndInMemory) {
    // Over 128 KiB, with every kind of line end, comments and Shift-JIS pairs.
    std::string text;
    for (int i = 0; text.size() < 200 * 1024; ++i) {
        text += "key" + std::to_string(i) + " = \x81\x5C" + std::to_string(i);
        text += (i % 3 == 0) ? "\r\n" : (i % 3 == 1) ? "\n\n" : " ; note\r";
    }
    text += "last";
    TempDir dir;
    const std::string path = dir.Write("big.def", text);
    LineRecorder inPlace;
    inPlace.Load(path);
    ResetConfig();
    dir.Write("kelto.cfg", "[Misc]\nBufferedRead = 1\n");
    GetConfig().Load(dir.Path() + "kelto.cfg");
    LineRecorder inMemory;
    inMemory.Load(path);
    EXPECT_EQ(inPlace.lines, inMemory.lines);
    EXPECT_EQ(inPlace.lineCount, inMemory.lineCount);
    EXPECT_EQ(inPlace.lines, LinesOf(text).lines);
    EXPECT_EQ(inPlace.lines.back(), "last");
}

TEST(TextParserLookup, ReadsValuesWithDefaults) {
    class Store : public TextParser {
    public:
        Store() {
            StoreReplace("Info@Speed", {"1.9", "word", "2"});
            StoreReplace("Info@name", {"Kung"});
        }
    } store;
    EXPECT_EQ(store.GetInt("Info", "Speed", 0, -1), 1);
    EXPECT_EQ(store.GetInt("Info", "Speed", 1, -1), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("Info", "Speed", 2, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("Info", "Speed", 0, -1.0f), 1.9f);
    EXPECT_EQ(store.GetInt("info", "SPEED", 0, -1), 1);  // case does not matter
    EXPECT_EQ(store.GetInt("Info ", "Speed", 0, -1), -1);  // blanks do
    EXPECT_EQ(store.GetInt("Info", "Speed", 3, -1), -1);
    EXPECT_TRUE(store.Has("Info", "name", 0));
    EXPECT_FALSE(store.Has("Info", "name", 1));
    EXPECT_STREQ(store.GetString("INFO", "Name", 0, nullptr), "Kung");
    const char* fallback = "fallback";
    EXPECT_EQ(store.GetString("Info", "missing", 0, fallback), fallback);  // the very pointer
    EXPECT_EQ(store.GetString("Info", "name", 1, fallback), fallback);
}

TEST(TextParserLookup, KeysDifferingInCaseFindTheFirstInByteOrder) {
    class Store : public TextParser {
    public:
        Store() {
            StoreReplace("Config@gamespeed", {"30"});
            StoreReplace("Config@GameSpeed", {"45"});
        }
    } store;
    EXPECT_EQ(store.entries.size(), 2u);
    EXPECT_EQ(store.GetInt("config", "gamespeed", 0, 0), 45);  // "G" sorts before "g"
}

TEST(TextParserReadLines, ShortReadsGiveTheSameLines) {
    // A stream that hands out at most three bytes per read, as a pipe may.
    struct Trickle {
        static int Read(SDL_RWops* rw, void* out, int size, int count) {
            auto* text = static_cast<std::string*>(rw->hidden.unknown.data1);
            int n = std::min<int>({size * count, 3, static_cast<int>(text->size())}) / size;
            text->copy(static_cast<char*>(out), n * size);
            text->erase(0, n * size);
            return n;
        }
        static int Seek(SDL_RWops*, int, int) { return -1; }
    };
    const std::string original = "a = 1\r\nbb = \x81\x5C;x\n\nccc\rlast";
    std::string remaining = original;
    SDL_RWops* rw = SDL_AllocRW();
    rw->read = Trickle::Read;
    rw->seek = Trickle::Seek;
    rw->hidden.unknown.data1 = &remaining;
    LineRecorder parser;
    parser.ReadLines(rw);
    SDL_FreeRW(rw);
    EXPECT_EQ(parser.lines, LinesOf(original).lines);
    EXPECT_EQ(parser.lines.size(), 4u);
}
