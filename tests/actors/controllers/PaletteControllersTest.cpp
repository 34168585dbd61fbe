// PALFX, ALLPALFX, TRANS, the angle controllers, AFTERIMAGE and AFTERIMAGETIME, each row
// a state line compiled by the converter and run on a fresh character.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Single precision on purpose: the expected angles are built from the same float steps as the
// stored ones and mostly compared exactly.
constexpr float kPi = 3.1415927f;

// A table row without a name of its own; its state line identifies it in failure messages. The
// check runs even when result is false, so a row can show that a refused controller changed
// nothing.
struct Row {
    std::string lines;
    std::function<void(Character&)> arrange;  // may be empty
    bool result;
    std::function<void(const Character&)> check;
};

// Runs tables of state lines, each on a new character. The engine settings are global and some
// rows change them, so they are reset around each test.
class PaletteControllers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetEngineSettings();
    }
    void TearDown() override { ResetEngineSettings(); }

    // Compiles all the rows together and runs row i as state i. The ASSERT leaves this function
    // but not the calling test, which has nothing more to do after its table.
    static void RunTable(const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& r : rows) lines.push_back(r.lines);
        ConvertedStates states(lines);
        ASSERT_TRUE(states.Ok());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].lines);
            // A new character per row, so a row sees default values except where its arrange
            // changes them.
            Character c;
            // Calling an empty std::function throws, and many rows pass nullptr here.
            if (rows[i].arrange) rows[i].arrange(c);
            EXPECT_EQ(states.Run(c, static_cast<int>(i)), rows[i].result);
            rows[i].check(c);
        }
    }
};

// Compares a whole palette effect. Taking the colours as references to arrays of three lets
// callers write them as brace lists, and a list with too many values does not compile.
void ExpectPalFX(const PalFX& fx, int time, const float (&add)[3], const float (&mul)[3], const float (&sinAdd)[3],
                 float period, int invert, int color) {
    EXPECT_EQ(fx.time, time);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fx.add[k], add[k]) << k;
        EXPECT_EQ(fx.mul[k], mul[k]) << k;
        EXPECT_EQ(fx.sinAdd[k], sinAdd[k]) << k;
    }
    // The state lines give three colour values, so the fourth slot of add and mul must stay 0.
    EXPECT_EQ(fx.add[3], 0.0f);
    EXPECT_EQ(fx.mul[3], 0.0f);
    EXPECT_EQ(fx.sinPeriod, period);
    EXPECT_EQ(fx.invertAll, invert);
    EXPECT_EQ(fx.color, color);
    // A new effect starts from its first tick, even over one that was under way.
    EXPECT_EQ(fx.elapsed, 0);
}

TEST_F(PaletteControllers, PalFXReadsItsRecordWithDefaultsAndAPositivePeriod) {
    // An effect already running, with a time and an elapsed count that the controller must replace
    // and not add to.
    const auto stale = [](Character& c) {
        c.palFx.elapsed = 77;
        c.palFx.time = 3;
    };
    RunTable({
        {"type = PalFX", stale, true,
         [](const Character& c) { ExpectPalFX(c.palFx, 1, {0, 0, 0}, {256, 256, 256}, {0, 0, 0}, 1.0f, 0, 256); }},
        {"type = PalFX\ntime = 5\nadd = 10, 20, 30\nmul = 100, 200, 300\nsinadd = 40, 40, 40, 0\ninvertall = 2\n"
         "color = 128",
         stale, true,
         [](const Character& c) {
             // INVERTALL was 2 in the line and is stored as 1, so it is kept as a plain flag.
             ExpectPalFX(c.palFx, 5, {10, 20, 30}, {100, 200, 300}, {40, 40, 40}, 1.0f, 1, 128);
         }},
        {"type = PalFX\nsinadd = 1.5, 2, 3, 7.5\nadd = 2.9, -3, 0", nullptr, true,
         [](const Character& c) { ExpectPalFX(c.palFx, 1, {2, -3, 0}, {256, 256, 256}, {1.5f, 2, 3}, 7.5f, 0, 256); }},
        {"type = PalFX\nsinadd = 1, 2, 3, -4", nullptr, true,
         [](const Character& c) { EXPECT_EQ(c.palFx.sinPeriod, 1.0f); }},
        {"type = PalFX\ntime = 1 / 0\ncolor = 1 / 0", nullptr, true,
         [](const Character& c) {
             EXPECT_EQ(c.palFx.time, 1) << "none gives the default";
             EXPECT_EQ(c.palFx.color, 256);
         }},
        {"type = AllPalFX\ntime = 9\nmul = 1, 2, 3", nullptr, true,
         [](const Character& c) { ExpectPalFX(c.palFx, 9, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, 1.0f, 0, 256); }},
    });
}

