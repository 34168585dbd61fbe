// The life, power and status controllers, each row a state line compiled by the
// converter and what it must leave on the character.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MatchControlHooks.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows use this as a game type in which a life controller may bring life down to 0, in
// contrast to training.
constexpr int kVersus = 1;

// The game type and the camera are global, so they are reset both before and after each test. A
// test here can change them freely without affecting its neighbours.
class LifePowerControllers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetGameType();
        ResetCamera();
    }
    void TearDown() override {
        ResetGameType();
        ResetCamera();
    }
};

// A character with life 1000 of 1000 and power 1000 of 3000 unless the row says.
struct LifePowerRow {
    // The state line to compile. Its position in the table becomes its state number.
    std::string lines;
    int gameType;
    // Multiplies a LIFEADD amount unless ABSOLUTE is set: -100 at 1.5 takes 150, so 1000 becomes
    // 850.
    float defenceMul;
    int32_t life;
    int32_t power;
    // What Run must return. A value of 1 / 0 makes LIFESET fail and leave life at 10, while
    // POWERSET with the same value succeeds and sets power to 0.
    bool result;
    // Checked for failing rows too, where it equals the starting life.
    int32_t lifeAfter;
    int32_t powerAfter;
};

// Amounts are scaled, truncated and then limited. For example, -10 at 0.33 is -3.3, which becomes
// -3 and leaves 997 of 1000. The limits apply even to an amount of 0: with KILL off, a life of 0
// is raised to 1.
TEST_F(LifePowerControllers, LifeAndPowerStayWithinTheirBounds) {
    const int T = kGameTypeTraining;
    const int V = kVersus;
    const std::vector<LifePowerRow> rows = {
        // LIFEADD: scaled by the defence multiplier unless absolute, truncated toward zero.
        {"type = LifeAdd\nvalue = -100", V, 1.5f, 1000, 0, true, 850, 0},
        {"type = LifeAdd\nvalue = -100\nabsolute = 1", V, 1.5f, 1000, 0, true, 900, 0},
        {"type = LifeAdd\nvalue = -10", V, 0.33f, 1000, 0, true, 997, 0},
        {"type = LifeAdd\nvalue = 10", V, 0.33f, 500, 0, true, 503, 0},
        {"type = LifeAdd\nvalue = -2.9\nabsolute = 1", V, 1.0f, 500, 0, true, 498, 0},
        {"type = LifeAdd\nvalue = 500", V, 1.0f, 800, 0, true, 1000, 0},
        // The lower bound: 0 with KILL (the default) outside training, else 1.
        {"type = LifeAdd\nvalue = -2000", V, 1.0f, 1000, 0, true, 0, 0},
        {"type = LifeAdd\nvalue = -2000\nkill = 1", V, 1.0f, 1000, 0, true, 0, 0},
        {"type = LifeAdd\nvalue = -2000\nkill = 0", V, 1.0f, 1000, 0, true, 1, 0},
        {"type = LifeAdd\nvalue = -2000\nkill = 1", T, 1.0f, 1000, 0, true, 1, 0},
        {"type = LifeAdd\nvalue = 0\nkill = 0", V, 1.0f, 0, 0, true, 1, 0},
        // Sums saturate: no amount wraps round.
        {"type = LifeAdd\nvalue = 2147483647\nabsolute = 1", V, 1.0f, 1000, 0, true, 1000, 0},
        {"type = LifeAdd\nvalue = -2147483647\nabsolute = 1", V, 1.0f, -5, 0, true, 0, 0},
        {"type = LifeAdd\nvalue = -5", V, 1e30f, 1000, 0, true, 0, 0},
        {"type = LifeAdd\nkill = 0", V, 1.0f, 1000, 0, false, 1000, 0},
        // LIFESET: limited to 0..lifeMax, at least 1 in training.
        {"type = LifeSet\nvalue = 0", V, 1.0f, 1000, 0, true, 0, 0},
        {"type = LifeSet\nvalue = 0", T, 1.0f, 1000, 0, true, 1, 0},
        {"type = LifeSet\nvalue = -5", T, 1.0f, 1000, 0, true, 1, 0},
        {"type = LifeSet\nvalue = -5", V, 1.0f, 1000, 0, true, 0, 0},
        {"type = LifeSet\nvalue = 5000", V, 1.0f, 10, 0, true, 1000, 0},
        {"type = LifeSet\nvalue = 123.9", V, 1.0f, 10, 0, true, 123, 0},
        {"type = LifeSet\nvalue = \"77th\"", V, 1.0f, 10, 0, true, 77, 0},
        {"type = LifeSet\nvalue = 1 / 0", V, 1.0f, 10, 0, false, 10, 0},
        // POWERADD and POWERSET: limited to 0..powerMax.
        {"type = PowerAdd\nvalue = 500", V, 1.0f, 1000, 2800, true, 1000, 3000},
        {"type = PowerAdd\nvalue = -5000", V, 1.0f, 1000, 2800, true, 1000, 0},
        {"type = PowerAdd\nvalue = 2147483647", V, 1.0f, 1000, 3000, true, 1000, 3000},
        {"type = PowerAdd\nvalue = -2147483647", V, 1.0f, 1000, -10, true, 1000, 0},
        {"type = PowerAdd\nvalue = 2.5", V, 1.0f, 1000, 10, true, 1000, 12},
        {"type = PowerSet\nvalue = -5", V, 1.0f, 1000, 100, true, 1000, 0},
        {"type = PowerSet\nvalue = 99999", V, 1.0f, 1000, 100, true, 1000, 3000},
        {"type = PowerSet\nvalue = 1200", V, 1.0f, 1000, 100, true, 1000, 1200},
        {"type = PowerSet\nvalue = 1 / 0", V, 1.0f, 1000, 100, true, 1000, 0},
    };
    // The first rows.size() entries match the table one for one. The two lines without VALUE come
    // after them and are run by the second loop.
    std::vector<std::string> lines;
    for (const LifePowerRow& r : rows) lines.push_back(r.lines);
    // Without VALUE the power controllers fail.
    lines.push_back("type = PowerAdd\n");
    lines.push_back("type = PowerSet\n");
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < rows.size(); ++i) {
        const LifePowerRow& r = rows[i];
        // Set again for every row, because training and versus rows are mixed and the setting
        // lasts from one row to the next.
        SetGameType(r.gameType);
        Character c;
        // The maxima are not set here, so the bounds of 1000 life and 3000 power in the table are
        // those of a new Character.
        c.SetDefenceMul(r.defenceMul);
        c.life = r.life;
        c.power = r.power;
        EXPECT_EQ(states.Run(c, static_cast<int>(i)), r.result) << r.lines;
        // The game type is printed because some state lines appear twice, once per game type, with
        // different results.
        EXPECT_EQ(c.life, r.lifeAfter) << r.lines << " (game type " << r.gameType << ")";
        EXPECT_EQ(c.power, r.powerAfter) << r.lines;
    }
    for (size_t i = rows.size(); i < lines.size(); ++i) {
        Character c;
        // A start other than 0 shows that the failed controller left power alone and did not clear
        // it.
        c.power = 100;
        EXPECT_FALSE(states.Run(c, static_cast<int>(i))) << lines[i];
        EXPECT_EQ(c.power, 100) << lines[i];
    }
}

