// The state, animation and control controllers, from converted state lines.
#include "converter/ScriptControllers.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptParams.h"
#include "engine/platform/system/GameRandom.h"
#include "tests/actors/controllers/ControllerCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StateAnimControllers = ControllerCaseTest;

// A row holds its label, the state lines, the fields set beforehand, the expected return value,
// the fields expected afterwards and, for one row, the state the character is in. A required VALUE
// that is missing makes the run return false, yet other parameters may still take effect:
// SELFSTATE without VALUE fails but has already changed the action to 20. An unknown action is no
// failure and leaves the animation alone.
TEST_F(StateAnimControllers, OneCasePerEncoding) {
    // Some expected numbers are derived. Sprite priority is VALUE clamped to -128..127 plus 128,
    // so 10 gives 138, 300 gives 255 and -500 gives 0. In ASSERTSPECIAL a FLAG is or-ed into the
    // word, while VALUE first overwrites it, with 0 if the word names no flag. The lie-down timer
    // is set to 60 only if the character is not lying yet and the marker is not set, so an earlier
    // 7 survives in both of those cases.
    RunCases({
        // CHANGESTATE, SELFSTATE, CTRLSET
        {"CHANGESTATE", "type = ChangeState\nvalue = 3", {}, true, {{"nextStateNo", 3}, {"stateChanged", 1}}},
        {"CHANGESTATE CTRL is a flag", "type = ChangeState\nvalue = 3\nctrl = 5", {{"ctrl", 0}}, true,
         {{"nextStateNo", 3}, {"stateChanged", 1}, {"ctrl", 1}}},
        {"CHANGESTATE into the running state still sets the pending state and the flag", "type = ChangeState\nvalue = 77",
         {{"nextStateNo", 0}}, true, {{"nextStateNo", 77}, {"stateChanged", 1}}, 77},
        {"CHANGESTATE ANIM of an action the character lacks", "type = ChangeState\nvalue = 3\nanim = 99", {}, true,
         {{"nextStateNo", 3}, {"stateChanged", 1}}},
        {"SELFSTATE", "type = SelfState\nvalue = 4\nctrl = 0", {}, true,
         {{"nextStateNo", 4}, {"stateChanged", 1}, {"ctrl", 0}}},
        {"SELFSTATE without VALUE", "type = SelfState\nanim = 20", {}, false, {{"action", 20}}},
        {"CTRLSET", "type = CtrlSet\nvalue = 0", {}, true, {{"ctrl", 0}}},
        {"CTRLSET without VALUE", "type = CtrlSet\npersistent = 0", {{"ctrl", 0}}, false, {}},
        // CHANGEANIM, CHANGEANIM2
        {"CHANGEANIM starts at the first element", "type = ChangeAnim\nvalue = 5", {}, true, {{"action", 5}}},
        {"CHANGEANIM ELEM is 1-based", "type = ChangeAnim\nvalue = 5\nelem = 3", {}, true,
         {{"action", 5}, {"element", 3}}},
        {"CHANGEANIM ELEM beyond the last starts at the first", "type = ChangeAnim\nvalue = 20\nelem = 9", {}, true,
         {{"action", 20}}},
        {"CHANGEANIM VALUE defaults to 0", "type = ChangeAnim\nelem = 2", {}, true, {{"element", 2}}},
        {"CHANGEANIM of an action the character lacks", "type = ChangeAnim\nvalue = 99\nelem = 2", {}, true, {}},
        {"CHANGEANIM2 in the own states", "type = ChangeAnim2\nvalue = 20\nelem = 2", {}, true,
         {{"action", 20}, {"element", 2}}},
        // STATETYPESET
        {"STATETYPE", "type = StateTypeSet\nstatetype = C", {}, true, {{"stateType", 'C'}}},
        {"MOVETYPE and PHYSICS", "type = StateTypeSet\nmovetype = H\nphysics = N", {}, true,
         {{"moveType", 'H'}, {"physics", 'N'}}},
        {"PHYSICS", "type = StateTypeSet\nphysics = S", {{"physics", 'A'}}, true, {{"physics", 'S'}}},
        {"lying down starts the lie-down timer", "type = StateTypeSet\nstatetype = L", {}, true,
         {{"stateType", 'L'}, {"lieDownTimer", 60}, {"lieDownMarker", 1}}},
        {"a character already lying is not touched", "type = StateTypeSet\nvalue = L",
         {{"stateType", 'L'}, {"lieDownTimer", 7}}, true, {}},
        {"an armed lie-down keeps its timer", "type = StateTypeSet\nstatetype = L",
         {{"lieDownMarker", 1}, {"lieDownTimer", 7}}, true, {{"stateType", 'L'}}},
        {"L twice: the second finds the character lying",
         "type = StateTypeSet\nstatetype = L\n[State]\ntype = StateTypeSet\nstatetype = L", {}, true,
         {{"stateType", 'L'}, {"lieDownTimer", 60}, {"lieDownMarker", 1}}},
        {"no parameters", "type = StateTypeSet\npersistent = 1", {}, true, {}},
        // TURN, SPRPRIORITY, ASSERTSPECIAL
        {"TURN", "type = Turn", {{"vel.x", 2}, {"getHit.xVel", -3}}, true,
         {{"facing", -1}, {"vel.x", -2}, {"getHit.xVel", 3}}},
        {"TURN twice restores all three", "type = Turn\n[State]\ntype = Turn", {{"vel.x", 2.5f}, {"getHit.xVel", -3}},
         true, {}},
        {"SPRPRIORITY", "type = SprPriority\nvalue = 10", {}, true, {{"priority", 138}}},
        {"SPRPRIORITY 0 is the middle", "type = SprPriority\nvalue = 0", {{"priority", 5}}, true, {{"priority", 128}}},
        {"SPRPRIORITY clamps to 127", "type = SprPriority\nvalue = 300", {}, true, {{"priority", 255}}},
        {"SPRPRIORITY clamps to -128", "type = SprPriority\nvalue = -500", {}, true, {{"priority", 0}}},
        {"SPRPRIORITY without VALUE", "type = SprPriority\nlayer = 1", {}, false, {}},
        {"ASSERTSPECIAL FLAG keeps the bits set earlier", "type = AssertSpecial\nflag = invisible",
         {{"assertFlags", scASSERT_ROUNDNOTOVER}}, true, {{"assertFlags", scASSERT_ROUNDNOTOVER | scASSERT_INVISIBLE}}},
        {"ASSERTSPECIAL VALUE replaces the word, then FLAG adds", "type = AssertSpecial\nvalue = nobardisplay\nflag = intro",
         {{"assertFlags", 0x7FFE}}, true, {{"assertFlags", scASSERT_NOBARDISPLAY | scASSERT_INTRO}}},
        {"ASSERTSPECIAL VALUE of a word that is no flag clears the word", "type = AssertSpecial\nvalue = nothing\nflag = noko",
         {{"assertFlags", 0x7FFE}}, true, {{"assertFlags", scASSERT_NOKO}}},
        {"ASSERTSPECIAL FLAG2 and FLAG3", "type = AssertSpecial\nflag2 = unguardable\nflag3 = nodisplaylifebar", {},
         true, {{"assertFlags", scASSERT_UNGUARDABLE | scASSERT_NODISPLAYLIFEBAR}}},
        {"ASSERTSPECIAL bits add up until a VALUE replaces them",
         "type = AssertSpecial\nflag = timerfreeze\n[State]\ntype = AssertSpecial\nflag = nomusic", {}, true,
         {{"assertFlags", scASSERT_TIMERFREEZE | scASSERT_NOMUSIC}}},
        // SETCOMMAND
        {"SETCOMMAND", "type = SetCommand\nvalue = \"hold\"", {}, true, {{"commands", 1}}},
        {"SETCOMMAND without VALUE", "type = SetCommand\npersistent = 1", {}, true, {{"commands", 1}}},
    });
}