// A ticks value of 1 means that the blend is overridden for this tick, and 0 means that no
// override was made. Type 0 with ticks 1 is therefore a real override to "none", not the absence
// of one.
void ExpectOverride(const Character& c, int ticks, int type, int source, int dest) {
    EXPECT_EQ(c.transOverrideTicks, ticks);
    EXPECT_EQ(c.transOverrideType, type);
    EXPECT_EQ(c.transOverrideAlpha[0], source);
    EXPECT_EQ(c.transOverrideAlpha[1], dest);
}

// ADDALPHA without ALPHA uses 128 for both weights. Given weights are limited to 0..255, so 300,
// -4 becomes 255, 0, and a none weight counts as 0. ALPHA without TRANS has no effect, and
// "default" makes no override either.
TEST_F(PaletteControllers, TransSetsTheBlendOfThisTick) {
    RunTable({
        {"type = Trans\ntrans = none", nullptr, true, [](const Character& c) { ExpectOverride(c, 1, 0, 0, 0); }},
        {"type = Trans\ntrans = add", nullptr, true, [](const Character& c) { ExpectOverride(c, 1, 1, 255, 255); }},
        {"type = Trans\ntrans = addalpha", nullptr, true,
         [](const Character& c) { ExpectOverride(c, 1, 1, 128, 128); }},
        {"type = Trans\ntrans = addalpha\nalpha = 300, -4", nullptr, true,
         [](const Character& c) { ExpectOverride(c, 1, 1, 255, 0); }},
        {"type = Trans\ntrans = addalpha\nalpha = 40, 1 / 0", nullptr, true,
         [](const Character& c) { ExpectOverride(c, 1, 1, 40, 0); }},
        {"type = Trans\ntrans = add1", nullptr, true, [](const Character& c) { ExpectOverride(c, 1, 1, 255, 128); }},
        {"type = Trans\ntrans = sub", nullptr, true, [](const Character& c) { ExpectOverride(c, 1, 2, 255, 255); }},
        {"type = Trans\ntrans = default", nullptr, true, [](const Character& c) { ExpectOverride(c, 0, 0, 0, 0); }},
        {"type = Trans\nalpha = 1, 2", nullptr, true, [](const Character& c) { ExpectOverride(c, 0, 0, 0, 0); }},
    });
}

// State lines give degrees and the character stores radians. ANGLESET, ANGLEMUL and ANGLEADD
// change the stored angle, while ANGLEDRAW also turns on rotated drawing and sets the scale.
TEST_F(PaletteControllers, AnglesAreKeptInRadiansAndOnlyAngleDrawTurnsDrawingOn) {
    // Starts a row at 90 degrees, computed in the same order as the expected values so that exact
    // comparison works.
    const auto halfPi = [](Character& c) { c.drawAngle = 90.0f * kPi / 180.0f; };
    RunTable({
        {"type = AngleSet\nvalue = 90", nullptr, true,
         [](const Character& c) {
             EXPECT_EQ(c.drawAngle, 90.0f * kPi / 180.0f);
             // Float rounding may put the converted angle a last digit away from half of pi, so
             // this check allows a small tolerance.
             EXPECT_FLOAT_EQ(c.drawAngle, kPi / 2.0f);
             EXPECT_EQ(c.angleDrawOn, 0);
         }},
        {"type = AngleMul\nvalue = 2", halfPi, true,
         [](const Character& c) { EXPECT_EQ(c.drawAngle, 2.0f * (90.0f * kPi / 180.0f)); }},
        {"type = AngleAdd\nvalue = 45", halfPi, true,
         [](const Character& c) {
             // The two angles are converted separately and then added. Converting 135 degrees in
             // one step could round differently and fail the exact check.
             EXPECT_EQ(c.drawAngle, 90.0f * kPi / 180.0f + 45.0f * kPi / 180.0f);
             EXPECT_EQ(c.angleDrawOn, 0) << "ANGLEADD alone does not rotate";
         }},
        {"type = AngleAdd", halfPi, true,
         [](const Character& c) { EXPECT_EQ(c.drawAngle, 90.0f * kPi / 180.0f) << "no VALUE, no change"; }},
        {"type = AngleDraw\nvalue = 30\nscale = 2, 3", nullptr, true,
         [](const Character& c) {
             EXPECT_EQ(c.drawAngle, 30.0f * kPi / 180.0f);
             EXPECT_EQ(c.angleScaleX, 2.0f);
             EXPECT_EQ(c.angleScaleY, 3.0f);
             EXPECT_EQ(c.angleDrawOn, 1);
         }},
        {"type = AngleDraw", halfPi, true,
         [](const Character& c) {
             // Without VALUE the angle set earlier is the one drawn, and without SCALE the x scale
             // is 1.
             EXPECT_EQ(c.drawAngle, 90.0f * kPi / 180.0f);
             EXPECT_EQ(c.angleScaleX, 1.0f);
             EXPECT_EQ(c.angleDrawOn, 1);
         }},
    });
}

