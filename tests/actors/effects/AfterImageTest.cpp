// After-images: the ring's indexing, the capture and fade palettes, the tick step that
// grows and shrinks the trail, and drawing the trail.
#include "engine/actors/effects/AfterImage.h"
#include "engine/actors/effects/AfterImageStep.h"
#include "tests/actors/effects/DrawFixture.h"

#include <vector>

namespace {

// Sets only the parameters that choose which captures are shown; the others keep their defaults.
AfterImageParams Trail(int length, int frameGap, int dropped = 0) {
    AfterImageParams p;
    p.length = length;
    p.frameGap = frameGap;
    p.droppedFrames = dropped;
    return p;
}

// Lists the ring slots in drawing order, with k = 0 the oldest.
std::vector<int> ShownIndices(const AfterImageParams& p, int writeIndex) {
    std::vector<int> out;
    for (int k = 0; k < AfterImageShownCount(p); ++k) out.push_back(AfterImageShownIndex(p, writeIndex, k));
    return out;
}

// The write index names the next slot to fill, so with a gap of 4 and index 30 the newest frame
// shown is 26. Indices wrap in a ring of 64: 3 - 20 = -17 becomes 47. With 2 of 20 captures
// dropped, 18 / 4 leaves four frames and the oldest moves from 10 to 12. Length 10 holds two whole
// gaps, so it starts 8 back from slot 0, at 56.
TEST(AfterImageRing, TheTrailTakesEveryFrameGapthCaptureOldestFirst) {
    struct Case {
        const char* what;
        AfterImageParams params;
        int writeIndex;
        std::vector<int> indices;
    } cases[] = {
        {"length 20, gap 4: five frames", Trail(20, 4), 30, {10, 14, 18, 22, 26}},
        {"the ring index is never negative", Trail(20, 4), 3, {47, 51, 55, 59, 63}},
        {"dropped frames come off the old end", Trail(20, 4, 2), 30, {12, 16, 20, 24}},
        {"a length not a multiple of the gap", Trail(10, 4), 0, {56, 60}},
        {"every capture", Trail(3, 1), 64 + 1, {62, 63, 0}},
        {"a gap below 1 counts as 1", Trail(2, 0), 5, {3, 4}},
        {"no trail", Trail(-1, 1), 5, {}},
        {"everything dropped", Trail(4, 1, 4), 5, {}},
    };
    for (const Case& k : cases) EXPECT_EQ(ShownIndices(k.params, k.writeIndex), k.indices) << k.what;
    EXPECT_EQ(AfterImageShownCount(Trail(1000, 1)), kAfterImageFrames) << "never more than the ring holds";
}

// Alpha is 0 and is not compared by ExpectColour.
SDL_Color Rgb(int r, int g, int b) { return SDL_Color{Uint8(r), Uint8(g), Uint8(b), 0}; }

// One colour through AfterImageCapturePalette (colour 0 of the palette).
SDL_Color Captured(const AfterImageParams& p, SDL_Color c) {
    SDL_Color in[256] = {}, out[256] = {};
    in[0] = c;
    AfterImageCapturePalette(p, out, in);
    return out[0];
}

void ExpectColour(SDL_Color c, int r, int g, int b, const char* what) {
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
}

// Brightness is added before the contrast factor and the result is cut to a whole number: 130 x
// 120 / 256 = 60.9 gives 60, and 130 x 220 / 256 = 111.7 gives 111. Post-brightness comes last, so
// 60 + 250 meets the limit of 255.
TEST(AfterImagePalette, CaptureAppliesColourInvertBrightnessAndContrast) {
    AfterImageParams p;  // bright 30, contrast 120, 120, 220, post 0
    ExpectColour(Captured(p, Rgb(100, 100, 100)), 60, 60, 111, "(100 + 30) x contrast / 256");
    p.palPostBright[0] = 250;
    ExpectColour(Captured(p, Rgb(100, 100, 100)), 255, 60, 111, "post-brightness, limited to 255");

    AfterImageParams plain;
    for (int i = 0; i < 3; ++i) {
        // Brightness 0 and contrast 256 leave a colour unchanged, so each check below sees one
        // operation alone.
        plain.palBright[i] = 0;
        plain.palContrast[i] = 256;
    }
    plain.palInvertAll = 1;
    ExpectColour(Captured(plain, Rgb(0, 100, 255)), 255, 155, 0, "inverted as 255 - c");
    // The same parameters are used again, so inversion has to be off before saturation is tested.
    plain.palInvertAll = 0;
    // The grey is the largest channel, not the average: (200, 100, 0) becomes 200 throughout.
    plain.palColor = 0;
    ExpectColour(Captured(plain, Rgb(200, 100, 0)), 200, 200, 200, "colour 0 is grey");
    // 128 of 256 puts each channel halfway between its own value and that grey of 200, so 100
    // becomes 150 and 0 becomes 100.
    plain.palColor = 128;
    ExpectColour(Captured(plain, Rgb(200, 100, 0)), 200, 150, 100, "half the saturation");
}

TEST(AfterImagePalette, FadeAddsThenMultipliesEveryTick) {
    AfterImageParams p;  // add 10, 10, 25; mul 0.65, 0.65, 0.75
    // A factor above 1 takes blue past the top of the range, so that the upper limit is tested.
    p.palMul[2] = 1.5f;
    SDL_Color palette[256] = {};
    palette[0] = Rgb(60, 0, 250);
    // The last entry shows that the fade reaches the end of the palette: (255 + 10) x 0.65 =
    // 172.25.
    palette[255] = Rgb(255, 255, 255);
    AfterImageFadePalette(p, palette);
    ExpectColour(palette[0], 45, 6, 255, "(60 + 10) x 0.65 = 45.5; (250 + 25) x 1.5 limited");
    ExpectColour(palette[255], 172, 172, 255, "every entry");
    // Each tick starts from the stored whole numbers: (45 + 10) x 0.65 = 35.75 gives 35. Carrying
    // the exact 45.5 forward would have given 36.
    AfterImageFadePalette(p, palette);
    ExpectColour(palette[0], 35, 10, 255, "again on the next tick");
}

class AfterImageStepTest : public DrawFixture {
protected:
    // A character with a trail of `time` ticks, `length` frames and the given gaps,
    // captured with the sprite's own colours and never faded.
    Character& Trailing(int time, int length, int frameGap, int timeGap) {
        Character& c = MakeActor(10.0f, 30.0f);
        AfterImageParams p;
        p.time = time;
        p.length = length;
        p.frameGap = frameGap;
        p.timeGap = timeGap;
        for (int i = 0; i < 3; ++i) {
            p.palBright[i] = 0;
            p.palContrast[i] = 256;
            p.palAdd[i] = 0;
            p.palMul[i] = 1.0f;
        }
        // Setting the parameters also restarts the ring at slot 0.
        c.SetAfterImageParams(p);
        return c;
    }
    // One tick: the transform of the last update, then the step.
    static void Tick(Character& c) {
        // The capture stores the actor's draw matrix, so the transform must be brought up to date
        // first or the frame would be recorded at an old position.
        c.ComputeDrawTransform();
        StepAfterImages(c);
    }
};

TEST_F(AfterImageStepTest, TheTrailGrowsWhileTimeRunsThenLosesAFramePerTick) {
    Character& c = Trailing(2, 4, 1, 1);
    struct After {
        int writeIndex, time, dropped, shown;
    };
    // The tick that brings time to 0 already drops the first frame. Captures go on while the trail
    // shrinks and stop once all 4 frames are dropped, so the last row repeats. The shown count is
    // 4 from the first tick because it comes from the parameters, not from how many slots have
    // been filled.
    const After expected[] = {{1, 1, 0, 4}, {2, 0, 1, 3}, {3, 0, 2, 2}, {4, 0, 3, 1}, {5, 0, 4, 0}, {5, 0, 4, 0}};
    for (const After& e : expected) {
        Tick(c);
        EXPECT_EQ(c.afterImageRing.writeIndex, e.writeIndex);
        EXPECT_EQ(c.afterImage.time, e.time);
        EXPECT_EQ(c.afterImage.droppedFrames, e.dropped);
        EXPECT_EQ(AfterImageShownCount(c.afterImage), e.shown);
    }
}

TEST_F(AfterImageStepTest, CapturesEveryTimeGapAndANegativeTimeNeverEnds) {
    Character& gapped = Trailing(-1, 8, 1, 3);
    for (int i = 0; i < 7; ++i) Tick(gapped);
    EXPECT_EQ(gapped.afterImageRing.writeIndex, 3) << "ticks 0, 3 and 6";
    // 200 ticks go round the ring of 64 three times and end at slot 8, with no frame dropped.
    Character& endless = Trailing(-1, 8, 1, 1);
    for (int i = 0; i < 200; ++i) Tick(endless);
    EXPECT_LT(endless.afterImage.time, 0);
    EXPECT_EQ(endless.afterImage.droppedFrames, 0);
    EXPECT_EQ(endless.afterImageRing.writeIndex, 200 % 64);
}

TEST_F(AfterImageStepTest, NothingIsCapturedWithoutAfterImages) {
    Character& c = MakeActor(10.0f, 30.0f);
    for (int i = 0; i < 3; ++i) Tick(c);
    EXPECT_FALSE(c.afterImageRing.frames) << "no history is allocated";
}

TEST_F(AfterImageStepTest, CaptureKeepsTheSpriteAndItsPaletteUnlessThePlayerHasSpritesOfItsOwn) {
    Character& c = Trailing(5, 4, 1, 1);
    Tick(c);
    const AfterImageFrame& first = c.afterImageRing.frames[0];
    // The frame points at the sprite entry itself; only the palette is held in the frame.
    EXPECT_EQ(first.sprite, &entry);
    const SDL_Color own = TestPaletteColour(TexelIndex(0, 0));
    EXPECT_EQ(first.palette[TexelIndex(0, 0)].r, own.r);
    EXPECT_EQ(first.palette[TexelIndex(0, 0)].b, own.b);
    EXPECT_EQ(first.matrix.m[2], 10.0f);

    SpriteArchive ownSprites;
    // While the player shows sprites from another archive, the frame is stored without a sprite.
    c.GetAnimPlayer()->altSprites = &ownSprites;  // as after ChangeAnimFromOwner
    Tick(c);
    EXPECT_EQ(c.afterImageRing.frames[1].sprite, nullptr);
    // Cleared because the archive is local to this test, while the actor lives on until the
    // fixture is torn down.
    c.GetAnimPlayer()->altSprites = nullptr;

    c.pos.x = 33.0f;
    c.ComputeDrawTransform();
    // Even unchanged parameters start the trail again: each slot loses its sprite and takes the
    // current matrix. The transform is therefore computed before this call, and x is 33 in every
    // slot.
    c.SetAfterImageParams(c.afterImage);
    EXPECT_EQ(c.afterImageRing.writeIndex, 0);
    for (int i = 0; i < kAfterImageFrames; ++i) {
        EXPECT_EQ(c.afterImageRing.frames[i].sprite, nullptr) << i;
        EXPECT_EQ(c.afterImageRing.frames[i].matrix.m[2], 33.0f) << i;
    }
}

TEST_F(AfterImageStepTest, OnlyTheShownFramesFadeOncePerTick) {
    Character& c = Trailing(-1, 2, 1, 1);
    // With nothing added, each fade halves the channel, so the number of fades can be read from
    // the divisor.
    for (int i = 0; i < 3; ++i) c.afterImage.palMul[i] = 0.5f;
    Tick(c);  // frame 0 captured
    Tick(c);  // frame 0 shown (indices 63 and 0): faded once; frame 1 captured
    Tick(c);  // frames 0 and 1 shown: faded again; frame 2 captured
    Tick(c);  // frames 1 and 2 shown; frame 0 has left the trail
    const int i = TexelIndex(0, 0);
    const SDL_Color own = TestPaletteColour(i);
    // Within a tick the shown frames fade before the new one is captured, so a frame is not faded
    // on the tick that records it. Frame 0 faded on ticks 2 and 3, frame 1 on 3 and 4, frame 2 on
    // 4 only.
    EXPECT_EQ(c.afterImageRing.frames[0].palette[i].b, own.b / 4);
    EXPECT_EQ(c.afterImageRing.frames[1].palette[i].b, own.b / 4);
    EXPECT_EQ(c.afterImageRing.frames[2].palette[i].b, own.b / 2);
}

TEST_F(AfterImageStepTest, TheTrailIsDrawnOldestFirstWithItsBlendAndOwnPalettes) {
    Character& c = Trailing(-1, 3, 1, 1);
    // The 4-pixel frames overlap, covering columns 10..13, 12..15 and 14..17. Column 12 would show
    // texel 2 of the oldest frame if the drawing order were reversed.
    for (float x : {10.0f, 12.0f, 14.0f}) {
        c.pos.x = x;
        Tick(c);
    }
    // Drawn without another tick, which would have captured a fourth frame and pushed the oldest
    // out of the trail. The draw itself places the actor at its new position.
    c.pos.x = 40.0f;
    DrawLayer(c);
    EXPECT_EQ(At(10, 30), TestPalette565(TexelIndex(0, 0)));
    EXPECT_EQ(At(12, 30), TestPalette565(TexelIndex(0, 0))) << "the newer frame lies above the older";
    EXPECT_EQ(At(14, 30), TestPalette565(TexelIndex(0, 0)));
    EXPECT_EQ(At(17, 30), TestPalette565(TexelIndex(3, 0)));
    EXPECT_EQ(At(40, 30), TestPalette565(TexelIndex(0, 0))) << "the actor itself";

    // Frames captured with a palette of their own are drawn in it; the sprite keeps its own.
    const std::vector<SDL_Color> before(surface->format->palette->colors, surface->format->palette->colors + 256);
    // All three frames get one flat colour, so a pixel shows whether the frame's palette or the
    // sprite's was used.
    for (int i = 0; i < 3; ++i)
        for (SDL_Color& colour : c.afterImageRing.frames[i].palette) colour = Rgb(50, 60, 70);
    c.afterImage.blend = kBlendAdd;
    c.afterImage.sourceWeight = 128;
    c.afterImage.destWeight = 128;
    ClearTarget();
    DrawLayer(c);
    // Only columns 10 and 11 are covered by a single frame, so the expected value holds one blend
    // and not two.
    EXPECT_EQ(At(10, 30), PackedBlend(Rgb565(50, 60, 70), 128, kBackground, 128)) << "the oldest frame alone";
    // The actor is still copied in its own colours, so neither the blend nor the palette of the
    // trail reaches it.
    EXPECT_EQ(At(40, 30), TestPalette565(TexelIndex(0, 0)));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(surface->format->palette->colors[i].r, before[i].r) << i;
        EXPECT_EQ(surface->format->palette->colors[i].b, before[i].b) << i;
    }
}

}  // namespace
