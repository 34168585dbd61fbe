// Push-apart of opposing fighters and the screen clamp, on characters whose widths come
// from converted constants (front 16, back 15, height 60) on a 320-pixel screen.
#include "tests/actors/hits/HitScenario.h"

namespace {

class PushApartTest : public HitScenario {
protected:
    void SetUp() override {
        HitScenario::SetUp();
        ASSERT_TRUE(Convert());
    }
};

TEST_F(PushApartTest, TheFirstPlayerPushesTheOtherOutByTheWholeOverlap) {
    Character& p1 = AddPlayer(0, 0.0f, 0);
    Character& p2 = AddPlayer(1, 20.0f, 0);
    scene.PushAllPlayers();
    EXPECT_FLOAT_EQ(p1.pos.x, 0.0f);
    EXPECT_FLOAT_EQ(p2.pos.x, 32.0f);  // extents -15..16 and 4..35: 12 pixels
    EXPECT_FALSE(scene.PushPlayer(p1));
    EXPECT_FALSE(scene.PushPlayer(p2));
}

TEST_F(PushApartTest, OverlapsUpToTheToleranceAndMissedHeightsStay) {
    struct Row {
        float x2, y2;
        bool pushed;
    };
    const Row rows[] = {
        {32.0f, 0.0f, false},     // touching
        {31.995f, 0.0f, false},   // 0.005 pixels
        {31.98f, 0.0f, true},     // 0.02 pixels
        {20.0f, -60.0f, true},    // the feet at the other's head: equal values overlap
        {20.0f, -61.0f, false},   // above it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x2);
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        Character& p1 = AddPlayer(0, 0.0f, 0);
        Character& p2 = AddPlayer(1, row.x2, 0);
        p2.pos.y = row.y2;
        EXPECT_EQ(scene.PushPlayer(p1), row.pushed);
        EXPECT_FLOAT_EQ(p2.pos.x, row.pushed ? 32.0f : row.x2);
    }
}

TEST_F(PushApartTest, KnockedOutPlayersOnTheGroundNeitherPushNorArePushed) {
    Character& p1 = AddPlayer(0, 0.0f, 0);
    Character& p2 = AddPlayer(1, 20.0f, 0);
    p1.life = 0;
    EXPECT_FALSE(scene.PushPlayer(p1));
    EXPECT_FALSE(scene.PushPlayer(p2));  // p1 is not pushed either
    EXPECT_FLOAT_EQ(p1.pos.x, 0.0f);
    p1.stateType = 'A';  // knocked out in the air: still pushes
    EXPECT_TRUE(scene.PushPlayer(p1));
    EXPECT_FLOAT_EQ(p2.pos.x, 32.0f);
}

TEST_F(PushApartTest, PlayersAreClampedToTheScreenByTheirEdgeWidths) {
    Character& p1 = AddPlayer(0, 200.0f, 0);
    Character& p2 = AddPlayer(1, -200.0f, 0);
    scene.PushPlayer(p1);
    scene.PushPlayer(p2);
    EXPECT_FLOAT_EQ(p1.pos.x, 160.0f - 16.0f);   // the front edge width before the right edge
    EXPECT_FLOAT_EQ(p2.pos.x, -160.0f + 16.0f);  // facing left: the front is at the left edge
    p1.pos.x = 200.0f;
    p1.SetScreenBound(0, 1, 1);  // SCREENBOUND off for the tick
    scene.PushPlayer(p1);
    EXPECT_FLOAT_EQ(p1.pos.x, 200.0f);
}

TEST_F(PushApartTest, APlayerPushedIntoTheEdgeStaysThereAndThePusherMoves) {
    Character& p1 = AddPlayer(0, 130.0f, 0);
    Character& p2 = AddPlayer(1, 145.0f, 0);  // against the right edge
    scene.PushAllPlayers();
    EXPECT_FLOAT_EQ(p2.pos.x, 145.0f);
    EXPECT_FLOAT_EQ(p1.pos.x, 113.0f);
}

TEST_F(PushApartTest, PlayersWiderThanTheScreenStopAfterTheLastPass) {
    Character& p1 = AddPlayer(0, 0.0f, 0);
    Character& p2 = AddPlayer(1, 0.0f, 0);
    for (Character* c : {&p1, &p2}) c->frontWidth = c->backWidth = c->edgeFront = c->edgeBack = 200.0f;
    scene.PushAllPlayers();  // every pass clamps both back into each other
    EXPECT_FLOAT_EQ(p1.pos.x, 40.0f);
    EXPECT_FLOAT_EQ(p2.pos.x, 40.0f);
}

TEST_F(PushApartTest, HelpersArePushedButNeverClamped) {
    Character& p1 = AddPlayer(0, 130.0f, 0);
    Character& p2 = AddPlayer(1, 0.0f, 0);
    std::unique_ptr<Character> owned = p2.MakeHelper();
    Character& helper = *owned;
    scene.AddObject(std::move(owned));
    helper.pos.Set(140.0f, 0.0f, 0.0f);
    helper.facing = -1;
    helper.frontWidth = 16.0f;
    helper.backWidth = 15.0f;
    helper.pushEnabled = 0;
    EXPECT_FALSE(scene.PushPlayer(p1));  // PLAYERPUSH off
    helper.pushEnabled = 1;
    EXPECT_TRUE(scene.PushPlayer(p1));
    EXPECT_FLOAT_EQ(helper.pos.x, 140.0f + 22.0f);  // past the right edge
}

TEST_F(PushApartTest, AnElementWithoutBodyBoxesNeitherPushesNorIsPushed) {
    Character& p1 = AddPlayer(0, 0.0f, 0);
    Character& p2 = AddPlayer(1, 20.0f, 0);
    p2.ChangeAnim(310, 1);  // attack boxes only
    EXPECT_FALSE(scene.PushPlayer(p1));
    EXPECT_FALSE(scene.PushPlayer(p2));
    p2.ChangeAnim(0, 1);
    p1.pushEnabled = 0;
    EXPECT_FALSE(scene.PushPlayer(p1));
}

}  // namespace
