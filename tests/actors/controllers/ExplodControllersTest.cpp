// The explod controllers, from converted state lines: EXPLOD's placement, layers, looks
// and limits; MODIFYEXPLOD, REMOVEEXPLOD, EXPLODBINDTIME, GAMEMAKEANIM and MAKEDUST.
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/platform/render/Renderer.h"
#include "tests/actors/controllers/EffectsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ExplodControllers = EffectsTest;

// The screen-based rows below come from these values: the right edge is 30 + 160 = 190 and the
// left edge 30 - 160 = -130, so pos = 7, 3 lands at x 197 or -123. The top is 20 - 200.5 = -180.5,
// which with the 3 gives y -177.5. Changing a constant here means working those rows out again.
constexpr float kCameraX = 30.0f;
constexpr float kCameraY = 20.0f;
constexpr float kZ = 200.5f;  // creation uses it whole, bound ticks without the fraction

// The position type and the two facings go in, the rest is what the new explod must hold. facing
// is the direction it is drawn in and facingSign that of the character it refers to. They are kept
// apart because they can differ: "front" made by a character facing left gives 1 and -1.
struct PlacementRow {
    const char* postype;
    int selfFacing;
    int enemyFacing;
    float x, y, velX, accelX;
    int facing;
    float facingSign;
};

// For p1 and p2 the base is a character and the offset is mirrored by that character's facing: 100
// - 7 = 93 when the creator faces left, -50 - 7 = -57 when the enemy does. The other types take a
// screen edge. Of those rows only "back" with the creator facing left mirrors, 190 - 7 = 183, and
// there the velocity, acceleration and facing turn too.
TEST_F(ExplodControllers, ExplodStandsAtTheBaseOfItsPositionType) {
    // The character at (100, -10), its enemy at (-50, 0); half the screen is 160.
    const std::vector<PlacementRow> rows = {
        {"p1", 1, 1, 107, -7, 2, 0.5f, 1, 1},
        {"p1", -1, 1, 93, -7, -2, -0.5f, -1, -1},
        {"p2", 1, -1, -57, 3, -2, -0.5f, -1, -1},  // mirrored by the enemy's facing
        {"p2", -1, 1, -43, 3, 2, 0.5f, 1, 1},
        {"front", 1, 1, 197, -177.5f, 2, 0.5f, 1, 1},
        {"front", -1, 1, -123, -177.5f, 2, 0.5f, 1, -1},  // facing and velocity kept
        {"back", 1, 1, -123, -177.5f, 2, 0.5f, 1, 1},
        {"back", -1, 1, 183, -177.5f, -2, -0.5f, -1, -1},
        {"left", -1, 1, -123, -177.5f, 2, 0.5f, 1, -1},
        {"right", -1, 1, 197, -177.5f, 2, 0.5f, 1, -1},
    };
    // Row i becomes state i, so the loop index serves both as the row and as the state number
    // passed to Run. Rows may be added or moved freely as long as both vectors keep the same
    // order.
    std::vector<std::string> lines;
    for (const PlacementRow& r : rows)
        lines.push_back(std::string("type = Explod\nanim = 11\npos = 7, 3\nvel = 2, 1\naccel = .5, .25\npostype = ") +
                        r.postype);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    scene_.zOffset = kZ;
    GetCamera().x = kCameraX;
    GetCamera().y = kCameraY;
    Character& self = AddPlayer(1, 100, -10, 1);
    Character& enemy = AddPlayer(2, -50, 0, 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlacementRow& r = rows[i];
        SCOPED_TRACE(lines[i] + " facing " + std::to_string(r.selfFacing));
        // The same two characters serve each row, so both facings must be set before Run. The
        // explod takes its base and its signs from them at creation.
        self.facing = r.selfFacing;
        enemy.facing = r.enemyFacing;
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        // Nothing is merged between the rows, so the explods of earlier rows are still pending.
        // The last one is the one this run made.
        const Explod* e = LastPendingExplod();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pos.x, r.x);
        EXPECT_EQ(e->pos.y, r.y);
        EXPECT_EQ(e->vel.x, r.velX);
        EXPECT_EQ(e->vel.y, 1.0f);
        EXPECT_EQ(e->accel.x, r.accelX);
        EXPECT_EQ(e->facing, r.facing);
        EXPECT_EQ(e->facingSign, r.facingSign);
        // The offset is stored as written, 7, even where the position was mirrored. The enemy is
        // recorded whatever the position type, not just for p2.
        EXPECT_EQ(e->offset.x, 7.0f);
        EXPECT_EQ(e->enemy.Address(), &enemy);
    }
}

