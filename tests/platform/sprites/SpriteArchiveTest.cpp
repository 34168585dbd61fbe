// Sprite archive reading: palettes, links, portraits, chains and broken files.
#include "engine/platform/sprites/SpriteArchive.h"

#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/files/Archives.h"
#include "compat/OsFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bytes are read in place, so they must live until the stream is closed. With allImages false
// the read may stop at the portraits.
int ReadBytes(SpriteArchive& archive, const std::string& bytes, bool allImages = true) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const int result = archive.Read(rw, allImages);
    SDL_RWclose(rw);
    return result;
}

// A 4x2 picture whose palette is the ramp starting at (r, 0, 0).
std::string Picture(uint8_t red, int width = 4, int height = 2) {
    // The test picture numbers its pixels x + y * width, and the ramp's red start works as a mark
    // that tells which sprite's palette an entry ended up with.
    PcxPicture p = MakeTestPicture(width, height);
    p.palette = MakeRampPalette(red, 0, 0);
    return WritePcx(p);
}

// A sprite marked samePalette still gets a ramp of its own in its PCX data, so a reader that
// wrongly took it would show that red value.
SffSprite Sprite(int group, int image, uint8_t red, bool samePalette = false) {
    SffSprite s;
    s.group = group;
    s.image = image;
    s.samePalette = samePalette;
    s.pcx = Picture(red);
    return s;
}

// The red value of colour 1 of the entry's picture: the ramp start plus one.
int RedOf(const SpriteEntry* e) { return e->surface->format->palette->colors[1].r; }

// Entry 1 is (200, 1, 7). The ramps compared with it start at 93 or lower, so their entry 1 cannot
// reach red 200, and checking that one colour is enough.
std::vector<SDL_Color> CharacterPalette() {
    std::vector<SDL_Color> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = {200, static_cast<Uint8>(i), 7, 0};
    return colours;
}

bool HasCharacterPalette(const SpriteEntry* e) {
    const SDL_Color c = e->surface->format->palette->colors[1];
    return c.r == 200 && c.g == 1 && c.b == 7;
}

TEST(SpriteArchiveTest, ReadsNumbersAxisAndPixels) {
    SffArchive file;
    file.paletteType = 1;
    SffSprite s = Sprite(12, 34, 10);
    s.axisX = -5;
    s.axisY = 300;
    PcxPicture p = MakeTestPicture(5, 3);
    // This replaces the picture made by Sprite. An axis of 300 does not fit one byte and -5 needs
    // its sign, so the two values cover both halves of a 16-bit number.
    s.pcx = WritePcx(p);
    file.sprites = {s};
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 1);
    EXPECT_EQ(archive.paletteType, 1);
    SpriteEntry* e = archive.Find(12, 34);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->axisX, -5);
    EXPECT_EQ(e->axisY, 300);
    ASSERT_EQ(e->Width(), 5);
    ASSERT_EQ(e->Height(), 3);
    const Uint8* pixels = static_cast<const Uint8*>(e->surface->pixels);
    // The last pixel has index 4 + 2 * 5 = 14. It is reached through the pitch, which may be
    // larger than the width of 5.
    EXPECT_EQ(pixels[e->surface->pitch * 2 + 4], 14);  // index x + y * width
    EXPECT_EQ(e->surface->format->palette->colors[9].b, 9);
}

