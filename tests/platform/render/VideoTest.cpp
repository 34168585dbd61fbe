// Window size rules, flags and scaler choice, and the video on SDL's dummy driver.
#include "engine/platform/render/Video.h"

#include "compat/OsStream.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks how video settings become a window size, a set of flags and a scaler, then opens such
// windows and reads their pixels back. The rule tests compare computed values without starting
// SDL, while those on the VideoTest fixture run between SDL_Init and SDL_Quit. There a test calls
// InitVideo, draws into the logical screen, has PresentFrame carry the drawing to the window and
// looks at the result with Pixel565. Window, renderer and configuration are process-wide state, so
// InitVideo must come before drawing and teardown must release everything again.
VideoSettings Settings(int w, int h, bool stretch, int doubleRes = 0) {
    VideoSettings s;
    s.width = w;
    s.height = h;
    s.stretch = stretch;
    s.doubleRes = doubleRes;
    return s;
}

TEST(VideoRulesTest, WindowAndLogicalSizes) {
    // Each side is rounded up on its own by doubling from 320x240: 800 passes 640 and becomes
    // 1280, 600 becomes 960, and 321x241 becomes 640x480. Zero and negative sizes give the
    // smallest window. With stretch the logical screen is 320x240 whatever the window; without it
    // the two are equal.
    const struct {
        int w, h;
        bool stretch;
        VideoLayout expected;
    } cases[] = {
        {800, 600, true, {1280, 960, 320, 240}}, {640, 480, false, {640, 480, 640, 480}},
        {640, 480, true, {640, 480, 320, 240}},  {321, 241, false, {640, 480, 640, 480}},
        {0, -5, true, {320, 240, 320, 240}},     {320, 600, true, {320, 960, 320, 240}},
        {1280, 240, false, {1280, 240, 1280, 240}},
    };
    for (const auto& c : cases) {
        const VideoLayout l = ComputeVideoLayout(Settings(c.w, c.h, c.stretch));
        EXPECT_EQ(l.windowWidth, c.expected.windowWidth) << c.w << "x" << c.h;
        EXPECT_EQ(l.windowHeight, c.expected.windowHeight) << c.w << "x" << c.h;
        EXPECT_EQ(l.screenWidth, c.expected.screenWidth) << c.w << "x" << c.h;
        EXPECT_EQ(l.screenHeight, c.expected.screenHeight) << c.w << "x" << c.h;
    }
}

TEST(VideoRulesTest, FlagsDoubleBufferOnlyForExactlyPageFlip) {
    // The blit mode is compared with its case: "pageflip" does not set 0x40000000. The second
    // argument adds 0x80000000 independently, so both together give 0xC0000001.
    EXPECT_EQ(ComputeVideoFlags("PageFlip", false), 0x40000001u);
    EXPECT_EQ(ComputeVideoFlags("pageflip", false), 0x1u);
    EXPECT_EQ(ComputeVideoFlags("Blit", true), 0x80000001u);
    EXPECT_EQ(ComputeVideoFlags("PageFlip", true), 0xC0000001u);
}

TEST(VideoRulesTest, ScalerChoice) {
    const VideoLayout x2{640, 480, 320, 240}, x4{1280, 960, 320, 240}, same{640, 480, 640, 480};
    // Twice as wide but no taller, so it is not an exact doubling and the 2xSaI request below
    // falls back to kX2.
    const VideoLayout flat{640, 240, 320, 240};
    EXPECT_EQ(ChooseScaler(0, x2), ScalerKind::kX2);
    EXPECT_EQ(ChooseScaler(0, x4), ScalerKind::kX4);
    EXPECT_EQ(ChooseScaler(1, x2), ScalerKind::kTwoXSaI);
    EXPECT_EQ(ChooseScaler(2, x4), ScalerKind::kX4);
    EXPECT_EQ(ChooseScaler(2, flat), ScalerKind::kX2) << "2xSaI only for an exact doubling";
    EXPECT_EQ(ChooseScaler(3, x2), ScalerKind::kX2Scanlines);
    EXPECT_EQ(ChooseScaler(3, x4), ScalerKind::kX4Scanlines);
    // A value without a scaler of its own acts like 0. In the next case equal sizes need no
    // scaler, whatever was asked for.
    EXPECT_EQ(ChooseScaler(7, x2), ScalerKind::kX2);
    EXPECT_EQ(ChooseScaler(1, same), ScalerKind::kNone);
}

class VideoTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override {
        // SDL_Quit comes last, so the video and the rasterizer are released while SDL is still
        // running.
        ShutdownVideo();
        FreeRasterizer();
        SDL_Quit();
    }
    // Fills the logical screen with white except its first row, which is red.
    static void DrawFrame() {
        // The white fill must come first, as the red row is painted over it. The sizes are asked
        // for at each call, so the same frame fits a stretched and an unstretched screen.
        SetBlendMode(kBlendFill, 0, 0xFFFFFF);
        FillRect(0, 0, GetScreenWidth(), GetScreenHeight());
        SetBlendMode(kBlendFill, 0, 0xFF0000);
        FillRect(0, 0, GetScreenWidth(), 1);
    }
};

TEST_F(VideoTest, StretchedWindowIsFedByA565LogicalScreen) {
    ASSERT_TRUE(InitVideo(Settings(800, 600, true)));
    SDL_Surface* window = GetWindowSurface();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->w, 1280);
    EXPECT_EQ(window->h, 960);
    SDL_Surface* target = GetTargetSurface();
    // With stretch, drawing goes to a surface of its own, and the window changes when the frame is
    // presented.
    ASSERT_NE(target, window);
    EXPECT_EQ(target->w, 320);
    EXPECT_EQ(target->h, 240);
    // Red in the top five bits of a 16-bit pixel, the layout the Pixel565 values below are written
    // in.
    EXPECT_EQ(target->format->Rmask, 0xF800u);
    EXPECT_EQ(GetScreenWidth(), 320);
    RenderState s;
    SaveRenderState(s);
    // The clip bounds are inclusive: a 320x240 screen ends at column 319 and row 239.
    EXPECT_EQ(s.clipRight, 319);
    EXPECT_EQ(s.clipBottom, 239);
    EXPECT_TRUE(s.maskEnabled);
    ASSERT_NE(GetRasterizer(), nullptr);

    DrawFrame();
    PresentFrame();
    // The factor is 1280 / 320 = 4, so window rows 0 to 3 come from the red logical row and row 4
    // is the first white one. Columns 1279 and 0 and row 959 also show that the scaler reaches the
    // edges.
    EXPECT_EQ(Pixel565(window, 1279, 3), 0xF800) << "four window rows per logical row";
    EXPECT_EQ(Pixel565(window, 1279, 4), 0xFFFF);
    EXPECT_EQ(Pixel565(window, 0, 959), 0xFFFF);
}

TEST_F(VideoTest, UnstretchedWindowIsTheTarget) {
    ASSERT_TRUE(InitVideo(Settings(640, 480, false)));
    // Without stretch there is no second surface: drawing goes straight to the window.
    EXPECT_EQ(GetTargetSurface(), GetWindowSurface());
    EXPECT_EQ(GetScreenWidth(), 640);
    EXPECT_EQ(GetScreenHeight(), 480);
}

TEST_F(VideoTest, ScanlinesBlackenEveryOtherWindowRow) {
    ASSERT_TRUE(InitVideo(Settings(640, 480, true, 3)));
    DrawFrame();
    PresentFrame();
    SDL_Surface* window = GetWindowSurface();
    for (int y = 0; y < 480; ++y) {
        // At a factor of 2, window rows 0 and 1 stand for logical row 0. The odd row of each pair
        // is black, so red shows on row 0 alone and row 2 is already white.
        const uint16_t expected = (y & 1) ? 0x0000 : (y == 0 ? 0xF800 : 0xFFFF);
        ASSERT_EQ(Pixel565(window, 100, y), expected) << y;
    }
}

