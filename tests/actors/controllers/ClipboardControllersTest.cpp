// DISPLAYTOCLIPBOARD, APPENDTOCLIPBOARD and CLEARCLIPBOARD, from converted state lines:
// the formatter's conversions and escapes, and the clipboard's bounds.
#include "tests/actors/controllers/EffectsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ClipboardControllers = EffectsTest;

// Row i becomes state i of one converted script. A row whose params is "" gets no PARAMS line at
// all, so its conversions have no value to take: "%d" alone then shows NoParams.
struct FormatRow {
    std::string text;    // the TEXT line's value as the state file writes it
    std::string params;  // the PARAMS line's value, or "" for none
    std::string shown;
};

// All rows share one script and one character, and LIFE and LIFEMAX are read when the state runs,
// so the first row shows the 700 and 1000 set on the player below.
TEST_F(ClipboardControllers, FormatterConversionsAndEscapes) {
    const std::vector<FormatRow> rows = {
        {"\"life %d of %d\"", "life, lifemax", "life 700 of 1000"},
        {"\"%d\"", "2.7", "2"},
        {"\"%i\"", "-3.9", "-3"},
        {"\"%d\"", "\"12abc\"", "12"},
        {"\"%x %X\"", "255, 255", "ff FF"},
        {"\"%x\"", "-1", "ffffffff"},
        {"\"%f|%f\"", "1.5, 2", "1.500000|2.000000"},
        {"\"%s/%s/%s\"", "\"str\", 7, 1.5", "str/7/1.500000"},
        {"\"%s %s\"", "7", "7 NoParams"},
        {"\"%d\"", "", "NoParams"},
        {"\"%s\"", "1 / 0", "SFalse"},
        {"\"100%%\"", "", "100%"},
        {"\"%q\"", "5", "%q"},
        {"\"50%\"", "", "50%"},
        {"\"a\\nb\"", "", "a\r\nb"},
        {"\"a\\tb\"", "", "a\tb"},
        {"\"a\\\\b\"", "", "a\\b"},
        {"\"a\\qb\"", "", "a\\qb"},
        {"\"x\\\"", "", "x\\"},
        {"\"\x82%d\"", "5", "\x82%d"},  // a Shift-JIS pair is copied, never examined
        {"\"ab\x82\"", "", "ab\x82"},
        {"42", "", "42"},
        {"1.5", "", "1.500000"},
        {"\"%d%%\"", "\"%d\"", "0%"},  // a parameter's text is data, never a format
        {"\"%s\"", "\"%s%s%n\"", "%s%s%n"},
    };
    std::vector<std::string> lines;
    for (const FormatRow& r : rows) {
        std::string line = "type = DisplayToClipboard\ntext = " + r.text;
        if (!r.params.empty()) line += "\nparams = " + r.params;
        lines.push_back(line);
    }
    ConvertedStates states(lines);
    // Stops here if the converter refused a row, since the runs below need the loaded image.
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    self.life = 700;
    self.lifeMax = 1000;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Leftover text makes the check strict: a controller that appended would show "old" in
        // front, and one that wrote nothing would leave "old" alone.
        self.clipboardText = "old";
        // The run must succeed for odd input too: a missing parameter, a none value or an unknown
        // conversion changes the text but does not end the state.
        EXPECT_TRUE(states.Run(self, static_cast<int>(i))) << rows[i].text;
        EXPECT_EQ(self.clipboardText, rows[i].shown) << rows[i].text << " with " << rows[i].params;
    }
}

// The bound applies to the finished text, after escapes and conversions have lengthened it, and
// the text is shortened rather than refused.
TEST_F(ClipboardControllers, TextIsCutToTheClipboardsRoom) {
    const std::string longText(5000, 'a');
    ConvertedStates states({
        "type = DisplayToClipboard\ntext = \"" + longText + "\"",
        "type = DisplayToClipboard\ntext = \"%f%f%f\"\nparams = 10.0 ** 38, 10.0 ** 38, 10.0 ** 38",
        "type = DisplayToClipboard\ntext = \"" + std::string(4090, 'b') + "\\n\\n\\n\"",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(self.clipboardText, std::string(kClipboardCapacity - 1, 'a'));
    ASSERT_TRUE(states.Run(self, 1));
    // Three values of 39 integer digits each still fit, so the length is exactly three times one
    // formatted value, with nothing cut.
    EXPECT_EQ(self.clipboardText.size(), 3u * FormatScriptFloat(1e38f).size());
    ASSERT_TRUE(states.Run(self, 2));
    // Each \n grows to \r\n, so the text wants 4090 + 6 = 4096 characters. One is dropped, which
    // splits the last pair and leaves a lone \r at the end.
    EXPECT_EQ(self.clipboardText, std::string(4090, 'b') + "\r\n\r\n\r");
}

// States 1 and 2 carry a second controller, a VarSet, as a witness: vars[0] tells whether the run
// went on past the clipboard controller.
TEST_F(ClipboardControllers, AppendAddsAllOrNothingAndClearEmpties) {
    ConvertedStates states({
        "type = AppendToClipboard\ntext = \"%d\"\nparams = 12345",
        "type = AppendToClipboard\nparams = 1\n[State 0, 2]\ntrigger1 = 1\ntype = VarSet\nv = 0\nvalue = 1",
        "type = DisplayToClipboard\nparams = 1\n[State 0, 2]\ntrigger1 = 1\ntype = VarSet\nv = 0\nvalue = 2",
        "type = ClearClipboard",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    self.clipboardText = std::string(4084, 'c');
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(self.clipboardText.size(), 4089u) << "a sum below 4090 is appended";
    EXPECT_EQ(self.clipboardText.substr(4084), "12345");
    self.clipboardText = std::string(4085, 'c');
    // 4085 + 5 reaches 4090, so no part of the number is added, yet the run still returns true.
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(self.clipboardText, std::string(4085, 'c')) << "a sum of 4090 adds nothing";

    // Without TEXT: APPEND goes on with the state, DISPLAY ends it; neither writes.
    self.clipboardText = "kept";
    EXPECT_TRUE(states.Run(self, 1));
    EXPECT_EQ(self.vars[0].ToInt(), 1);
    EXPECT_FALSE(states.Run(self, 2));
    // Still the 1 from the run before: the VarSet to 2 in this state was not reached.
    EXPECT_EQ(self.vars[0].ToInt(), 1);
    EXPECT_EQ(self.clipboardText, "kept");

    ASSERT_TRUE(states.Run(self, 3));
    EXPECT_EQ(self.clipboardText, "");
}

}  // namespace
