// The archive registry and reading through it: members of zip archives made by our
// writer and by the standard zip tool, with the file system as fallback.
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/TextParser.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads a stream to its end and closes it; "<null>" for a null stream.
std::string Drain(SDL_RWops* stream) {
    if (!stream) return "<null>";
    std::string out;
    char chunk[1000];
    for (int n; (n = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0;) out.append(chunk, n);
    SDL_RWclose(stream);
    return out;
}

std::string ReadThrough(const std::string& path) { return Drain(OpenArchiveFile("ARC:", path.c_str(), "rb")); }

class LineRecorder : public TextParser {
public:
    int ParseLine(const std::string& line) override {
        lines.push_back(line);
        return 0;
    }
    std::vector<std::string> lines;
};

std::vector<std::string> LinesThrough(const std::string& path) {
    LineRecorder parser;
    parser.Load(path);
    return parser.lines;
}

// A text over 128 KiB, as a large animation file would be.
std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < 160 * 1024; ++i) {
        text += "[Begin Action " + std::to_string(i) + "]\r\n0,0, 0,0, 5\r\n\r\n";
    }
    return text;
}

class ArchivesTest : public testing::Test {
protected:
    void SetUp() override { ResetArchives(); }
    void TearDown() override { FreeArchives(); }

    std::string WriteZip(const std::string& name, const ZipWriter& zip) {
        return dir.Write(name, zip.Bytes());
    }

    TempDir dir;
};

}  // namespace

TEST_F(ArchivesTest, RegistryMountsEachNameOnce) {
    ZipWriter first, second;
    first.Add("a.txt", "first");
    second.Add("a.txt", "second");
    const std::string one = WriteZip("one.zip", first), two = WriteZip("two.zip", second);
    EXPECT_EQ(MountArchive(nullptr, one.c_str()), -1);
    EXPECT_EQ(MountArchive("ARC:", nullptr), -1);
    EXPECT_EQ(UnmountArchive(nullptr), -1);
    EXPECT_EQ(ArchiveRegistryAdd("X", "x", nullptr), -1);
    EXPECT_EQ(OpenArchiveFile(nullptr, "a.txt", "rb"), nullptr);

    EXPECT_EQ(MountArchive("ARC:", one.c_str()), 0);
    EXPECT_EQ(MountArchive("ARC:", two.c_str()), -4);  // closed again; the first stays
    EXPECT_EQ(ArchiveRegistryCount(), 1);
    EXPECT_EQ(ReadThrough("chars\\x\\a.txt"), "first");
    EXPECT_EQ(ArchiveRegistryFind("arc:"), nullptr);  // mount names compare exactly

    EXPECT_EQ(UnmountArchive("ARC:"), 0);
    EXPECT_EQ(UnmountArchive("ARC:"), 0);  // nothing mounted: nothing happens
    EXPECT_EQ(ReadThrough("a.txt"), "<null>");
    EXPECT_EQ(MountArchive("ARC:", two.c_str()), 0);
    EXPECT_EQ(ReadThrough("a.txt"), "second");

    // Many mounts grow the registry; freed slots come back unseen.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(MountArchive(("M" + std::to_string(i)).c_str(), one.c_str()), 0);
    EXPECT_EQ(ArchiveRegistryCount(), 41);
    UnmountArchive("M3");
    EXPECT_EQ(MountArchive("M40", two.c_str()), 0);
    EXPECT_EQ(Drain(OpenArchiveFile("M40", "a.txt", "rb")), "second");
    EXPECT_EQ(Drain(OpenArchiveFile("M39", "a.txt", "rb")), "first");
    EXPECT_EQ(ArchiveRegistryFind("M3"), nullptr);
    EXPECT_EQ(ResetArchives(), 0);
    EXPECT_EQ(ArchiveRegistryCount(), 0);
}

TEST_F(ArchivesTest, WhatIsNoZipMountsNothing) {
    const std::string text = dir.Write("kfm.def", "[Info]\nname = kfm\n");
    dir.MakeFolder("folder.zip");
    for (const std::string& path : {text, dir.Path() + "missing.zip", dir.Path() + "folder.zip",
                                    dir.Write("empty.zip", ""), dir.Write("junk.zip", "PK\x05\x06junk")}) {
        EXPECT_EQ(MountArchive("ARC:", path.c_str()), 0) << path;  // the same result as success
        EXPECT_EQ(ArchiveRegistryFind("ARC:"), nullptr) << path;
    }
    EXPECT_EQ(ReadThrough(text), "[Info]\nname = kfm\n");  // plain files read as before
}

