// Drawing an actor: placement with facing, flips, scale and angle; the blend of the
// sprite; the palette effect; the superpause tint; the collision-box display; and the
// render state left for the next object.
#include "engine/actors/effects/PalFX.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/sprites/Font.h"
#include "tests/actors/effects/DrawFixture.h"
#include "tests/support/FontWriter.h"
#include "tests/support/PcxWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The pixel expected where texel (u, v) is copied without a blend. It goes through TexelIndex, so
// texel (3, 1), for example, is looked up as palette index 8.
uint16_t Texel565(int u, int v) { return TestPalette565(TexelIndex(u, v)); }

class ActorDrawTest : public DrawFixture {};

struct Probe {
    int x, y, u, v;  // the screen pixel shows texel (u, v)
};

// One way to place the sprite. The arrange step runs on a new actor and a reset element, so a case
// states only what differs from an unflipped actor at (20, 30).
struct PlacementCase {
    const char* what;
    std::function<void(Character&, AnimElement&)> arrange;
    int x0, x1, y0, y1;  // the covered rectangle
    // Left empty where only the covered rectangle is checked.
    std::vector<Probe> probes;
};

TEST_F(ActorDrawTest, FacingFlipsScaleAndAnglePlaceTheSprite) {
    // The sprite is 4x2 with its axis at its top left corner, so the plain case covers columns
    // 20..23 and rows 30..31. Mirrored about x = 20 it covers 16..19 with texel column 3 leftmost;
    // turned over y = 30 it covers rows 28..29 with texel row 1 on top.
    const std::vector<PlacementCase> cases = {
        {"facing right", [](Character&, AnimElement&) {}, 20, 23, 30, 31, {{20, 30, 0, 0}, {23, 31, 3, 1}}},
        {"facing left mirrors about the axis", [](Character& c, AnimElement&) { c.facing = -1; },
         16, 19, 30, 31, {{16, 30, 3, 0}, {16, 31, 3, 1}}},
        {"a vertical flip turns the sprite over the axis", [](Character&, AnimElement& e) { e.flipV = 1; },
         20, 23, 28, 29, {{20, 28, 0, 1}}},
        {"scale 2 doubles both sides",
         [](Character& c, AnimElement&) { c.scaleX = c.scaleY = 2.0f; }, 20, 27, 30, 33,
         {{20, 30, 0, 0}, {21, 31, 0, 0}, {22, 32, 1, 1}, {27, 33, 3, 1}}},
        {"ANGLEDRAW at 90 degrees turns the sprite up",
         [](Character& c, AnimElement&) {
             // A quarter turn swaps the sides: the 4x2 sprite becomes 2 wide and 4 high and rises
             // from the axis, over rows 26..29.
             c.drawAngle = 3.1415927f / 2.0f;
             // The angle counts only with this flag set; the next case sets an angle alone and
             // expects the plain picture.
             c.angleDrawOn = 1;
         },
         20, 21, 26, 29, {}},
        {"an angle without angle drawing is not drawn", [](Character& c, AnimElement&) { c.drawAngle = 1.0f; },
         20, 23, 30, 31, {{20, 30, 0, 0}}},
        {"the element offset moves along the facing, unscaled in y",
         [](Character& c, AnimElement& e) {
             // Facing left gives columns 16..19, and the offset of 3 moves them 3 further left to
             // 13..16. The vertical offset of 5 moves the rows down to 35..36 whatever the facing.
             c.facing = -1;
             e.offsetX = 3;
             e.offsetY = 5;
         },
         13, 16, 35, 36, {{13, 35, 3, 0}}},
    };
    for (const PlacementCase& k : cases) {
        SCOPED_TRACE(k.what);
        ClearTarget();
        // The fixture has a single element that all its actors share, so flips and offsets left by
        // the previous case would carry over into this one.
        Element().flipH = Element().flipV = 0;
        Element().offsetX = Element().offsetY = 0;
        Character& c = MakeActor(20.0f, 30.0f);
        k.arrange(c, Element());
        DrawLayer(c);
        // The whole target is compared, so a stray pixel fails as well as a missing one. Pixels
        // are found by their difference from kBackground, so a sprite colour equal to it would
        // count as not covered.
        EXPECT_TRUE(CoversExactly(k.x0, k.x1, k.y0, k.y1));
        for (const Probe& p : k.probes) EXPECT_EQ(At(p.x, p.y), Texel565(p.u, p.v)) << p.x << "," << p.y;
    }
}

