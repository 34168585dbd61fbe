// Fades over a 320x240 565 screen.
#include "engine/platform/render/Fader.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Runs fades on a real 565 surface and checks the exact pixels left behind. The fixture owns the
// screen and makes it the renderer's target, and its Frame helper advances a fader to a given
// tick, draws it over a fresh background and returns the resulting colour. Ticks only move
// forward, so a test must ask for the frames of one fader in rising order.
class FaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = MakeTarget565(320, 240);
        SetTargetSurface(screen.get());
        ResetRenderer();
    }
    // Runs before the fixture's surface is destroyed, so the renderer is not left pointing at it,
    // even after a failed assertion.
    void TearDown() override { SetTargetSurface(nullptr); }

    // Draws frame `frame` of the fade on a screen of `colour`; returns one pixel.
    uint16_t Frame(Fader& fader, int frame, uint16_t colour) {
        while (fader.tick < frame) fader.Update(0);
        // A fade blends with what is already there, so without a refill each frame would darken
        // the result of the previous one.
        Fill565(screen.get(), colour);
        EXPECT_EQ(fader.Draw(screen.get(), 3), 0);
        const uint16_t corner = Pixel565(screen.get(), 319, 239);
        EXPECT_EQ(Pixel565(screen.get(), 0, 0), corner) << "the whole screen alike";
        return corner;
    }

    SurfacePtr screen;
};

TEST_F(FaderTest, IsDrawnLastInTheTopLayer) {
    Fader fader;
    EXPECT_EQ(fader.GetKind(), kKindFader);
    EXPECT_EQ(fader.GetLayer(), 3);
    EXPECT_EQ(fader.GetPriority(), INT_MAX);
}

TEST_F(FaderTest, FadeOutDarkensFrameByFrameThenStops) {
    Fader fader;
    fader.FadeOut(10);
    // Weight 255 out of 256 already costs one step per field, 31 to 30 and 63 to 62, hence 0xF7DE
    // on the first frame.
    EXPECT_EQ(Frame(fader, 0, 0xFFFF), 0xF7DE) << "a = 0: weight 255";
    EXPECT_EQ(fader.CurrentAlpha(), 0);
    // Alpha is 255 * 5 / 10 = 127, leaving weight 128: 31 becomes 15 and 63 becomes 31, which
    // packs to 0x7BEF.
    EXPECT_EQ(Frame(fader, 5, 0xFFFF), 0x7BEF) << "a = 127: weight 128";
    EXPECT_EQ(fader.CurrentAlpha(), 127);
    EXPECT_EQ(Frame(fader, 10, 0xFFFF), 0x0000);
    EXPECT_EQ(Frame(fader, 11, 0xFFFF), 0xFFFF) << "finished: nothing drawn";
    fader.Update(0);
    EXPECT_EQ(fader.tick, 11) << "the count stops at length + 1";
}

TEST_F(FaderTest, DrawsNothingUnsetEmptyOrInOtherPasses) {
    Fader unset;
    EXPECT_EQ(Frame(unset, 0, 0xFFFF), 0xFFFF);
    Fader empty;
    empty.FadeIn(0);
    EXPECT_EQ(Frame(empty, 0, 0xFFFF), 0xFFFF);
    Fader negative;
    // A negative length must behave like a zero one and draw nothing.
    negative.Set(0, 0, 255, -4);
    EXPECT_EQ(Frame(negative, 0, 0xFFFF), 0xFFFF);
    Fader running;
    running.FadeOut(10);
    Fill565(screen.get(), 0xFFFF);
    running.Draw(screen.get(), 2);
    EXPECT_EQ(Pixel565(screen.get(), 5, 5), 0xFFFF);
}

TEST_F(FaderTest, ColouredFadesAddTheirColourInProportion) {
    Fader white;
    white.Set(0xFFFFFF, 0, 255, 4);
    EXPECT_EQ(Frame(white, 0, 0x0000), 0x0000);
    EXPECT_EQ(Frame(white, 4, 0x0000), 0xFFFF);
    Fader red;
    red.Set(0xFF0000, 0, 255, 10);
    EXPECT_EQ(Frame(red, 0, 0xFFFF), 0xF7DE) << "no red yet at a = 0";
    // Red 31 * 127 >> 8 = 15, and 15 << 11 is 0x7800.
    EXPECT_EQ(Frame(red, 5, 0x0000), 0x7800) << "half the red at a = 127";
    EXPECT_EQ(Frame(red, 10, 0x0000), 0xF800);
}

TEST_F(FaderTest, LeavesAFullScreenClipAndTheMaskOff) {
    // Both settings would spoil a fade if it kept them; the far corner that Frame reads lies
    // outside this clip.
    SetClipRect(10, 10, 20, 20);
    SetMaskMode(true);
    Fader fader;
    fader.FadeIn(8);
    Frame(fader, 0, 0xFFFF);
    RenderState s;
    SaveRenderState(s);
    EXPECT_EQ(s.clipLeft, 0);
    EXPECT_EQ(s.clipRight, 319);
    EXPECT_EQ(s.clipBottom, 239);
    EXPECT_FALSE(s.maskEnabled);
}

}  // namespace