TEST_F(ArchivesTest, MembersAreFoundByFileNameWithoutRegardToCase) {
    ZipWriter zip;
    zip.Add("KFM.DEF", "def");
    zip.Add("kfm/kfm.sff", "top-folder sff", ZipWriter::Method::kDeflated);
    zip.Add("other/kfm.air", "in another folder");
    zip.Add("kfm/", "");
    const std::string path = WriteZip("KFM.zip", zip);
    dir.Write("chars/kfm/kfm.cmd", "from the file system");
    dir.Write("chars/kfm/kfm.def", "shadowed by the archive");
    ASSERT_EQ(MountArchive("ARC:", path.c_str()), 0);
    const std::string folder = dir.Path() + "chars\\kfm\\";
    EXPECT_EQ(ReadThrough(folder + "kfm.def"), "def");
    EXPECT_EQ(ReadThrough("ARC:kfm.def"), "def");             // after a colon
    EXPECT_EQ(ReadThrough(folder + "KFM.SFF"), "top-folder sff");  // under the archive's stem
    EXPECT_EQ(ReadThrough(folder + "kfm.air"), "<null>");     // only the top folder is searched
    EXPECT_EQ(ReadThrough(folder + "kfm.cmd"), "from the file system");
    EXPECT_EQ(ReadThrough(folder), "<null>");                 // a folder is never a member
    // A file only the archive holds is not found on disk, but the last candidate that
    // FindDataFile gives still opens through the archive.
    std::string out;
    EXPECT_FALSE(FindDataFile(out, folder + "kfm.def", "kfm.sff"));
    EXPECT_EQ(ReadThrough(out), "top-folder sff");
    SDL_RWops* stream = OpenArchiveFile("ARC:", "kfm.def", "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(IsArchiveStream(stream));
    EXPECT_EQ(SDL_RWwrite(stream, "x", 1, 1), 0);  // members are read-only
    SDL_RWclose(stream);
}

TEST_F(ArchivesTest, MemberStreamsReadWholeItemsAndSeek) {
    const std::string ten = "0123456789";
    for (auto method : {ZipWriter::Method::kStored, ZipWriter::Method::kDeflated}) {
        ZipWriter zip;
        zip.Add("ten.bin", ten, method);
        const std::string path = WriteZip("t.zip", zip);
        ASSERT_EQ(MountArchive("ARC:", path.c_str()), 0);
        SDL_RWops* s = OpenArchiveFile("ARC:", "ten.bin", "rb");
        ASSERT_NE(s, nullptr);
        char buffer[16] = {};
        EXPECT_EQ(SDL_RWread(s, buffer, 4, 3), 2);  // 10 bytes hold two whole items of 4
        EXPECT_EQ(SDL_RWseek(s, 0, RW_SEEK_END), 10);
        EXPECT_EQ(SDL_RWseek(s, 3, RW_SEEK_SET), 3);
        EXPECT_EQ(SDL_RWread(s, buffer, 0, 5), 0);  // an item size of 0 reads nothing
        EXPECT_EQ(SDL_RWread(s, buffer, 1, 0), 0);
        EXPECT_EQ(SDL_RWread(s, buffer, 1, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "3456");
        EXPECT_EQ(SDL_RWtell(s), 7);
        EXPECT_EQ(SDL_RWseek(s, -2, RW_SEEK_CUR), 5);
        EXPECT_EQ(SDL_RWread(s, buffer, 1, 16), 5);
        EXPECT_EQ(std::string(buffer, 5), "56789");
        EXPECT_EQ(SDL_RWread(s, buffer, 0x40000000, 0x40000000), 0);  // no overflow
        SDL_RWclose(s);
        UnmountArchive("ARC:");
    }
}

TEST_F(ArchivesTest, StreamOutlivesItsUnmountedArchive) {
    ZipWriter zip;
    zip.Add("a.txt", "still readable", ZipWriter::Method::kDeflated);
    ASSERT_EQ(MountArchive("ARC:", WriteZip("a.zip", zip).c_str()), 0);
    SDL_RWops* stream = OpenArchiveFile("ARC:", "a.txt", "rb");
    UnmountArchive("ARC:");
    EXPECT_EQ(Drain(stream), "still readable");
}

TEST_F(ArchivesTest, LargeDeflatedTextParsesAsFromAFile) {
    const std::string text = LargeText();
    ZipWriter zip;
    zip.Add("kfm.air", text, ZipWriter::Method::kDeflated);
    const std::string plain = dir.Write("plain/kfm.air", text);
    const std::vector<std::string> expected = LinesThrough(plain);
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_EQ(MountArchive("ARC:", WriteZip("kfm.zip", zip).c_str()), 0);
    EXPECT_EQ(LinesThrough("chars\\kfm\\kfm.air"), expected);
}

// A character folder and the same folder packed by the standard zip tool, with its top
// folder and without, read alike.
TEST_F(ArchivesTest, FolderAndZipToolArchivesReadAlike) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"kfm.def", "[Info]\r\nname = \"Kung Fu Man\"\r\n[Files]\r\nsprite = kfm.sff\r\n"},
        {"KFM.cmd", "[Command]\nname = \"a\"\ncommand = a\n"},
        {"kfm.air", LargeText()},
        {"kfm.sff", std::string("ElecbyteSpr\0\x01\x00\x01", 16) + std::string(3000, '\x7F')},
    };
    for (const auto& f : files) dir.Write("chars/kfm/" + f.first, f.second);
    const std::string chars = dir.Path() + "chars";
    ASSERT_EQ(std::system(("cd '" + chars + "' && zip -q -r kfm.zip kfm && zip -q -j flat.zip kfm/*").c_str()), 0);
    for (const char* archive : std::vector<const char*>{"kfm.zip", "flat.zip", nullptr}) {
        if (archive) {
            ASSERT_EQ(MountArchive("ARC:", (chars + "/" + archive).c_str()), 0);
        }
        for (const auto& f : files) {
            // Through the archive the folder need not exist: only the file name is used.
            const std::string path = archive ? "chars\\gone\\" + f.first : chars + "\\kfm\\" + f.first;
            EXPECT_EQ(ReadThrough(path), f.second) << f.first << " via " << (archive ? archive : "folder");
            EXPECT_EQ(LinesThrough(path), LinesThrough(chars + "/kfm/" + f.first)) << f.first;
        }
        UnmountArchive("ARC:");
    }
}
