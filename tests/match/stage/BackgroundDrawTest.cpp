// Background drawing: tiling of normal and anim elements, the clear pass, hiding during a
// match, the stage palette effect; and stages received from a network peer.
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/BgCopyPlan.h"

#include "engine/platform/render/Camera.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws small stages on a 320x240 screen and checks the resulting pixels. Load writes a definition
// beside s.sff and builds set_ from it; DrawnRow then clears the screen, draws one pass and
// returns part of a row as '#' and '.'. With the camera at 0, stage x 0 falls on column 160 and y
// 0 on row 0. Two tests also repeat the drawing copy by copy, compare whole pictures and limit the
// planned number of draws. Tests of assertions and palette effects attach a FakeMatch to the set.
class BackgroundDrawTest : public testing::Test {
protected:
    void SetUp() override {
        ::ResetCamera();
        ASSERT_TRUE(screen_.ok());
        // Sprite 0,0 is 10x4 (index 1); sprite 1,0 is 3x3 (index 2).
        dir_.Write("s.sff", SolidSpriteArchive({{0, 0, 10, 4, 0, 0, 1}, {1, 0, 3, 3, 0, 0, 2}}));
    }
    int Load(const std::string& body) {
        // Action 5 shows sprite 1,0 and goes into every definition, so a body can use it with
        // actionno = 5.
        const std::string anim = AirWriter().Action(5).Element(1, 0, 0, 0, -1).Text();
        return set_.LoadStage(dir_.Write("stage.def", "[BGdef]\nspr = s.sff\n" + anim + body), kBgBuildAll);
    }
    std::string DrawnRow(int pass, int y, int from, int to) {
        // Without this, pixels left by an earlier pass would be read as drawn by this one.
        screen_.Clear();
        set_.Draw(nullptr, pass);
        return screen_.Row(y, from, to);
    }

    ScreenFixture screen_{320, 240};
    TempDir dir_;
    BackgroundSet set_;
};

TEST_F(BackgroundDrawTest, NormalElementsTileAcrossTheWindow) {
    // The step is the sprite size plus the spacing. With spacing 5 it is 10 + 5 = 15, so copies
    // start at columns 160 and 175; with -10 it is 0 and three copies share one spot. A tile of 1
    // repeats in both directions, hence the tail of a copy at 145 to 154 on the left. For "5, 10"
    // the first value also serves y: 4 + 5 = 9 puts the second line on rows 9 to 12, so row 10 is
    // drawn and row 6 is not. Window end 164 is itself drawn.
    const struct {
        const char* keys;
        int y;
        const char* row;  // x 150 .. 190
    } rows[] = {
        {"tile = 0, 0\n", 1, "..........##########....................."},
        {"tile = 2, 0\ntilespacing = 5\n", 1, "..........##########.....##########......"},
        {"tile = 3, 0\ntilespacing = -10\n", 1, "..........##########....................."},
        {"tile = -1, 0\n", 1, "........................................."},
        {"tile = 1, 0\n", 1, "#########################################"},
        {"tile = 1, 0\ntilespacing = 5\n", 1, "#####.....##########.....##########.....#"},
        {"tile = 2, 2\ntilespacing = 5, 10\n", 10, "..........##########.....##########......"},
        {"tile = 2, 2\ntilespacing = 5, 10\n", 6, "........................................."},
        {"tile = 0, 0\nwindow = 0, 0, 164, 239\n", 1, "..........#####.........................."},
        {"tile = 0, 0\nlayerno = 1\n", 1, "........................................."},  // drawn in pass 3
    };
    for (const auto& row : rows) {
        ASSERT_EQ(Load(std::string("[BG a]\nspriteno = 0, 0\n") + row.keys), 0);
        EXPECT_EQ(DrawnRow(1, row.y, 150, 190), row.row) << row.keys << " y " << row.y;
    }
    // Without tiling the whole width is drawn across the screen edges too.
    ASSERT_EQ(Load("[BG a]\nspriteno = 0, 0\ntile = 1, 0\n"), 0);
    EXPECT_EQ(DrawnRow(1, 1, 0, 319), std::string(320, '#'));
}