// Without a second player the type itself is changed to p1, not just the first position. That
// matters because an explod with bindtime -1 is still bound on the later tick and works out its
// base again from the stored type.
TEST_F(ExplodControllers, P2WithoutAnEnemyStandsAsP1) {
    ConvertedStates states({"type = Explod\nanim = 11\npos = 7, 3\npostype = p2\nbindtime = -1"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 100, -10, -1);
    ASSERT_TRUE(states.Run(self, 0));
    Explod* e = LastPendingExplod();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->posType, kExplodPosP1);
    EXPECT_EQ(e->pos.x, 93.0f);
    EXPECT_TRUE(e->enemy.IsEmpty());
    // The explod sits at 100 - 7 = 93. Moving the character to 0 and updating once must give 0 - 7
    // = -7, since the character still faces left and the offset is still mirrored.
    self.pos.x = 0.0f;
    e->Update(0);
    EXPECT_EQ(e->pos.x, -7.0f) << "bound to the character, not to a missing enemy";
}

// UNDER gives layer 1, ONTOP then overrides it with 3, and LAYER overrides both wherever it is
// written in the controller. LAYER is limited to -1..1 and moved up by 2, so -3 gives 1, 0 gives 2
// and 4 gives 3. The value -999 leaves the earlier choice standing, while a value of none gives 2.
TEST_F(ExplodControllers, UnderOnTopAndLayerDecideTheLayerInThatOrder) {
    // SPRPRIORITY is added to 128 and the sum kept within 0..255: 5 gives 133, 300 stops at 255
    // and -300 at 0.
    const struct {
        const char* lines;
        int layer;
        int priority;
    } rows[] = {
        {"", 2, 128},
        {"under = 1", 1, 128},
        {"under = 1\nontop = 1", 3, 128},
        {"under = 1\nontop = 1\nlayer = 0", 2, 128},
        {"ontop = 1\nlayer = -999", 3, 128},
        {"layer = -3", 1, 128},
        {"layer = 4\nunder = 1", 3, 128},
        {"layer = 1 / 0", 2, 128},
        {"ontop = 0", 2, 128},
        {"sprpriority = 5", 2, 133},
        {"sprpriority = 300", 2, 255},
        {"sprpriority = -300", 2, 0},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = Explod\nanim = 11\n") + r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        const Explod* e = LastPendingExplod();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetLayer(), rows[i].layer) << rows[i].lines;
        EXPECT_EQ(e->GetPriority(), rows[i].priority) << rows[i].lines;
    }
}

