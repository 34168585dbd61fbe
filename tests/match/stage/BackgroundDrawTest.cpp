// Background drawing: tiling of normal and anim elements, the clear pass, hiding during a
// match, the stage palette effect; and stages received from a network peer.
#include "engine/match/stage/BackgroundSet.h"

#include "engine/platform/render/Camera.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/render/Renderer.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BackgroundDrawTest : public testing::Test {
protected:
    void SetUp() override {
        ::ResetCamera();
        ASSERT_TRUE(screen_.ok());
        // Sprite 0,0 is 10x4 (index 1); sprite 1,0 is 3x3 (index 2).
        dir_.Write("s.sff", SolidSpriteArchive({{0, 0, 10, 4, 0, 0, 1}, {1, 0, 3, 3, 0, 0, 2}}));
    }
    int Load(const std::string& body) {
        const std::string anim = AirWriter().Action(5).Element(1, 0, 0, 0, -1).Text();
        return set_.LoadStage(dir_.Write("stage.def", "[BGdef]\nspr = s.sff\n" + anim + body), kBgBuildAll);
    }
    std::string DrawnRow(int pass, int y, int from, int to) {
        screen_.Clear();
        set_.Draw(nullptr, pass);
        return screen_.Row(y, from, to);
    }

    ScreenFixture screen_{320, 240};
    TempDir dir_;
    BackgroundSet set_;
};

TEST_F(BackgroundDrawTest, NormalElementsTileAcrossTheWindow) {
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
    EXPECT_EQ(DrawnRow(1, 1, 158, 170), "..###..###...");
    EXPECT_EQ(DrawnRow(1, 11, 158, 170), "..###..###...");
    EXPECT_EQ(DrawnRow(1, 5, 158, 170), ".............");
    ASSERT_EQ(Load("[BG a]\ntype = anim\nactionno = 5\ntile = 1, 0\ntilespacing = 0, 0\n"), 0);
    EXPECT_EQ(DrawnRow(1, 1, 0, 319), std::string(320, '.'));  // no step: nothing
}

TEST_F(BackgroundDrawTest, ElementsMoveWithTheCameraByTheirDelta) {
    ASSERT_EQ(Load("[BG a]\nspriteno = 0, 0\ndelta = 0.5, 1\nstart = 0, 10\n"), 0);
    GetCamera().x = 20.0f;
    GetCamera().y = 5.0f;
    EXPECT_EQ(DrawnRow(1, 5, 148, 162), "..##########...");
    EXPECT_EQ(DrawnRow(1, 4, 148, 162), "...............");
}

TEST_F(BackgroundDrawTest, ClearPassAndMatchAssertionsDecideWhatIsDrawn) {
    ASSERT_EQ(Load("[BGdef]\nbgclearcolor = 255, 0, 0\n[BG a]\nspriteno = 0, 0\n[BG b]\nlayerno = 1\nspriteno = 0, 0\n"), 0);
    EXPECT_EQ(DrawnRow(0, 100, 0, 3), "####");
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
    const Uint16 plain = (DrawnRow(1, 1, 160, 160), screen_.Pixel(160, 1));
    FakeMatch match;
    set_.match = &match;
    set_.palFx.time = 3;
    set_.palFx.SetMul(0, 0, 0);
    DrawnRow(1, 1, 160, 160);
    EXPECT_NE(screen_.Pixel(160, 1), plain);
    EXPECT_EQ(screen_.Pixel(160, 1), 0);  // multiplied to black
    const SDL_Color after = sprite->format->palette->colors[1];
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(after.b, before.b);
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
    SetBaseDirectory(BackslashSeparated(dir_.Path() + "quellmoth"));
    const std::string received = SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 1}});
    const struct {
        const char* spr;
        int width;  // of sprite 0,0 afterwards
    } rows[] = {{"s.sff", 10}, {"none.sff", 2}, {"../s.sff", 2}, {"", 2}};
    for (const auto& row : rows) {
        const std::string def = std::string("[BGdef]\nspr = \"") + row.spr + "\"\n[BG a]\n";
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
    ResetBaseDirectory();
}

}  // namespace
