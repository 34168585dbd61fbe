// Shadows and reflections: their weight, who casts them, and where they are drawn.
#include "converter/ScriptKeywordValues.h"
#include "engine/actors/effects/Shadows.h"
#include "engine/match/fight/FightScene.h"
#include "tests/actors/effects/DrawFixture.h"

#include <memory>

namespace {

// These tests cover the weight of a shadow, the conditions that hide shadows and reflections, and
// the pixels both leave on a small target. ShadowWeight is checked from a table and the two
// matrices with one point, while the drawing tests place characters in a ShadowScene whose ground
// line is at y = 40. With the sprite in rows 40 and 41, its shadow lands in row 39 and the lower
// row of its reflection in row 38, so each can be read on its own.
struct WeightCase {
    const char* what;
    ShadowParams shadow;
    float y;
    int weight;
};

ShadowParams Shadow(int intensity, int colour, bool fade, int nearY = -100, int farY = 0) {
    ShadowParams s;
    s.intensity = intensity;
    s.color = colour;
    // The range is stored in either case and hasFadeRange decides whether it counts: without it a
    // height of -500 still gives the full shadow of 127.
    s.hasFadeRange = fade ? 1 : 0;
    s.fadeRange[0] = nearY;
    s.fadeRange[1] = farY;
    return s;
}

TEST(ShadowWeight, FadesWithHeightAndDarkensByIntensityAndTheColoursLowByte) {
    // Weight 0 is the darkest and 255 the lightest: intensity 128 gives 255 - 128 = 127. Half way
    // through the range from -100 to 0, half of the 128 is added: 127 + 64 = 191. With a low byte
    // of 255 the darkening exceeds 255 and is limited to 0 before the fade, so below near the
    // result is 0 + 128 = 128. A range of zero width applies no fade.
    const WeightCase cases[] = {
        {"no fade", Shadow(128, 0, false), -500.0f, 127},
        {"at far", Shadow(128, 0, true), 0.0f, 127},
        {"beyond far", Shadow(128, 0, true), 30.0f, 127},
        {"below near: 128 lighter", Shadow(128, 0, true), -150.0f, 255},
        {"half way", Shadow(128, 0, true), -50.0f, 191},
        {"near equals far", Shadow(128, 0, true, 0, 0), -50.0f, 127},
        {"the colour's low byte adds to the intensity", Shadow(128, 0x0000FF, true), 0.0f, 0},
        {"... and below near", Shadow(128, 0x0000FF, true), -150.0f, 128},
        {"only the low byte counts", Shadow(0, 0xFFFF00, false), 0.0f, 255},
        {"intensity beyond 255 is 255", Shadow(100000, 0, false), 0.0f, 0},
        {"a negative intensity lightens no further than 255", Shadow(-100000, 0, false), 0.0f, 255},
    };
    for (const WeightCase& k : cases) EXPECT_EQ(ShadowWeight(k.shadow, k.y), k.weight) << k.what;
}

// A match with its ground line at y = 40, a reflection setting and a switchable colour
// overlay.
class ShadowScene : public FightScene {
public:
    float StageZOffset() const override { return 40.0f; }
    bool IsColorOverlayActive() const override { return overlay; }
    void SetReflection(int intensity, int layer) {
        stageSettings.reflectionIntensity = intensity;
        stageSettings.reflectionLayer = layer;
    }
    bool overlay = false;
};

class ShadowDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        GetEngineSettings().drawShadows = true;
        // The scene becomes current only after the base fixture is set up, and TearDown finishes
        // it before the base fixture goes, the reverse order.
        scene.MakeCurrent();
    }
    void TearDown() override {
        scene.Finish();
        DrawFixture::TearDown();
    }
    // A player of the match standing on the ground at x, id 1.
    Character& Fighter(float x) {
        auto owned = std::make_unique<Character>();
        // The reference is taken before the pointer is moved into the scene. The move does not
        // relocate the character, so the returned reference stays good for as long as the scene
        // keeps the object.
        Character& c = *owned;
        c.id = 1;
        c.pos.Set(x, 0.0f, 0.0f);
        c.SetAnimPlayer(std::make_unique<AnimPlayer>());
        c.GetAnimPlayer()->SetAction(&action);
        c.shadowParams = Shadow(128, 0, false);
        c.shadowParams.yScale = 0.5f;
        scene.AddObject(std::move(owned));
        return c;
    }
    ShadowScene scene;
};

TEST_F(ShadowDrawTest, NoShadowHidesOnlyItsOwnerGlobalNoShadowAndTheOverlayHideAll) {
    Character& a = Fighter(10.0f);
    Character& b = Fighter(30.0f);
    scene.SetReflection(100, 0);
    EXPECT_TRUE(a.CanDrawShadow());
    EXPECT_TRUE(a.CanDrawReflection());
    EXPECT_FALSE(ShadowsHiddenByMatch());

    a.assertFlags = scASSERT_NOSHADOW;
    EXPECT_FALSE(a.CanDrawShadow());
    EXPECT_FALSE(a.CanDrawReflection());
    EXPECT_TRUE(b.CanDrawShadow());

    // The assignment replaces NOSHADOW, so the global flag alone is at work. It is set on a, yet b
    // loses its shadow too.
    a.assertFlags = scASSERT_GLOBALNOSHADOW;
    EXPECT_FALSE(a.CanDrawShadow());
    EXPECT_FALSE(b.CanDrawShadow());
    EXPECT_TRUE(ShadowsHiddenByMatch()) << "projectiles lose theirs too";

    // The flags are cleared first so that the overlay is the only reason left for b to lose its
    // shadow and reflection.
    a.assertFlags = 0;
    scene.overlay = true;
    EXPECT_FALSE(b.CanDrawShadow());
    EXPECT_FALSE(b.CanDrawReflection());
    EXPECT_TRUE(ColorOverlayActive());

    scene.overlay = false;
    scene.SetReflection(0, 0);
    EXPECT_FALSE(b.CanDrawReflection()) << "no reflection without the stage's intensity";
}