TEST_F(BackgroundDrawTest, AnimElementsStepByTheirSpacingInEachAxis) {
    ASSERT_EQ(Load("[BG a]\ntype = anim\nactionno = 5\ntile = 2, 2\ntilespacing = 5, 10\n"), 0);
    // For anim elements the spacing is the whole step, not a gap after the sprite: the 3x3 copies
    // start at columns 160 and 165 and at rows 0 and 10. A normal element would step by 3 + 5 = 8.
    EXPECT_EQ(DrawnRow(1, 1, 158, 170), "..###..###...");
    EXPECT_EQ(DrawnRow(1, 11, 158, 170), "..###..###...");
    EXPECT_EQ(DrawnRow(1, 5, 158, 170), ".............");
    ASSERT_EQ(Load("[BG a]\ntype = anim\nactionno = 5\ntile = 1, 0\ntilespacing = 0, 0\n"), 0);
    EXPECT_EQ(DrawnRow(1, 1, 0, 319), std::string(320, '.'));  // no step: nothing
}

// Every pixel of the screen after drawing pass 1 of the set.
std::vector<Uint16> Picture(const ScreenFixture& screen) {
    // Row by row, 320 x 240 = 76800 values, so two vectors are equal when no pixel differs.
    std::vector<Uint16> pixels;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) pixels.push_back(screen.Pixel(x, y));
    return pixels;
}

// Tiles with a step of 0 or less, or below a pixel (normal elements space both axes by
// one value): the picture is the one every copy
// drawn in turn gives, while the copies drawn stay within what the screen can show.
TEST_F(BackgroundDrawTest, CopiesThatCannotChangeThePictureAreNotDrawn) {
    // Steps follow from size plus spacing: 10 - 9.75 = 0.25, and 10 - 12 = -2. At a step of 0.25,
    // 200 opaque copies span under 50 columns, so about one per pixel is enough, while with add1
    // each copy may change the result and all 200 are allowed. At -2 the copies leave the left
    // edge once 155 - 2i reaches -10, after 83 of them, which fits the limit of 90. The sprite 1,0
    // row relies on the later spriteno line winning, since 3 - 3 = 0.
    const struct {
        const char* keys;
        int copiesX, copiesY;  // drawn in full for the reference
        double stepX, stepY;
        long long maxDraws;
    } cases[] = {
        {"tile = 300, 0\ntilespacing = -10\n", 300, 1, 0, 0, 1},
        {"tile = 300, 0\ntilespacing = -10\ntrans = add\n", 300, 1, 0, 0, 126},
        {"tile = 301, 0\ntilespacing = -10\ntrans = sub\n", 301, 1, 0, 0, 127},
        {"spriteno = 1, 0\ntile = 40, 40\ntilespacing = -3\ntrans = add\n", 40, 40, 0, 0, 126},
        {"tile = 200, 0\ntilespacing = -9.75\n", 200, 1, 0.25, 0, 51},
        {"tile = 200, 0\ntilespacing = -9.75\ntrans = add1\n", 200, 1, 0.25, 0, 200},
        {"tile = 4096, 0\ntilespacing = -12\n", 4096, 1, -2, 0, 90},
        {"tile = 3, 4096\ntilespacing = -4\ntrans = add\n", 3, 4096, 6, 0, 3 * 126},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load(std::string("[BG a]\nspriteno = 0, 0\nstart = -5, 7\n") + c.keys), 0) << c.keys;
        screen_.Clear();
        set_.Draw(nullptr, 1);
        const std::vector<Uint16> drawn = Picture(screen_);

        const BgElement& e = set_.elements[0];
        // Covers the whole screen, both for the plan and for the reference copies drawn below.
        SetClipRect(0, 0, 320, 240);
        EXPECT_LE(PlanNormalCopies(e).Draws(), c.maxDraws) << c.keys;
        screen_.Clear();
        const float w = static_cast<float>(e.sprite->Width()), h = static_cast<float>(e.sprite->Height());
        // The reference takes sprite, blending and mask from the element itself, so that the two
        // pictures can differ through the copies alone.
        SetSourceSprite(e.sprite->surface);
        SetBlendMode(e.blendMode, e.destWeight, static_cast<uint32_t>(e.srcWeight));
        SetMaskMode(e.mask);
        for (int j = 0; j < c.copiesY; ++j) {
            const float y = static_cast<float>(7.0 + c.stepY * j);
            for (int i = 0; i < c.copiesX; ++i) {
                // These are screen coordinates: the start of -5 gives column 160 - 5 = 155, and
                // the start y of 7 is row 7.
                const float x = static_cast<float>(155.0 + c.stepX * i);
                DrawTexturedQuad(x, y, x + w, y, x + w, y + h, x, y + h, 0, 0, w, 0, w, h, 0, h);
            }
        }
        EXPECT_EQ(drawn, Picture(screen_)) << c.keys;
        // Ends the drawing state set by hand before the next Load rebuilds the elements and their
        // sprites.
        ResetRenderer();
    }
    // The case of 4096 x 4096 copies at one spot draws one copy.
    ASSERT_EQ(Load("[BG a]\nspriteno = 1, 0\ntile = 4096, 4096\ntilespacing = -3\n"), 0);
    SetClipRect(0, 0, 320, 240);
    EXPECT_EQ(PlanNormalCopies(set_.elements[0]).Draws(), 1);
    EXPECT_EQ(DrawnRow(1, 1, 155, 165), ".....###...");
}

