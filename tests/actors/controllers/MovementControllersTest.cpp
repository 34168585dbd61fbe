// The movement and binding controllers, from converted state lines.
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "tests/actors/controllers/ControllerCases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using MovementControllers = ControllerCaseTest;

// The two frictions differ, so mixing up standing and crouching would show in the expected values.
constexpr float kStand = 0.75f;  // the constants' frictions
constexpr float kCrouch = 0.5f;

// Each case gives a label, the state lines, the fields set beforehand, the expected result of the
// run and the fields expected afterwards, with a state number at the end where it matters. Where
// the point is that something stays as it was, that field is left off the expected list.
TEST_F(MovementControllers, OneCasePerEncoding) {
    // Expected together wherever VELSET, VELADD or VELMUL writes an x velocity. Writing y alone
    // does not bring them, and neither does an x that evaluates to none. State -2 resets them as
    // well, but state -10 does not.
    const FieldValue stand{"standFriction", kStand}, crouch{"crouchFriction", kCrouch};
    // The expected pair when a velocity change makes the character land: state 52 is requested and
    // the change is flagged. It takes air physics, a position at the ground, a downward (positive)
    // y velocity and a state other than 52. The neighbouring cases break one condition at a time.
    const FieldValue landing{"nextStateNo", 52}, changed{"stateChanged", 1};
    const FieldValue air{"physics", 'A'};
    // All three SCREENBOUND cases expect this timer, even the one without parameters, which turns
    // the bound and both camera flags off.
    const FieldValue timer{"screenBoundTimer", 1};
    // Widths add to a base: on the ground 16 in front and 15 behind, in the air 12 and 11, with
    // edges of 2 and 1. VALUE 5, 6 thus gives 21 and 21 for the player and 7 and 7 for the edges,
    // and the EDGE of 20 is ignored. OFFSET works the same way from (3, 4), so 5, -2 becomes 8, 2.
    // POSSET adds the camera's x: 5 with the camera at -40 is -35.
    RunCases({
        // VELSET, VELADD, VELMUL, GRAVITY
        {"VELSET", "type = VelSet\nx = 2\ny = -3", {}, true, {{"vel.x", 2}, {"vel.y", -3}, stand, crouch}},
        {"VELSET Y alone keeps the frictions", "type = VelSet\ny = 1", {air}, true, {{"vel.y", 1}}},
        {"a none value is passed over", "type = VelSet\nx = 1 / 0\ny = 2", {}, true, {{"vel.y", 2}}},
        {"VELADD", "type = VelAdd\nx = 1.5", {{"vel.x", 2}}, true, {{"vel.x", 3.5f}, stand, crouch}},
        {"VELADD falling in the air at the ground lands at once",
         "type = VelAdd\ny = 1\n[State]\ntype = Turn", {air}, true, {{"vel.y", 1}, landing, changed}},
        {"not while already landing", "type = VelAdd\ny = 1", {air}, true, {{"vel.y", 1}}, 52},
        {"not on the ground physics", "type = VelAdd\ny = 1", {}, true, {{"vel.y", 1}}},
        {"not above the ground", "type = VelAdd\ny = 1", {air, {"pos.y", -10}}, true, {{"vel.y", 1}}},
        {"not rising", "type = VelAdd\ny = -1", {air}, true, {{"vel.y", -1}}},
        {"VELMUL", "type = VelMul\nx = 2\ny = .5", {{"vel.x", 3}, {"vel.y", 4}}, true,
         {{"vel.x", 6}, {"vel.y", 2}, stand, crouch}},
        {"VELMUL turning a rise into a fall lands", "type = VelMul\ny = -1", {air, {"vel.y", -2}}, true,
         {{"vel.y", 2}, landing, changed}},
        {"frictions are reset in state -2", "type = VelSet\nx = 1", {}, true, {{"vel.x", 1}, stand, crouch}, -2},
        {"and not in state -10", "type = VelSet\nx = 1", {}, true, {{"vel.x", 1}}, -10},
        {"GRAVITY moves the position too", "type = Gravity", {{"vel.y", 1}, {"pos.y", -20}}, true,
         {{"vel.y", 1.5f}, {"pos.y", -19.5f}}},
        // POSADD, POSSET, POSFREEZE, OFFSET
        {"POSADD X goes along the facing", "type = PosAdd\nx = 10", {{"facing", -1}, {"pos.x", 50}}, true,
         {{"pos.x", 40}}},
        {"POSADD Y", "type = PosAdd\ny = -5\nx = 1 / 0", {}, true, {{"pos.y", -5}}},
        {"POSSET X is from the camera", "type = PosSet\nx = 0", {{"camera.x", 120}, {"pos.x", 7}}, true,
         {{"pos.x", 120}}},
        {"POSSET both", "type = PosSet\nx = 5\ny = -30", {{"camera.x", -40}}, true, {{"pos.x", -35}, {"pos.y", -30}}},
        {"POSFREEZE without VALUE freezes", "type = PosFreeze", {}, true, {{"sysVar64", 1}}},
        {"POSFREEZE 0", "type = PosFreeze\nvalue = 0", {}, true, {{"sysVar64", 0}}},
        {"POSFREEZE none freezes", "type = PosFreeze\nvalue = 1 / 0", {}, true, {{"sysVar64", 1}}},
        {"POSFREEZE's X, Y and Z are accepted and passed over", "type = PosFreeze\nvalue = 2\nx = 0\ny = 0\nz = 0", {},
         true, {{"sysVar64", 1}}},
        {"OFFSET from the draw offset constant", "type = Offset\nx = 5\ny = -2", {{"drawOffsetX", 0}}, true,
         {{"drawOffsetX", 8}, {"drawOffsetY", 2}}},
        {"OFFSET Y alone", "type = Offset\ny = 1", {{"drawOffsetX", 9}}, true, {{"drawOffsetY", 5}}},
        // PLAYERPUSH, SCREENBOUND, WIDTH, ATTACKDIST, and the binds with nothing to bind to
        {"PLAYERPUSH", "type = PlayerPush\nvalue = 0", {}, true, {{"pushEnabled", 0}}},
        {"PLAYERPUSH without VALUE ends the run", "type = PlayerPush\npersistent = 1\n[State]\ntype = Turn",
         {{"pushEnabled", 0}}, false, {}},
        {"SCREENBOUND off with the camera following x", "type = ScreenBound\nvalue = 0\nmovecamera = 1, 0", {}, true,
         {{"screenBound", 0}, {"moveCameraY", 0}, timer, {"sysVar66", 0}}},
        {"SCREENBOUND on, the camera following y", "type = ScreenBound\nvalue = 1\nmovecamera = 0, 1",
         {{"screenBound", 0}}, true, {{"screenBound", 1}, {"moveCameraX", 0}, timer, {"sysVar66", 1}}},
        {"SCREENBOUND without parameters", "type = ScreenBound", {}, true,
         {{"screenBound", 0}, {"moveCameraX", 0}, {"moveCameraY", 0}, timer, {"sysVar66", 0}}},
        {"WIDTH VALUE sets both kinds and overrides EDGE", "type = Width\nvalue = 5, 6\nedge = 20", {}, true,
         {{"frontWidth", 21}, {"backWidth", 21}, {"edgeFront", 7}, {"edgeBack", 7}}},
        {"WIDTH VALUE written with a trailing comma", "type = Width\nvalue = 5,", {}, true,
         {{"frontWidth", 21}, {"edgeFront", 7}}},
        {"WIDTH PLAYER while crouching adds to the ground bases", "type = Width\nplayer = 10",
         {{"stateType", 'C'}, {"edgeFront", 0}}, true, {{"frontWidth", 26}, {"edgeFront", 2}}},
        {"WIDTH PLAYER in the air adds to the air bases", "type = Width\nplayer = 10, 1", {{"stateType", 'A'}}, true,
         {{"frontWidth", 22}, {"backWidth", 12}}},
        {"WIDTH EDGE; the player widths go back to their bases", "type = Width\nedge = 3, 4",
         {{"frontWidth", 0}, {"backWidth", 0}}, true,
         {{"frontWidth", 16}, {"backWidth", 15}, {"edgeFront", 5}, {"edgeBack", 5}}},
        {"ATTACKDIST", "type = AttackDist\nvalue = 40", {}, true, {{"guardDistance", 40}}},
        {"ATTACKDIST reads an integer", "type = AttackDist\nvalue = 2.9", {}, true, {{"guardDistance", 2}}},
        {"BINDTOROOT run by a side player does nothing", "type = BindToRoot\ntime = 5\npos = 1, 2", {}, true, {}},
        {"BINDTOPARENT likewise", "type = BindToParent\ntime = 5", {}, true, {}},
        {"BINDTOTARGET without targets", "type = BindToTarget\ntime = 5", {}, true, {}},
    });
}