TEST(SpriteArchiveTest, PaletteModesFollowSharedPaletteRuns) {
    SffArchive file;
    file.sprites = {Sprite(0, 0, 10),        Sprite(1, 0, 90, true), Sprite(5, 0, 20),
                    Sprite(5, 1, 91, true),  Sprite(6, 0, 30),       Sprite(6, 1, 92, true),
                    Sprite(9000, 0, 93, true)};
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 7);
    // Mode 2 entries take the character palette, while modes 0 and 1 are left alone by
    // ApplyPalette. Sprite (5, 1) borrows from (5, 0) and shows 20 + 1 = 21 instead of its stored
    // 92. Sprite (6, 0) is stored with a palette but still lands in mode 2, so it shows the first
    // palette's 11 and not 31.
    const int modes[] = {2, 2, 0, 1, 2, 2, 2};
    // Before a character palette: mode 2 takes the first palette, mode 1 the last own.
    const int reds[] = {11, 11, 21, 21, 11, 11, 11};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(archive.entries[i].paletteMode, modes[i]) << i;
        EXPECT_EQ(RedOf(&archive.entries[i]), reds[i]) << i;
    }
    const std::vector<SDL_Color> colours = CharacterPalette();
    archive.ApplyPalette(colours.data());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(HasCharacterPalette(&archive.entries[i]), modes[i] == 2) << i;
    // The borrowed palette must also survive the call, not merely differ from the character's.
    EXPECT_EQ(RedOf(&archive.entries[3]), 21);
}

TEST(SpriteArchiveTest, PortraitOneKeepsItsOwnPaletteOnlyWhenStoredWithIt) {
    for (bool samePalette : {false, true}) {
        SffArchive file;
        file.sprites = {Sprite(9000, 0, 10), Sprite(9000, 1, 50, samePalette)};
        SpriteArchive archive;
        ASSERT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 2);
        // Stored with its own palette, (9000, 1) shows 50 + 1 = 51 and keeps it. Stored as
        // sharing, it shows the first palette's 11 and follows the character palette like (9000,
        // 0).
        EXPECT_EQ(RedOf(archive.Find(9000, 1)), samePalette ? 11 : 51);
        const std::vector<SDL_Color> colours = CharacterPalette();
        archive.ApplyPalette(colours.data());
        EXPECT_TRUE(HasCharacterPalette(archive.Find(9000, 0)));
        EXPECT_EQ(HasCharacterPalette(archive.Find(9000, 1)), samePalette) << samePalette;
    }
}

TEST(SpriteArchiveTest, LinksShareEarlierPicturesOnly) {
    SffArchive file;
    // The third argument is the index linked to. Entry 1 links to 0 and entry 6 to 1, both already
    // read. Entry 2 names itself, entry 3 names the later 4, and entry 7 names 999, so these three
    // get no picture.
    file.sprites = {Sprite(1, 0, 10), LinkedSprite(2, 0, 0), LinkedSprite(3, 0, 2),
                    LinkedSprite(4, 0, 4), Sprite(4, 0, 40), Sprite(3, 0, 30),
                    LinkedSprite(5, 0, 1), LinkedSprite(6, 0, 999)};
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 8);
    EXPECT_EQ(archive.entries[1].surface, archive.entries[0].surface);
    // The flag marks a surface that belongs to another entry. Clear has to leave such a surface to
    // its owner, and DecodedPixels uses the flag to count a picture once.
    EXPECT_TRUE(archive.entries[1].sharedSurface);
    EXPECT_EQ(archive.entries[6].surface, archive.entries[0].surface);  // link to a link
    EXPECT_EQ(archive.entries[2].surface, nullptr);  // own index
    EXPECT_EQ(archive.entries[3].surface, nullptr);  // later index
    EXPECT_EQ(archive.entries[7].surface, nullptr);  // beyond the archive
    // Entries 2 and 3 carry the same numbers but hold no picture, so Find has to pass over them to
    // the later sprites that do.
    EXPECT_EQ(archive.Find(3, 0), &archive.entries[5]);
    EXPECT_EQ(archive.Find(4, 0), &archive.entries[4]);
    archive.Clear();  // the shared picture is freed once (checked by the sanitizer build)
    EXPECT_TRUE(archive.entries.empty());
    EXPECT_EQ(archive.Find(1, 0), nullptr);
}

// Sprite (0, 0) exists, so a negative number that was treated as zero would find it and fail the
// test.
TEST(SpriteArchiveTest, FindRejectsNegativeNumbers) {
    SffArchive file;
    SffSprite s = Sprite(0, 0, 1);
    file.sprites = {s};
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 1);
    EXPECT_NE(archive.Find(0, 0), nullptr);
    EXPECT_EQ(archive.Find(-1, 0), nullptr);
    EXPECT_EQ(archive.Find(0, -1), nullptr);
}