TEST_F(BackgroundDrawTest, AnimCopiesThatDrawAlikeAreDrawnOnce) {
    // 40 copies at a step of 0.25 span under 10 columns, so 11 draws are enough. At -3 a copy is
    // out of sight once 160 - 3i reaches -3, after 55 copies, within the limit of 56.
    const struct {
        const char* keys;
        int copies;
        double step;
        long long maxDraws;
    } cases[] = {
        {"tile = 4096, 0\ntilespacing = 0, 0\n", 4096, 0, 1},
        {"tile = 40, 0\ntilespacing = 0.25, 0\n", 40, 0.25, 11},
        {"tile = 4096, 0\ntilespacing = -3, 0\n", 4096, -3, 56},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load(std::string("[BG a]\ntype = anim\nactionno = 5\n") + c.keys), 0) << c.keys;
        screen_.Clear();
        set_.Draw(nullptr, 1);
        const std::vector<Uint16> drawn = Picture(screen_);
        const BgElement& e = set_.elements[0];
        SetClipRect(0, 0, 320, 240);
        EXPECT_LE(PlanAnimCopies(e).Draws(), c.maxDraws) << c.keys;
        screen_.Clear();
        SetMaskMode(true);
        // DrawAt takes stage coordinates, so 0 is the middle of the screen, unlike the columns
        // passed to DrawTexturedQuad in the test above.
        for (int i = 0; i < c.copies; ++i) e.player->DrawAt(static_cast<float>(c.step * i), 0.0f);
        EXPECT_EQ(drawn, Picture(screen_)) << c.keys;
        ResetRenderer();
    }
}

TEST_F(BackgroundDrawTest, ElementsMoveWithTheCameraByTheirDelta) {
    ASSERT_EQ(Load("[BG a]\nspriteno = 0, 0\ndelta = 0.5, 1\nstart = 0, 10\n"), 0);
    GetCamera().x = 20.0f;
    GetCamera().y = 5.0f;
    // The camera is scaled by the delta and subtracted: x is 160 - 20 x 0.5 = 150 and y is 10 - 5
    // x 1 = 5, which makes row 5 the top one and leaves row 4 empty.
    EXPECT_EQ(DrawnRow(1, 5, 148, 162), "..##########...");
    EXPECT_EQ(DrawnRow(1, 4, 148, 162), "...............");
}

TEST_F(BackgroundDrawTest, ClearPassAndMatchAssertionsDecideWhatIsDrawn) {
    ASSERT_EQ(Load("[BGdef]\nbgclearcolor = 255, 0, 0\n[BG a]\nspriteno = 0, 0\n[BG b]\nlayerno = 1\nspriteno = 0, 0\n"), 0);
    EXPECT_EQ(DrawnRow(0, 100, 0, 3), "####");
    // Layer 0 belongs to pass 1 and layer 1 to pass 3, so pass 2 has nothing to draw here.
    EXPECT_EQ(DrawnRow(2, 1, 160, 163), "....");
    FakeMatch match;
    set_.match = &match;
    match.flags = kAssertNoFg;
    EXPECT_EQ(DrawnRow(1, 1, 160, 163), "####");
    EXPECT_EQ(DrawnRow(3, 1, 160, 163), "....");
    match.flags = kAssertNoBg;
    EXPECT_EQ(DrawnRow(0, 100, 0, 3), "....");
    match.flags = 0;
    match.negativeOverlay = true;
    EXPECT_EQ(DrawnRow(1, 1, 160, 163), "....");
    EXPECT_EQ(DrawnRow(3, 1, 160, 163), "####");
}

