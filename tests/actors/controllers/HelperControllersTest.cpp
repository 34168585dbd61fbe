// HELPER and DESTROYSELF, from converted state lines: placement by position type, the
// helper's settings, the pending list and the merge, the limit per root.
#include "engine/platform/input/InputManager.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/MainLoop.h"
#include "tests/actors/controllers/EffectsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HelperControllers = EffectsTest;

// The lines and the creator's facing go in; the position and facing of the new helper come out.
// The row's index is also the number of the state that is run.
struct PlaceRow {
    const char* lines;
    int selfFacing;
    float x, y;
    int facing;
};

// P1 and p2 mirror the offset by the facing of the character they refer to, and "front" and "back"
// by the creator's: front when facing left is 30 - 160 - 20 = -150, back is 190 - 20 = 170. "Left"
// and "right" do not mirror. Unlike explods, helpers at a screen edge take y from the creator: -10
// + 5 = -5.
TEST_F(HelperControllers, HelperStandsWhereItsPositionTypeSays) {
    // The creator at (100, -10), its enemy at (-50, 0) facing left; camera x 30, half
    // screen 160.
    const std::vector<PlaceRow> rows = {
        {"pos = 20, 5", -1, 80, -5, -1},
        {"pos = 10.9, -0.5", 1, 110, -10, 1},  // truncated
        {"pos = 20, 5\nfacing = -1", 1, 120, -5, -1},
        {"pos = 20, 5\nfacing = 5", -1, 80, -5, -1},  // any other FACING is 1
        {"postype = p2\npos = 20, 5", 1, -70, 5, -1},
        {"postype = front\npos = 20, 5", 1, 210, -5, 1},
        {"postype = front\npos = 20, 5", -1, -150, -5, -1},
        {"postype = back\npos = 20, 0", 1, -110, -10, 1},
        {"postype = back\npos = 20, 5", -1, 170, -5, -1},
        {"postype = left\npos = 20, 5", -1, -110, -5, 1},
        {"postype = right\npos = 20, 5\nfacing = -1", 1, 210, -5, -1},
    };
    std::vector<std::string> lines;
    for (const PlaceRow& r : rows) lines.push_back(std::string("type = Helper\n") + r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    GetCamera().x = 30.0f;
    Character& self = AddPlayer(1, 100, -10, 1);
    AddPlayer(2, -50, 0, -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].lines + std::string(" facing ") + std::to_string(rows[i].selfFacing));
        self.facing = rows[i].selfFacing;
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        const std::vector<Character*> helpers = PendingHelpers();
        ASSERT_FALSE(helpers.empty());
        // Helpers of earlier rows are still pending, so the one just made is the last.
        const Character& h = *helpers.back();
        EXPECT_EQ(h.pos.x, rows[i].x);
        EXPECT_EQ(h.pos.y, rows[i].y);
        EXPECT_EQ(h.facing, rows[i].facing);
    }
}

