// Combo counters: the slide in and out, new and growing combos, the shake, the layouts of
// both sides, hiding, and a fight.def without combo nodes; the screen colour overlay.
#include "engine/match/screen/ComboElement.h"
#include "engine/match/screen/ScreenColorOverlay.h"

#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/StandardRandom.h"
#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kCombo[] =
    "[Combo]\n"
    "start.x = -20\n"
    "displaytime = 3\n"
    "counter.pos = 10, 50\n"
    "counter.font = 1, 0, 0\n"
    "text.pos = 10, 50\n"
    "text.text = Hits\n"
    "text.font = 1, 0\n";

int randomValue = 0;
int FixedRandom() { return randomValue++; }

class ComboElementTest : public FightElementTest {
protected:
    void TearDown() override {
        SetStandardRandomSource(nullptr);
        FightElementTest::TearDown();
    }
    // States and slide positions over `ticks` updates, as "state:x" entries.
    static std::vector<std::string> Run(ComboElement& combo, int ticks) {
        std::vector<std::string> out;
        for (int t = 0; t < ticks; ++t) {
            combo.Update(0);
            out.push_back(std::to_string(combo.GetState()) + ":" + std::to_string(static_cast<int>(combo.SlideX())));
        }
        return out;
    }
};

TEST_F(ComboElementTest, SlidesInShowsForItsDisplayTimeAndSlidesOut) {
    Load(kCombo);
    ComboElement combo(*screen_, match_, 1);
    EXPECT_EQ(combo.GetState(), ComboElement::kHidden);
    EXPECT_EQ(combo.SlideX(), -20.0f);
    combo.SetCount(2);
    EXPECT_EQ(Run(combo, 17), (std::vector<std::string>{"1:-16", "1:-12", "1:-8", "1:-4", "2:0", "2:0", "2:0",
                                                        "3:0", "3:-2", "3:-4", "3:-6", "3:-8", "3:-10", "3:-12",
                                                        "3:-14", "3:-16", "3:-18"}));
    EXPECT_EQ(Run(combo, 2), (std::vector<std::string>{"0:-20", "0:-20"}));
    // The constructor's lines: layer 2 and no time limit; fonts aligned for side 1.
    KeyTreeNode* counter = Node(kFightSectionCombo, "counter");
    EXPECT_EQ(KeyTreeNode::GetInt(counter, "layerno", 0, -1), 2);
    EXPECT_EQ(KeyTreeNode::GetInt(counter, "displaytime", 0, 0), -1);
    EXPECT_EQ(KeyTreeNode::FindChild(counter, "font")->values, (std::vector<std::string>{"1", "0", "1"}));
}

TEST_F(ComboElementTest, ANewComboSlidesInAgainAndAGrowingOneOnlyCounts) {
    Load(kCombo);
    ComboElement combo(*screen_, match_, 1);
    combo.SetCount(2);
    Run(combo, 6);  // showing, one tick shown
    ASSERT_EQ(combo.GetState(), ComboElement::kShowing);
    combo.SetCount(3);  // growing: the display time starts again
    EXPECT_EQ(Run(combo, 3), (std::vector<std::string>{"2:0", "2:0", "3:0"}));
    combo.SetCount(4);  // sliding out: back in from the start
    EXPECT_EQ(Run(combo, 1), std::vector<std::string>{"1:-16"});
    combo.SetCount(2);  // while sliding in nothing changes but the count
    EXPECT_EQ(Run(combo, 1), std::vector<std::string>{"1:-12"});
    EXPECT_EQ(combo.Hits(), 2);
    Run(combo, 3);
    ASSERT_EQ(combo.GetState(), ComboElement::kShowing);
    combo.SetCount(2);  // showing and not above the previous count: a new combo
    EXPECT_EQ(Run(combo, 1), std::vector<std::string>{"1:-16"});
}

TEST_F(ComboElementTest, CountersWithShakeJitterForSevenTicksAfterEachHit) {
    Load(std::string(kCombo) + "counter.shake = 1\n");
    SetStandardRandomSource(FixedRandom);
    randomValue = 0;
    ComboElement combo(*screen_, match_, 1);
    combo.SetCount(2);
    std::vector<int> offsets;
    for (int t = 0; t < 9; ++t) {
        combo.Update(0);
        offsets.push_back(combo.ShakeOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int>{-2, -1, 0, 1, 2, -2, -1, 0, 0}));
    EXPECT_EQ(randomValue, 7);

    Load(kCombo);  // no shake key: the standard generator is never drawn from
    ComboElement still(*screen_, match_, 1);
    still.SetCount(2);
    still.Update(0);
    EXPECT_EQ(randomValue, 7);
}