// A quoted "0.25x" is read up to the first character that is not part of the number. A value of 1
// / 0 gives 0 and the run still succeeds, while a missing VALUE keeps the old multiplier.
TEST_F(LifePowerControllers, MultipliersTakeTheFloatReading) {
    const struct {
        const char* value;  // the VALUE line, or "" for none
        float expected;
    } rows[] = {{"value = 1.5", 1.5f}, {"value = 2", 2.0f}, {"value = \"0.25x\"", 0.25f},
                {"value = 1 / 0", 0.0f}, {"", 0.75f}};
    std::vector<std::string> lines;
    for (const auto& r : rows) {
        // Every row gives two states: the attack line at 2 * i and the defence line at 2 * i + 1.
        // Row 1, for instance, owns states 2 and 3.
        lines.push_back(std::string("type = AttackMulSet\n") + r.value);
        lines.push_back(std::string("type = DefenceMulSet\n") + r.value);
    }
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < std::size(rows); ++i) {
        Character c;
        // Both multipliers start at 0.75, which none of the VALUE lines produces. An untouched
        // multiplier can therefore be told from a written one.
        c.SetAttackMul(0.75f);
        c.SetDefenceMul(0.75f);
        EXPECT_TRUE(states.Run(c, static_cast<int>(2 * i))) << lines[2 * i];
        EXPECT_EQ(c.attackMul, rows[i].expected) << lines[2 * i];
        // This must be checked before the defence line runs, since that run changes the value.
        EXPECT_EQ(c.GetDefenceMul(), 0.75f) << "the twin is untouched";
        EXPECT_TRUE(states.Run(c, static_cast<int>(2 * i + 1))) << lines[2 * i + 1];
        EXPECT_EQ(c.GetDefenceMul(), rows[i].expected) << lines[2 * i + 1];
    }
}

