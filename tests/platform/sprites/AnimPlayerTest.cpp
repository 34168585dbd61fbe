// Animation player timing and the element queries, tick by tick.
#include "engine/platform/sprites/AnimPlayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// An action whose elements last `durations` ticks (a negative duration never ends), with
// element i showing sprite (10, i).
AnimAction MakeAction(std::initializer_list<int> durations, int loopStart = 0, int number = 7) {
    AnimAction action;
    action.number = number;
    action.loopStart = loopStart;
    int running = 0;
    int index = 0;
    for (int d : durations) {
        running += d < 0 ? kEndlessTicks : d;
        auto e = std::make_unique<AnimElement>();
        e->group = 10;
        e->image = index++;
        e->endTick = running;
        action.elements.push_back(std::move(e));
    }
    return action;
}

struct TickRow {
    int actionTick, element, animTime;
};

void ExpectTicks(const AnimAction& action, const std::vector<TickRow>& rows) {
    AnimPlayer player;
    player.SetAction(&action);
    for (size_t t = 0; t < rows.size(); ++t) {
        if (t > 0) player.Tick();
        EXPECT_EQ(player.actionTick, rows[t].actionTick) << "tick " << t;
        EXPECT_EQ(player.currentElement, rows[t].element) << "tick " << t;
        EXPECT_EQ(player.animTime, rows[t].animTime) << "tick " << t;
    }
}

TEST(AnimPlayerTest, LoopingToTheFirstElement) {
    const AnimAction action = MakeAction({5, 3});
    ExpectTicks(action, {{0, 0, -8}, {1, 0, -7}, {2, 0, -6}, {3, 0, -5}, {4, 0, -4},
                         {5, 1, -3}, {6, 1, -2}, {7, 1, -1}, {0, 0, 0},  {1, 0, -7},
                         {2, 0, -6}, {3, 0, -5}, {4, 0, -4}, {5, 1, -3}, {6, 1, -2},
                         {7, 1, -1}, {0, 0, 0}});
}

TEST(AnimPlayerTest, LoopingToALaterElement) {
    const AnimAction action = MakeAction({5, 3}, 1);
    ExpectTicks(action, {{0, 0, -8}, {1, 0, -7}, {2, 0, -6}, {3, 0, -5}, {4, 0, -4},
                         {5, 1, -3}, {6, 1, -2}, {7, 1, -1}, {5, 1, 0},  {6, 1, -2},
                         {7, 1, -1}, {5, 1, 0},  {6, 1, -2}});
}

TEST(AnimPlayerTest, EndlessElementHoldsAndAnimTimeOnlyCountsUp) {
    const AnimAction action = MakeAction({2, -1});
    ExpectTicks(action, {{0, 0, 1}, {1, 0, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 5}});
    AnimPlayer player;
    player.SetAction(&action);
    for (int i = 0; i < 70000; ++i) {
        player.Tick();
        ASSERT_NE(player.animTime, 0);
    }
    EXPECT_EQ(player.currentElement, 1);
    // Finite durations adding up to the endless bound behave the same way.
    const AnimAction longAction = MakeAction({40000, 30000});
    player.SetAction(&longAction);
    EXPECT_EQ(player.animTime, 1);
}

TEST(AnimPlayerTest, LoopStartPastTheLastElementLoopsToTheFirst) {
    const AnimAction action = MakeAction({2, 1}, 2);
    ExpectTicks(action, {{0, 0, -3}, {1, 0, -2}, {2, 1, -1}, {0, 0, 0}, {1, 0, -2}});
}

TEST(AnimPlayerTest, CompareElementTimeOnTheFiveAndThreeAction) {
    const AnimAction action = MakeAction({5, 3});
    AnimPlayer player;
    player.SetAction(&action);
    for (int t = 0; t < 24; ++t) {
        // Element 2 starts whenever actionTick is 5.
        EXPECT_EQ(player.CompareElementTime(1, 0, 0), player.actionTick == 5) << t;
        // Element 1 starts at the start and again on every tick the action loops.
        EXPECT_EQ(player.CompareElementTime(0, 0, 0), t % 8 == 0) << t;
        // The element after the last never starts: the loop tick is the first one's.
        EXPECT_FALSE(player.CompareElementTime(2, 0, 0)) << t;
        // From 2 ticks after element 2 starts.
        EXPECT_EQ(player.CompareElementTime(1, 2, 2), player.actionTick >= 7) << t;
        player.Tick();
    }
    EXPECT_FALSE(player.CompareElementTime(3, 0, 1));  // past the element count
}

// With the loop start on element 2, that element starts on every tick the action
// loops, so its element tests hold once per loop and not only the first time.
TEST(AnimPlayerTest, LoopStartElementStartsOnEveryLoop) {
    const AnimAction action = MakeAction({5, 3}, 1);
    AnimPlayer player;
    player.SetAction(&action);
    std::vector<int> starts;
    for (int t = 0; t < 20; ++t) {
        if (player.CompareElementTime(1, 0, 0)) {
            starts.push_back(t);
            EXPECT_EQ(player.TimeSinceElementStart(2), 0) << t;
            EXPECT_EQ(player.TimeSinceElementStart(1), 5) << t;
        }
        player.Tick();
    }
    EXPECT_EQ(starts, (std::vector<int>{5, 8, 11, 14, 17}));
}