// The scene records the pushes it is asked for. A position controller pushes once for every
// coordinate it writes, while WIDTH makes one call that pushes everyone.
TEST_F(MovementControllers, PositionsAndWidthsPushAfterEachChange) {
    // Only the state lines matter in these cases. They are numbered in order from kFirstCaseState,
    // and the test runs them by hand so it can look at the scene between runs.
    ASSERT_TRUE(Convert({
        {"", "type = PosAdd\ny = -2\nx = 3", {}, true, {}},
        {"", "type = PosSet\ny = 1 / 0\nx = 4", {}, true, {}},
        {"", "type = Width\nvalue = 1", {}, true, {}},
    }));
    Character& c = MakeCharacter(kFirstCaseState);
    EXPECT_TRUE(Run(c, kFirstCaseState));
    // An ASSERT, because the next lines index into the list and would read past its end if a push
    // were missing.
    ASSERT_EQ(scene_.pushedAt.size(), 2u);
    // The state line names y before x, so the order of the pushes comes from the controller and
    // not from the text.
    EXPECT_EQ(scene_.pushedAt[0].x, 3.0f) << "X (1250) is applied and pushed first";
    // At the first push y has not been written yet. The -2 shows up in the second.
    EXPECT_EQ(scene_.pushedAt[0].y, 0.0f);
    EXPECT_EQ(scene_.pushedAt[1].y, -2.0f);
    EXPECT_TRUE(Run(c, kFirstCaseState + 1));
    EXPECT_EQ(scene_.pushedAt.size(), 3u) << "a coordinate passed over pushes nothing";
    // Three position pushes so far and no push of everyone, so the two kinds of call stay
    // separate.
    EXPECT_EQ(scene_.pushAllCalls, 0);
    EXPECT_TRUE(Run(c, kFirstCaseState + 2));
    EXPECT_EQ(scene_.pushAllCalls, 1);

    // The same states now run with no current scene, so there is nothing to ask for a push.
    scene_.StopBeingCurrent();
    // Both fields are cleared so that the results below can come only from these runs: x from 0 to
    // 3, and the front width to its base 16 plus 1.
    c.pos.x = 0.0f;
    c.frontWidth = 0.0f;
    EXPECT_TRUE(Run(c, kFirstCaseState));
    EXPECT_TRUE(Run(c, kFirstCaseState + 2));
    EXPECT_EQ(c.pos.x, 3.0f) << "outside a match the move happens without a push";
    EXPECT_EQ(c.frontWidth, 17.0f);
    // Both records keep their earlier totals, so neither run reached the scene.
    EXPECT_EQ(scene_.pushedAt.size(), 3u);
    EXPECT_EQ(scene_.pushAllCalls, 1);
    // Undoes the StopBeingCurrent above before the test ends.
    scene_.MakeCurrent();
}

