// SourceLinesTest.cpp -- the shared line splitter and the keyword maps.
#include "converter/KeywordMaps.h"
#include "converter/ScriptParams.h"
#include "converter/SourceLines.h"
#include "converter/TriggerKeywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callback returns 0 for every line, which keeps the splitter going to the end of the text.
std::vector<std::string> Lines(const std::string& text, QuoteMode mode) {
    std::vector<std::string> lines;
    SplitSourceLines(text, mode, [&](const std::string& line) {
        lines.push_back(line);
        return 0;
    });
    return lines;
}

}  // namespace

// The splitter cuts at ";", trims, drops lines left empty and folds to upper case; a last line
// without a line break still counts. Recognised quotes protect only the case of the text between
// them: a ";" inside them still cuts, so "a = \"q;uoted\"" ends after the q.
TEST(SourceLines, CutTrimAndFold) {
    using V = std::vector<std::string>;
    const struct {
        std::string text;
        QuoteMode mode;
        V lines;
    } cases[] = {
        {"  a = b\t \r\n\r\n\tc;x\nd", QuoteMode::Recognised, V{"A = B", "C", "D"}},
        {"name = \"Mixed Case\" x", QuoteMode::Recognised, V{"NAME = \"Mixed Case\" X"}},
        {"name = \"Mixed Case\" x", QuoteMode::Ignored, V{"NAME = \"MIXED CASE\" X"}},
        {"a = \"q;uoted\"", QuoteMode::Recognised, V{"A = \"q"}},
        {";only a comment\n   \n", QuoteMode::Recognised, V{}},
        // Shift-JIS pairs pass untouched, even a trail byte that is "a" or ";" or a blank.
        {"x\x83\x61 \x81;y", QuoteMode::Recognised, V{"X\x83\x61 \x81;Y"}},
        {"k = \x83\x20\n", QuoteMode::Recognised, V{"K = \x83\x20"}},
        // A stray lead byte before a line break does not join the lines.
        {"a\x83\nb", QuoteMode::Recognised, V{"A\x83", "B"}},
        {"end\x83", QuoteMode::Recognised, V{"END\x83"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.mode), c.lines) << c.text;
}

// The line that stops the split is itself counted, so `seen` is 2 and "c" is not delivered. The
// comparison uses "B" because lines arrive already folded.
TEST(SourceLines, FirstNonZeroResultStopsTheSplit) {
    int seen = 0;
    const int result = SplitSourceLines("a\nb\nc\n", QuoteMode::Recognised, [&](const std::string& line) {
        ++seen;
        return line == "B" ? -1 : 0;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(seen, 2);
}

// The sizes pin the keyword lists, so a keyword added or removed changes a number here. Keys are
// upper case, as the splitter delivers text, and a name not in the map gives -1. `maps` refers to
// the shared maps, so it must not be used for lookups after FreeKeywordMaps.
TEST(KeywordMaps, BuiltFromTheListsAndFreed) {
    BuildKeywordMaps();
    const KeywordMaps& maps = GetKeywordMaps();
    EXPECT_EQ(maps.controllers.size(), 98u);
    EXPECT_EQ(maps.triggers.size(), 148u);
    EXPECT_EQ(maps.params.size(), 244u);
    EXPECT_EQ(maps.statedefParams.size(), 16u);
    EXPECT_EQ(maps.constNames.size(), 58u);
    EXPECT_EQ(maps.getHitVarNames.size(), 36u);
    EXPECT_EQ(LookupKeyword(maps.controllers, "HITDEF"), 546);
    EXPECT_EQ(LookupKeyword(maps.params, "AFTERIMAGE.PALPOSTBRIGHT"), 1037);
    EXPECT_EQ(LookupKeyword(maps.statedefParams, "VELSET"), scSTATEDEF_VELSET);
    EXPECT_EQ(LookupKeyword(maps.triggers, "STATETIME"), scTRIGGER_STATETIME);
    EXPECT_EQ(LookupKeyword(maps.constNames, "VELOCITY.WALK.FWD.X"), 52);
    EXPECT_EQ(LookupKeyword(maps.getHitVarNames, "FALL.ENVSHAKE.DIR"), 35);
    EXPECT_EQ(LookupKeyword(maps.controllers, "hitdef"), -1) << "lookups are exact";
    FreeKeywordMaps();
    EXPECT_TRUE(GetKeywordMaps().controllers.empty());
}