TEST(AnimPlayerTest, CompareElementTimeOperators) {
    const AnimAction action = MakeAction({5, 3});
    AnimPlayer player;
    player.SetAction(&action);
    for (int i = 0; i < 6; ++i) player.Tick();  // elapsed 6, start of element 2 is 5
    struct Row {
        int value, op;
        bool expected;
    };
    const Row rows[] = {{1, 0, true},  {0, 0, false}, {1, 1, false}, {0, 1, true},
                        {1, 2, true},  {2, 2, false}, {1, 3, false}, {0, 3, true},
                        {1, 4, true},  {0, 4, false}, {2, 5, true},  {1, 5, false},
                        {1, 99, true}, {0, -1, false}};
    for (const Row& r : rows)
        EXPECT_EQ(player.CompareElementTime(1, r.value, r.op), r.expected) << r.value << " " << r.op;
}

TEST(AnimPlayerTest, ElementAtTimeWalksThroughTheLoop) {
    const AnimAction action = MakeAction({5, 3});
    AnimPlayer player;
    player.SetAction(&action);
    const int expected[][2] = {{0, 1}, {4, 1}, {5, 2}, {6, 2}, {8, 1}, {9, 1}, {13, 2},
                               {-100, 1}, {INT_MAX, 2}};  // INT_MAX % 8 == 7
    for (const auto& row : expected) EXPECT_EQ(player.ElementAtTime(row[0]), row[1]) << row[0];
    const AnimAction tail = MakeAction({5, 3, 2}, 1);
    player.SetAction(&tail);
    EXPECT_EQ(player.ElementAtTime(10), 2);  // 5 ticks of the loop of 5 later: element 2
    EXPECT_EQ(player.ElementAtTime(13), 3);
    EXPECT_EQ(player.ElementAtTime(INT_MAX), (static_cast<long long>(INT_MAX) - 10) % 5 < 3 ? 2 : 3);
}

TEST(AnimPlayerTest, TimeSinceElementStart) {
    const AnimAction action = MakeAction({5, 3});
    AnimPlayer player;
    player.SetAction(&action);
    for (int i = 0; i < 3; ++i) player.Tick();
    EXPECT_EQ(player.TimeSinceElementStart(1), 3);
    EXPECT_EQ(player.TimeSinceElementStart(2), -2);
    EXPECT_EQ(player.TimeSinceElementStart(3), -5);  // start(count) is the total
    EXPECT_EQ(player.TimeSinceElementStart(4), player.animTime);
    EXPECT_EQ(player.TimeSinceElementStart(0), 3);
    EXPECT_EQ(player.TimeSinceElementStart(INT_MIN), 3);  // a script's number, no overflow
}

TEST(AnimPlayerTest, DisplayedElementLagsUntilSync) {
    const AnimAction action = MakeAction({1, 1});
    AnimPlayer player;
    player.SetAction(&action);
    EXPECT_EQ(player.ImageNumber(), 0);
    player.Tick();
    EXPECT_EQ(player.currentElement, 1);
    EXPECT_EQ(player.ImageNumber(), 0);
    EXPECT_TRUE(player.CompareElementTime(1, 0, 0));
    player.SyncDisplayedElement();
    EXPECT_EQ(player.ImageNumber(), 1);
    EXPECT_EQ(player.GroupNumber(), 10);
}

TEST(AnimPlayerTest, SetActionAtStartsPartWay) {
    const AnimAction action = MakeAction({4, 2, 3});
    AnimPlayer player;
    player.SetActionAt(&action, 3);
    EXPECT_EQ(player.actionTick, 6);
    EXPECT_EQ(player.animTime, 6 - 9);
    EXPECT_EQ(player.currentElement, 2);
    EXPECT_EQ(player.ImageNumber(), 2);
    // The same state as ticking there from the start.
    AnimPlayer ticked;
    ticked.SetAction(&action);
    for (int i = 0; i < 6; ++i) ticked.Tick();
    EXPECT_EQ(ticked.actionTick, player.actionTick);
    EXPECT_EQ(ticked.animTime, player.animTime);
    EXPECT_EQ(ticked.currentElement, player.currentElement);

    for (int n : {0, 4, 1}) {
        player.SetActionAt(&action, n);
        EXPECT_EQ(player.currentElement, 0) << n;
        EXPECT_EQ(player.actionTick, 0) << n;
    }
    // An element that never ends before the target holds the move there.
    const AnimAction stuck = MakeAction({2, -1, 3});
    player.SetActionAt(&stuck, 3);
    EXPECT_EQ(player.currentElement, 1);
    EXPECT_EQ(player.actionTick, 2);
    EXPECT_EQ(player.animTime, 3);
    // A negative element leaves the displayed element where SetAction put it.
    player.SetActionAt(&action, -1);
    EXPECT_EQ(player.displayedElement, 0);
}

TEST(AnimPlayerTest, NoActionAndEmptyAction) {
    AnimPlayer player;
    player.SetAction(nullptr);
    player.Tick();
    EXPECT_EQ(player.ActionNumber(), -1);
    EXPECT_EQ(player.ImageNumber(), -1);
    EXPECT_EQ(player.GroupNumber(), -1);
    EXPECT_EQ(player.ElementAtTime(5), 0);
    EXPECT_EQ(player.TimeSinceElementStart(1), 0);
    EXPECT_FALSE(player.CompareElementTime(0, 0, 0));

    const AnimAction empty = MakeAction({}, 0, 3);
    player.SetActionAt(&empty, 1);
    for (int i = 0; i < 3; ++i) player.Tick();
    EXPECT_EQ(player.ActionNumber(), 3);
    EXPECT_EQ(player.animTime, 0);
    EXPECT_EQ(player.ImageNumber(), -1);
    EXPECT_EQ(player.ElementAtTime(2), 0);
}

}  // namespace