// Adds helpers to the scene, so that binds through a handle can be resolved as they are in a
// match.
class BindControllers : public ControllerCaseTest {
protected:
    // Makes a helper of creator and gives it to the scene. The returned reference is taken before
    // the move and stays valid until the scene deletes the helper.
    Character& AddHelper(Character& creator) {
        std::unique_ptr<Character> h = creator.MakeHelper();
        Character& helper = *h;
        // Every helper gets the same id here, so a test with several must change the earlier ones
        // itself.
        helper.id = 50;
        scene_.AddObject(std::move(h));
        return helper;
    }
};

// A chain of root, parent and helper is used so that the helper's parent and root are different
// characters. With one level the two controllers would give the same target.
TEST_F(BindControllers, HelpersBindToTheirParentOrRootThroughTheHandle) {
    ASSERT_TRUE(Convert({
        {"", "type = BindToParent\npos = 7", {}, true, {}},
        {"", "type = BindToRoot\ntime = 1 / 0\nfacing = -5\npos = 3, -4, 9", {}, true, {}},
        {"", "type = BindToParent\ntime = 12\nfacing = 3\npos = -1,", {}, true, {}},
    }));
    Character& root = MakeCharacter(0, 1);
    Character& parent = AddHelper(root);
    // Changed before the next helper is made, which would otherwise share the id 50.
    parent.id = 60;
    Character& helper = AddHelper(parent);

    EXPECT_TRUE(Run(helper, kFirstCaseState));
    // The bind holds a handle, so it is resolved back to a pointer before the comparison.
    EXPECT_EQ(ResolveCharacterInMatch(helper.bindTarget), &parent);
    EXPECT_EQ(helper.bindTime, 1) << "TIME defaults to 1";
    EXPECT_EQ(helper.bindFacing, 0);
    EXPECT_EQ(helper.bindOffset.x, 7.0f);
    EXPECT_EQ(helper.bindOffset.y, 0.0f) << "a missing y is 0";

    EXPECT_TRUE(Run(helper, kFirstCaseState + 1));
    EXPECT_EQ(ResolveCharacterInMatch(helper.bindTarget), &root);
    EXPECT_EQ(helper.bindTime, 1) << "a none TIME is 1";
    EXPECT_EQ(helper.bindFacing, -1) << "FACING is clamped to -1..1";
    EXPECT_EQ(helper.bindOffset.x, 3.0f);
    // POS had a third number, 9, which has no effect on the offset.
    EXPECT_EQ(helper.bindOffset.y, -4.0f);

    EXPECT_TRUE(Run(helper, kFirstCaseState + 2));
    EXPECT_EQ(ResolveCharacterInMatch(helper.bindTarget), &parent);
    EXPECT_EQ(helper.bindTime, 12);
    // FACING was 3, so this is the upper end of the same clamp.
    EXPECT_EQ(helper.bindFacing, 1);
    EXPECT_EQ(helper.bindOffset.x, -1.0f);
    // The trailing comma in POS leaves y empty, which counts as 0 just like a missing y.
    EXPECT_EQ(helper.bindOffset.y, 0.0f);

    // A parent that is gone (its object deleted and the address possibly reused) is no
    // parent: the bind is left as it was.
    parent.Kill();
    // This destroys the parent, so the reference named parent must not be used from here on.
    scene_.DeleteDeadObjects();
    // A bind would write at least the default of 1, so a 0 that survives proves that none was
    // made.
    helper.bindTime = 0;
    EXPECT_TRUE(Run(helper, kFirstCaseState));
    EXPECT_EQ(helper.bindTime, 0);
    // The root is found without going through the deleted parent, so this bind still works.
    EXPECT_TRUE(Run(helper, kFirstCaseState + 1));
    EXPECT_EQ(ResolveCharacterInMatch(helper.bindTarget), &root) << "the root is still there";
}

