// The animation triggers, compiled from trigger text and run on characters of a running
// match, tick by tick through an action of elements lasting 5 and 3 ticks that loops
// to its first element.
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using M = TriggerMatch;

// Action `action` of p1, ticked `ticks` times.
std::function<void(M&)> Playing(int action, int ticks = 0) {
    return [=](M& m) { M::Play(*m.p1, action, ticks); };
}

struct TickRow {
    const char* trigger;
    std::vector<int> values;  // the int result after 0, 1, 2, ... ticks of action 10
};

}  // namespace

// Tick 8 is the tick the action loops: the action tick is 0 again, so the tests of the
// first element hold there as they did on tick 0.
TEST(AnimationTriggers, ElementTestsFollowTheActionTick) {
    const TickRow rows[] = {
        {"anim", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {"animelem = 1", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"animelem = 2", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"animelem > 2", {0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {"animelem >= 2", {0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {"animelem < 2", {1, 1, 1, 1, 1, 0, 0, 0, 1, 1}},
        {"animelem != 1", {0, 1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {"animelem <= 1", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // The end of the action: the action tick is back at 0 on the tick it would reach it.
        {"animelem = 3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"animelem = 4", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"animelem = 2, >= 2", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"animelem = 2, 1", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"animelem = 2, -1", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"animelem = 1, < 3", {1, 1, 1, 0, 0, 0, 0, 0, 1, 1}},
        {"animelem(10) = 2", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"animelem(20) = 1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // another action: 0, not none
        {"animelem(10) = 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"animelemtime(1)", {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}},
        {"animelemtime(2)", {-5, -4, -3, -2, -1, 0, 1, 2, -5, -4}},
        {"animelemtime(3)", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"animelemtime(0)", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"animelemtime(-2)", {0, 1, 2, 3, 4, 5, 6, 7, 0, 1}},
        {"animelemno(0)", {1, 1, 1, 1, 1, 2, 2, 2, 1, 1}},
        {"animelemno(6)", {2, 2, 1, 1, 1, 1, 1, 2, 2, 2}},
        {"animelemno(-3)", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"animtime", {-8, -7, -6, -5, -4, -3, -2, -1, 0, -7}},
        {"spriteno", {0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {"groupno", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
    };
    for (const TickRow& row : rows) {
        const CompiledTrigger trigger = CompileTrigger(row.trigger);
        ASSERT_TRUE(trigger.code.has_value()) << row.trigger;
        for (size_t tick = 0; tick < row.values.size(); ++tick) {
            SCOPED_TRACE(std::string(row.trigger) + " after " + std::to_string(tick) + " ticks");
            M m;
            M::Play(*m.p1, 10, static_cast<int>(tick));
            const BlockRun run = m.Run(trigger, m.p1);
            ASSERT_TRUE(run.ok);
            ASSERT_EQ(run.stack.size(), 1u);
            EXPECT_TRUE(Matches(run.stack[0], IsInt(row.values[tick])));
        }
    }
}

TEST(AnimationTriggers, SpecialCases) {
    RunTriggerRows({
        {"animelem = 0", IsNone(), Playing(10)},
        {"animelem = (-1)", IsNone(), Playing(10)},
        {"animelem = 0, 0", IsNone(), Playing(10)},
        // A time of any size is reduced modulo the loop: 2147483647 - 8 leaves 7 into the
        // 8-tick loop, element 2.
        {"animelemno(2147483647)", IsInt(2), Playing(10)},
        {"animelemno(2147483647)", IsInt(2), Playing(20)},  // past the endless element
        {"animelemno(-2147483647 - 1)", IsInt(1), Playing(10, 3)},
        {"animelem = 1, 2147483647", IsInt(0), Playing(10)},
        {"animelemtime(2)", IsInt(-2), Playing(20)},
        // An action ending in an element that never ends: the time only counts up.
        {"animtime", IsInt(1), Playing(20)},
        {"animtime", IsInt(4), Playing(20, 3)},
        {"animelemno(100000)", IsInt(2), Playing(20, 3)},
        {"anim", IsInt(-1), Playing(99)},  // no such action: the player plays none
        {"animelem = 1", IsInt(0), Playing(99)},
        {"animelemtime(1)", IsInt(1), Playing(99)},
        {"animelemno(0)", IsInt(0), Playing(99)},
        {"spriteno", IsInt(-1), Playing(99)},
    });
}

// A character without an animation player reads as one that plays no action.
TEST(AnimationTriggers, NoPlayer) {
    const auto noPlayer = [](M& m) { m.p1->SetAnimPlayer(nullptr); };
    RunTriggerRows({
        {"anim", IsInt(-1), noPlayer},
        {"animtime", IsInt(0), noPlayer},
        {"animelem = 1", IsInt(0), noPlayer},
        {"animelem = 1, 0", IsInt(0), noPlayer},
        {"animelem(10) = 1", IsInt(0), noPlayer},
        {"animelemno(5)", IsInt(0), noPlayer},
        {"animelemtime(1)", IsInt(1), noPlayer},
        {"spriteno", IsInt(-1), noPlayer},
        {"groupno", IsInt(-1), noPlayer},
    });
}

// ANIMEXIST asks the animations of whoever's states run: in a custom state the owner's
// root; SELFANIMEXIST always the subject's root's.
TEST(AnimationTriggers, ActionsThatExist) {
    const auto customState = [](M& m) {
        m.p2->animations = &m.ownerAnimations;
        m.p1->SetCustomStateOwner(m.p2);
    };
    RunTriggerRows({
        {"animexist(10)", IsInt(1)},
        {"animexist(30)", IsInt(0)},
        {"selfanimexist(20)", IsInt(1)},
        {"animexist(30)", IsInt(1), customState},
        {"animexist(10)", IsInt(0), customState},
        {"selfanimexist(30)", IsInt(0), customState},
        {"selfanimexist(10)", IsInt(1), customState},
        {"animexist(10)", IsInt(1), [](M& m) { m.p1->SetCustomStateOwner(m.p2); m.Delete(*m.p2); }},  // owner gone
        {"animexist(20)", IsInt(1), {}, Acting::Helper},
        {"enemy, animexist(10)", IsInt(0), [](M& m) { m.p2->animations = &m.ownerAnimations; }},
        {"helper(7), animexist(10)", IsInt(1)},
    });
}

TEST(AnimationTriggers, RedirectedPlayers) {
    RunTriggerRows({
        {"enemy, anim", IsInt(30), [](M& m) {
             m.p2->animations = &m.ownerAnimations;
             M::Play(*m.p2, 30, 2);
         }},
        {"helper(7), animelemtime(2)", IsInt(-3), [](M& m) { M::Play(*m.helper, 10, 2); }},
        {"parent, animelem = 2", IsInt(1), [](M& m) { M::Play(*m.p1, 10, 5); }, Acting::Helper},
        {"helper(8), spriteno", IsInt(-1), Playing(10)},
    });
}
