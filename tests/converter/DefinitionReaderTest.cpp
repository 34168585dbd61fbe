// DefinitionReaderTest.cpp -- the [Info] and [Files] sections of a character definition.
#include "converter/CodeEmitter.h"
#include "converter/DefinitionReader.h"
#include "converter/StringTable.h"
#include "tests/support/ScriptFileDecoder.h"
#include "tests/support/TempDir.h"

#include "compat/ShiftJis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Feeds small definition texts to LoadDefFile and checks the results it leaves in shared state:
// info records in the code output, strings in the string table and file names in the character
// file table. Load clears that state, writes the text to a temporary file and runs the reader with
// its printed output captured. Info then decodes the words written so far, so it belongs after a
// load that succeeded. The tests compare messages byte for byte, partly in Shift-JIS.
class DefinitionReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The three modules keep their contents between calls. A string left from an earlier test
    // would shift the indexes that the info records are compared with.
    static void Reset() {
        ResetDefinitionReader();
        ResetCode();
        ClearStringTable();
    }

    // Loads `text` as a definition file; the reader's printed output goes to `printed`.
    int Load(const std::string& text, std::string* printed = nullptr) {
        // Several tests load in a loop, so each load has to start from empty state, not just each
        // test.
        Reset();
        const std::string path = dir_.Write("char.def", text);
        // Text still buffered from before would otherwise end up in the captured output.
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        const int result = LoadDefFile(path);
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed) *printed = out;
        return result;
    }

    // The info records written so far; fails the test when they do not decode.
    static std::vector<DecodedInfoRecord> Info() {
        // Reads the shared code output, which at this point holds nothing but what the reader
        // wrote.
        WordCursor words(CodeOutputWords());
        std::vector<DecodedInfoRecord> records;
        std::string error;
        // A fatal assertion cannot be used in a function that returns a value, so the records are
        // returned even after a failure.
        EXPECT_TRUE(DecodeInfoSection(words, records, error)) << error;
        // Words left after the info section would mean the reader wrote more than its records and
        // their end.
        EXPECT_TRUE(words.AtEnd());
        return records;
    }

    TempDir dir_;
};

// Turns bytes into lowercase hex, so that mismatches in Shift-JIS text stay readable in the test
// log.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: 0x83 in a signed char would be negative and index before the
    // digit table.
    for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

}  // namespace

TEST_F(DefinitionReaderTest, InfoSectionFromNameDisplayNameAuthorAndPalettes) {
    const std::string sjisName = Utf8ToShiftJis("カンフー");
    // Checks the conversion first, so that a fault there is not blamed on the reader. The last
    // byte, 0x5b, is also the code of "[", which makes the name a good probe for byte-wise
    // parsing.
    ASSERT_EQ(Hex(sjisName), "834a83938374815b");
    std::string printed;
    // The text mixes CRLF line ends, a comment line, an indented key without spaces around the
    // equals sign and a comment after a closing quote.
    ASSERT_EQ(Load("; a character\r\n[Info]\r\nname = \"Kung Fu Man\"\r\n  displayname=\"" + sjisName +
                       "\" ; shown\r\nversiondate = 09,09,2006\r\nauthor = \"Elecbyte\"\r\n"
                       "pal.defaults = 1,2,3\r\nlocalcoord = 320,240\r\n[Files]\r\n",
                   &printed),
              0);
    // Records 0 to 2 hold string indexes in the order the strings were met; record 3 holds the
    // palette numbers themselves. The versiondate line leaves no record.
    EXPECT_EQ(Info(), (std::vector<DecodedInfoRecord>{{0, {0}}, {1, {1}}, {2, {2}}, {3, {1, 2, 3}}}));
    ASSERT_EQ(StringCount(), 3u);
    EXPECT_EQ(StringAt(0), "Kung Fu Man");
    // The name must come through with its bytes unchanged, without conversion or case folding.
    EXPECT_EQ(StringAt(1), sjisName);
    EXPECT_EQ(StringAt(2), "Elecbyte");
    // The unknown key LOCALCOORD is reported once, in Shift-JIS.
    EXPECT_EQ(Hex(printed), "926d82e782c882a28376838d83708365834282c582b781420a");
}