TEST_F(StateAnimControllers, SetCommandAppendsTheNamedCommandOrARandomOne) {
    // The rows land on consecutive states from kFirstCaseState on. Their expectation columns stay
    // empty because the states are run by hand below, not through RunCases.
    ASSERT_TRUE(Convert({
        {"", "type = SetCommand\nvalue = \"hold\"", {}, true, {}},
        {"", "type = SetCommand\npersistent = 1", {}, true, {}},
    }));
    Character& named = MakeCharacter(kFirstCaseState);
    EXPECT_TRUE(Run(named, kFirstCaseState));
    EXPECT_TRUE(named.IsCommandActive("hold"));

    SeedGameRandom(12345);
    // Predicts the controller's choice: the same seed is set again afterwards, so its first draw
    // repeats this one. This holds as long as nothing between the reseeding and the choice draws a
    // random number.
    const int pick = GameRandom() % 2;
    SeedGameRandom(12345);
    Character& random = MakeCharacter(kFirstCaseState + 1);
    EXPECT_TRUE(Run(random, kFirstCaseState + 1));
    // Checked before the element is read, and it also shows that one run adds exactly one name.
    ASSERT_EQ(random.commands->activeNames.size(), 1u);
    EXPECT_EQ(random.commands->activeNames[0], pick == 0 ? "punch" : "kick") << "GameRandom modulo the commands";

    Character& none = MakeCharacter(kFirstCaseState + 1);
    // ownedCommands keeps the parsed file alive and commands is the plain pointer the controller
    // reads, so both have to be changed together.
    none.ownedCommands = CommandsFromText("; no commands\n");
    none.commands = none.ownedCommands.get();
    SeedGameRandom(12345);
    EXPECT_TRUE(Run(none, kFirstCaseState + 1));
    EXPECT_TRUE(none.commands->activeNames.empty());
    // If the run had drawn a number, this would be the second of the sequence and would be
    // compared with the first one below.
    const int next = GameRandom();
    SeedGameRandom(12345);
    EXPECT_EQ(next, GameRandom()) << "nothing is drawn without commands";
    none.commands = nullptr;
    EXPECT_TRUE(Run(none, kFirstCaseState + 1)) << "nor without a command file";
}