// The timing numbers of a trail, grouped so that a row can state them as one short list.
struct TrailIs {
    int time, length, frameGap, timeGap;
};

// Besides the four numbers it requires droppedFrames to be 0. Rows arranged with withMax start it
// at 5, so for them this proves that the count was reset.
void ExpectTrail(const Character& c, const TrailIs& t) {
    EXPECT_EQ(c.afterImage.time, t.time);
    EXPECT_EQ(c.afterImage.length, t.length);
    EXPECT_EQ(c.afterImage.frameGap, t.frameGap);
    EXPECT_EQ(c.afterImage.timeGap, t.timeGap);
    EXPECT_EQ(c.afterImage.droppedFrames, 0);
}

// Two fields describe the mode: transType tells the TRANS words apart, while blend is the
// resulting operation. The three additive words have types 2, 3 and 4 but share blend 1.
void ExpectBlend(const Character& c, int type, int blend, int source, int dest) {
    EXPECT_EQ(c.afterImage.transType, type);
    EXPECT_EQ(c.afterImage.blend, blend);
    EXPECT_EQ(c.afterImage.sourceWeight, source);
    EXPECT_EQ(c.afterImage.destWeight, dest);
}

// A length from 0 to 60 is accepted. The trail then holds length / framegap whole images, at most
// the engine's maximum, and the stored length is that count times the gap. With a maximum of 8,
// length 20 and gap 3 give 6 images and 18, while gap 2 gives 10, cut to 8, and 16. Lengths of 61,
// -1 or none are refused.
TEST_F(PaletteControllers, AfterImageCapsItsLengthAndRefusesABadOne) {
    // Builds an arrange step for a given engine maximum. The inner function copies n because it is
    // called after withMax has returned. It also leaves marks in the dropped count and the ring,
    // so a restart can be told from no action.
    const auto withMax = [](int n) { return [n](Character& c) {
        GetEngineSettings().afterImageMax = n;
        c.afterImage.droppedFrames = 5;
        c.afterImageRing.writeIndex = 9;
    }; };
    // For refused lengths. Time 0 and length -1 are what a new character has, and the ring must
    // still hold the 9 that withMax put there.
    const auto untouched = [](const Character& c) {
        EXPECT_EQ(c.afterImage.time, 0);
        EXPECT_EQ(c.afterImage.length, -1);
        EXPECT_EQ(c.afterImageRing.writeIndex, 9) << "nothing restarted";
    };
    RunTable({
        {"type = AfterImage", withMax(8), true,
         [](const Character& c) {
             // The default length 20 at gap 4 needs 5 images, which is under the maximum of 8, so
             // it is not cut.
             ExpectTrail(c, {1, 20, 4, 1});
             ExpectBlend(c, 1, 0, 0, 0);
             EXPECT_EQ(c.afterImageRing.writeIndex, 0) << "the ring restarts";
             // A default AfterImageParams supplies the expected colours, so the numbers are not
             // repeated here and follow the struct if its defaults change.
             const AfterImageParams d;  // the colour defaults are the controller's
             for (int k = 0; k < 3; ++k) {
                 EXPECT_EQ(c.afterImage.palBright[k], d.palBright[k]);
                 EXPECT_EQ(c.afterImage.palContrast[k], d.palContrast[k]);
                 EXPECT_EQ(c.afterImage.palAdd[k], d.palAdd[k]);
                 EXPECT_EQ(c.afterImage.palMul[k], d.palMul[k]);
             }
         }},
        {"type = AfterImage\nlength = 20\nframegap = 3", withMax(8), true,
         [](const Character& c) { ExpectTrail(c, {1, 18, 3, 1}); }},
        {"type = AfterImage\nlength = 60\nframegap = 1", withMax(8), true,
         [](const Character& c) { ExpectTrail(c, {1, 8, 1, 1}); }},
        {"type = AfterImage\nlength = 60\nframegap = 1", withMax(1), true,
         [](const Character& c) { ExpectTrail(c, {1, 1, 1, 1}); }},
        {"type = AfterImage\nlength = 0", withMax(8), true, [](const Character& c) { ExpectTrail(c, {1, 0, 4, 1}); }},
        {"type = AfterImage\nlength = 61", withMax(8), false, untouched},
        {"type = AfterImage\nlength = -1", withMax(8), false, untouched},
        {"type = AfterImage\nlength = 1 / 0", withMax(8), false, untouched},
        {"type = AfterImage\ntime = -5\ntimegap = 0\nframegap = 1\nlength = 5", withMax(8), true,
         [](const Character& c) { ExpectTrail(c, {-1, 5, 1, 1}); }},
        {"type = AfterImage\ntime = 0\ntimegap = 3\nframegap = 2", withMax(8), true,
         [](const Character& c) { ExpectTrail(c, {0, 16, 2, 3}); }},
    });
}

