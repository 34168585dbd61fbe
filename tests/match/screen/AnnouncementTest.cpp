// Round announcements: the node of round n, its finish time and sound; the fight, KO,
// DKO, TO, win, win2 and draw messages with the keys they take from [Round], their
// sounds, their layer and a fight.def that lacks their nodes.
#include "engine/match/screen/AnnouncerElement.h"
#include "engine/match/screen/RoundElement.h"

#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Action 7 plays sprites 3,0 and 1,0 for 2 ticks each; action 8 never ends.
const std::string kActions = "[Begin Action 7]\n3,0, 0,0, 2\n1,0, 0,0, 2\n[Begin Action 8]\n3,0, 0,0, -1\n";

class AnnouncementTest : public FightElementTest {
protected:
    KeyTreeNode* Round(const char* path) const { return Node(kFightSectionRound, path); }
    std::string Text(const char* path) const { return KeyTreeNode::GetString(Round(path), nullptr, 0, "<none>"); }
    // As the scene runs a new round element: drawn in the tick that made it, then each
    // tick updated, asked, drawn. The updates until it finished, or -1 after `limit`.
    int TicksUntilFinished(RoundElement& e, int limit) {
        for (int t = 1; t <= limit; ++t) {
            DrawAll(e);
            e.Update(0);
            if (e.IsFinished()) return t;
        }
        return -1;
    }
};

TEST_F(AnnouncementTest, RoundNodeIsRoundNWhenItShowsSomethingElseTheDefault) {
    Load("[Round]\nround.default.text = Round %d\nround.default.font = 1\n"
         "round2.text = Final\nround3.pos = 1, 1\nround4.spr = 3, 0\n");
    const struct {
        int n;
        const char* node;
    } cases[] = {{1, "round.default"}, {2, "round2"}, {3, "round.default"}, {4, "round4"}};
    for (const auto& c : cases) {
        RoundElement round(*screen_, match_, c.n);
        EXPECT_EQ(round.DisplayNode(), Round(c.node)) << c.n;
        EXPECT_EQ(KeyTreeNode::GetInt(round.DisplayNode(), "value", 0, -1), c.n);
        EXPECT_EQ(KeyTreeNode::GetInt(round.DisplayNode(), "layerno", 0, -1), 2);
    }
    // A layer of its own is kept; the number reaches the text.
    Load("[Round]\nround.default.text = %d\nround.default.font = 1, 0, 1\nround.default.pos = 100, 50\n"
         "round.default.layerno = 0\nround.default.displaytime = -1\n");
    RoundElement round(*screen_, match_, 3);
    EXPECT_EQ(KeyTreeNode::GetInt(round.DisplayNode(), "layerno", 0, -1), 0);
    DrawPass(round, 2);
    EXPECT_EQ(Row(48, 98, 105), "..####..");  // "3" left-aligned at x 100
    DrawPass(round, 3);
    EXPECT_EQ(Count(48), 0);
}

TEST_F(AnnouncementTest, FinishTimePrecedenceAndAnimationsThatPlayOnce) {
    const struct {
        const char* text;
        int round;
        int finish;
        int ticks;  // updates until finished (with a draw before each)
    } cases[] = {
        {"round.default.displaytime = 5\nround2.text = x\nround2.displaytime = 9\n", 2, 5, 5},
        {"round2.text = x\nround2.displaytime = 9\nround.default.text = y\n", 2, 9, 9},
        {"round.default.text = y\n", 1, -1, 1},  // no displaytime anywhere: at once
        {"", 1, -1, 1},                         // no node at all
        {"round.default.anim = 7\n", 1, -1, 4},  // played once: 4 ticks
        {"round.default.anim = 7\nround.default.displaytime = 50\n", 1, 50, 4},
        {"round.default.anim = 99\nround.default.displaytime = 3\n", 1, 3, 3},  // no such action
    };
    for (const auto& c : cases) {
        Load(kActions + "[Round]\n" + c.text);
        RoundElement round(*screen_, match_, c.round);
        EXPECT_EQ(round.FinishTime(), c.finish) << c.text;
        EXPECT_EQ(TicksUntilFinished(round, 100), c.ticks) << c.text;
    }
    // An endless action never finishes by itself: the match's wait ends the round's intro.
    Load(kActions + "[Round]\nround.default.anim = 8\n");
    RoundElement endless(*screen_, match_, 1);
    EXPECT_EQ(TicksUntilFinished(endless, 100), -1);
}

