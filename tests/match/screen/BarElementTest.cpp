// Life and power bars: stepping of the front and mid bars, clipped widths on both sides,
// Simul and Turns members, power counters, and hiding.
#include "engine/match/screen/LifebarElement.h"
#include "engine/match/screen/PowerbarElement.h"

#include "tests/match/screen/FightScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Side 1's bars grow rightwards from x 10, side 2's leftwards from x 310; the front bar
// is on row 8, the mid bar on row 5.
const char kLifebars[] =
    "[Lifebar]\n"
    "p1.pos = 10, 5\n"
    "p1.range.x = 0, 100\n"
    "p1.mid.spr = 1, 0\n"
    "p1.front.spr = 1, 0\n"
    "p1.front.offset = 0, 3\n"
    "p2.pos = 310, 5\n"
    "p2.range.x = 0, -100\n"
    "p2.mid.spr = 2, 0\n"
    "p2.front.spr = 2, 0\n"
    "p2.front.offset = 0, 3\n"
    "p1.bg0.spr = 3, 0\n"
    "p1.bg0.offset = 0, 20\n";

using BarElementTest = FightElementTest;

TEST_F(BarElementTest, FrontFollowsAtOnceAndMidWaitsThirtyTicks) {
    Load(kLifebars);
    Character& p1 = match_.AddPlayer(32, 1, 1000);
    LifebarElement bar(*screen_, match_, 1, kTeamSingle);
    ASSERT_EQ(bar.Bars().size(), 1u);
    p1.life = 900;
    std::vector<int> front, mid;
    for (int t = 0; t < 34; ++t) {
        bar.Update(0);
        front.push_back(bar.Bars()[0].front.shown);
        mid.push_back(bar.Bars()[0].mid.shown);
    }
    EXPECT_EQ(std::vector<int>(front.begin(), front.begin() + 5), (std::vector<int>{968, 936, 904, 900, 900}));
    EXPECT_EQ(std::vector<int>(mid.begin(), mid.begin() + 30), std::vector<int>(30, 1000));
    EXPECT_EQ(std::vector<int>(mid.begin() + 30, mid.end()), (std::vector<int>{984, 968, 952, 936}));
    EXPECT_EQ(bar.Context().tick, 34);

    // A hit during the wait starts it again.
    p1.life = 800;
    for (int t = 0; t < 20; ++t) bar.Update(0);
    p1.life = 700;
    for (int t = 0; t < 30; ++t) bar.Update(0);
    EXPECT_EQ(bar.Bars()[0].mid.shown, 936);
    bar.Update(0);
    EXPECT_EQ(bar.Bars()[0].mid.shown, 920);
    EXPECT_EQ(bar.Bars()[0].front.shown, 700);
}

TEST_F(BarElementTest, WidthsAreClippedFromTheBarStartOnBothSides) {
    Load(kLifebars);
    const struct {
        int life, lifeMax;
        int columns;
    } cases[] = {
        {1000, 1000, 100}, {500, 1000, 50}, {1, 1000, 1}, {0, 1000, 0},
        {-50, 1000, 0},  // clipped to the left of a bar that has no columns there
        {300, 0, 0},     // no maximum: an empty bar
        {2000, 1000, 100},
    };
    for (const auto& c : cases) {
        match_.players.clear();
        match_.AddPlayer(32, 1, c.life, c.lifeMax);
        match_.AddPlayer(33, 2, c.life, c.lifeMax);
        LifebarElement side1(*screen_, match_, 1, kTeamSingle);
        LifebarElement side2(*screen_, match_, 2, kTeamSingle);
        DrawAll(side1);
        EXPECT_EQ(Count(8), c.columns) << c.life << "/" << c.lifeMax;
        EXPECT_EQ(First(8), c.columns ? 10 : -1);
        EXPECT_EQ(Count(5), c.columns);   // the mid bar shows the same at first
        EXPECT_EQ(Count(25), 4);          // bg0 is not clipped
        DrawAll(side2);
        EXPECT_EQ(Count(8), c.columns) << c.life << "/" << c.lifeMax;
        EXPECT_EQ(First(8), c.columns ? 310 - c.columns : -1);
        EXPECT_EQ(Count(25), 0);
    }
}

