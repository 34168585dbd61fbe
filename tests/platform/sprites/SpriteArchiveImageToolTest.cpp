// Sprite archives assembled from PCX pictures written by ImageMagick rather than by our
// own writer: numbers, axes, palettes and drawing, then every truncation of the file.
// Skipped where ImageMagick's "convert" is not installed.
#include "engine/platform/sprites/SpriteArchive.h"

#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// A picture as rows of colours, written as a binary PPM for the image tool.
struct Picture {
    int width, height;
    std::vector<Rgb> pixels;  // row after row
};

// Red follows the column and green the row, so no two pixels of a picture share a colour and a
// misplaced pixel shows up. The seed shifts red and blue to tell the pictures apart. The largest
// red used is 40 + 200 + 2 = 242, which still fits a byte.
Picture MakePicture(int width, int height, int seed) {
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back({static_cast<uint8_t>(40 + 50 * x + seed), static_cast<uint8_t>(30 + 60 * y),
                                static_cast<uint8_t>(200 - 20 * seed)});
    return p;
}

std::string Ppm(const Picture& p) {
    // A binary PPM is this text header followed by three bytes per pixel, with no padding between
    // rows.
    std::string out = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    for (const Rgb& c : p.pixels) {
        out.push_back(static_cast<char>(c.r));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.b));
    }
    return out;
}

bool HaveImageMagick() {
    FILE* pipe = popen("convert -version 2>/dev/null", "r");
    if (!pipe) return false;
    std::string output;
    char chunk[256];
    // The output is read to its end before pclose, so the command is not cut off while it is still
    // writing and its exit status can be relied on.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    // Another program may also be called convert, so a clean exit is not enough and the output
    // must name ImageMagick.
    return pclose(pipe) == 0 && output.find("ImageMagick") != std::string::npos;
}

// The PCX bytes ImageMagick writes for `p` as an 8-bit palette picture; empty on failure.
std::string ConvertToPcx(const TempDir& dir, const std::string& name, const Picture& p) {
    const std::string ppm = dir.Write(name + ".ppm", Ppm(p));
    const std::string pcx = dir.Path() + name + ".pcx";
    // The PCX: prefix sets the output format regardless of the file name, and the single quotes
    // keep a path with blanks in one piece.
    const std::string command = "convert '" + ppm + "' -type Palette 'PCX:" + pcx + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::string();
    return ReadFileBytes(pcx);
}

// The string must outlive the stream, which reads it in place. The archive is examined after the
// stream is closed, so its pictures must be decoded by then.
int ReadBytes(SpriteArchive& archive, const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const int result = archive.Read(rw, true);
    SDL_RWclose(rw);
    return result;
}

uint8_t IndexAt(const SpriteEntry* e, int x, int y) {
    // Rows are stepped by the pitch because SDL may pad them beyond the picture's width, as it can
    // with widths of 3 or 5.
    return static_cast<const uint8_t*>(e->surface->pixels)[y * e->surface->pitch + x];
}

// Every pixel of the entry shows the picture's colour through the entry's palette.
void ExpectColours(const SpriteEntry* e, const Picture& p) {
    // The tool decides the order of its palette, so colours are compared and not indexes. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Width(), p.width);
    ASSERT_EQ(e->Height(), p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const SDL_Color c = e->surface->format->palette->colors[IndexAt(e, x, y)];
            const Rgb want = p.pixels[y * p.width + x];
            EXPECT_EQ(c.r, want.r) << x << "," << y;
            EXPECT_EQ(c.g, want.g) << x << "," << y;
            EXPECT_EQ(c.b, want.b) << x << "," << y;
        }
}

class SpriteArchiveImageToolTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip during SetUp also keeps the test body from running, so the bodies can count on
        // bytes_ being filled.
        if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
        for (int i = 0; i < 3; ++i) {
            pcx_[i] = ConvertToPcx(dir_, "p" + std::to_string(i), pictures_[i]);
            if (pcx_[i].empty()) GTEST_SKIP() << "convert could not write a PCX picture";
        }
        // (0, 0) and (9000, 0) take the character's palette; (5, 0) keeps its own and
        // (5, 1) is a link to it.
        SffSprite sprites[4];
        // The columns are group, image, axis x and axis y.
        const int numbers[4][4] = {{0, 0, 1, 2}, {5, 0, -3, 7}, {5, 1, 9, 9}, {9000, 0, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            sprites[i].group = numbers[i][0];
            sprites[i].image = numbers[i][1];
            sprites[i].axisX = numbers[i][2];
            sprites[i].axisY = numbers[i][3];
        }
        sprites[0].pcx = pcx_[0];
        sprites[1].pcx = pcx_[1];
        // The third sprite stores no picture and refers to the sprite at index 1, which is (5, 0).
        sprites[2].linkIndex = 1;
        sprites[3].pcx = pcx_[2];
        SffArchive file;
        file.sprites.assign(sprites, sprites + 4);
        bytes_ = WriteSpriteArchive(file);
    }

    TempDir dir_;
    const Picture pictures_[3] = {MakePicture(4, 2, 0), MakePicture(3, 3, 1), MakePicture(5, 1, 2)};
    std::string pcx_[3];
    std::string bytes_;
};