// The first row pushes the colour values past their limits. PALCOLOR and PALCONTRAST stop at 256,
// but PALBRIGHT and PALADD stop at 255, and negative values of PALCOLOR, PALBRIGHT and PALADD
// become 0. PALMUL is not limited, so its -2 is kept.
TEST_F(PaletteControllers, AfterImageLimitsItsColoursAndTurnsTransIntoABlend) {
    RunTable({
        {"type = AfterImage\npalcolor = 300\npalbright = -5, 300, 10\npalcontrast = 300, 0, 7\n"
         "palpostbright = 1, 2, 3\npaladd = 256, -1, 9\npalmul = 1.5, 0, -2\npalinvertall = 1",
         nullptr, true,
         [](const Character& c) {
             const AfterImageParams& a = c.afterImage;
             EXPECT_EQ(a.palColor, 256);
             EXPECT_EQ(a.palInvertAll, 1);
             // Of 300 and 256, the bright and add channels keep 255, while contrast 300 becomes
             // 256.
             const int bright[3] = {0, 255, 10}, contrast[3] = {256, 0, 7}, post[3] = {1, 2, 3}, add[3] = {255, 0, 9};
             const float mul[3] = {1.5f, 0.0f, -2.0f};
             for (int k = 0; k < 3; ++k) {
                 EXPECT_EQ(a.palBright[k], bright[k]) << k;
                 EXPECT_EQ(a.palContrast[k], contrast[k]) << k;
                 EXPECT_EQ(a.palPostBright[k], post[k]) << k;
                 EXPECT_EQ(a.palAdd[k], add[k]) << k;
                 EXPECT_EQ(a.palMul[k], mul[k]) << k;
             }
         }},
        {"type = AfterImage\npalcolor = -3", nullptr, true, [](const Character& c) { EXPECT_EQ(c.afterImage.palColor, 0); }},
        {"type = AfterImage\ntrans = add", nullptr, true, [](const Character& c) { ExpectBlend(c, 2, 1, 255, 255); }},
        {"type = AfterImage\ntrans = addalpha", nullptr, true,
         [](const Character& c) { ExpectBlend(c, 3, 1, 128, 128); }},
        {"type = AfterImage\ntrans = add1", nullptr, true, [](const Character& c) { ExpectBlend(c, 4, 1, 255, 128); }},
        {"type = AfterImage\ntrans = sub", nullptr, true, [](const Character& c) { ExpectBlend(c, 5, 2, 255, 255); }},
        {"type = AfterImage\ntrans = none", nullptr, true, [](const Character& c) { ExpectBlend(c, 1, 0, 0, 0); }},
    });
}

// A refused controller ends the state, so those written after it do not run. This is stricter than
// a controller that merely has no effect.
TEST_F(PaletteControllers, ARefusedAfterImageEndsTheStatesRun) {
    // The second header puts another controller into the same state, so both belong to state 0 and
    // run in one call.
    ConvertedStates states({"type = AfterImage\nlength = 61\n[State 0, 2]\ntrigger1 = 1\ntype = AngleSet\nvalue = 90"});
    ASSERT_TRUE(states.Ok());
    Character c;
    EXPECT_FALSE(states.Run(c, 0));
    // ANGLESET would have left about 1.57 here, so 0 shows that it was never reached.
    EXPECT_EQ(c.drawAngle, 0.0f);
}