TEST_F(AnnouncementTest, SoundsPlayAtTheirTickWithTheSharedDelays) {
    RecordingMixer mixer;
    ScopedMixer installed(mixer);
    const std::string wav = WriteWav(WavSpec{}, Pcm16({1, 2, 3}));
    folder_.Dir().Write("screen.snd", WriteSoundArchive({{1, 0, wav}, {1, 1, wav}, {2, 0, wav}}));
    const std::string files = FightScreenFolder::DefaultFiles() + "snd = screen.snd\n";
    const auto playTicks = [&](FightScreenElement& e, int limit) {
        std::vector<int> at;
        for (int t = 1; t <= limit; ++t) {
            const size_t before = mixer.plays.size();
            e.Update(0);
            if (mixer.plays.size() != before) at.push_back(t);
        }
        return at;
    };
    {
        FightScreen s;
        s.Load(folder_.Write("[Round]\nround.sndtime = 3\nround.default.snd = 1, 0\nround2.snd = 1, 1\n"
                             "round2.text = x\nround3.snd = 1, 1\nround3.sndtime = 1\n"
                             "KO.snd = 2, 0\nKO.sndtime = 4\nKO.text = K\n"
                             "DKO.snd = 2, 0\nDKO.sndtime = 9\nTO.snd = 2, 0\nfight.snd = 1, 0\nfight.time = 2\n",
                             files));
        RoundElement r1(s, match_, 1), r2(s, match_, 2), r3(s, match_, 3);
        EXPECT_EQ(r2.SoundNode(), KeyTreeNode::FindPath(s.Tree(kFightSectionRound), "round2"));
        EXPECT_EQ(playTicks(r1, 10), std::vector<int>{4});
        EXPECT_EQ(playTicks(r2, 10), std::vector<int>{4});
        EXPECT_EQ(playTicks(r3, 10), std::vector<int>{2});  // its own sndtime stays
        KOElement ko(s, match_);
        DKOElement dko(s, match_);
        TOElement to(s, match_);
        EXPECT_EQ(playTicks(ko, 10), std::vector<int>{5});
        EXPECT_EQ(playTicks(dko, 10), std::vector<int>{5});  // KO.sndtime, whatever DKO says
        EXPECT_EQ(playTicks(to, 10), std::vector<int>{5});
        FightElement fight(s, match_);
        fight.Restart();
        EXPECT_EQ(playTicks(fight, 10), std::vector<int>{3});
        fight.Restart();
        EXPECT_EQ(fight.Context().tick, 0);
        EXPECT_EQ(playTicks(fight, 10), std::vector<int>{3});

        match_.flags = kAssertNoKoSound;
        KOElement silent(s, match_);
        DKOElement notSilenced(s, match_);
        EXPECT_TRUE(playTicks(silent, 10).empty());
        EXPECT_EQ(playTicks(notSilenced, 10), std::vector<int>{5});
        match_.flags = 0;
    }
}

TEST_F(AnnouncementTest, WinAndDrawMessagesTakeNamesAndTheSharedTime) {
    Load("[Round]\nwin.time = 3\nwin.text = %s wins\nwin.font = 1\nwin2.time = 7\nwin2.text = %s & %s\n"
         "draw.time = 8\ndraw.text = Draw\n");
    Character& a = match_.AddPlayer(32, 1, 1000);
    a.displayName = "Big Bob";
    Character& b = match_.AddPlayer(34, 1, 1000);
    b.displayName = "Cy";
    WinElement win(*screen_, match_, &a);
    EXPECT_EQ(Text("win.value"), "BigBob");  // values lose their blanks
    Win2Element win2(*screen_, match_, {&a, &b});
    EXPECT_EQ(KeyTreeNode::FindPath(Round("win2"), "value")->values, (std::vector<std::string>{"BigBob", "Cy"}));
    EXPECT_EQ(KeyTreeNode::GetInt(Round("win2"), "time", 0, -1), 3);
    Win2Element lone(*screen_, match_, {&a});  // an empty last value is dropped
    EXPECT_EQ(KeyTreeNode::FindPath(Round("win2"), "value")->values, (std::vector<std::string>{"BigBob"}));
    DrawGameElement draw(*screen_, match_);
    EXPECT_EQ(KeyTreeNode::GetInt(Round("draw"), "time", 0, -1), 3);
    WinElement nobody(*screen_, match_, nullptr);
    EXPECT_EQ(Text("win.value"), "BigBob");

    // Without win.time the time becomes 0 whatever the file says.
    Load("[Round]\ndraw.time = 8\ndraw.text = Draw\n");
    DrawGameElement plain(*screen_, match_);
    EXPECT_EQ(KeyTreeNode::GetInt(Round("draw"), "time", 0, -1), 0);
}

