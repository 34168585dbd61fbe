// Faces, names and the time: faces from each member's own sprites, names written once,
// the timer's counts and infinite time, the lines the elements add, and hiding.
#include "engine/match/screen/FaceElement.h"
#include "engine/match/screen/NameElement.h"
#include "engine/match/screen/TimeElement.h"

#include "tests/match/screen/FightScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using SideElementTest = FightElementTest;

TEST_F(SideElementTest, FacesComeFromTheMembersOwnSprites) {
    Load("[Simul Face]\n"
         "p1.pos = 10, 10\np1.bg.spr = 3, 0\np1.bg.offset = 0, 5\np1.face.spr = 9000, 0\n"
         "p3.pos = 50, 10\np3.face.spr = 9000, 0\n");
    SpriteArchive faces;
    ASSERT_GT(faces.Load(folder_.Dir().Path() + "face.sff", true), 0);
    Character& first = match_.AddPlayer(32, 1, 1000);
    first.sprites = &faces;
    match_.AddPlayer(33, 2, 1000).sprites = &faces;
    FaceElement face(*screen_, match_, 1, kTeamSimul);
    DrawAll(face);
    EXPECT_EQ(Row(10, 8, 17), "..######..");  // the 6-column face of face.sff
    EXPECT_EQ(Row(15, 8, 15), "..####..");    // bg from the fight screen's sprites
    EXPECT_EQ(Row(10, 48, 57), "..........");  // no second member on side 1
    match_.AddPlayer(34, 1, 1000).sprites = &faces;
    DrawAll(face);
    EXPECT_EQ(Row(10, 48, 57), "..######..");
    first.sprites = nullptr;  // a member without sprites shows no face
    DrawAll(face);
    EXPECT_EQ(Row(10, 8, 17), "..........");
    EXPECT_EQ(face.Context().sprites, screen_->sprites.get());
    // The parts stay shown for the whole match.
    EXPECT_EQ(KeyTreeNode::GetInt(Node(kFightSectionSimulFace, "p3.bg"), "displaytime", 0, 0), -1);
    EXPECT_EQ(KeyTreeNode::GetInt(Node(kFightSectionSimulFace, "p1.face"), "displaytime", 0, 0), -1);
    face.Update(0);
    EXPECT_EQ(face.Context().tick, 1);
}

TEST_F(SideElementTest, NamesAreWrittenOnceWhenTheElementIsMade) {
    Load("[Name]\np1.pos = 20, 30\np1.name.font = 1, 0, 1\np2.pos = 300, 30\np2.name.font = 1, 0, -1\n");
    Character& first = match_.AddPlayer(32, 1, 1000);
    first.displayName = "AB, C=";  // commas and blanks stay in a text value
    match_.AddPlayer(33, 2, 1000).displayName = std::string(300, 'A');
    NameElement side1(*screen_, match_, 1, kTeamSingle);
    NameElement side2(*screen_, match_, 2, kTeamSingle);
    EXPECT_STREQ(KeyTreeNode::GetString(Node(kFightSectionName, "p1.name.text"), nullptr, 0, ""), "AB, C=");
    EXPECT_EQ(std::string(KeyTreeNode::GetString(Node(kFightSectionName, "p2.name.text"), nullptr, 0, "")),
              std::string(300, 'A'));
    DrawAll(side1);
    EXPECT_EQ(Row(28, 18, 31), "..####.####...");
    DrawAll(side2);
    EXPECT_EQ(Row(28, 290, 301), "####.####...");  // right-aligned, ending at x 300

    // A member who joins later does not change the name shown.
    first.Kill();
    match_.AddPlayer(32, 1, 1000).displayName = "C";
    side1.Update(0);
    DrawAll(side1);
    EXPECT_EQ(Row(28, 18, 31), "..####.####...");
    EXPECT_TRUE(side1.IsAlive());
}

TEST_F(SideElementTest, TimeCountsDownInCountsAndShowsInfiniteTime) {
    const struct {
        int timer, fpc;
        const char* text;
    } cases[] = {
        {3600, 60, "60"}, {3599, 60, "60"}, {3540, 60, "59"}, {1, 60, "1"}, {0, 60, "0"},
        {-1, 60, "o"},    {90, 0, "2"},     {7, 1, "7"},       {2147483647, 2147483647, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeCounterText(c.timer, c.fpc), c.text) << c.timer << "/" << c.fpc;

    Load("[Time]\nframespercount = 30\npos = 160, 20\ncounter.font = 1, 0, 0\nbg.spr = 3, 0\nbg.offset = -2, 5\n");
    match_.roundTimer = 300;
    TimeElement time(*screen_, match_);
    KeyTreeNode* tree = screen_->Tree(kFightSectionTime);
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "counter.displaytime", 0, 0), -1);
    time.Update(0);
    EXPECT_STREQ(KeyTreeNode::GetString(tree, "counter.text", 0, ""), "10");
    DrawAll(time);
    EXPECT_EQ(Row(18, 153, 166), "..####.####...");  // "10" centred on x 160
    EXPECT_EQ(Row(25, 156, 163), "..####..");        // bg
    match_.roundTimer = 29;
    time.Update(0);
    EXPECT_STREQ(KeyTreeNode::GetString(tree, "counter.text", 0, ""), "1");
    match_.flags = kAssertNoBarDisplay;
    DrawAll(time);
    EXPECT_EQ(Count(18) + Count(25), 0);

    // Infinite time is "o" from the start.
    FightElementTest::Load("[Time]\ncounter.font = 1\n");
    match_.roundTimer = -1;
    TimeElement training(*screen_, match_);
    EXPECT_STREQ(KeyTreeNode::GetString(screen_->Tree(kFightSectionTime), "counter.text", 0, ""), "o");
}

TEST_F(SideElementTest, AnEmptyFightScreenDrawsNothingAndBreaksNothing) {
    match_.AddPlayer(32, 1, 1000).displayName = "A";
    match_.AddPlayer(33, 2, 1000);
    for (int mode : {0, 1, 2, 7}) {  // Single, Simul, Turns and an unknown mode
        Load("");
        FaceElement face(*screen_, match_, 2, mode);
        NameElement name(*screen_, match_, 1, mode);
        TimeElement time(*screen_, match_);
        for (GameObject* e : std::initializer_list<GameObject*>{&face, &name, &time}) {
            EXPECT_EQ(e->Update(0), 0);
            DrawAll(*e);
            EXPECT_EQ(Count(0) + Count(120) + Count(239), 0);
            EXPECT_TRUE(e->IsAlive());
        }
    }
    // With the trees freed the elements that need one kill themselves.
    screen_->FreeSectionTrees();
    NameElement name(*screen_, match_, 1, kTeamSingle);
    TimeElement time(*screen_, match_);
    FaceElement face(*screen_, match_, 1, kTeamSingle);
    name.Update(0);
    time.Update(0);
    face.Update(0);
    DrawAll(face);
    EXPECT_TRUE(name.IsDead());
    EXPECT_TRUE(time.IsDead());
    EXPECT_TRUE(face.IsAlive());
}

}  // namespace