TEST_F(ShadowDrawTest, TheShadowDarkensTheFlattenedSpriteBelowTheFeet) {
    Character& c = Fighter(20.0f);
    DrawLayer(c);
    // The sprite stands in rows 40 and 41; y scaled by -0.5 about row 40 puts the shadow in row 39.
    const uint16_t dark = AddColorOver(kBackground, ShadowWeight(c.shadowParams, 0.0f), Channels{0, 0, 0});
    // The sprite's edges at y = 40 and 42 map to 40 and 39, so its two rows shrink into one. Row
    // 38 must stay background, and row 40 shows the sprite in its own colours.
    for (int x = 20; x <= 23; ++x) EXPECT_EQ(At(x, 39), dark) << x;
    EXPECT_EQ(At(20, 38), kBackground);
    EXPECT_EQ(At(20, 40), TestPalette565(TexelIndex(0, 0)));

    // The target still holds the shadow of the previous draw, so it has to be cleared before a
    // missing shadow can be seen.
    ClearTarget();
    GetEngineSettings().drawShadows = false;
    DrawLayer(c);
    EXPECT_EQ(At(20, 39), kBackground) << "DrawShadows off";
    GetEngineSettings().drawShadows = true;
    ClearTarget();
    c.assertFlags = scASSERT_NOSHADOW;
    DrawLayer(c);
    EXPECT_EQ(At(20, 39), kBackground) << "NOSHADOW";
}

TEST_F(ShadowDrawTest, TheReflectionIsMirroredAboutTheGroundLineAndAddedWithTheIntensity) {
    // Intensity 96 is a share of 256: the reflection takes 96 parts of the sprite's colour and
    // leaves 256 - 96 = 160 parts of the background.
    scene.SetReflection(96, 0);
    Character& c = Fighter(20.0f);
    DrawLayer(c);
    // Mirrored about row 40 the sprite's lower row lands in row 38 (row 39 is the shadow's).
    for (int u = 0; u < 4; ++u)
        EXPECT_EQ(At(20 + u, 38), PackedBlend(TestPalette565(TexelIndex(u, 1)), 96, kBackground, 256 - 96)) << u;
    EXPECT_EQ(At(20, 37), kBackground);
}

TEST_F(ShadowDrawTest, NoReflectionForIdZeroOrAnActorThatCastsNone) {
    scene.SetReflection(96, 0);
    Character& c = Fighter(20.0f);
    c.id = 0;
    DrawLayer(c);
    EXPECT_EQ(At(20, 38), kBackground) << "id 0";
    // The id is put back so that castsShadow alone decides the next draw. Row 38 was still
    // background after the first one, so no clearing is needed to see a reflection appear.
    c.id = 1;
    c.castsShadow = 0;
    DrawLayer(c);
    EXPECT_EQ(At(20, 38), kBackground) << "castsShadow 0";
    EXPECT_NE(At(20, 39), kBackground) << "its shadow is still drawn";
}

TEST_F(ShadowDrawTest, ANegativeReflectionLayerDrawsReflectionsInPassZero) {
    scene.SetReflection(96, -1);
    Character& c = Fighter(20.0f);
    // With layer -1 the reflection is drawn by pass 0, ahead of the actor's own layer, so row 38
    // changes while the sprite's row 40 does not.
    c.Draw(target.get(), 0);
    EXPECT_NE(At(20, 38), kBackground);
    EXPECT_EQ(At(20, 40), kBackground) << "the sprite waits for its own layer";
    // Without clearing, the reflection from pass 0 would still be in row 38 and would look like a
    // second drawing.
    ClearTarget();
    DrawLayer(c);
    EXPECT_EQ(At(20, 38), kBackground) << "not again in the actor's layer";
    EXPECT_NE(At(20, 40), kBackground);
}

TEST(ShadowMatrices, MirrorAndFlattenAboutTheGroundLineThenShift) {
    Matrix3 draw, m;
    Vec3 p, out;
    // The third component is 1 so that the translation part of the matrix takes effect. The point
    // lies 10 above the ground line at 40: mirrored it comes to 50, then the shift of 3 gives 53.
    // Flattened by 0.4 it lands 4 below the line at 44, and the shift of -2 gives 42.
    p.Set(5.0f, 30.0f, 1.0f);
    ReflectionMatrix(m, draw, 40.0f, 3.0f);
    m.Transform(out, p);
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    EXPECT_FLOAT_EQ(out.y, 53.0f);  // 2 x 40 - 30 + 3
    ShadowMatrix(m, draw, 40.0f, 0.4f, -2.0f);
    m.Transform(out, p);
    EXPECT_FLOAT_EQ(out.y, 42.0f);  // 40 - 0.4 x (30 - 40) - 2
}

}  // namespace