TEST_F(LifePowerControllers, MoveHitResetClearsTheThreeCounters) {
    ConvertedStates states({"type = MoveHitReset"});
    ASSERT_TRUE(states.Ok());
    Character c;
    // A reference into the character, so the checks after the run see what the controller wrote.
    GetHitState& hit = c.combat.getHit;
    hit.moveContact = 3;
    hit.moveGuarded = 4;
    hit.moveHit = 5;
    // Not one of the three counters. It is set to show that the reset does not clear the whole
    // struct.
    hit.hitTime = 7;
    EXPECT_TRUE(states.Run(c, 0));
    EXPECT_EQ(hit.moveContact, 0);
    EXPECT_EQ(hit.moveGuarded, 0);
    EXPECT_EQ(hit.moveHit, 0);
    EXPECT_EQ(hit.hitTime, 7) << "nothing else of the get-hit state";
}

// The controller copies the stored shake to the camera and then sets the stored time to 0. That 0
// is what makes a second run do nothing.
TEST_F(LifePowerControllers, FallEnvShakeStartsTheStoredShakeOnce) {
    ConvertedStates states({"type = FallEnvShake"});
    ASSERT_TRUE(states.Ok());
    Character c;
    GetHitState& hit = c.combat.getHit;
    hit.fallEnvShakeTime = 20;
    hit.fallEnvShakeFrequency = 60.0f;
    hit.fallEnvShakeAmplitude = -4;
    hit.fallEnvShakePhase = 90.0f;
    Camera& camera = GetCamera();
    // An old tick, so that the restart at 0 can be seen.
    camera.shakeTick = 9;

    EXPECT_TRUE(states.Run(c, 0));
    EXPECT_EQ(camera.shakeTick, 0);
    EXPECT_EQ(camera.shakeTime, 20);
    EXPECT_EQ(camera.shakeAmplitude, -4.0f);
    EXPECT_EQ(camera.shakeFrequency, 60.0f);
    EXPECT_EQ(camera.shakePhase, 90.0f);
    EXPECT_EQ(hit.fallEnvShakeTime, 0) << "the stored shake is used up";

    // These values differ from what a new shake would write (tick 0, time 20), so the second run
    // would be caught if it started one. That run still returns true.
    camera.shakeTick = 5;
    camera.shakeTime = 0;
    EXPECT_TRUE(states.Run(c, 0)) << "a second run after the same hit";
    EXPECT_EQ(camera.shakeTick, 5);
    EXPECT_EQ(camera.shakeTime, 0) << "shakes only the first time";
}

}  // namespace