TEST_F(ActorDrawTest, AHorizontalFlipUndoesFacingLeft) {
    Character& right = MakeActor(20.0f, 30.0f);
    DrawLayer(right);
    // A copy is needed because the second draw uses the same target.
    const std::vector<uint16_t> facingRight = Pixels565(target.get());
    ClearTarget();
    Character& left = MakeActor(20.0f, 30.0f);
    left.facing = -1;
    // Set only after the first actor is drawn, since both actors show the same element and the
    // flip would have turned the reference picture too.
    Element().flipH = 1;
    DrawLayer(left);
    EXPECT_EQ(Pixels565(target.get()), facingRight);
}

TEST_F(ActorDrawTest, DrawsOnlyInItsLayerPassAndNotWhenInvisible) {
    Character& c = MakeActor(20.0f, 30.0f);
    // Every pass but the actor's own. A draw in any of them would leave pixels for the check
    // below.
    for (int pass = 0; pass < 4; ++pass)
        if (pass != c.GetLayer()) c.Draw(target.get(), pass);
    EXPECT_TRUE(Covered().empty());
    // This time the actor's own pass is included, so the flag alone has to keep the picture empty.
    c.assertFlags = kAssertInvisible;
    DrawAllPasses(c);
    EXPECT_TRUE(Covered().empty());
    // The player is taken away before the invisible flag is cleared, which leaves the missing
    // player as the only reason for the empty picture.
    c.SetAnimPlayer(nullptr);
    c.assertFlags = 0;
    DrawAllPasses(c);
    EXPECT_TRUE(Covered().empty()) << "nothing without an animation player";
}

struct BlendCase {
    const char* what;
    std::function<void(Character&)> arrange;
    uint16_t expected;  // the pixel of texel (0, 0) over the background
};

// An override with ticks left decides first, then angle drawing forces a copy, and only then does
// the element's blend count. Each case sets up one step of that order and looks at a single pixel.
TEST_F(ActorDrawTest, TheSpriteBlendIsTheOverrideThenCopyForAnglesThenTheElements) {
    const uint16_t s = Texel565(0, 0);
    const Channels d = Expand565(kBackground), sc = Expand565(s);
    // The background has every 565 field at its maximum, so no difference falls below zero and the
    // expected value needs no lower limit.
    const uint16_t sub = Rgb565(d.r - sc.r, d.g - sc.g, d.b - sc.b);  // (D 255 - S 255) / 255
    // Worked on a five-bit field: the element's weights turn source 0 over background 31 into (31
    // x 192) >> 8 = 23. ADD1 weighs 255 + 128, more than 256, so source 31 over 31 gives 46, which
    // PackedBlend limits to 31.
    const std::vector<BlendCase> cases = {
        {"the element's own blend", [](Character&) {}, PackedBlend(s, 64, kBackground, 192)},
        {"TRANS ADD1 weighs the source 255 and the destination 128",
         [](Character& c) { c.SetTransOverride(1, 255, 128); }, PackedBlend(s, 255, kBackground, 128)},
        {"TRANS NONE copies", [](Character& c) { c.SetTransOverride(0, 0, 0); }, s},
        {"TRANS SUB subtracts", [](Character& c) { c.SetTransOverride(2, 255, 255); }, sub},
        {"angle drawing copies", [](Character& c) { c.angleDrawOn = 1; }, s},
        {"the override wins over angle drawing",
         [](Character& c) {
             // Both are set at once; a copy would give the plain texel, so the blended value shows
             // which of the two decided.
             c.angleDrawOn = 1;
             c.SetTransOverride(1, 255, 128);
         },
         PackedBlend(s, 255, kBackground, 128)},
        {"a spent override leaves the element's blend",
         [](Character& c) {
             // The override asks for a copy but has no ticks left. Had it still counted, the pixel
             // would be the plain texel instead of the element's blend.
             c.SetTransOverride(0, 0, 0);
             c.transOverrideTicks = 0;
         },
         PackedBlend(s, 64, kBackground, 192)},
    };
    // Set once before the loop, as no case changes the element. The weights 64 and 192 add up to
    // 256.
    Element().blendType = kBlendAdd;
    Element().blendDest = 192;
    Element().blendSrc = 64;
    for (const BlendCase& k : cases) {
        SCOPED_TRACE(k.what);
        ClearTarget();
        // A new actor for each case, so that an override or the angle flag does not reach the next
        // one.
        Character& c = MakeActor(20.0f, 30.0f);
        k.arrange(c);
        DrawLayer(c);
        EXPECT_EQ(At(20, 30), k.expected);
    }
}

