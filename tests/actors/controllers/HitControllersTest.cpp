// The get-hit controllers HITADD, HITFALLDAMAGE, HITFALLSET, HITFALLVEL and HITVELSET:
// each row a state line compiled by the real converter, run on a character of a running
// match after its arrangement, and the values it must leave.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/system/GameType.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the table. The text in lines is compiled with the other rows' text, arrange sets up
// the character before the state runs, and check reads the outcome. The scene is passed to check
// because HITADD also writes to comboCounts, which belongs to the scene and not to the character.
struct GetHitCase {
    const char* what;
    std::string lines;
    std::function<void(Character&)> arrange;
    std::function<void(const Character&, const FightScene&)> check;
};

// A falling character: move type H, the fall flag set, 100 of 1000 life.
void Falling(Character& c) {
    // HITFALLDAMAGE and HITFALLVEL act only with both of these set. The "needs a fall" and "needs
    // move type H" damage rows call this first and then undo one of the two, so a single missing
    // condition is what stops the controller.
    c.moveType = 'H';
    c.combat.getHit.fall = 1;
    c.life = 100;
}

// Each row runs in its own scene on its own character. The order is fixed: counters and life are
// set, the row's arrange changes them, the state runs, and check reads the result before the scene
// is finished.
TEST(GetHitControllers, ChangeWhatTheLastHitLeft) {
    const std::vector<GetHitCase> cases = {
        {"HITADD counts hits and the combo", "type = HitAdd\nvalue = 3",
         [](Character& c) { c.hitCount = 2; c.uniqueHitCount = 5; },
         [](const Character& c, const FightScene& s) {
             // 2 + 3 = 5 hits and 5 + 3 = 8 unique hits. The combo began at 0 in the new scene, so
             // it holds just the 3 that were added.
             EXPECT_EQ(c.hitCount, 5);
             EXPECT_EQ(c.uniqueHitCount, 8);
             EXPECT_EQ(s.comboCounts[0], 3);
         }},
        {"HITADD saturates", "type = HitAdd\nvalue = 10", [](Character& c) { c.hitCount = INT_MAX - 2; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.hitCount, INT_MAX); }},
        {"HITADD of 0 adds no combo", "type = HitAdd\nvalue = 0", [](Character&) {},
         [](const Character& c, const FightScene& s) {
             // Nothing was arranged, so both counts must still hold their starting 0.
             EXPECT_EQ(c.hitCount, 0);
             EXPECT_EQ(s.comboCounts[0], 0);
         }},
        {"HITFALLDAMAGE takes the fall damage", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.combat.getHit.fallDamage = 30; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 70); }},
        {"HITFALLDAMAGE may kill with FALL.KILL", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.combat.getHit.fallDamage = 300; c.combat.getHit.fallKill = 1; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 0); }},
        {"HITFALLDAMAGE without FALL.KILL leaves 1", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.combat.getHit.fallDamage = 300; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 1); }},
        {"HITFALLDAMAGE heals no more than the maximum", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.combat.getHit.fallDamage = INT_MIN; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 1000); }},
        {"HITFALLDAMAGE needs a fall", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.combat.getHit.fall = 0; c.combat.getHit.fallDamage = 30; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 100); }},
        {"HITFALLDAMAGE needs move type H", "type = HitFallDamage",
         [](Character& c) { Falling(c); c.moveType = 'I'; c.combat.getHit.fallDamage = 30; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.life, 100); }},
        {"HITFALLSET sets the fall and its velocities", "type = HitFallSet\nvalue = 1\nxvel = 2.5\nyvel = -3",
         [](Character&) {},
         [](const Character& c, const FightScene&) {
             // The values 2.5 and -3 have exact float forms, so plain equality is enough here.
             EXPECT_EQ(c.combat.getHit.fall, 1);
             EXPECT_EQ(c.combat.getHit.fallXVel, 2.5f);
             EXPECT_EQ(c.combat.getHit.fallYVel, -3.0f);
         }},
        {"HITFALLSET -1 keeps the fall flag", "type = HitFallSet\nvalue = -1\nxvel = 4",
         [](Character& c) { c.combat.getHit.fall = 1; c.combat.getHit.fallYVel = -7.0f; },
         [](const Character& c, const FightScene&) {
             // YVEL is missing from the line, so the stored -7 must survive while XVEL is replaced
             // by 4.
             EXPECT_EQ(c.combat.getHit.fall, 1);
             EXPECT_EQ(c.combat.getHit.fallXVel, 4.0f);
             EXPECT_EQ(c.combat.getHit.fallYVel, -7.0f);
         }},
        {"HITFALLSET 0 clears it", "type = HitFallSet\nvalue = 0", [](Character& c) { c.combat.getHit.fall = 1; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.combat.getHit.fall, 0); }},
        {"HITFALLVEL takes the fall velocity", "type = HitFallVel",
         [](Character& c) {
             Falling(c);
             // A starting x velocity other than -2 shows that the stored fall velocity replaces
             // it.
             c.vel.x = 1.0f;
             c.combat.getHit.fallXVel = -2.0f;
             c.combat.getHit.fallYVel = -6.0f;
         },
         [](const Character& c, const FightScene&) {
             EXPECT_EQ(c.vel.x, -2.0f);
             EXPECT_EQ(c.vel.y, -6.0f);
         }},
        {"HITFALLVEL keeps the x velocity for -99999", "type = HitFallVel",
         [](Character& c) {
             Falling(c);
             c.vel.x = 1.0f;
             // The value -99999 in fallXVel means "leave x alone". It affects that axis alone: y
             // still takes its -6.
             c.combat.getHit.fallXVel = -99999.0f;
             c.combat.getHit.fallYVel = -6.0f;
         },
         [](const Character& c, const FightScene&) {
             EXPECT_EQ(c.vel.x, 1.0f);
             EXPECT_EQ(c.vel.y, -6.0f);
         }},
        {"HITFALLVEL needs a fall", "type = HitFallVel",
         [](Character& c) { c.moveType = 'H'; c.combat.getHit.fallYVel = -6.0f; },
         [](const Character& c, const FightScene&) { EXPECT_EQ(c.vel.y, 0.0f); }},
        {"HITVELSET takes the get-hit velocity per axis", "type = HitVelSet\nx = 1\ny = 0",
         [](Character& c) { c.combat.getHit.xVel = -3.0f; c.combat.getHit.yVel = -5.0f; c.vel.y = 2.0f; },
         [](const Character& c, const FightScene&) {
             // X and Y in the line are switches, not speeds. x = 1 copies the stored -3, while y =
             // 0 leaves the 2 already in vel.y and ignores the stored -5.
             EXPECT_EQ(c.vel.x, -3.0f);
             EXPECT_EQ(c.vel.y, 2.0f);
         }},
    };
    RegisterStateControllers();
    std::vector<std::string> rows;
    // The rows are pushed in table order, so the index of a case is also the state number given to
    // Run below.
    for (const GetHitCase& k : cases) rows.push_back(k.lines);
    ConvertedStates states(rows);
    // An ASSERT leaves the test at once, so no row runs on states that failed to convert.
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A new scene per row keeps one row's combo count out of the next. The row that adds 0
        // relies on this to find a count of 0.
        FightScene scene;
        scene.MakeCurrent();
        auto owned = std::make_unique<Character>();
        // The reference is taken before the pointer is moved into the scene. Moving a unique_ptr
        // does not move the object it holds, so c stays valid while the scene keeps the character.
        Character& c = *owned;
        scene.AddObject(std::move(owned));
        c.hitCount = c.uniqueHitCount = 0;
        // The maximum matters to the INT_MIN damage row, where negative damage heals: life climbs
        // from 100 and must stop at 1000.
        c.life = c.lifeMax = 1000;
        cases[i].arrange(c);
        EXPECT_TRUE(states.Run(c, static_cast<int>(i)));
        cases[i].check(c, scene);
        scene.Finish();
    }
}

// The same 300 damage with fallKill set brings life to 0 in the table above. In training it must
// stop at 1, so the game type overrides the kill flag.
TEST(GetHitControllers, HitFallDamageLeavesOneLifeInTraining) {
    RegisterStateControllers();
    ConvertedStates states({"type = HitFallDamage"});
    ASSERT_TRUE(states.Ok());
    Character c;
    Falling(c);
    c.combat.getHit.fallDamage = 300;
    c.combat.getHit.fallKill = 1;
    // The game type is global state. It is set just before the run and reset right after it, so
    // that tests running later do not inherit training mode.
    SetGameType(kGameTraining);
    EXPECT_TRUE(states.Run(c, 0));
    ResetGameType();
    EXPECT_EQ(c.life, 1);
}

}  // namespace