TEST(SpriteArchiveTest, PortraitsOnlyStopAfterTheSecondPortrait) {
    SffArchive file;
    // Both portraits stand in front, so a portraits-only read can end before (0, 0). The result is
    // 5 either way, because it is the count from the header and not the number of pictures read.
    file.sprites = {Sprite(9000, 0, 1), Sprite(9000, 1, 2), Sprite(0, 0, 3), Sprite(1, 0, 4),
                    Sprite(2, 0, 5)};
    const std::string bytes = WriteSpriteArchive(file);
    for (bool allImages : {false, true}) {
        SpriteArchive archive;
        EXPECT_EQ(ReadBytes(archive, bytes, allImages), 5);
        EXPECT_NE(archive.Find(9000, 0), nullptr);
        EXPECT_NE(archive.Find(9000, 1), nullptr);
        EXPECT_EQ(archive.Find(0, 0) != nullptr, allImages);
        EXPECT_EQ(archive.Find(2, 0) != nullptr, allImages);
    }
}

TEST(SpriteArchiveTest, FirstSubheaderAnywhereAndShortChains) {
    SffArchive file;
    // The chain starts at 600 instead of right after the 512-byte header, and the header claims
    // five sprites where three exist. The claimed count is kept, and the two places without a
    // sprite give a null entry.
    file.firstOffset = 600;
    file.countOverride = 5;
    file.sprites = {Sprite(1, 0, 1), Sprite(1, 1, 2), LinkedSprite(1, 2, 0)};
    SpriteArchive archive;
    EXPECT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), 5);
    EXPECT_EQ(archive.count, 5);
    EXPECT_NE(archive.Find(1, 0), nullptr);
    EXPECT_NE(archive.Find(1, 1), nullptr);
    EXPECT_NE(archive.Find(1, 2), nullptr);
    EXPECT_EQ(archive.EntryAt(3), nullptr);
    EXPECT_EQ(archive.EntryAt(4), nullptr);
}