TEST_F(ActorDrawTest, APaletteEffectRecoloursOneDrawAndPutsThePaletteBack) {
    // The palette belongs to the surface, which every actor of the fixture draws from. A
    // recolouring left in it would show in all later draws.
    const SDL_Palette* palette = surface->format->palette;
    // The colours are copied, as the pointer alone would follow any change made during the draw.
    const std::vector<SDL_Color> before(palette->colors, palette->colors + palette->ncolors);
    Character& c = MakeActor(20.0f, 30.0f);
    c.palFx.time = 1;
    c.palFx.SetAdd(100, 0, 0);
    DrawLayer(c);
    const SDL_Color s = TestPaletteColour(TexelIndex(0, 0));
    // Rgb565 does not limit its channels, so this expected value needs a texel whose red is at
    // most 155.
    EXPECT_EQ(At(20, 30), Rgb565(s.r + 100, s.g, s.b));
    for (int i = 0; i < palette->ncolors; ++i) {
        EXPECT_EQ(palette->colors[i].r, before[i].r) << i;
        EXPECT_EQ(palette->colors[i].g, before[i].g) << i;
        EXPECT_EQ(palette->colors[i].b, before[i].b) << i;
    }
    Character& plain = MakeActor(40.0f, 30.0f);
    DrawLayer(plain);
    EXPECT_EQ(At(40, 30), Texel565(0, 0)) << "the next draw sees the sprite's own colours";

    // The added 100 is still set; the time of 0 alone switches the effect off.
    c.palFx.time = 0;
    ClearTarget();
    DrawLayer(c);
    EXPECT_EQ(At(20, 30), Texel565(0, 0)) << "a spent effect draws the sprite as it is";
}

// With a period of 4 ticks, tick 1 gives sin(2 pi x 1 / 4) = 1, so the full amplitude of 40 is
// added to red.
TEST_F(ActorDrawTest, ThePaletteEffectAddsItsSineTermAtTheElapsedTick) {
    Character& c = MakeActor(20.0f, 30.0f);
    // A negative time also counts as running; only 0 was spent in the test above.
    c.palFx.time = -1;
    c.palFx.sinAdd[0] = 40.0f;
    c.palFx.sinPeriod = 4.0f;
    c.palFx.elapsed = 1;  // a quarter period: the sine is 1
    DrawLayer(c);
    const SDL_Color s = TestPaletteColour(TexelIndex(0, 0));
    EXPECT_EQ(At(20, 30), Rgb565(s.r + 40, s.g, s.b));
    // The draw leaves the sum it used in effectiveAdd, here the sine term alone.
    EXPECT_FLOAT_EQ(c.palFx.effectiveAdd[0], 40.0f);
}

// Adds a current fight scene to the drawing setup, for draws that depend on the pause state.
class SceneDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        scene.MakeCurrent();
    }
    void TearDown() override {
        // Ended before the fixture frees its actors, because superPauseOwner can still refer to
        // one of them.
        scene.Finish();
        DrawFixture::TearDown();
    }
    FightScene scene;
};

