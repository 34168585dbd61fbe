// ScriptFileTest.cpp -- the compiled file's layout, through the test-side writer and reader.
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptParams.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/ScriptImageBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The smallest complete character: NAME "A", no constants, [Statedef 0] type = S, and
// one CHANGESTATE with trigger1 = 1 and value = 0.
DecodedScript SmallCharacter() {
    DecodedScript s;
    s.strings = {"A"};
    // The 0 is an index into `strings`, so it names "A" only while that stays the first entry.
    s.info = {{kInfoName, {0}}};
    s.records = {StatedefRecord(0, {Block(scSTATEDEF_TYPE, {scFUNC_PUSH_INT16, 'S'})}),
                 StateRecord(0, {{scCTRL_CHANGESTATE,
                                  {Block(TriggerLineType(1), {scFUNC_PUSH_INT_ONE}),
                                   Block(scPARAM_VALUE, {scFUNC_PUSH_INT_ZERO})}}})};
    return s;
}

// Takes ints because a braced list of signed chars would refuse values above 0x7F, such as 0xAA,
// as narrowing; the cast keeps the low byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace

TEST(ScriptFile, SmallCharacterIsSeventyTwoBytes) {
    // Bytes 0 to 15 are the header: the magic, the length 0x48 = 72 with its low byte first, the
    // string count 1 and the mark 0xAAAA. The string's 4-byte offset is at 16 and "A" with its 0
    // byte at 20. Info runs from 22 to its end word at 26, constants are just the end word at 28,
    // and the records start at 30. A block's first word counts its id and code but not itself, so
    // the TYPE block starts with 3. The last three 0xFFFF words close the controller, the record
    // and the section.
    const std::string expected = Bytes({
        0x53, 0x43, 0x52, 0x49, 0x50, 0x54, 0x20, 0x20, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0xaa, 0xaa, 0x00, 0x00,
        0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x0b, 0x03, 0x1f, 0x00, 0x53, 0x00, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02,
        0x02, 0x00, 0x05, 0x00, 0xc0, 0x00, 0x02, 0x00, 0xd8, 0x04, 0xbf, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    });
    const std::string image = BuildScriptImage(SmallCharacter());
    EXPECT_EQ(image, expected);
    DecodedScript back;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(image, back, error)) << error;
    EXPECT_EQ(back.records, SmallCharacter().records);
    EXPECT_EQ(back.lengthField, 72u);
}

TEST(ScriptFile, EdgesOfTheLayoutRoundTrip) {
    DecodedScript s;
    s.strings = {"abc", "abcd", ""};
    s.info = {{kInfoPalDefaults, {}}, {kInfoAuthor, {2}}};
    // Id 9 comes twice, once without code, and block 45 has operand words equal to the end word
    // 0xFFFF, so a reader must go by the block's length word to get past it.
    s.constants = {Block(9, {31, 1000}), Block(9), Block(45, {32, 0xFFFF, 0xFFFF})};
    s.records = {StatedefRecord(-1), StateRecord(-1, {{scCTRL_NULL, {}}}), StatedefRecord(0x12345)};
    // The text starts at 28, after 16 header bytes and three 4-byte offsets.
    const std::string image = BuildScriptImage(s);
    // Strings take 4, 6 and 2 bytes; the code starts right after them.
    EXPECT_EQ(image.compare(28, 12, std::string("abc\0abcd\0\0\0\0", 12)), 0);
    DecodedScript back;
    std::string error;
    ASSERT_TRUE(DecodeScriptFile(image, back, error)) << error;
    EXPECT_EQ(back.strings, s.strings);
    EXPECT_EQ(back.info, s.info);
    EXPECT_EQ(back.constants, s.constants);
    EXPECT_EQ(back.records, s.records);
    // State -1 is the fixed field 0xFFFF 0xFFFF after the kind word, not an end word.
    const std::vector<uint16_t> words = EncodeSections(s);
    // The records take 4, 6 and 4 words and the section's end word 1, which makes the 15 counted
    // back here.
    const std::vector<uint16_t> states(words.end() - 15, words.end());
    EXPECT_EQ(states, (std::vector<uint16_t>{0, 0xFFFF, 0xFFFF, 0xFFFF,                 // statedef -1, empty
                                             1, 0xFFFF, 0xFFFF, 558, 0xFFFF, 0xFFFF,   // state -1: NULL
                                             0, 0x2345, 0x0001, 0xFFFF,                // statedef 0x12345
                                             0xFFFF}));
}

TEST(ScriptFile, NoStringsStartTheCodeAtSixteen) {
    const std::string image = BuildScriptImage(DecodedScript());
    // With nothing to write, the info, constants and states sections shrink to one end word each.
    EXPECT_EQ(image.size(), 16u + 2 * 3);
    EXPECT_EQ(image.substr(12, 6), Bytes({0x00, 0x00, 0xAA, 0xAA, 0xFF, 0xFF}));
}

TEST(ScriptFile, DecoderRejectsBrokenImages) {
    const std::string good = BuildScriptImage(SmallCharacter());
    // Patches a fresh copy of the good image, so a case differs from it only in the bytes given.
    // The offsets are those of SmallCharacter and move if it changes.
    auto with = [&](size_t at, std::initializer_list<int> bytes) {
        std::string image = good;
        size_t i = at;
        for (int b : bytes) image[i++] = static_cast<char>(b);
        return image;
    };
    // Writes the new size into the length field, so that a resized image is not refused for a
    // wrong length before the damage it is meant to show.
    auto withLength = [](std::string image) {
        const uint32_t n = static_cast<uint32_t>(image.size());
        for (int i = 0; i < 4; ++i) image[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return image;
    };
    // For the block case, offset 36 is the first block's length word: 0x40 claims 64 words where
    // only 17 follow.
    const struct {
        const char* what;
        std::string image;
    } cases[] = {
        {"the header of a failed conversion", "SCRIPT  ----"},
        {"wrong magic", with(0, {'s'})},
        {"length field", with(8, {0x47})},
        {"trailing bytes", withLength(good + std::string(2, '\0'))},
        {"cut short", withLength(good.substr(0, 70))},
        {"relocated mark", with(14, {0x00, 0x00})},
        {"string without its 0 byte", with(21, {'B'})},
        {"info key 4", with(22, {0x04})},
        {"record kind 2", with(30, {0x02})},
        {"block past the end", with(36, {0x40})},
        {"controller number outside 512..609", with(52, {0x00, 0x03})},
    };
    for (const auto& c : cases) {
        DecodedScript s;
        std::string error;
        EXPECT_FALSE(DecodeScriptFile(c.image, s, error)) << c.what;
    }
}