// The creator is the base instead, and its facing mirrors the offset: 100 - 20 = 80.
TEST_F(HelperControllers, P2WithoutAnEnemyStandsAsP1) {
    ConvertedStates states({"type = Helper\npostype = p2\npos = 20, 5"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 100, -10, -1);
    ASSERT_TRUE(states.Run(self, 0));
    ASSERT_EQ(PendingHelpers().size(), 1u);
    EXPECT_EQ(PendingHelpers()[0]->pos.x, 80.0f);
    EXPECT_EQ(PendingHelpers()[0]->facing, -1);
}

// State 0 sets the fields, state 1 shows the name, type and palette when given differently or left
// out, and state 2 shows sizes whose value is none. A size that is not given comes from the
// creator, except for the height.
TEST_F(HelperControllers, HelperTakesItsSettingsAndTheCreatorsSizes) {
    ConvertedStates states({
        "type = Helper\nid = 7\nstateno = 5\nkeyctrl = 1\nownpal = 1\nsupermovetime = 3\npausemovetime = 4\n"
        "size.xscale = 1.5\nsize.ground.front = 20.7\nsize.height = 50\nsize.head.pos = -3, -70\n"
        "size.proj.doscale = 1\nsize.shadowoffset = 6",
        "type = Helper\nname = \"Bolt\"\nhelpertype = player",
        "type = Helper\nsize.mid.pos = 1 / 0, 4\nsize.yscale = 1 / 0",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    self.name = "Kestrel";
    // The creator's sizes are set to values of their own, so that a copied size can be told from a
    // default and from one given in the lines.
    self.height = 32.0f;
    self.scaleY = 0.75f;
    self.groundBackWidth = 15.0f;
    self.headPos[0] = 1.0f;
    self.midPos[0] = 2.0f;
    self.midPos[1] = -40.0f;

    ASSERT_TRUE(states.Run(self, 0));
    const Character& a = *PendingHelpers().back();
    EXPECT_EQ(a.GetKind(), kKindHelper);
    EXPECT_EQ(a.playerType, kPlayerHelper);
    EXPECT_EQ(a.name, "Kestrel's helper");
    EXPECT_EQ(a.id, 7);
    // The requested state waits in nextStateNo while the helper is pending. It is entered at the
    // merge, where runOnce lets it run even during a pause.
    EXPECT_EQ(a.stateNo, 0);
    EXPECT_EQ(a.prevStateNo, 0);
    EXPECT_EQ(a.nextStateNo, 5);
    EXPECT_EQ(a.runOnce, 1);
    EXPECT_EQ(a.keyControl, 1);
    EXPECT_EQ(a.superMoveTime, 3);
    EXPECT_EQ(a.pauseMoveTime, 4);
    EXPECT_EQ(a.ownPalette, 1);
    EXPECT_EQ(a.paletteOwner.Address(), &a);
    EXPECT_EQ(a.parent.Address(), &self);
    EXPECT_EQ(a.root, self.root);
    EXPECT_EQ(a.scaleX, 1.5f);
    EXPECT_EQ(a.scaleY, 0.75f) << "a size not given keeps the creator's";
    EXPECT_EQ(a.groundFrontWidth, 20.0f) << "widths are integers";
    EXPECT_EQ(a.groundBackWidth, 15.0f);
    EXPECT_EQ(a.height, 50.0f);
    EXPECT_EQ(a.headPos[0], -3.0f);
    EXPECT_EQ(a.headPos[1], -70.0f);
    EXPECT_EQ(a.projDoScale, 1);
    EXPECT_EQ(a.shadowOffset, 6.0f);

    ASSERT_TRUE(states.Run(self, 1));
    const Character& b = *PendingHelpers().back();
    EXPECT_EQ(b.name, "Bolt");
    EXPECT_EQ(b.playerType, kPlayerTypeHelper);
    EXPECT_EQ(b.keyControl, 0);
    EXPECT_EQ(b.paletteOwner.Address(), &self) << "the parent's palette without OWNPAL";
    EXPECT_EQ(b.height, 0.0f) << "the height starts at 0, whatever the creator's";

    ASSERT_TRUE(states.Run(self, 2));
    const Character& c = *PendingHelpers().back();
    // Nothing of such a line is used, so the valid 4 in second place does not replace the
    // creator's -40.
    EXPECT_EQ(c.midPos[0], 2.0f) << "a line whose first value is none is passed over";
    EXPECT_EQ(c.midPos[1], -40.0f);
    EXPECT_EQ(c.scaleY, 0.75f);
}

TEST_F(HelperControllers, HelperJoinsTheListAtTheMergeAndRunsItsStateOnce) {
    ConvertedStates states({"type = Helper\nstateno = 1", "type = VarAdd\nv = 0\nvalue = 7"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    // A pause runs: the new helper is not active, yet runs its state once when merged.
    scene_.SetPause(nullptr, kPausePause, 20, false);
    ASSERT_TRUE(states.Run(self, 0));
    ASSERT_EQ(PendingHelpers().size(), 1u);
    Character* helper = PendingHelpers()[0];
    EXPECT_EQ(scene_.NumHelper(self, 0), 1) << "counted while pending";
    // Starting from 0, each run of state 1 adds 7, so the variable counts the runs: 7 is one and
    // 14 would be two.
    helper->vars[0].SetInt(0);
    scene_.MergePendingObjects();
    EXPECT_TRUE(scene_.PendingObjects().empty());
    EXPECT_EQ(scene_.Objects().back().get(), helper);
    EXPECT_EQ(helper->stateNo, 1);
    EXPECT_EQ(helper->vars[0].ToInt(), 7);
    EXPECT_EQ(helper->runOnce, 0);
    helper->Update(0);
    EXPECT_EQ(helper->vars[0].ToInt(), 7) << "frozen by the pause after its one run";
    scene_.SetPause(nullptr, kPauseNone, 0, false);
}

// A single Update has to cover the creator making the helper, the merge and the helper's first
// run. The variable tells the runs apart: 7 after the first tick means one run and not two.
TEST_F(HelperControllers, AHelperMadeInATickIsMergedAndRunInThatTick) {
    // PERSISTENT = 0 keeps the creator from making another helper on the second tick, so the count
    // stays at 1 and the last object is still the same helper.
    ConvertedStates states({"type = Helper\nstateno = 1\npersistent = 0", "type = VarAdd\nv = 0\nvalue = 7",
                            "type = Null"});
    ASSERT_TRUE(states.Ok());
    ResetMainLoop();
    ResetEngineControls();
    ResetInputManager();
    SetNextScene(2, 5);
    scene_.Init(0);
    Character& self = AddPlayer(1, 0, 0, 1);
    // State 2 holds only a Null, so this run makes no helper. The one found after Update was made
    // within that tick.
    ASSERT_TRUE(states.Run(self, 2));  // gives the character the converted script
    ASSERT_EQ(scene_.Update(0), 0);
    ASSERT_EQ(scene_.NumHelper(self, 0), 1);
    EXPECT_TRUE(scene_.PendingObjects().empty());
    const Character* helper = scene_.FindHelper(self, 0);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(scene_.Objects().back().get(), helper);
    EXPECT_EQ(helper->stateNo, 1);
    EXPECT_EQ(helper->vars[0].ToInt(), 7) << "its state ran at the merge";
    ASSERT_EQ(scene_.Update(0), 0);
    EXPECT_EQ(helper->vars[0].ToInt(), 14) << "and with the others in the next tick";
    EXPECT_EQ(scene_.NumHelper(self, 0), 1);
    scene_.Finish();
    // The main loop holds the scene request made above, so it is reset again once the scene has
    // finished.
    ResetMainLoop();
}

TEST_F(HelperControllers, ARootHasAtMost256Helpers) {
    ConvertedStates states({"type = Helper\nstateno = 1", "type = Null"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Character& other = AddPlayer(2, 0, 0, 1);
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(scene_.NumHelper(self, 0), 256);
    // At the limit Run still returns true and the state goes on; the helper is simply not made.
    EXPECT_TRUE(states.Run(self, 0)) << "the limit is no failure";
    // A helper's helper counts for the same root.
    Character* helper = PendingHelpers().front();
    EXPECT_TRUE(states.Run(*helper, 0));
    EXPECT_EQ(scene_.NumHelper(self, 0), 256);
    ASSERT_TRUE(states.Run(other, 0));
    EXPECT_EQ(scene_.NumHelper(other, 0), 1);
    // Once one is gone another may come.
    helper->Kill();
    // The killed helper leaves 255 that count, so one more fits. It stays in the pending list
    // though, which gives 256 + 1 for the other player + 1 new = 258.
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(scene_.NumHelper(self, 0), 256);
    EXPECT_EQ(PendingHelpers().size(), 258u);
}

// For a player the controller does nothing and the next one runs. For a helper it marks it dead
// and clears its hit definition, and Run returns true in both cases.
TEST_F(HelperControllers, DestroySelfRemovesOnlyHelpers) {
    ConvertedStates states({"type = DestroySelf\n[State 0, 2]\ntrigger1 = 1\ntype = VarSet\nv = 1\nvalue = 3",
                            "type = Helper"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    self.combat.hitDef.present = 1;
    EXPECT_TRUE(states.Run(self, 0));
    EXPECT_FALSE(self.IsDead());
    EXPECT_EQ(self.combat.hitDef.present, 1);
    EXPECT_EQ(self.vars[1].ToInt(), 3) << "the state goes on";

    ASSERT_TRUE(states.Run(self, 1));
    Character& helper = *PendingHelpers().back();
    helper.combat.hitDef.present = 1;
    EXPECT_TRUE(states.Run(helper, 0));
    EXPECT_TRUE(helper.IsDead());
    EXPECT_EQ(helper.combat.hitDef.present, 0) << "its hit definition ends at once";
    // The helper is still pending and has been neither merged nor deleted, so NumHelper must skip
    // dead ones itself.
    EXPECT_EQ(scene_.NumHelper(self, 0), 0);
}

}  // namespace