TEST_F(SceneDrawTest, ASuperpauseDarkensEveryoneButTheOwnersSideAndStaysDark) {
    Character& owner = MakeActor(10.0f, 30.0f);
    Character& other = MakeActor(30.0f, 30.0f);
    scene.pauseType = kPauseSuperPause;
    scene.superPauseOwner = ObjectHandle(&owner);
    // The test sets the weights itself since no scene update runs here. PackedBlend with 128 and 0
    // halves each field, for example 31 to 15.
    SetTintWeights(128, 0);  // the scene's tint while a superpause runs
    // The owner goes first: it must appear in full colour although the tint is set, and the tint
    // must be back for the other actor.
    DrawLayer(owner);
    DrawLayer(other);
    const uint16_t s = Texel565(0, 0);
    EXPECT_EQ(At(10, 30), s);
    EXPECT_EQ(At(30, 30), PackedBlend(s, 128, 0, 0));
    // Drawn straight from the sprite entry, without an actor, so it shows whatever weights the
    // previous draw left in the renderer.
    entry.DrawTransformed(Matrix3{}.SetTranslation(Vec3{50.0f, 30.0f, 1.0f}));
    EXPECT_EQ(At(50, 30), PackedBlend(s, 128, 0, 0)) << "objects drawn next keep the superpause tint";

    scene.pauseType = kPauseNone;
    SetTintWeights(255, 0);
    ClearTarget();
    DrawLayer(other);
    EXPECT_EQ(At(30, 30), s);
}

TEST_F(SceneDrawTest, AnyActorLeavesCopyWithTheMaskOnForTheNextObject) {
    // Box display, shadows and a subtracting override are all on, to give the draw several reasons
    // to change the render state before it returns.
    GetEngineControls().clsnDisplayMode = 2;
    GetEngineSettings().drawShadows = true;
    Character& c = MakeActor(20.0f, 30.0f);
    c.SetTransOverride(2, 255, 255);
    DrawLayer(c);
    RenderState state;
    SaveRenderState(state);
    // The weights must be back at 0 along with the mode, not just the mode itself.
    EXPECT_EQ(state.blendMode, kBlendCopy);
    EXPECT_EQ(state.destWeight, 0);
    EXPECT_EQ(state.srcWeightOrColour, 0u);
    EXPECT_TRUE(state.maskEnabled);
}

// A Clsn2 box from (-2, -6) to (2, -2) and a Clsn1 box from (3, -3) to (5, -1).
void GiveBoxes(AnimElement& e) {
    // Corners run round the box from the top left, relative to the axis. The third component of 1
    // lets a matrix translation move them, so with the axis at (30, 40) the Clsn2 box spans x
    // 28..32, y 34..38, and the Clsn1 box x 33..35, y 37..39.
    e.clsn2Corners = SharedList<Vec3>({{-2, -6, 1}, {2, -6, 1}, {2, -2, 1}, {-2, -2, 1}});
    e.clsn1Corners = SharedList<Vec3>({{3, -3, 1}, {5, -3, 1}, {5, -1, 1}, {3, -1, 1}});
}

constexpr Channels kBlue{0, 0, 192};
constexpr Channels kRed{192, 0, 0};
constexpr Channels kYellow{192, 192, 0};
constexpr Channels kGreen{0, 192, 0};

