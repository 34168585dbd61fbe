// Path conversion, case-insensitive resolution and regular-file opening.
#include "compat/OsFile.h"
#include "compat/OsPath.h"
#include "compat/OsStream.h"
#include "compat/ProcessStart.h"
#include "compat/ShiftJis.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SlashSeparated, KeepsShiftJisTrailBytes) {
    // 0x95 0x5C is one Shift-JIS character whose trail byte is a backslash.
    EXPECT_EQ(SlashSeparated("chars\\kfm\\kfm.def"), "chars/kfm/kfm.def");
    // The bytes after "a" are 5C 95 5C 5C. The first and last are separators and become slashes;
    // the middle 5C follows the lead byte 95 and must stay, or the character would be broken.
    EXPECT_EQ(SlashSeparated("a\\\x95\x5C\\b"), "a/\x95\x5C/b");
    EXPECT_EQ(SlashSeparated("\x95"), "\x95");  // a lone lead byte at the end
}

TEST(OsPath, ResolvesEachComponentWithoutRegardToCase) {
    TempDir dir;
    dir.Write("Data/Chars/KFM.def", "x");
    EXPECT_EQ(OsPath(dir.Path() + "data\\chars\\kfm.DEF"), dir.Path() + "Data/Chars/KFM.def");
    // A name that matches nothing is kept as given.
    EXPECT_EQ(OsPath(dir.Path() + "data\\nothing\\x"), dir.Path() + "Data/nothing/x");
    // The check resolves case and backslashes itself, so callers need not call OsPath first.
    EXPECT_TRUE(IsRegularFile(dir.Path() + "DATA\\CHARS\\kfm.def"));
}

// Needs a file system that tells case apart, as both names must exist side by side. "a.TXT"
// matches neither exactly, and "A.txt" wins because 'A' (0x41) sorts before 'a' (0x61).
TEST(OsPath, PrefersTheExactName) {
    TempDir dir;
    dir.Write("a.txt", "lower");
    dir.Write("A.txt", "upper");
    EXPECT_EQ(OsPath(dir.Path() + "A.txt"), dir.Path() + "A.txt");
    EXPECT_EQ(OsPath(dir.Path() + "a.TXT"), dir.Path() + "A.txt");  // first in byte order
}

TEST(OsOpenFile, ReadsRegularFilesOnly) {
    TempDir dir;
    dir.Write("file", "abc");
    dir.MakeFolder("folder");
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0600), 0);
    FILE* f = OsOpenFile(dir.Path() + "FILE", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(OsOpenFile(dir.Path() + "folder", "rb"), nullptr);
    // Opening a fifo for reading normally waits for a writer, and there is none here.
    EXPECT_EQ(OsOpenFile(dir.Path() + "fifo", "rb"), nullptr);  // and does not block
    EXPECT_EQ(OsOpenStream(dir.Path() + "fifo", "rb"), nullptr);
    EXPECT_FALSE(IsRegularFile(dir.Path() + "folder"));
    EXPECT_FALSE(IsRegularFile(dir.Path() + "missing"));
}

// The file does not exist yet, so only the folder part can be matched; the new name is kept as
// given.
TEST(OsOpenFile, WritesIntoCaselessFolders) {
    TempDir dir;
    dir.MakeFolder("Capture");
    FILE* f = OsOpenFile(dir.Path() + "capture\\cap00000.bmp", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(IsRegularFile(dir.Path() + "Capture/cap00000.bmp"));
}

TEST(ReadWholeFile, ReadsEveryByte) {
    TempDir dir;
    std::string bytes(200000, '\0');
    // 7 is odd, so the pattern runs through all 256 byte values, zeros and line ends included.
    // Reading that stopped at a zero byte would be noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    dir.Write("big", bytes);
    std::string out;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "big", out));
    EXPECT_EQ(out, bytes);
    EXPECT_FALSE(ReadWholeFile(dir.Path() + "missing", out));
}

TEST(ProgramPathFromArgs, TurnsSlashesIntoBackslashes) {
    char arg0[] = "./build/quellmoth";
    char empty[] = "";
    char* argv[] = {arg0, nullptr};
    char* emptyArgv[] = {empty, nullptr};
    EXPECT_EQ(ProgramPathFromArgs(1, argv), ".\\build\\quellmoth");
    EXPECT_EQ(ProgramPathFromArgs(1, emptyArgv), "");
    // With no arguments the array must not be touched, as it is null here.
    EXPECT_EQ(ProgramPathFromArgs(0, nullptr), "");
}

TEST(ShiftJis, ConvertsMessagesToShiftJisBytes) {
    EXPECT_EQ(Utf8ToShiftJis("abc"), "abc");
    EXPECT_EQ(Utf8ToShiftJis("\xE3\x81\x82"), "\x82\xA0");  // HIRAGANA A
    EXPECT_EQ(ShiftJisToUtf8("\x82\xA0"), "\xE3\x81\x82");
    EXPECT_EQ(FoldAsciiCase("ABC\x82\x41"), "abc\x82\x41");  // trail byte 'A' untouched
    // The literal is split because a hex escape would swallow the following 'A' as another digit.
    // The bytes 41 82 41 41 become 2F 82 41 2F.
    EXPECT_EQ(ReplaceAsciiByte("A\x82\x41" "A", 'A', '/'), "/\x82\x41/");  // and here
}