TEST_F(StateAnimControllers, SelfStateLeavesTheCustomStatesAndChangeAnim2UsesTheOwnersAnimations) {
    ASSERT_TRUE(Convert({
        {"", "type = ChangeAnim2\nvalue = 300\nelem = 2", {}, true, {}},
        {"", "type = SelfState\nvalue = 0", {}, true, {}},
    }));
    // Action 300 exists in the owner's animations only, so reaching it proves which set was
    // searched. It has two elements so that ELEM = 2 is valid.
    auto ownerAnimations = ParsedAnimations("[Begin Action 300]\n9,0, 0,0, 5\n9,1, 0,0, 5\n");
    Character& owner = MakeCharacter(0, 2);
    owner.animations = ownerAnimations.get();
    Character& self = MakeCharacter(kFirstCaseState, 1);
    SpriteArchive ownSprites;
    self.sprites = &ownSprites;

    // Without a custom state owner ChangeAnim2 searches the character's own animations. The miss
    // leaves action 0 playing and still counts as success.
    EXPECT_TRUE(Run(self, kFirstCaseState));
    EXPECT_EQ(self.GetAnimPlayer()->ActionNumber(), 0) << "the own animations have no 300";
    // From here the character runs in the owner's states, which is what redirects the next
    // ChangeAnim2.
    self.SetCustomStateOwner(&owner);
    EXPECT_TRUE(Run(self, kFirstCaseState));
    EXPECT_EQ(self.GetAnimPlayer()->ActionNumber(), 300);
    // ELEM counts from 1 but the player's index from 0, so ELEM = 2 is index 1.
    EXPECT_EQ(self.GetAnimPlayer()->currentElement, 1);
    EXPECT_EQ(self.GetAnimPlayer()->altSprites, &ownSprites) << "drawn with the character's own sprites";

    // Relies on the owner set above: SelfState has to drop it as well as request the new state.
    EXPECT_TRUE(Run(self, kFirstCaseState + 1));
    EXPECT_TRUE(self.IsInOwnStates());
    EXPECT_EQ(self.nextStateNo, 0);
    EXPECT_EQ(self.context.stateChanged, 1);
}