// A time other than 0 counts as running, including -1. A running trail takes TIME, or VALUE if
// TIME is missing, or 1 if both are; a time of 0 becomes 1, so this controller does not stop a
// trail. On a stopped trail it succeeds and changes nothing.
TEST_F(PaletteControllers, AfterImageTimeChangesOnlyARunningTrail) {
    // Both helpers return functions that hold a copy of the time, since the table calls them
    // later.
    const auto running = [](int time) { return [time](Character& c) { c.afterImage.time = time; }; };
    const auto timeIs = [](int time) { return [time](const Character& c) { EXPECT_EQ(c.afterImage.time, time); }; };
    RunTable({
        {"type = AfterImageTime\ntime = 0", running(5), true, timeIs(1)},
        {"type = AfterImageTime\ntime = 9", running(5), true, timeIs(9)},
        {"type = AfterImageTime\nvalue = 7", running(-1), true, timeIs(7)},
        {"type = AfterImageTime\ntime = 3\nvalue = 7", running(5), true, timeIs(3)},
        {"type = AfterImageTime", running(5), true, timeIs(1)},
        {"type = AfterImageTime\ntime = 9", running(0), true, timeIs(0)},
    });
}

// A match of two sides: a player with a helper that shares its palette, one with its own
// palette, an opponent and a stage.
class PaletteSharing : public PaletteControllers {
protected:
    // The base class goes first, so the controllers are registered and the settings reset before
    // the match is built.
    void SetUp() override {
        PaletteControllers::SetUp();
        scene.MakeCurrent();
        // The scene takes over the stage and gives back a plain pointer, which the test uses to
        // read the stage's effect.
        stage = scene.UseStage(std::make_unique<BackgroundSet>());
        player = Add(Player(1, 1));
        shared = Add(player->MakeHelper());
        // Sharing is set by hand for both helpers, so the test does not depend on what MakeHelper
        // chooses.
        shared->SetOwnPalette(false);
        own = Add(player->MakeHelper());
        own->SetOwnPalette(true);
        enemy = Add(Player(2, 2));
    }
    // Undoes SetUp in reverse order: the match is finished before the base class resets the
    // settings.
    void TearDown() override {
        scene.Finish();
        PaletteControllers::TearDown();
    }
    // Returns a character that is not in the scene yet; Add does that. The helpers come from the
    // player's MakeHelper instead, which ties them to it.
    static std::unique_ptr<Character> Player(int id, int teamSide) {
        auto c = std::make_unique<Character>();
        c->id = id;
        c->teamSide = teamSide;
        return c;
    }
    // The cast back to Character is valid because the object handed in was one. The scene owns it
    // from here on, and the result is a borrowed pointer.
    Character* Add(std::unique_ptr<Character> c) { return static_cast<Character*>(scene.AddObject(std::move(c))); }
    // The order is player, shared helper, own-palette helper, enemy. The expected lists in the
    // test depend on it.
    std::vector<int> Times() const { return {player->palFx.time, shared->palFx.time, own->palFx.time, enemy->palFx.time}; }

    FightScene scene;
    BackgroundSet* stage = nullptr;
    // Borrowed pointers to objects that the scene holds, valid while the scene keeps them.
    Character *player = nullptr, *shared = nullptr, *own = nullptr, *enemy = nullptr;
};

// Three different times show which run last reached whom: 7 and 8 are the two PALFX states and 9
// is ALLPALFX. The effects are left in place between runs, so each list also shows who was not
// reached.
TEST_F(PaletteSharing, PalFXReachesWhoFollowsThePaletteOwnerAndAllPalFXEveryoneAndTheStage) {
    ConvertedStates states({"type = PalFX\ntime = 7", "type = PalFX\ntime = 8", "type = AllPalFX\ntime = 9"});
    ASSERT_TRUE(states.Ok());
    // Run by the helper and not by the player, to show that the effect travels up to the parent
    // that owns the palette.
    EXPECT_TRUE(states.Run(*shared, 0));
    EXPECT_EQ(Times(), (std::vector<int>{7, 7, 0, 0})) << "a helper without its own palette reaches its parent";
    EXPECT_TRUE(states.Run(*own, 1));
    EXPECT_EQ(Times(), (std::vector<int>{7, 7, 8, 0})) << "a helper with its own palette only itself";
    // The player writes the same 7 again. What matters is the third entry: the helper with its own
    // palette keeps its 8.
    EXPECT_TRUE(states.Run(*player, 0));
    EXPECT_EQ(Times(), (std::vector<int>{7, 7, 8, 0}));
    // Three PALFX runs have passed by now without touching the stage.
    EXPECT_EQ(stage->palFx.time, 0);
    // Run by the enemy, so reaching the player's side shows that ALLPALFX ignores teams as well as
    // palette ownership.
    EXPECT_TRUE(states.Run(*enemy, 2));
    EXPECT_EQ(Times(), (std::vector<int>{9, 9, 9, 9}));
    EXPECT_EQ(stage->palFx.time, 9);
}

}  // namespace