TEST_F(ExplodControllers, ShadowTransparencyAndFlags) {
    // SHADOW packs its values from the high byte down, so a lone 3 is 0x030000 and 1, 2, 3 is
    // 0x010203. Without TRANS the type is -1, which differs from the 0 of "trans = default". ALPHA
    // is limited to 0..255, so 300, -5 becomes 255, 0, and it has no effect with "default".
    const struct {
        const char* lines;
        int32_t shadow;
        int transType, blend, src, dst;
        bool ownPalette, removeOnGetHit, ignoreHitPause;
    } rows[] = {
        // Defaults: no shadow colour, the animation's blending, the owner's palette.
        {"", 0, -1, 0, 0, 0, false, false, true},
        {"shadow = 3", 0x30000, -1, 0, 0, 0, false, false, true},
        {"shadow = 1, 2, 3", 0x010203, -1, 0, 0, 0, false, false, true},
        {"shadow = -1", 0x445566, -1, 0, 0, 0, false, false, true},  // the stage's colour
        {"trans = none", 0, 1, 0, 0, 0, false, false, true},
        {"trans = add", 0, 2, 1, 255, 255, false, false, true},
        {"trans = addalpha", 0, 3, 1, 128, 128, false, false, true},
        {"trans = addalpha\nalpha = 300, -5", 0, 3, 1, 255, 0, false, false, true},
        {"trans = add1", 0, 4, 1, 255, 128, false, false, true},
        {"trans = sub", 0, 5, 2, 255, 255, false, false, true},
        {"trans = default\nalpha = 10, 20", 0, 0, 0, 0, 0, false, false, true},
        {"ownpal = 1\nremoveongethit = 1\nignorehitpause = 0", 0, -1, 0, 0, 0, true, true, false},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = Explod\nanim = 11\n") + r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    // A colour that no other row expects, so that SHADOW = -1 can only pass by reading the stage.
    scene_.Stage().shadow.color = 0x445566;
    Character& self = AddPlayer(1, 0, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].lines);
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        const Explod* e = LastPendingExplod();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->shadowSettings.color, rows[i].shadow);
        EXPECT_EQ(e->transType, rows[i].transType);
        EXPECT_EQ(e->transBlend, rows[i].blend);
        EXPECT_EQ(e->transSrc, rows[i].src);
        EXPECT_EQ(e->transDst, rows[i].dst);
        EXPECT_EQ(e->ownPalette != 0, rows[i].ownPalette);
        // With OWNPAL the explod is its own palette owner, otherwise its creator is. The cast to
        // the base class gives both branches of the conditional a common pointer type, without
        // which it would not compile.
        EXPECT_EQ(e->paletteOwner.Address(), rows[i].ownPalette ? static_cast<const GameObject*>(e) : &self);
        EXPECT_EQ(e->removeOnGetHit != 0, rows[i].removeOnGetHit);
        EXPECT_EQ(e->ignoreHitPause != 0, rows[i].ignoreHitPause);
    }
}

// State 0 sets nearly everything, state 1 leaves most of it out to show the defaults, and state 2
// names an action that the set does not have.
TEST_F(ExplodControllers, ExplodReadsItsMotionTimesAndArt) {
    ConvertedStates states({
        "type = Explod\nanim = 11\nid = 9\nfacing = -1\nvfacing = -1\nbindtime = 4\nremovetime = 50\n"
        "scale = 2, 3\nsupermove = 1\nsupermovetime = 6\npausemovetime = 7\nvelocity = 1, 2\nvel = 8, 8",
        "type = Explod\nanim = F30\nscale = 2",
        "type = Explod\nanim = 99",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 10, 0, 1);
    // Set on the creator only, since the explod copies it. Hit sparks differ: MakeHitSpark leaves
    // the shadow offset at 0.
    self.shadowOffset = 4.0f;
    ASSERT_TRUE(states.Run(self, 0));
    const Explod* e = LastPendingExplod();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->explodId, 9);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->vFacing, -1);
    EXPECT_EQ(e->bindTime, 4);
    EXPECT_EQ(e->removeTime, 50);
    EXPECT_EQ(e->scaleX, 2.0f);
    EXPECT_EQ(e->scaleY, 3.0f);
    EXPECT_EQ(e->superMove, 1);
    EXPECT_EQ(e->superMoveTime, 6);
    EXPECT_EQ(e->pauseMoveTime, 7);
    // VEL comes after VELOCITY in the lines, so this is a fixed preference and not the last value
    // winning. FACING = -1 turns the drawing but leaves the velocity at +1.
    EXPECT_EQ(e->vel.x, 1.0f) << "VELOCITY wins over VEL";
    EXPECT_EQ(e->shadowOffset, 4.0f);
    EXPECT_EQ(e->animations, own_.get());
    ASSERT_NE(e->GetAnimPlayer(), nullptr);
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 11);

    ASSERT_TRUE(states.Run(self, 1));
    e = LastPendingExplod();
    EXPECT_EQ(e->animations, fx_.get()) << "F takes the fight effects";
    EXPECT_EQ(e->useFightFx, 1);
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 30);
    EXPECT_EQ(e->scaleX, 2.0f);
    EXPECT_EQ(e->scaleY, 1.0f) << "one SCALE value sets x only";
    EXPECT_EQ(e->removeTime, kExplodRemoveAtAnimEnd);
    EXPECT_EQ(e->ignoreHitPause, 1);
    EXPECT_EQ(e->superMove, 0);

    ASSERT_TRUE(states.Run(self, 2)) << "an action the set lacks still makes an explod";
    e = LastPendingExplod();
    // The requested number must be kept on the explod itself, because there is no animation player
    // to ask. Code that handles explods has to allow for a null player.
    EXPECT_EQ(e->actionNo, 99);
    EXPECT_EQ(e->GetAnimPlayer(), nullptr);
}