// One state is run twice, first without and then with a teammate, so the difference in outcome
// comes from the partner alone. Without one, nothing is changed, not even CTRL, and the run still
// succeeds.
TEST_F(StateAnimControllers, TagInNeedsATeammate) {
    ASSERT_TRUE(Convert({{"", "type = TagIn\nstateno = 40\nctrl = 0\npartnerstateno = 41", {}, true, {}}}));
    Character& self = MakeCharacter(kFirstCaseState, 1);
    Character& enemy = MakeCharacter(0, 2);
    // Puts the second player on the other side explicitly, so that it cannot pass for the missing
    // teammate.
    enemy.teamSide = 2;
    EXPECT_TRUE(Run(self, kFirstCaseState));
    EXPECT_EQ(self.nextStateNo, kFirstCaseState) << "no teammate: the state stays";
    EXPECT_EQ(self.ctrl, 1);
    EXPECT_EQ(self.context.stateChanged, 0);
    EXPECT_EQ(enemy.nextStateNo, 0);

    // Created only now, because the first run needs a scene with no partner in it.
    Character& mate = MakeCharacter(7, 3);
    EXPECT_TRUE(Run(self, kFirstCaseState));
    EXPECT_EQ(self.nextStateNo, 40);
    EXPECT_EQ(self.context.stateChanged, 1);
    EXPECT_EQ(self.ctrl, 0);
    EXPECT_EQ(mate.nextStateNo, 41) << "the teammate's own run applies it";
    // The partner just gets a pending state number. The changed flag belongs to the context of the
    // character whose controller ran, so it is 1 there and 0 here.
    EXPECT_EQ(mate.context.stateChanged, 0);
    EXPECT_EQ(enemy.nextStateNo, 0);
}

// The converter writes only the letters it knows, so the others come from a hand-built map.
TEST_F(StateAnimControllers, UnknownLettersPrintTheirMessageAndAreNotStored) {
    // One character serves the whole table, so a letter stored by mistake would stay and show up
    // in the checks of the later cases too.
    Character& c = MakeCharacter(kFirstCaseState);
    const struct {
        int32_t param;
        int32_t letter;
        // Whether a letter is reported depends on the parameter: Z as a move type and Q as a state
        // type print a line, while Q as physics and U as a move type or VALUE are ignored
        // silently.
        const char* printed;
    } cases[] = {
        {scPARAM_MOVETYPE, 'Z', "Undefined MoveType Z\n"},
        {scPARAM_MOVETYPE, 'U', ""},
        {scPARAM_STATETYPE, 'Q', "Undefined StateType Q\n"},
        {scPARAM_VALUE, 'U', ""},
        {scPARAM_PHYSICS, 'Q', ""},
    };
    for (const auto& k : cases) {
        // Without this the letter of the previous case would still be in the map and be handled
        // again.
        c.context.params.Clear();
        c.context.params.Replace(k.param).Append(Value::MakeInt(k.letter));
        // Output is captured around the single handler call, and the capture has to be collected
        // before the next case starts a new one.
        testing::internal::CaptureStdout();
        // Calls the handler directly through the table, which is indexed by the low byte of the
        // controller code. An unknown letter is no failure, so it returns 1.
        EXPECT_EQ(GetStateControllerTable().handlers[scCTRL_STATETYPESET & 0xFF](c.context), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed) << k.letter;
        // These are the values the character was created with, so they have to be unchanged after
        // each case.
        EXPECT_EQ(c.moveType, 'I');
        EXPECT_EQ(c.stateType, 'S');
        EXPECT_EQ(c.physics, 'S');
    }
}

}  // namespace