// Broken files load what they can, within bounded time and memory.
TEST(SpriteArchiveTest, BrokenFilesLoadWhatTheyCan) {
    struct Case {
        const char* name;
        void (*breakIt)(SffArchive&);
        int result;
        int pictures;  // of the three sprites (1,0) (1,1) (1,2)
    };
    // Counts above the int range come back as 0x7FFFFFFF, so neither memory nor reading time may
    // follow the claimed count. In most rows one sprite is damaged, and the others must still
    // load.
    const Case cases[] = {
        {"huge count", [](SffArchive& f) { f.countOverride = 0xFFFFFFFF; }, 0x7FFFFFFF, 3},
        {"count above int", [](SffArchive& f) { f.countOverride = 0x80000000; }, 0x7FFFFFFF, 3},
        {"zero count", [](SffArchive& f) { f.countOverride = 0; }, -1, 0},
        {"self loop", [](SffArchive& f) {
             // The first subheader lies at 512, so here it names itself as its successor. Reading
             // must stop after one picture instead of repeating it a million times, although the
             // result still reports the claimed count.
             f.sprites[0].nextOverride = 512;
             f.countOverride = 1000000;
         }, 1000000, 1},
        {"loop back", [](SffArchive& f) {
             // The third sprite leads back to the first, so the chain ends once its three pictures
             // are read.
             f.sprites[2].nextOverride = 512;
             f.countOverride = 1000000;
         }, 1000000, 3},
        {"next past end", [](SffArchive& f) { f.sprites[0].nextOverride = 0x7FFFFFF0; }, 3, 1},
        {"first past end", [](SffArchive& f) { f.firstOffset = 512; f.sprites.clear(); f.countOverride = 3; }, 3, 0},
        {"length past end", [](SffArchive& f) { f.sprites[2].lengthOverride = 0xFFFFFFFF; }, 3, 3},
        {"giant picture", [](SffArchive& f) {
             std::string& pcx = f.sprites[1].pcx;
             // Bytes 8 to 11 of a PCX header hold the last column and row, and bytes 66 and 67 the
             // bytes per row. With 0xFFFF in them the picture claims up to 65536 pixels each way,
             // which must be refused and not allocated.
             pcx[8] = pcx[9] = pcx[10] = pcx[11] = '\xFF';
             pcx[66] = pcx[67] = '\xFF';
         }, 3, 2},
        {"row length past 15 bits", [](SffArchive& f) {
             std::string& pcx = f.sprites[1].pcx;
             pcx[10] = pcx[11] = 0;  // one row
             // The row length becomes 0x8000 = 32768, one more than 15 bits can hold, while the
             // single row keeps the total small. A limit on the total size alone would not catch
             // it.
             pcx[66] = 0;
             pcx[67] = '\x80';
         }, 3, 2},
        {"width past 15 bits", [](SffArchive& f) {
             std::string& pcx = f.sprites[1].pcx;
             // The last column 0x8000 makes the picture 32769 wide, and the row length 0x8002 is
             // large enough to cover it, so the width itself is the reason for the refusal.
             pcx[8] = 0, pcx[9] = '\x80', pcx[10] = pcx[11] = 0;
             pcx[66] = 2, pcx[67] = '\x80';
         }, 3, 2},
        {"truncated picture", [](SffArchive& f) {
             // The PCX header takes 128 bytes, which leaves 12 for the pixels and none for the
             // palette. The picture still counts as loaded.
             f.sprites[1].pcx.resize(140);
         }, 3, 3},
        {"no palette trailer", [](SffArchive& f) {
             PcxPicture p = MakeTestPicture(4, 2);
             // A PCX file carries its 256 colours after the pixels. Without them the picture must
             // still load as an 8-bit surface.
             p.paletteTrailer = false;
             f.sprites[2].pcx = WritePcx(p);
         }, 3, 3},
        {"not a picture", [](SffArchive& f) { f.sprites[0].pcx = std::string(300, 'x'); }, 3, 2},
        {"four bits", [](SffArchive& f) { f.sprites[0].pcx[3] = 4; }, 3, 2},
    };
    for (const Case& c : cases) {
        SffArchive file;
        file.sprites = {Sprite(1, 0, 1), Sprite(1, 1, 2), Sprite(1, 2, 3)};
        c.breakIt(file);
        SpriteArchive archive;
        EXPECT_EQ(ReadBytes(archive, WriteSpriteArchive(file)), c.result) << c.name;
        int pictures = 0;
        // Find gives null for an entry without a picture, so this counts the sprites that really
        // loaded.
        for (int image = 0; image < 3; ++image) pictures += archive.Find(1, image) != nullptr;
        EXPECT_EQ(pictures, c.pictures) << c.name;
        for (const SpriteEntry& e : archive.entries) {
            if (!e.surface) continue;
            EXPECT_EQ(e.surface->format->BitsPerPixel, 8) << c.name;
        }
    }
}

// Pixels held by the pictures an archive decoded itself (shared pictures not counted).
uint64_t DecodedPixels(const SpriteArchive& archive) {
    uint64_t pixels = 0;
    for (const SpriteEntry& e : archive.entries)
        if (e.surface && !e.sharedSurface) pixels += uint64_t(e.Width()) * uint64_t(e.Height());
    return pixels;
}

