// Data-file lookup against a reference file and the base directory; path functions.
#include "engine/platform/files/DataFiles.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <vector>

namespace {

// The internal (backslash) form of an operating-system path.
std::string Internal(const std::string& osPath) { return BackslashSeparated(osPath); }

// Runs a test in a fresh working folder, with the base directory in another one.
class FindDataFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(inWork.Entered());
        SetBaseDirectory(Internal(program.Path()) + "quellmoth");
        base = Internal(program.Path());
    }
    void TearDown() override { ResetBaseDirectory(); }

    TempDir work;     // the working folder
    TempDir program;  // the program's folder
    ScopedWorkingFolder inWork{work.Path()};  // left again before `work` is removed
    std::string base;
};

}  // namespace

TEST(SetBaseDirectory, KeepsThePathUpToItsLastBackslash) {
    struct Case { const char* program; const char* base; } cases[] = {
        {"C:\\games\\quellmoth.exe", "C:\\games\\"},
        {"\\tmp\\x\\quellmoth", "\\tmp\\x\\"},
        {"quellmoth", ""},
        {"", ""},
        {"a\\\x95\\b", "a\\"},  // 0x95 0x5C is one character, not a separator
    };
    for (const Case& c : cases) {
        SetBaseDirectory(c.program);
        EXPECT_EQ(BaseDirectory(), c.base) << c.program;
    }
}

TEST_F(FindDataFileTest, TriesTheFourCandidatesInOrder) {
    struct Case {
        std::vector<std::string> files;  // "work:" or "base:" and a slash path
        std::string reference, name;
        bool found;
        std::string out;                 // expected, with "B" standing for the base
    } cases[] = {
        {{"work:data/kelto.cfg", "base:data/kelto.cfg"}, "", "data/kelto.cfg", true, "data\\kelto.cfg"},
        {{"base:data/kelto.cfg"}, "", "data/kelto.cfg", true, "Bdata\\kelto.cfg"},
        {{"base:data/data/kelto.cfg"}, "", "data/kelto.cfg", true, "Bdata\\data\\kelto.cfg"},
        {{}, "", "data/kelto.cfg", false, "Bdata\\kelto.cfg"},
        {{"work:chars/foo/foo.sff", "base:chars/foo/foo.sff"}, "chars/foo/foo.def", "foo.sff", true,
         "chars\\foo\\foo.sff"},
        {{"base:chars/foo/foo.sff", "base:data/foo.sff"}, "chars\\foo\\foo.def", "foo.sff", true,
         "Bchars\\foo\\foo.sff"},
        {{"base:data/foo.sff", "base:foo.sff"}, "chars\\foo\\foo.def", "foo.sff", true, "Bdata\\foo.sff"},
        {{"base:foo.sff"}, "chars\\foo\\foo.def", "foo.sff", true, "Bfoo.sff"},
        {{"base:FOO.SFF"}, "chars\\foo\\foo.def", "foo.sff", true, "Bfoo.sff"},  // case is ignored
        {{}, "chars\\foo\\foo.def", "foo.sff", false, "Bfoo.sff"},
        {{"base:data/x/"}, "", "x", false, "Bx"},  // a folder is never found
    };
    for (const Case& c : cases) {
        TempDir* dirs[] = {&work, &program};
        for (const std::string& file : c.files) {
            const TempDir& dir = file.compare(0, 5, "work:") == 0 ? *dirs[0] : *dirs[1];
            const std::string relative = file.substr(5);
            if (relative.back() == '/') dir.MakeFolder(relative); else dir.Write(relative, "x");
        }
        std::string expected = c.out[0] == 'B' ? base + c.out.substr(1) : c.out;
        const std::string reference = c.reference, name = c.name;
        std::string out = "unchanged";
        EXPECT_EQ(FindDataFile(out, reference, name), c.found) << c.out;
        EXPECT_EQ(out, expected);
        EXPECT_EQ(reference, c.reference);  // the caller's text is never changed
        EXPECT_EQ(name, c.name);
        for (const TempDir* dir : dirs) {
            for (const auto& entry : std::filesystem::directory_iterator(dir->Path())) {
                std::filesystem::remove_all(entry.path());
            }
        }
    }
}

TEST_F(FindDataFileTest, EmptyBaseDirectoryLooksInTheWorkingFolder) {
    ResetBaseDirectory();
    SetBaseDirectory("quellmoth");  // started without any backslash in its path
    work.Write("data/kelto.cfg", "x");
    std::string out;
    EXPECT_TRUE(FindDataFile(out, "", "kelto.cfg"));
    EXPECT_EQ(out, "data\\kelto.cfg");
    // An absolute name is found by the first candidate.
    EXPECT_TRUE(FindDataFile(out, "", work.Path() + "data/kelto.cfg"));
    EXPECT_EQ(out, Internal(work.Path()) + "data\\kelto.cfg");
}

TEST(PathFunctions, SplitAtTheRightSeparator) {
    struct Ext { const char* path; const char* ext; const char* out; } exts[] = {
        {"chars\\a.b\\file", ".def", "chars\\a.def"},  // the last dot of the whole path
        {"x", ".def", "x.def"},
        {"x.sff", "", "x"},
        {"kfm.def", ".cmd", "kfm.cmd"},
        {"a\\\x81.b", ".c", "a\\\x81.b.c"},  // a lead byte always takes the next byte
    };
    for (const Ext& e : exts) EXPECT_EQ(ReplaceExtension(e.path, e.ext), e.out) << e.path;
    struct Name { const char* path; const char* out; } names[] = {
        {"a\\b\\", ""}, {"c.def", "c.def"}, {"a/b\\c", "c"}, {"a\\b/c", "c"}, {"", ""},
        {"d\\\x95\\", "\x95\\"},  // a trail byte 0x5C is not a separator
    };
    for (const Name& n : names) EXPECT_EQ(FileNamePart(n.path), n.out) << n.path;
    EXPECT_EQ(BackslashSeparated("a/b\\c/"), "a\\b\\c\\");
    EXPECT_EQ(DirectoryPart("a\\b\\c.def"), "a\\b\\");
}