TEST_F(ComboElementTest, SideOneCountsFromTheLeftAndSideTwoMirrorsFromTheRight) {
    Load(kCombo);
    ComboElement left(*screen_, match_, 1);
    ComboElement right(*screen_, match_, 2);
    DrawAll(left);
    EXPECT_EQ(Count(48), 0);  // hidden until the first count
    left.SetCount(12);
    right.SetCount(12);
    Run(left, 5);
    Run(right, 5);
    DrawAll(left);
    // "12" from x 10, then "Hits" after its width (10 columns).
    EXPECT_EQ(Row(48, 8, 42), "..####.####.####.####.####.####....");
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionCombo, "counter.text"), nullptr, 0, ""), "12");
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionCombo, "text.value"), nullptr, 0, ""), "12");
    DrawAll(right);
    // "Hits" right-aligned ending at 320 - 10, then "12" before it.
    EXPECT_EQ(Row(48, 277, 311), "...####.####.####.####.####.####...");
    EXPECT_EQ(KeyTreeNode::FindPath(screen_->Tree(kFightSectionCombo), "text.font")->values,
              (std::vector<std::string>{"1", "0", "-1"}));
    // Sliding: side 1 moves left of its place, side 2 right of its place.
    Run(left, 5);
    Run(right, 5);
    ASSERT_EQ(left.SlideX(), -4.0f);
    DrawAll(left);
    EXPECT_EQ(First(48), 6);
    DrawAll(right);
    EXPECT_EQ(First(48), 284);

    // The bars switch hides the counters; NOBARDISPLAY does not.
    match_.flags = kAssertNoBarDisplay;
    DrawAll(left);
    EXPECT_GT(Count(48), 0);
    GetEngineControls().fightBarsDisplay = false;
    DrawAll(left);
    EXPECT_EQ(Count(48), 0);
}

TEST_F(ComboElementTest, WithoutATextNodeTheCounterKillsItselfAndWritesNothing) {
    Load("[Combo]\ncounter.font = 1\n");
    ComboElement combo(*screen_, match_, 1);
    combo.SetCount(3);
    DrawAll(combo);
    EXPECT_EQ(combo.Update(0), 0);
    EXPECT_TRUE(combo.IsDead());
    EXPECT_EQ(Node(kFightSectionCombo, "text"), nullptr);
    Load("");
    ComboElement none(*screen_, match_, 2);
    none.SetCount(2);
    DrawAll(none);
    none.Update(0);
    EXPECT_TRUE(none.IsDead());
    EXPECT_TRUE(screen_->Tree(kFightSectionCombo)->children.empty());
}

TEST_F(ComboElementTest, ColourOverlayFillsItsLayerWhileItsTimeRuns) {
    ScreenColorOverlay overlay;
    EXPECT_EQ(overlay.GetKind(), kKindColorOverlay);
    EXPECT_FALSE(overlay.IsActive());
    DrawAll(overlay);
    EXPECT_EQ(Count(0), 0);
    overlay.Apply(0xFF0000, 2, false);
    EXPECT_EQ(overlay.GetLayer(), 3);
    EXPECT_EQ(overlay.GetPriority(), 31);
    DrawPass(overlay, 2);
    EXPECT_EQ(Count(100), 0);
    DrawPass(overlay, 3);
    EXPECT_EQ(Count(0) + Count(239), 640);
    EXPECT_EQ(Pixel565(GetTargetSurface(), 5, 5), 0xF800);
    overlay.Update(0);
    overlay.Update(0);
    EXPECT_EQ(overlay.time, 0);
    DrawAll(overlay);
    EXPECT_EQ(Count(0), 0);
    overlay.Update(0);
    EXPECT_EQ(overlay.time, 0);

    // A negative time shows for ever and never counts; under sits in layer 2.
    overlay.Apply(0x0000FF, -1, true);
    EXPECT_EQ(overlay.GetLayer(), 2);
    EXPECT_EQ(overlay.GetPriority(), 65);
    for (int t = 0; t < 5; ++t) overlay.Update(0);
    EXPECT_EQ(overlay.time, -1);
    DrawPass(overlay, 2);
    EXPECT_EQ(Pixel565(GetTargetSurface(), 319, 239), 0x001F);
}

}  // namespace