TEST_F(BackgroundDrawTest, StagePaletteEffectRecoloursAndRestoresThePalette) {
    ASSERT_EQ(Load("[BG a]\nspriteno = 0, 0\n"), 0);
    SDL_Surface* sprite = set_.elements[0].sprite->surface;
    const SDL_Color before = sprite->format->palette->colors[1];
    // The comma operator draws first and then reads the pixel, which gives the colour without any
    // effect.
    const Uint16 plain = (DrawnRow(1, 1, 160, 160), screen_.Pixel(160, 1));
    FakeMatch match;
    set_.match = &match;
    set_.palFx.time = 3;
    set_.palFx.SetMul(0, 0, 0);
    DrawnRow(1, 1, 160, 160);
    EXPECT_NE(screen_.Pixel(160, 1), plain);
    EXPECT_EQ(screen_.Pixel(160, 1), 0);  // multiplied to black
    // The effect may change the palette during drawing but has to put it back, or the sprite would
    // keep the colours in later draws.
    const SDL_Color after = sprite->format->palette->colors[1];
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
    // The time and factors of the effect are left as they were, so the plain colour below comes
    // from the missing match alone.
    set_.match = nullptr;  // outside a match no recolouring
    DrawnRow(1, 1, 160, 160);
    EXPECT_EQ(screen_.Pixel(160, 1), plain);
}

TEST_F(BackgroundDrawTest, LaterSpriteFileReplacesTheEarlierOne) {
    dir_.Write("t.sff", SolidSpriteArchive({{1, 0, 6, 6, 0, 0, 3}}));
    ASSERT_EQ(Load("[BGdef]\nspr = t.sff\n[BG a]\ntype = anim\nactionno = 5\n"), 0);
    ASSERT_TRUE(set_.ownsSprites);
    EXPECT_EQ(set_.sprites->Find(1, 0)->Width(), 6);
    // The animation made for the first archive now draws the second one's sprite.
    EXPECT_EQ(DrawnRow(1, 5, 158, 168), "..######...");
}

TEST_F(BackgroundDrawTest, PeerStagesReadFromStreamsAndLookOnlyInsideTheBase) {
    // s.sff lies beside "quellmoth", not under it, and the first row expects it to be found, so
    // the last part of this path does not count as a folder of the base.
    SetBaseDirectory(BackslashSeparated(dir_.Path() + "quellmoth"));
    // Sprite 0,0 is 2 wide here and 10 wide in s.sff, so the width shows which archive was used. A
    // name that is missing, empty or leads out of the base falls back to the received one.
    const std::string received = SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 1}});
    const struct {
        const char* spr;
        int width;  // of sprite 0,0 afterwards
    } rows[] = {{"s.sff", 10}, {"none.sff", 2}, {"../s.sff", 2}, {"", 2}};
    for (const auto& row : rows) {
        const std::string def = std::string("[BGdef]\nspr = \"") + row.spr + "\"\n[BG a]\n";
        // SDL reads this memory in place, so def and received must live until the streams are
        // closed. The caller closes them, not LoadStageFromStreams.
        SDL_RWops* d = SDL_RWFromConstMem(def.data(), static_cast<int>(def.size()));
        SDL_RWops* s = SDL_RWFromConstMem(received.data(), static_cast<int>(received.size()));
        EXPECT_EQ(set_.LoadStageFromStreams(d, s, kBgBuildAll), 0) << row.spr;
        SDL_RWclose(d);
        SDL_RWclose(s);
        ASSERT_NE(set_.elements[0].sprite, nullptr) << row.spr;
        EXPECT_EQ(set_.elements[0].sprite->Width(), row.width) << row.spr;
    }
    // Missing streams: no sprites and no definition, so the build fails.
    EXPECT_EQ(set_.LoadStageFromStreams(nullptr, nullptr, kBgBuildAll), -1);
    // The base directory is not part of the fixture, so it is put back for the tests that follow.
    ResetBaseDirectory();
}

}  // namespace