TEST_F(AnnouncementTest, AnnouncersDrawInFrontWhateverHidesTheBars) {
    Load(kActions + "[Round]\nKO.anim = 7\nKO.pos = 40, 10\nfight.spr = 3, 0\nfight.displaytime = -1\n"
                    "TO.spr = 3, 0\nTO.layerno = 0\nTO.displaytime = -1\n");
    KOElement ko(*screen_, match_);
    FightElement fight(*screen_, match_);
    TOElement to(*screen_, match_);
    EXPECT_EQ(KeyTreeNode::GetInt(ko.Node(), "layerno", 0, -1), 2);
    match_.flags = kAssertNoBarDisplay;
    GetEngineControls().fightBarsDisplay = false;
    DrawPass(fight, 3);
    EXPECT_EQ(Row(0, 0, 5), "####..");
    DrawPass(fight, 2);
    EXPECT_EQ(Count(0), 0);
    DrawPass(to, 2);
    EXPECT_EQ(Row(0, 0, 5), "####..");
    // KO plays action 7 once, then hides.
    std::string seen;
    for (int t = 0; t < 6; ++t) {
        DrawAll(ko);
        seen += Row(10, 40, 140) == std::string(4, '#') + std::string(97, '.') ? 'a'
                : Count(10) == 100                                              ? 'b'
                                                                                : '.';
        ko.Update(0);
    }
    EXPECT_EQ(seen, "aabb..");
    // The fight element starts every animation of the Round tree again.
    FightElement again(*screen_, match_);
    DrawAll(ko);
    EXPECT_EQ(Row(10, 40, 43), "####");
}

TEST_F(AnnouncementTest, MissingNodesWriteNothingAndKillTheirElements) {
    Load("[Round]\nmatch.wins = 1\nKO.sndtime = 5\nwin.time = 2\n");
    Character& a = match_.AddPlayer(32, 1, 1000);
    a.displayName = "A";
    std::vector<std::unique_ptr<AnnouncerElement>> all;
    all.push_back(std::make_unique<FightElement>(*screen_, match_));
    all.push_back(std::make_unique<KOElement>(*screen_, match_));
    all.push_back(std::make_unique<DKOElement>(*screen_, match_));
    all.push_back(std::make_unique<TOElement>(*screen_, match_));
    all.push_back(std::make_unique<WinElement>(*screen_, match_, &a));
    all.push_back(std::make_unique<Win2Element>(*screen_, match_, std::vector<Character*>{&a}));
    all.push_back(std::make_unique<DrawGameElement>(*screen_, match_));
    RoundElement round(*screen_, match_, 1);
    // The Round tree holds only what the file gave.
    std::vector<std::string> names;
    for (const auto& child : screen_->Tree(kFightSectionRound)->children) names.push_back(child->name);
    EXPECT_EQ(names, (std::vector<std::string>{"match", "KO", "win"}));
    for (const auto& e : all) {
        DrawAll(*e);
        EXPECT_EQ(Count(0) + Count(120), 0);
        EXPECT_EQ(e->Update(0), 0);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        // KO and win have nodes (with their keys only): they stay and draw nothing.
        const bool hasNode = i == 1 || i == 4;
        EXPECT_EQ(all[i]->Node() != nullptr, hasNode) << i;
        EXPECT_EQ(all[i]->IsDead(), !hasNode) << i;
    }
    EXPECT_EQ(round.DisplayNode(), nullptr);
    EXPECT_TRUE(round.IsFinished());
    EXPECT_EQ(round.Update(0), 0);
    EXPECT_TRUE(round.IsAlive());
}

}  // namespace