// An axis with range n is moved by draw % n - n / 2. With a range of 40, a draw of 57 would give
// 57 % 40 - 20 = -3. X draws before y, and that order is part of the result for a given seed.
TEST_F(ExplodControllers, RandomJittersEachAxisFromTheGameRandom) {
    ConvertedStates states({"type = Explod\nanim = 11\nrandom = 40, 10", "type = Explod\nanim = 11\nrandom = 0, 6"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 100, 0, 1);
    // The numbers are drawn once to learn them, then the same seed is set again so that the
    // controllers meet the same sequence. Any other draw between the second seeding and the runs
    // would shift it.
    SeedGameRandom(12345);
    const int first = GameRandom();
    const int second = GameRandom();
    const int third = GameRandom();
    SeedGameRandom(12345);
    ASSERT_TRUE(states.Run(self, 0));
    const Explod* e = LastPendingExplod();
    EXPECT_EQ(e->randomX, 40);
    EXPECT_EQ(e->randomY, 10);
    EXPECT_EQ(e->pos.x, 100.0f + static_cast<float>(first % 40 - 20));
    EXPECT_EQ(e->pos.y, static_cast<float>(second % 10 - 5));
    // The first run used two numbers. With an x range of 0 the third one goes to y; if x drew as
    // well, y would get the fourth and the comparison would fail.
    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(LastPendingExplod()->pos.y, static_cast<float>(third % 6 - 3)) << "a range of 0 draws nothing";
}

// A missing ANIM makes Run return false, unlike reaching a limit, which returns true. The VarSet
// behind the Explod is there to show that the rest of the state is skipped.
TEST_F(ExplodControllers, ExplodWithoutAnimSaysSoMakesNothingAndEndsTheState) {
    ConvertedStates states({"type = Explod\npos = 1, 2\n[State 0, 2]\ntrigger1 = 1\ntype = VarSet\nv = 0\nvalue = 5"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    // Capturing starts just before the run so that only the controller's message is in the text.
    // The expected bytes are written as escapes, which keeps the comparison independent of the
    // encoding of this source.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(states.Run(self, 0));
    // "Explod", a blank, then the message in Shift-JIS.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Explod anim\x82\xaa\x92\xe8\x8b\x60\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42\n");
    EXPECT_TRUE(scene_.PendingObjects().empty());
    EXPECT_TRUE(self.vars[0].IsNone()) << "the next controller did not run";
}

TEST_F(ExplodControllers, MakersStopAtTheOwnersLimitAndTheTicksLimit) {
    ConvertedStates states({"type = Explod\nanim = 11\nremovetime = -1", "type = GameMakeAnim\nvalue = 7",
                            "type = MakeDust"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Character& other = AddPlayer(2, 0, 0, 1);
    // The three makers take turns so that they are shown to share one count. It also shows that
    // MAKEDUST without SPACING makes one dust on each run, since the total would otherwise fall
    // short of the limit.
    for (int i = 0; i < kMaxExplodsPerOwner; ++i) ASSERT_TRUE(states.Run(self, i % 3));
    EXPECT_EQ(PendingExplods().size(), static_cast<size_t>(kMaxExplodsPerOwner));
    for (int state = 0; state < 3; ++state) EXPECT_TRUE(states.Run(self, state)) << "the limit is no failure";
    EXPECT_EQ(PendingExplods().size(), static_cast<size_t>(kMaxExplodsPerOwner));
    ASSERT_TRUE(states.Run(other, 0));
    EXPECT_EQ(PendingExplods().size(), static_cast<size_t>(kMaxExplodsPerOwner) + 1) << "the limit is per owner";

    // A dead explod no longer counts.
    PendingExplods().front()->Kill();
    // Killing only marks the explod and leaves it in the pending list. The size is therefore the
    // owner's full number, plus the other player's one, plus this new one.
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(PendingExplods().size(), static_cast<size_t>(kMaxExplodsPerOwner) + 2);

    // The match takes only so many objects in one tick, whoever makes them.
    while (scene_.CanAddPendingObject()) ASSERT_NE(scene_.AddPendingObject(std::make_unique<Explod>()), nullptr);
    const size_t made = scene_.PendingObjects().size();
    EXPECT_EQ(scene_.AddPendingObject(std::make_unique<Explod>()), nullptr) << "refused and deleted";
    // The second player has made only one explod and is far from its own limit, so a refusal here
    // comes from the tick's limit. The controllers still return true, and the state goes on.
    for (int state = 0; state < 3; ++state) EXPECT_TRUE(states.Run(other, state));
    EXPECT_EQ(scene_.PendingObjects().size(), made);
    scene_.MergePendingObjects();
    scene_.DeleteDeadObjects();
    EXPECT_TRUE(scene_.CanAddPendingObject()) << "the next tick may make objects again";
}

// Both controllers use the fight effects' animations, whoever runs them. The character faces left,
// so x offsets are mirrored: 100 - 5 = 95 for the first state.
TEST_F(ExplodControllers, GameMakeAnimAndMakeDustMakeFightEffects) {
    ConvertedStates states({
        "type = GameMakeAnim\nvalue = 7\npos = 5, -2",
        "type = GameMakeAnim\nvalue = 7\nunder = 1\nrandom = 8",
        "type = MakeDust\npos = 4, 1\npos2 = -6, 8",
        "type = MakeDust\nspacing = 3",
        "type = MakeDust\nspacing = 0",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 100, -10, -1);
    // The priority is given a value to be copied, while the draw offset must not be carried over
    // to the effect and is expected to stay 0.
    self.SetPriority(140);
    self.drawOffsetX = 5.0f;

    ASSERT_TRUE(states.Run(self, 0));
    const Explod* e = LastPendingExplod();
    EXPECT_EQ(e->animations, fx_.get());
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 7);
    EXPECT_EQ(e->explodId, kHitSparkExplodId);
    EXPECT_EQ(e->pos.x, 95.0f);
    EXPECT_EQ(e->pos.y, -12.0f);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->ownerDrawOffsetX, 0.0f);
    EXPECT_EQ(e->GetLayer(), 3);
    EXPECT_EQ(e->GetPriority(), 140);
    EXPECT_EQ(e->superMoveTime, kEffectSuperMoveTime);
    EXPECT_EQ(e->ignoreHitPause, 1);
    EXPECT_EQ(e->removeTime, kExplodRemoveAtAnimEnd);

    SeedGameRandom(77);
    // The two declarators are evaluated from left to right, so rx is the first draw and ry the
    // second, matching the controller's x before y.
    const int rx = GameRandom(), ry = GameRandom();
    SeedGameRandom(77);
    ASSERT_TRUE(states.Run(self, 1));
    e = LastPendingExplod();
    EXPECT_EQ(e->GetLayer(), 1);
    EXPECT_EQ(e->GetPriority(), 255);
    // One RANDOM value serves both axes, moving each by -4 to 3. The x movement is added as it is,
    // without mirroring, although the character faces left.
    EXPECT_EQ(e->randomX, 8);
    EXPECT_EQ(e->randomY, 8);
    EXPECT_EQ(e->pos.x, 100.0f + static_cast<float>(rx % 8 - 4));
    EXPECT_EQ(e->pos.y, -10.0f + static_cast<float>(ry % 8 - 4));

    // The earlier effects are still pending, so the size before the run is also the index of the
    // first new dust. POS gives 100 - 4 = 96 and POS2 gives 100 + 6 = 106, both mirrored.
    const size_t before = PendingExplods().size();
    ASSERT_TRUE(states.Run(self, 2));
    const std::vector<Explod*> dust = PendingExplods();
    ASSERT_EQ(dust.size(), before + 2) << "POS2 makes a second dust";
    EXPECT_EQ(dust[before]->GetAnimPlayer()->ActionNumber(), 120);
    EXPECT_EQ(dust[before]->pos.x, 96.0f);
    EXPECT_EQ(dust[before]->pos.y, -9.0f);
    EXPECT_EQ(dust[before + 1]->pos.x, 106.0f);
    EXPECT_EQ(dust[before + 1]->pos.y, -2.0f);

    // SPACING 3 makes dust on the first, fourth and seventh run of the controller.
    std::vector<int> made;
    for (int run = 1; run <= 7; ++run) {
        const size_t count = PendingExplods().size();
        ASSERT_TRUE(states.Run(self, 3));
        if (PendingExplods().size() > count) made.push_back(run);
    }
    EXPECT_EQ(made, (std::vector<int>{1, 4, 7}));
    // Entering a state clears the counters, and SPACING below 1 counts as 1.
    self.context.ClearControllerCounters();
    const size_t count = PendingExplods().size();
    ASSERT_TRUE(states.Run(self, 4));
    ASSERT_TRUE(states.Run(self, 4));
    EXPECT_EQ(PendingExplods().size(), count + 2);
}

// Giving one value of a pair does not mean the same everywhere: for VEL and SCALE the second value
// is kept (4 and 2), but for POS it becomes 0. Velocity is also taken as written here, whereas
// creation mirrors it by the facing.
TEST_F(ExplodControllers, ModifyExplodChangesEveryCollectedExplod) {
    ConvertedStates states({
        "type = Explod\nanim = 11\nid = 5\npos = 1, 2\nvel = 3, 4\nscale = 2, 2\nremovetime = -1",
        "type = Explod\nanim = 11\nid = 6\npos = 1, 2\nremovetime = -1\nunder = 1",
        "type = ModifyExplod\nid = 5\npos = 10\nvel = 7\nscale = 3\nfacing = 5\nvfacing = -4\nontop = 1\n"
        "sprpriority = -2\nshadow = 0, 0, 9\ntrans = addalpha\nalpha = 64, 32\nremovetime = 8\nbindtime = 2",
        "type = ModifyExplod\nanim = F30",
        "type = ModifyExplod\nid = 6\nlayer = 1 / 0\nshadow = -1",
        "type = GameMakeAnim\nvalue = 7",
    });
    ASSERT_TRUE(states.Ok());
    scene_.Stage().shadow.color = 0x112233;
    Character& self = AddPlayer(1, 0, 0, -1);
    // The order fixes the indexes used below: two explods with id 5, one with id 6, then a spark.
    // The ModifyExplod states add no objects, so the references stay good.
    for (int state : {0, 0, 1, 5}) ASSERT_TRUE(states.Run(self, state));
    const std::vector<Explod*> made = PendingExplods();
    ASSERT_EQ(made.size(), 4u);
    Explod& a = *made[0];
    Explod& b = *made[1];
    Explod& c = *made[2];
    Explod& spark = *made[3];

    ASSERT_TRUE(states.Run(self, 2));
    for (Explod* e : {&a, &b}) {
        EXPECT_EQ(e->offset.x, 10.0f);
        EXPECT_EQ(e->offset.y, 0.0f) << "one POS value sets (value, 0)";
        EXPECT_EQ(e->vel.x, 7.0f) << "not mirrored by the facing";
        EXPECT_EQ(e->vel.y, 4.0f);
        EXPECT_EQ(e->scaleX, 3.0f);
        EXPECT_EQ(e->scaleY, 2.0f);
        EXPECT_EQ(e->facing, -1) << "clamped to 1, times the truncated facing sign";
        EXPECT_EQ(e->vFacing, -1);
        EXPECT_EQ(e->GetLayer(), 3);
        EXPECT_EQ(e->GetPriority(), 126);
        EXPECT_EQ(e->shadowSettings.color, 9);
        EXPECT_EQ(e->transType, 3);
        EXPECT_EQ(e->transSrc, 64);
        EXPECT_EQ(e->transDst, 32);
        EXPECT_EQ(e->removeTime, 8);
        EXPECT_EQ(e->bindTime, 2);
        // At creation the x was 0 - 1 = -1 for the character facing left. The new offset of 10 is
        // stored, but the position stays until something works it out again.
        EXPECT_EQ(e->pos.x, -1.0f) << "the base point is not recomputed";
    }
    EXPECT_EQ(c.offset.x, 1.0f) << "another id is left alone";
    EXPECT_EQ(c.GetLayer(), 1);

    // Without ID every explod of the character but the sparks and dust.
    ASSERT_TRUE(states.Run(self, 3));
    for (Explod* e : {&a, &b, &c}) {
        EXPECT_EQ(e->animations, fx_.get());
        EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 30);
    }
    EXPECT_EQ(spark.GetAnimPlayer()->ActionNumber(), 7);

    // LAYER none gives the middle layer; SHADOW -1 brings back the stage's settings.
    c.shadowSettings.yScale = 9.0f;
    ASSERT_TRUE(states.Run(self, 4));
    EXPECT_EQ(c.GetLayer(), 2);
    EXPECT_EQ(c.shadowSettings.color, 0x112233);
    EXPECT_EQ(c.shadowSettings.yScale, scene_.Stage().shadow.yScale);
}

// IDs select among the creator's own explods, and leaving out the ID takes the rest of them but
// not the dust. The other player's explod has id 5 as well, which shows that the owner is compared
// and not just the id.
TEST_F(ExplodControllers, RemoveAndBindTimeSpareSparksAndDust) {
    ConvertedStates states({
        "type = Explod\nanim = 11\nid = 5\nremovetime = -1",
        "type = Explod\nanim = 11\nid = 6\nremovetime = -1\nremoveongethit = 1",
        "type = MakeDust",
        "type = RemoveExplod\nid = 5",
        "type = RemoveExplod",
        "type = ExplodBindTime\nid = 6\ntime = 9",
        "type = ExplodBindTime\nvalue = 4",
        "type = ExplodBindTime",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Character& other = AddPlayer(2, 0, 0, 1);
    for (int state : {0, 1, 2}) ASSERT_TRUE(states.Run(self, state));
    ASSERT_TRUE(states.Run(other, 0));
    const std::vector<Explod*> made = PendingExplods();
    ASSERT_EQ(made.size(), 4u);
    Explod& five = *made[0];
    Explod& six = *made[1];
    Explod& dust = *made[2];
    Explod& theirs = *made[3];

    // TIME reaches only the explod with id 6. The next state has no ID and changes both,
    // overwriting the 9 with 4.
    ASSERT_TRUE(states.Run(self, 5));
    EXPECT_EQ(six.bindTime, 9);
    EXPECT_EQ(five.bindTime, 0);
    ASSERT_TRUE(states.Run(self, 6));
    EXPECT_EQ(five.bindTime, 4) << "VALUE stands in for TIME";
    EXPECT_EQ(six.bindTime, 4);
    EXPECT_EQ(dust.bindTime, 0);
    ASSERT_TRUE(states.Run(self, 7));
    EXPECT_EQ(five.bindTime, 1) << "1 without TIME and VALUE";

    ASSERT_TRUE(states.Run(self, 3));
    EXPECT_TRUE(five.IsDead());
    EXPECT_FALSE(six.IsDead());
    // Only explods made with REMOVEONGETHIT react to this. The one with id 6 has it and was left
    // alive by the RemoveExplod for id 5.
    scene_.RemoveExplodsOnHit(self);
    EXPECT_TRUE(six.IsDead()) << "removed when its owner is hit";
    // Both of the character's ordinary explods are dead by now, so what this run shows is what
    // RemoveExplod without an ID must leave alone.
    ASSERT_TRUE(states.Run(self, 4));
    EXPECT_FALSE(dust.IsDead());
    EXPECT_FALSE(theirs.IsDead());
}

TEST_F(ExplodControllers, HitSparksShowAboveBothFighters) {
    Character& hit = AddPlayer(1, 10, 0, 1);
    Character& attacker = AddPlayer(2, 40, 0, -1);
    // 0x30005 has 3 in its upper half and 5 in its lower 16 bits. The spark is expected at 5 +
    // 131072 = 0x20005, so the lower part is kept and the upper part becomes 2.
    attacker.SetPriority(0x30005);
    // Both offsets belong to the character that is hit, which is the spark's parent. The spark
    // must not take them over and keeps 0 for each.
    hit.drawOffsetX = 3.0f;
    hit.shadowOffset = 5.0f;
    scene_.Stage().shadow.color = 0x123456;
    scene_.Stage().shadow.yScale = 0.25f;
    HitSparkRequest request;
    request.action = 30;
    request.offset.Set(-6, -40, 0);
    request.scaleX = 2.0f;
    request.scaleY = 0.5f;
    // The position is used as given, with no offset or mirroring added. The shadow keeps the
    // stage's scale, but its colour is 0 in place of the stage's.
    request.pos.Set(16, -40, 0);
    const Explod* e = MakeHitSpark(hit, attacker, request);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent.Address(), &hit);
    EXPECT_EQ(e->animations, fx_.get());
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 30);
    EXPECT_EQ(e->explodId, kHitSparkExplodId);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->facingSign, -1.0f);
    EXPECT_EQ(e->pos.x, 16.0f);
    EXPECT_EQ(e->offset.z, 1.0f);
    EXPECT_EQ(e->scaleX, 2.0f);
    EXPECT_EQ(e->scaleY, 0.5f);
    EXPECT_EQ(e->ownerDrawOffsetX, 0.0f);
    EXPECT_EQ(e->shadowOffset, 0.0f);
    EXPECT_EQ(e->shadowSettings.color, 0);
    EXPECT_EQ(e->shadowSettings.yScale, 0.25f);
    EXPECT_EQ(e->GetPriority(), 5 + 131072);
    EXPECT_EQ(e->superMove, 1);
    EXPECT_EQ(e->ignoreHitPause, 1);
    EXPECT_EQ(e->removeOnGetHit, 0);
    EXPECT_EQ(e->removeTime, kExplodRemoveAtAnimEnd);

    request.fightFx = false;
    e = MakeHitSpark(hit, attacker, request);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animations, own_.get()) << "the attacker's own sparks";
    EXPECT_EQ(e->useFightFx, 0);
}

// Counting SPACING = 3 would allow one dust in three runs, so three show that no counter was used.
// The final loop shows that nothing was written to the counters there are.
TEST_F(ExplodControllers, SpacingCountersStopAtTheirRoom) {
    // A special state may hold more controllers than there are spacing counters: the
    // MAKEDUST past them makes dust on every run and touches no counter.
    std::string special = "type = Null\n[Statedef -2]\n";
    for (int i = 0; i < kControllerCounters; ++i)
        special += "[State -2, " + std::to_string(i) + "]\ntrigger1 = 1\ntype = Null\n";
    special += "[State -2, dust]\ntrigger1 = 1\ntype = MakeDust\nspacing = 3\n";
    ConvertedStates states({special});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    for (int run = 0; run < 3; ++run) ASSERT_TRUE(states.Run(self, -2));
    EXPECT_EQ(PendingExplods().size(), 3u);
    for (uint16_t count : self.context.spacingCount) EXPECT_EQ(count, 0);
}

}  // namespace