// Subheaders whose data lengths reach over the subheaders after them: every picture would
// decode the same run data again. Each picture decodes only the bytes up to the next
// subheader, so the pixels stay within what the file's run data can hold.
TEST(SpriteArchiveTest, OverlappingPicturesDecodeOnlyTheBytesTheyOwn) {
    // A picture of one index packs into long runs, so a small amount of data stands for 100000
    // pixels. That makes decoding it repeatedly cheap in bytes and costly in memory.
    PcxPicture blank;
    blank.width = 1000;
    blank.height = 100;
    blank.pixels.assign(1000 * 100, 0);
    const std::string runs = WritePcx(blank);
    SffArchive file;
    for (int i = 0; i < 64; ++i) {
        SffSprite s;
        s.group = 1;
        s.image = i;
        // The 128 bytes promise 1000 x 100 pixels without holding any run data. If 64 such sprites
        // each decoded the data of the last one, they would hold 6400000 pixels.
        s.pcx = runs.substr(0, 128);    // the header alone ...
        s.lengthOverride = 0xFFFFFFFF;  // ... claiming every byte after it
        file.sprites.push_back(s);
    }
    SffSprite last;
    last.group = 2;
    last.pcx = runs;
    file.sprites.push_back(last);
    const std::string bytes = WriteSpriteArchive(file);
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, bytes), 65);
    // One run-length byte pair stands for at most 63 pixels.
    EXPECT_LE(DecodedPixels(archive), 63 * bytes.size());
    // The header-only sprites own no run data and so give no picture, while the last one decodes
    // at its full width.
    EXPECT_EQ(archive.Find(1, 0), nullptr);
    ASSERT_NE(archive.Find(2, 0), nullptr);
    EXPECT_EQ(archive.Find(2, 0)->Width(), 1000);

    // Laid out in the reverse of their chain, honest pictures still decode whole.
    SffArchive reversed;
    reversed.sprites = {Sprite(1, 0, 1), Sprite(1, 1, 2), Sprite(1, 2, 3)};
    std::string honest = WriteSpriteArchive(reversed);
    // A sprite occupies its 32-byte subheader and its data. One size serves for all three because
    // their pictures differ in the palette values alone.
    const size_t size = reversed.sprites[0].pcx.size() + 32;
    // Chain 512 -> 512 + 2 * size -> 512 + size, with the first offset unchanged.
    honest[512] = char((512 + 2 * size) & 0xFF), honest[513] = char((512 + 2 * size) >> 8);
    // The offset of the next subheader is the first field, lowest byte first. Two bytes are
    // enough, as these offsets stay below 65536 and the upper bytes are already zero.
    honest[512 + 2 * size] = char((512 + size) & 0xFF), honest[513 + 2 * size] = char((512 + size) >> 8);
    // The second sprite in the file now comes last in the chain, and a next offset of 0 ends it
    // there.
    honest[512 + size] = honest[513 + size] = 0;
    ASSERT_EQ(ReadBytes(archive, honest), 3);
    // Entries follow the chain and not the layout, so the sprite lying last in the file is read
    // second. The bytes a picture owns must therefore be found from positions in the file, not
    // from the next link.
    EXPECT_EQ(archive.entries[1].image, 2);
    for (int image = 0; image < 3; ++image) EXPECT_NE(archive.Find(1, image), nullptr) << image;
}

TEST(SpriteArchiveTest, ShortHeaderAndEmptyStream) {
    SpriteArchive archive;
    // One byte short of the 512-byte header is already a failure, and so is a stream that is null.
    EXPECT_EQ(ReadBytes(archive, std::string(511, '\0')), -1);
    EXPECT_EQ(ReadBytes(archive, std::string()), -1);
    EXPECT_EQ(archive.Read(nullptr, true), -1);
}

TEST(SpriteArchiveTest, LoadReadsFilesAndReportsMissingOnes) {
    TempDir dir;
    SffArchive file;
    file.sprites = {Sprite(3, 4, 1)};
    const std::string path = dir.Write("kfm.sff", WriteSpriteArchive(file));
    SpriteArchive archive;
    EXPECT_EQ(archive.Load(path, true), 1);
    EXPECT_EQ(archive.path, path);
    EXPECT_NE(archive.Find(3, 4), nullptr);

    const std::string missing = dir.Path() + "none.sff";
    // The message goes to standard output, so capturing has to start before the load and end
    // before the comparison, which covers the whole line with its path.
    testing::internal::CaptureStdout();
    EXPECT_EQ(archive.Load(missing, true), -1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1"
              "\x82\xC5\x82\xB5\x82\xBD\x81\x42[" + missing + "]\n");
    // The same archive held (3, 4) a moment ago. A failed load must not leave the sprites of the
    // previous file behind.
    EXPECT_EQ(archive.Find(3, 4), nullptr);

    // The header is complete but its count is zero, which is reported as a failure and not as an
    // empty archive.
    const std::string empty = dir.Write("empty.sff", std::string(512, '\0'));
    EXPECT_EQ(archive.Load(empty, true), -1);
}