// The offset is POS plus the chosen point of the target, with the point's x multiplied by the
// target's facing. Targets are tried in list order, skipping dead ones and, when ID is given,
// those with another id.
TEST_F(BindControllers, BindToTargetTakesTheFirstLiveTargetAndItsMidOrHeadPoint) {
    ASSERT_TRUE(Convert({
        {"", "type = BindToTarget\npos = 0, 0, head", {}, true, {}},
        {"", "type = BindToTarget\nid = 2\ntime = 30\npos = 1, 2, mid", {}, true, {}},
        {"", "type = BindToTarget\npos = 5, 6, foot", {}, true, {}},
        {"", "type = BindToTarget\nid = 9", {}, true, {}},
    }));
    Character& self = MakeCharacter(kFirstCaseState, 1);
    Character& gone = MakeCharacter(0, 2);
    Character& first = MakeCharacter(0, 3);
    Character& second = MakeCharacter(0, 4);
    for (Character* t : {&gone, &first, &second}) t->teamSide = 2;
    // With facing -1 the head x of -5 becomes +5, so a missing mirror would show as a wrong sign.
    first.facing = -1;
    first.headPos[0] = -5.0f;
    first.headPos[1] = -90.0f;
    // The second target faces the default way, so its mid point is added unchanged.
    second.midPos[0] = 4.0f;
    second.midPos[1] = -60.0f;
    // The first number of an entry is what ID is compared with. The order counts: the target that
    // will be dead stands first and must be skipped to reach the next one.
    self.combat.targets = {{1, Handle<Character>(&gone), 0}, {1, Handle<Character>(&first), 0},
                           {2, Handle<Character>(&second), 0}};
    // Killed but not deleted, so its object still exists and the list still names it. The
    // controller has to notice that it is dead.
    gone.Kill();

    EXPECT_TRUE(Run(self, kFirstCaseState));
    EXPECT_EQ(ResolveCharacterInMatch(self.bindTarget), &first) << "a dead target is passed over";
    EXPECT_EQ(self.bindTime, 1);
    EXPECT_EQ(self.bindFacing, 0);
    EXPECT_EQ(self.bindOffset.x, 5.0f) << "the head x mirrored by the target's facing";
    EXPECT_EQ(self.bindOffset.y, -90.0f);

    EXPECT_TRUE(Run(self, kFirstCaseState + 1));
    EXPECT_EQ(ResolveCharacterInMatch(self.bindTarget), &second) << "only targets hit with ID";
    EXPECT_EQ(self.bindTime, 30);
    // 1 + 4 = 5 for x, and 2 - 60 = -58 for y below.
    EXPECT_EQ(self.bindOffset.x, 5.0f);
    EXPECT_EQ(self.bindOffset.y, -58.0f);

    EXPECT_TRUE(Run(self, kFirstCaseState + 2));
    // No ID this time, so the search starts again from the front and does not stay with the second
    // target.
    EXPECT_EQ(ResolveCharacterInMatch(self.bindTarget), &first);
    EXPECT_EQ(self.bindOffset.x, 5.0f) << "the feet add nothing";
    EXPECT_EQ(self.bindOffset.y, 6.0f);

    // No entry has the id 9. The run still succeeds and the bind of the previous run stays in
    // place.
    EXPECT_TRUE(Run(self, kFirstCaseState + 3));
    EXPECT_EQ(ResolveCharacterInMatch(self.bindTarget), &first) << "no target with that id: nothing changes";
}

}  // namespace