TEST_F(SpriteArchiveImageToolTest, LoadsNumbersAxesAndPalettes) {
    const std::string path = dir_.Write("tool.sff", bytes_);
    SpriteArchive archive;
    ASSERT_EQ(archive.Load(path, true), 4);
    ExpectColours(archive.Find(0, 0), pictures_[0]);
    ExpectColours(archive.Find(5, 0), pictures_[1]);
    EXPECT_EQ(archive.Find(5, 0)->axisX, -3);
    EXPECT_EQ(archive.Find(5, 0)->axisY, 7);
    EXPECT_EQ(archive.Find(0, 0)->axisX, 1);
    EXPECT_EQ(archive.Find(0, 0)->axisY, 2);
    ASSERT_NE(archive.Find(5, 1), nullptr);
    // A link shares the surface itself and not a copy, while its axis remains its own.
    EXPECT_EQ(archive.Find(5, 1)->surface, archive.Find(5, 0)->surface);
    EXPECT_EQ(archive.Find(5, 1)->axisX, 9);
    // (9000, 0) is drawn with the archive's first palette until a character palette comes.
    const SpriteEntry* portrait = archive.Find(9000, 0);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->Width(), 5);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(portrait->surface->format->palette->colors[i].r,
                  archive.Find(0, 0)->surface->format->palette->colors[i].r) << i;
    }
    // All 256 colours are the same, so a recoloured pixel reads 9, 8, 7 whatever index the tool
    // gave it. The portrait pointer was fetched before the call, so the new palette has to reach
    // the existing entry.
    std::vector<SDL_Color> colours(256, SDL_Color{9, 8, 7, 0});
    archive.ApplyPalette(colours.data());
    EXPECT_EQ(archive.Find(0, 0)->surface->format->palette->colors[IndexAt(archive.Find(0, 0), 1, 1)].r, 9);
    EXPECT_EQ(portrait->surface->format->palette->colors[IndexAt(portrait, 2, 0)].g, 8);
    ExpectColours(archive.Find(5, 0), pictures_[1]);
}

TEST_F(SpriteArchiveImageToolTest, DrawsThePictures) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    VideoSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.stretch = false;
    ASSERT_TRUE(InitVideo(settings));
    SDL_Surface* target = GetTargetSurface();
    SDL_FillRect(target, nullptr, 0);
    SpriteArchive archive;
    ASSERT_EQ(ReadBytes(archive, bytes_), 4);
    const SpriteEntry* e = archive.Find(5, 0);
    ASSERT_NE(e, nullptr);
    e->DrawAt(10.0f, 20.0f);
    // The axis (-3, 7) lies at (160 + 10, 20): the top left corner at (173, 13).
    const Uint16* pixels = static_cast<const Uint16*>(target->pixels);
    const int pitch = target->pitch / 2;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgb c = pictures_[1].pixels[y * 3 + x];
            // Index 0 is not drawn, so the cleared background is expected there. Which colour
            // received that index is the tool's choice.
            const Uint16 want = IndexAt(e, x, y) == 0 ? 0 : static_cast<Uint16>(SDL_MapRGB(target->format, c.r, c.g, c.b));
            EXPECT_EQ(pixels[(13 + y) * pitch + 173 + x], want) << x << "," << y;
        }
    // The count over the whole screen catches pixels drawn outside the 3x3 area, which the
    // comparison above does not look at.
    int drawn = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) drawn += pixels[y * pitch + x] != 0;
    EXPECT_LE(drawn, 9);
    EXPECT_GE(drawn, 8);  // at most one colour can be the transparent index 0
    ShutdownVideo();
    FreeRasterizer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Every truncation of the file loads the pictures that lie wholly before the cut.
TEST_F(SpriteArchiveImageToolTest, TruncatedFilesLoadWhatTheyHold) {
    // The file header takes 512 bytes and a subheader 32. The link adds its subheader and no data,
    // so its end lies just 32 bytes after that of the sprite before it.
    const size_t ends[4] = {512 + 32 + pcx_[0].size(), 512 + 64 + pcx_[0].size() + pcx_[1].size(),
                            512 + 96 + pcx_[0].size() + pcx_[1].size(), bytes_.size()};
    const int numbers[4][2] = {{0, 0}, {5, 0}, {5, 1}, {9000, 0}};
    for (size_t cut = 0; cut <= bytes_.size(); ++cut) {
        SpriteArchive archive;
        const int result = ReadBytes(archive, bytes_.substr(0, cut));
        // Below 512 bytes the header is incomplete and the read fails. From there on the result is
        // the count from the header, 4, even when pictures are absent.
        ASSERT_EQ(result, cut < 512 ? -1 : 4) << cut;
        for (int i = 0; i < 4; ++i) {
            // Nothing is demanded of a picture that the cut runs through, since part of its data
            // may still decode.
            if (cut >= ends[i]) {
                EXPECT_NE(archive.Find(numbers[i][0], numbers[i][1]), nullptr) << cut << " " << i;
            }
        }
    }
}

// Damaged bytes anywhere in the file never crash the reader.
TEST_F(SpriteArchiveImageToolTest, DamagedFilesNeverCrash) {
    for (size_t at = 0; at < bytes_.size(); ++at) {
        // Each byte in turn becomes zero, all ones, or just the top bit, which pushes counts,
        // offsets and sizes to their extremes.
        for (char value : {'\x00', '\xFF', '\x80'}) {
            std::string damaged = bytes_;
            damaged[at] = value;
            SpriteArchive archive;
            const int result = ReadBytes(archive, damaged);
            EXPECT_TRUE(result == -1 || result > 0) << at;
            for (const SpriteEntry& e : archive.entries) {
                // Entries whose picture could not be read stay in the list without a surface.
                if (!e.surface) continue;
                EXPECT_EQ(e.surface->format->BitsPerPixel, 8) << at;
            }
        }
    }
}

}  // namespace