TEST(SpriteArchiveTest, LoadsFromAMountedCharacterArchive) {
    TempDir dir;
    SffArchive file;
    file.sprites = {Sprite(0, 0, 1), LinkedSprite(0, 1, 0), Sprite(5, 2, 9, true)};
    ZipWriter zip;
    zip.Add("kfm/kfm.sff", WriteSpriteArchive(file), ZipWriter::Method::kDeflated);
    zip.Add("kfm/kfm.air", "[Begin Action 0]\r\n5,2, 0,0, 4\r\n", ZipWriter::Method::kStored);
    const std::string zipPath = dir.Write("kfm.zip", zip.Bytes());
    ASSERT_EQ(MountArchive("ARC:", zipPath.c_str()), 0);
    SpriteArchive archive;
    EXPECT_EQ(archive.Load("chars\\kfm\\kfm.sff", true), 3);
    EXPECT_EQ(archive.Find(0, 1)->surface, archive.Find(0, 0)->surface);
    // Sprite (5, 2) shares its palette, so it shows the ramp of (0, 0), 1 + 1 = 2, and not its own
    // 10.
    EXPECT_EQ(RedOf(archive.Find(5, 2)), 2);  // the last own palette
    AnimationSet set;
    // The archive is set before the animation file is loaded, so that the elements can be tied to
    // its entries. The check below compares pointers, so an element refers to the archive's own
    // entry.
    set.SetSpriteArchive(&archive);
    set.Load("chars\\kfm\\kfm.air");
    ASSERT_TRUE(set.HasAction(0));
    EXPECT_EQ(set.FindAction(0)->elements[0]->sprite, archive.Find(5, 2));
    // Mounted archives are shared by the whole program, so they are taken down here to keep later
    // tests from finding these files.
    UnmountArchive("ARC:");
    ResetArchives();
}

// A zip member beyond the whole-file bound would be inflated again from its start for
// every picture it holds; it is refused before anything is inflated.
TEST(SpriteArchiveTest, RefusesZipMembersLargerThanTheWholeFileBound) {
    TempDir dir;
    SffArchive file;
    file.sprites = {Sprite(0, 0, 1), Sprite(0, 1, 2)};
    ZipWriter zip;
    // The archive is valid and merely padded with zeros to one byte over the bound, so size is the
    // one reason left to refuse it. The padding compresses well, which keeps the zip under 1 MiB.
    zip.AddZeroPadded("big.sff", WriteSpriteArchive(file), kMaxWholeFileBytes + 1);
    const std::string zipPath = dir.Write("big.zip", zip.Bytes());
    EXPECT_LT(ReadFileBytes(zipPath).size(), 1u << 20);
    ASSERT_EQ(MountArchive("ARC:", zipPath.c_str()), 0);
    // The member opens and reports its size without trouble, which shows that the refusal below
    // comes from the sprite loader and not from a damaged zip.
    SDL_RWops* member = OpenArchiveFile("ARC:", "big.sff", "rb");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(ArchiveMemberSize(member), kMaxWholeFileBytes + 1);
    // The member stream is closed before the archive it comes from is unmounted.
    SDL_RWclose(member);
    SpriteArchive archive;
    EXPECT_EQ(archive.Load("big.sff", true), -1);
    EXPECT_TRUE(archive.entries.empty());
    UnmountArchive("ARC:");
    ResetArchives();
}

}  // namespace