TEST_F(BarElementTest, SimulShowsTwoMembersAndTurnsKeepsTheBarsOfTheReplacedMember) {
    Load(std::string("[Simul Lifebar]\np1.pos = 10, 5\np3.pos = 10, 30\n"
                     "p1.range.x = 0, 100\np3.range.x = 0, 100\np1.front.spr = 1, 0\np3.front.spr = 1, 0\n"
                     "[Turns Lifebar]\np1.pos = 10, 50\np1.range.x = 0, 100\np1.front.spr = 1, 0\n"
                     "p3.pos = 10, 70\np3.front.spr = 1, 0\n"));
    match_.AddPlayer(32, 1, 500);
    match_.AddPlayer(33, 2, 1000);
    match_.AddPlayer(34, 1, 250);
    LifebarElement simul(*screen_, match_, 1, kTeamSimul);
    EXPECT_EQ(simul.Bars().size(), 2u);
    DrawAll(simul);
    EXPECT_EQ(Count(5), 50);
    EXPECT_EQ(Count(30), 25);

    match_.players.clear();
    Character& first = match_.AddPlayer(32, 1, 1000);
    LifebarElement turns(*screen_, match_, 1, kTeamTurns);
    ASSERT_EQ(turns.Bars().size(), 1u);
    DrawAll(turns);
    EXPECT_EQ(Count(50), 100);
    EXPECT_EQ(Count(70), 0);  // p3 is no member node in Turns
    first.life = 0;
    for (int t = 0; t < 40; ++t) turns.Update(0);
    EXPECT_EQ(turns.Bars()[0].front.shown, 0);
    first.Kill();
    match_.AddPlayer(32, 1, 1000, 2000);
    for (int t = 0; t < 3; ++t) turns.Update(0);
    EXPECT_EQ(turns.Bars()[0].front.shown, 96);  // steps of the first member's maximum
    EXPECT_EQ(turns.Bars()[0].front.maximum, 1000);
}

TEST_F(BarElementTest, PowerBarsFollowPlayers32And33WithTheirCounters) {
    Load("[Powerbar]\n"
         "p1.pos = 10, 5\np1.range.x = 0, 100\np1.front.spr = 1, 0\n"
         "p1.counter.offset = 0, 35\np1.counter.font = 1, 0, 1\n"
         "p2.pos = 310, 5\np2.range.x = 0, -100\np2.front.spr = 2, 0\n");
    Character& p1 = match_.AddPlayer(32, 1, 1000);
    Character& p2 = match_.AddPlayer(33, 2, 1000);
    p1.power = 1500;
    p2.power = 10;
    match_.AddPlayer(34, 1, 1000).power = 3000;  // a third player has no bar
    PowerbarElement bars(*screen_, match_);
    ASSERT_TRUE(bars.Bars()[0].present);
    ASSERT_TRUE(bars.Bars()[1].present);
    EXPECT_EQ(bars.Bars()[0].front.maximum, 3000);
    bars.Update(0);
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionPowerbar, "p1"), "counter.text", 0, ""), "1");
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionPowerbar, "p2"), "counter.text", 0, ""), "0");
    DrawAll(bars);
    EXPECT_EQ(Count(5), 50);  // 1500 of 3000
    EXPECT_EQ(First(5), 10);
    // Side 2's 10 of 3000 is less than a column: a power bar has no one-column minimum.
    EXPECT_EQ(Row(5, 200, 319), std::string(120, '.'));
    EXPECT_EQ(Row(38, 8, 15), "..####..");  // the counter "1", left-aligned at x 10
    p1.power = 2999;
    for (int t = 0; t < 16; ++t) bars.Update(0);  // steps of 3000 / 32 + 1
    EXPECT_EQ(bars.Bars()[0].front.shown, 2999);
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionPowerbar, "p1"), "counter.text", 0, ""), "2");

    // Without players there are no bars and no counters, and nothing breaks.
    match_.players.clear();
    PowerbarElement empty(*screen_, match_);
    EXPECT_FALSE(empty.Bars()[0].present);
    empty.Update(0);
    DrawAll(empty);
    EXPECT_EQ(Count(5), 0);
}

TEST_F(BarElementTest, BarsHideWhileSwitchedOffOrWhileNoBarDisplayIsAsserted) {
    Load(kLifebars);
    match_.AddPlayer(32, 1, 1000);
    LifebarElement bar(*screen_, match_, 1, kTeamSingle);
    DrawAll(bar);
    ASSERT_EQ(Count(8), 100);
    match_.flags = kAssertNoBarDisplay;
    DrawAll(bar);
    EXPECT_EQ(Count(8), 0);
    match_.flags = 0;
    GetEngineControls().fightBarsDisplay = false;
    DrawAll(bar);
    EXPECT_EQ(Count(8), 0);
    GetEngineControls().fightBarsDisplay = true;
    // The bar's layer picks the pass: layerno 0 draws in pass 2 only.
    DrawPass(bar, 3);
    EXPECT_EQ(Count(8), 0);
    DrawPass(bar, 2);
    EXPECT_EQ(Count(8), 100);
}

}  // namespace