TEST_F(VideoTest, SmoothedWindowKeepsAUniformFrameUniform) {
    ASSERT_TRUE(InitVideo(Settings(640, 480, true, 1)));
    SetBlendMode(kBlendFill, 0, 0x808080);
    FillRect(0, 0, 320, 240);
    PresentFrame();
    SDL_Surface* window = GetWindowSurface();
    // 0x80 keeps its top bits: 16 in five-bit red and blue, 32 in six-bit green, so 0x8000 +
    // 0x0400 + 0x0010 = 0x8410. The corners matter because a smoothing scaler has no neighbours
    // beyond them to mix in.
    EXPECT_EQ(Pixel565(window, 0, 0), 0x8410);
    EXPECT_EQ(Pixel565(window, 639, 479), 0x8410);
}

TEST_F(VideoTest, ScreenshotIsAWindowSizedBmp) {
    ASSERT_TRUE(InitVideo(Settings(640, 480, true)));
    DrawFrame();
    PresentFrame();
    TempDir dir;
    const std::string path = dir.Path() + "cap00000.bmp";
    SaveScreenshot(path);
    // The final 1 has SDL close the stream, so only the surface is left to free. Its size is that
    // of the window, not of the 320x240 logical screen.
    SDL_Surface* picture = SDL_LoadBMP_RW(OsOpenStream(path, "rb"), 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(picture->h, 480);
    SDL_FreeSurface(picture);

    const std::string missing = dir.Path() + "capture/cap00001.bmp";
    SaveScreenshot(missing);
    EXPECT_EQ(OsOpenStream(missing, "rb"), nullptr) << "the folder is not made";
}

TEST_F(VideoTest, ToggleTwiceReturnsToTheSameWindow) {
    ASSERT_TRUE(InitVideo(Settings(640, 480, true)));
    // Sets a clip that differs from the full screen, so that a toggle resetting the renderer would
    // show in the last check.
    SetClipRect(10, 10, 100, 100);
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ASSERT_TRUE(ToggleFullScreen());
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // The surfaces are fetched afresh after the toggles, as pointers from before a mode change may
    // no longer be valid.
    ASSERT_NE(GetTargetSurface(), nullptr);
    EXPECT_EQ(GetTargetSurface()->w, 320);
    EXPECT_EQ(GetWindowSurface()->w, 640);
    RenderState s;
    SaveRenderState(s);
    EXPECT_EQ(s.clipLeft, 10) << "the renderer state stays";
}

TEST_F(VideoTest, WindowFollowsTheConfiguration) {
    TempDir dir;
    const std::string path = dir.Write("kelto.cfg",
                                       "[Video Linux]\nWidth = 800\nHeight = 241\nStretch = 0\n"
                                       "BlitMode = pageflip\nDoubleRes = 3\n");
    // The configuration is global: this reset drops what earlier tests loaded, and the one at the
    // end keeps these values from later tests.
    ResetConfig();
    GetConfig().Load(path);
    const VideoSettings s = ReadVideoSettings();
    EXPECT_EQ(s.width, 800);
    EXPECT_FALSE(s.stretch);
    EXPECT_EQ(s.doubleRes, 3);
    EXPECT_EQ(s.blitMode, "pageflip");
    // Without an argument the settings come from the loaded configuration. Width 800 becomes 1280,
    // height 241 becomes 480, and Stretch = 0 makes the logical screen as wide as the window.
    ASSERT_TRUE(InitVideo());
    EXPECT_EQ(GetWindowSurface()->w, 1280);
    EXPECT_EQ(GetWindowSurface()->h, 480);
    EXPECT_EQ(GetScreenWidth(), 1280);
    ResetConfig();
}

}  // namespace