// Palette numbers from 0 to 16 pass and 17 or -1 fail. A comma demands another number, so "1,"
// fails, but the list simply ends where no comma follows: "1,2 3" gives 1 and 2. The eleven-digit
// value must be refused rather than wrapped.
TEST_F(DefinitionReaderTest, PaletteDefaultLists) {
    const struct {
        const char* value;
        int result;
        std::vector<uint16_t> list;
    } cases[] = {
        {"1,2,3", 0, {1, 2, 3}}, {"1,2 3", 0, {1, 2}}, {"16, 0", 0, {16, 0}}, {"17", -1, {}},
        {"1,", -1, {}},          {"", -1, {}},         {"-1", -1, {}},         {"1.5", -1, {}},
        {"99999999999", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(Load(std::string("[Info]\npal.defaults = ") + c.value + "\n"), c.result);
        // Only a successful load leaves a complete info section to decode.
        if (c.result == 0) {
            EXPECT_EQ(Info(), (std::vector<DecodedInfoRecord>{{3, c.list}}));
        }
    }
    // Without the equals sign the line is an error, not an unknown key.
    EXPECT_EQ(Load("[Info]\npal.defaults 1\n"), -1);
}

TEST_F(DefinitionReaderTest, BadOrMissingDefinitionsFail) {
    // The cases are a name without quotes, a name without an equals sign, a number as author, an
    // empty display name and an empty file.
    const char* texts[] = {"[Info]\nname = foo\n", "[Info]\nname \"foo\"\n", "[Info]\nauthor = 5\n",
                           "[Info]\ndisplayname =\n", ""};
    for (const char* text : texts) {
        std::string printed;
        EXPECT_EQ(Load(text, &printed), -1) << text;
        // These failures are silent; the caller learns of them from the result alone.
        EXPECT_EQ(printed, "") << text;
        EXPECT_TRUE(CodeOutputWords().empty()) << "no info end word after a failure";
    }
    // Load would create the file, so the missing one is opened by a direct call with its own
    // capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadDefFile(dir_.Path() + "missing.def"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file can't open.\n");
    dir_.MakeFolder("folder.def");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadDefFile(dir_.Path() + "folder.def"), -1) << "a folder is no definition";
    // Ends the capture, since googletest allows one at a time; the text itself is not checked.
    testing::internal::GetCapturedStdout();
}

// A repeated key is treated in two ways: the second cns is ignored with a message, while the
// second st5 silently replaces the first. Unquoted names are stored in upper case, and "st3 ="
// leaves its entry empty without failing.
TEST_F(DefinitionReaderTest, FilesSectionFillsTheTable) {
    std::string printed;
    ASSERT_EQ(Load("[Files]\ncns = kfm.cns\ncns = other.cns\nst = kfm.st ; states\nst5 = a.st\nst5 = b.st\n"
                   "stcommon = common1.cns\nsprite = kfm.sff\npal12 = kfm12.act\nbin = kfm.bin\nai = x\n"
                   "st3 =\nfoo = bar\ncmd = kfm.cmd",
                   &printed),
              0);
    const CharacterFileTable& t = GetCharacterFileTable();
    EXPECT_EQ(t[kFileCns], "KFM.CNS");
    // The plain st key has an entry apart from the numbered ones, which start at kFileSt0.
    EXPECT_EQ(t[kFileSt], "KFM.ST");
    EXPECT_EQ(t[kFileSt0 + 5], "B.ST");
    EXPECT_EQ(t[kFileSt0 + 3], "");
    EXPECT_EQ(t[kFileStCommon], "COMMON1.CNS");
    EXPECT_EQ(t[kFileSprite], "KFM.SFF");
    // Palette keys count from 1, so pal12 is eleven entries after pal1.
    EXPECT_EQ(t[kFilePal1 + 11], "KFM12.ACT");
    EXPECT_EQ(t[kFileCmd], "KFM.CMD") << "the last line needs no line break";
    // The whole output is compared, so the bin, ai and empty st3 lines must print nothing.
    EXPECT_EQ(printed, Utf8ToShiftJis("CNSが多重定義されています。２番目以降は無視されます。\n"
                                      "CNS file already defined. ignore this.\n"
                                      "知らないプロパティです。無視します。\nUnkown property I ignored this line.\n"
                                      "FOO = BAR\n"));
    // Without an [Info] section the output still decodes as an info section, one with no records.
    EXPECT_EQ(Info(), std::vector<DecodedInfoRecord>{});
}

// Section names match in either case, and keys under a section other than [Files] do not reach the
// table: both cmd lines here are dropped.
TEST_F(DefinitionReaderTest, SectionsAndCaseRules) {
    std::string printed;
    // The file name is appended separately because "b" is a hex digit and would be taken into the
    // escape if it followed directly.
    const std::string trail = "\x83\x61";  // a Shift-JIS pair whose trail byte is "a"
    ASSERT_EQ(Load("[Palette Keymap]\ncmd = wrong.cmd\n[files]\nst = \"Quoted;cut\"\nst0 = " + trail +
                       "b.st\n[Arcade]\nintro.storyboard = x\n[Statedef 0]\ncmd = no.cmd\n",
                   &printed),
              0);
    const CharacterFileTable& t = GetCharacterFileTable();
    EXPECT_EQ(t[kFileCmd], "");
    // A semicolon starts a comment even inside quotes, the opening quote is kept, and the quoted
    // text keeps its case.
    EXPECT_EQ(t[kFileSt], "\"Quoted");
    // Upper-casing goes by character: the "a" byte inside the pair stays, while "b.st" becomes
    // "B.ST". Changing that byte would turn the pair into a different character.
    EXPECT_EQ(t[kFileSt0], trail + "B.ST");
    // The Arcade and Statedef sections are skipped without a message.
    EXPECT_EQ(printed, "Undefined Section [PALETTE KEYMAP]\n");
}