// Mode 0 shows the sprite alone, mode 1 adds outlines, and mode 2 fills each box before outlining
// it. The probes avoid the sprite at columns 30..33, rows 40..41, as its pixels would hide the
// line colours.
TEST_F(ActorDrawTest, TheBoxDisplayOutlinesOrFillsTheBoxesAndDrawsTheAxis) {
    GiveBoxes(Element());
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        GetEngineControls().clsnDisplayMode = mode;
        ClearTarget();
        Character& c = MakeActor(30.0f, 40.0f);
        // Measured from the axis at x = 30 and facing right, the widths reach 36 in front and 26
        // behind; column 25 lies just outside.
        c.frontWidth = 6.0f;
        c.edgeBack = 4.0f;
        DrawLayer(c);
        if (mode == 0) {
            EXPECT_TRUE(CoversExactly(30, 33, 40, 41));
            continue;
        }
        // An edge keeps about half of the background: red becomes 248 x 127 / 256 = 123, while
        // blue reaches its limit of 255.
        const uint16_t blueEdge = AddColorOver(kBackground, 127, kBlue);
        EXPECT_EQ(At(30, 34), mode == 1 ? blueEdge : AddColorOver(AddColorOver(kBackground, 255, kBlue), 127, kBlue));
        // The fill is faint: red goes from 248 to 248 x 255 / 256 = 247. That is one 565 step,
        // enough to tell it from the background.
        EXPECT_EQ(At(30, 36), mode == 1 ? kBackground : AddColorOver(kBackground, 255, kBlue)) << "inside the box";
        EXPECT_EQ(At(35, 38), mode == 1 ? AddColorOver(kBackground, 127, kRed)
                                        : AddColorOver(AddColorOver(kBackground, 255, kRed), 127, kRed));
        EXPECT_EQ(At(36, 40), AddColorOver(kBackground, 127, kYellow)) << "front width";
        EXPECT_EQ(At(26, 40), AddColorOver(kBackground, 127, kYellow)) << "back edge width";
        EXPECT_EQ(At(25, 40), kBackground);
        EXPECT_EQ(At(30, 39), AddColorOver(kBackground, 127, kGreen)) << "the axis cross";
    }
}

TEST_F(ActorDrawTest, OnlyPlayersAndHelpersShowTheirWidths) {
    GetEngineControls().clsnDisplayMode = 1;
    Character& c = MakeActor(30.0f, 40.0f);
    c.SetKind(kKindProjectile);
    c.frontWidth = 6.0f;
    DrawLayer(c);
    EXPECT_EQ(At(36, 40), kBackground);
    // The axis cross still appears, so the missing width above is not due to the display being
    // off.
    EXPECT_EQ(At(29, 40), AddColorOver(kBackground, 127, kGreen));
}

// A match whose debug font is a fixed 8x8 font of the glyphs A and T.
class FontScene : public FightScene {
public:
    Font* ActorDebugFont() const override { return font; }
    // Borrowed from the test, which must keep the font alive while the scene is current; null
    // until it is set.
    Font* font = nullptr;
};

TEST_F(ActorDrawTest, TheDebugTextWritesTheNameAndOneLinePerTargetBelowTheAxis) {
    PcxPicture picture;
    picture.width = 16;
    picture.height = 8;
    // Both 8x8 glyphs are solid blocks of one colour, so any glyph drawn leaves pixels that are
    // easy to count.
    picture.pixels.assign(16 * 8, 5);
    picture.palette.assign(256, PcxColor{200, 0, 0});
    FontFile file;
    file.pcx = WritePcx(picture);
    file.text = "[Def]\nSize = 8, 8\nSpacing = 0, 2\nType = Fixed\n[Map]\nA\nT\n";
    const std::string bytes = WriteFont(file);
    Font font;
    // SDL reads the memory in place without copying it, so the bytes have to outlive the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(font.LoadFromStream(rw), 1);
    SDL_RWclose(rw);
    FontScene scene;
    scene.font = &font;
    scene.MakeCurrent();
    GetEngineControls().clsnDisplayMode = 1;
    Character& c = MakeActor(30.0f, 10.0f);
    c.name = "A%s%n";  // drawn as it stands, never as a format
    c.combat.targets.push_back(TargetEntry{});
    DrawLayer(c);
    // Counts the changed pixels, not the rows, between two inclusive rows over the full target
    // width.
    const auto rowsDrawn = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 64; ++x) n += At(x, y) != kBackground;
        return n;
    };
    // The axis is at row 10, so the name line ends above row 20 and its glyphs take rows 12..19.
    // Starting at 12 also leaves out the sprite on rows 10 and 11. The target line sits 10 rows
    // lower.
    EXPECT_GT(rowsDrawn(12, 19), 0) << "the name line: its bottom one line (10 rows) below the axis";
    EXPECT_GT(rowsDrawn(22, 29), 0) << "the target line";
    EXPECT_EQ(rowsDrawn(30, 63), 0);
    scene.Finish();
}

}  // namespace
