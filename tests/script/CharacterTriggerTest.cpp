// The triggers of a character's state and variables, compiled from trigger text and run
// on characters of a running match.
#include "converter/ScriptKeywordValues.h"
#include "engine/platform/sound/SoundArchive.h"
#include "tests/script/TriggerTestUtil.h"
#include "tests/support/RecordingMixer.h"

#include <gtest/gtest.h>

namespace {

using M = TriggerMatch;

}  // namespace

// Rows give the trigger text, the expected result, an optional change made to the match beforehand
// and the acting character, player 1 unless named. A result need not be the raw field: ctrl 5
// reads as 1, and vel z gives 0.0 although the field was set to 3. ishelper(0) gives 0 for a
// player whose id is 0, because a matching id does not make a player a helper. A helper's own
// aiFlag does not make isai true either. With the root deleted, a helper's power is none, not 0.
TEST(CharacterTriggers, StateAndBody) {
    RunTriggerRows({
        {"alive", IsInt(1)},
        {"alive", IsInt(0), [](M& m) { m.p1->life = 0; }},
        {"ctrl", IsInt(1), [](M& m) { m.p1->ctrl = 5; }},
        {"ctrl", IsInt(0), [](M& m) { m.p1->ctrl = 0; }},
        {"facing", IsInt(-1), [](M& m) { m.p1->facing = -1; }},
        {"id", IsInt(7), {}, Acting::Helper},
        {"life", IsInt(640), [](M& m) { m.p1->life = 640; }},
        {"lifemax", IsInt(900), [](M& m) { m.p1->lifeMax = 900; }},
        {"palno", IsInt(4), [](M& m) { m.p1->paletteNo = 4; }},
        {"stateno", IsInt(200), [](M& m) { m.p1->stateNo = 200; }},
        {"prevstateno", IsInt(11), [](M& m) { m.p1->prevStateNo = 11; }},
        {"time", IsInt(-1), [](M& m) { m.p1->stateTime = -1; }},
        {"statetime", IsInt(12), [](M& m) { m.p1->stateTime = 12; }},
        {"vel x", IsFloat(2.5), [](M& m) { m.p1->vel.x = 2.5f; }},
        {"vel y", IsFloat(-4.25), [](M& m) { m.p1->vel.y = -4.25f; }},
        {"vel z", IsFloat(0.0), [](M& m) { m.p1->vel.z = 3.0f; }},
        {"ishelper", IsInt(0)},
        {"ishelper", IsInt(1), {}, Acting::Helper},
        {"ishelper(7)", IsInt(1), {}, Acting::Helper},
        {"ishelper(8)", IsInt(0), {}, Acting::Helper},
        {"ishelper(0)", IsInt(0), [](M& m) { m.p1->id = 0; }},
        {"isai", IsInt(1), [](M& m) { m.p1->aiFlag = 1; }},
        {"isai", IsInt(0), [](M& m) { m.helper->aiFlag = 1; }, Acting::Helper},
        // Power is the player's: a helper reads its root's.
        {"power", IsInt(500), [](M& m) { m.p1->power = 500; m.helper->power = 3; }, Acting::Helper},
        {"powermax", IsInt(4000), [](M& m) { m.p1->powerMax = 4000; }, Acting::Helper},
        {"power", IsNone(), [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
    });
}

// Letter triggers compare the stored character with the one in the text. The assertspecial rows
// fix the result as flags AND mask: with NOFG and INVISIBLE both set, asking for nofg gives
// scASSERT_NOFG alone. Turning the result into 0 or 1 would break script text that compares it
// with a mask.
TEST(CharacterTriggers, LettersAndFlags) {
    RunTriggerRows({
        {"statetype = A", IsInt(1), [](M& m) { m.p1->stateType = 'A'; }},
        {"statetype = C", IsInt(0), [](M& m) { m.p1->stateType = 'A'; }},
        {"statetype != L", IsInt(1), [](M& m) { m.p1->stateType = 'A'; }},
        {"movetype = H", IsInt(1), [](M& m) { m.p1->moveType = 'H'; }},
        {"movetype != H", IsInt(0), [](M& m) { m.p1->moveType = 'H'; }},
        {"physics = N", IsInt(1), [](M& m) { m.p1->physics = 'N'; }},
        {"physics != N", IsInt(1), [](M& m) { m.p1->physics = 'S'; }},
        // The masked bits themselves, not 0 or 1.
        {"assertspecial(nofg)", IsInt(scASSERT_NOFG), [](M& m) { m.p1->assertFlags = scASSERT_NOFG | scASSERT_INVISIBLE; }},
        {"assertspecial(noshadow)", IsInt(0), [](M& m) { m.p1->assertFlags = scASSERT_NOFG; }},
    });
}

// Operands that trigger text cannot write (none, a constant id out of range, an unknown
// token) are pinned with assembled code: MOVETYPE compares none with 0, PHYSICS gives none.
TEST(CharacterTriggers, OperandsTextCannotWrite) {
    // TIMEMOD takes the divisor first and the value to compare second, and its comparison token
    // follows the opcode as a raw word, which is why scCMP_EQ and 52 stand in plain braces. The
    // constant ids 58 and -1 lie outside the slots on either side. var and fvar answer a none
    // index with 0 and 0.0 where sysvar answers none, so these opcodes cannot share one rule for
    // it.
    const struct {
        const char* what;
        Words code;
        Expect result;
    } cases[] = {
        {"movetype of none", Code({NoneV(), Op(scFUNC_MOVETYPE)}), IsInt(0)},
        {"movetype != none", Code({NoneV(), Op(scFUNC_MOVETYPE_NOTEQ)}), IsInt(1)},
        {"statetype of none", Code({NoneV(), Op(scFUNC_STATETYPE)}), IsInt(0)},
        {"physics of none", Code({NoneV(), Op(scFUNC_PHYSICS)}), IsNone()},
        {"physics != none", Code({NoneV(), Op(scFUNC_PHYSICS_NOTEQ)}), IsNone()},
        {"ishelper(none)", Code({NoneV(), Op(scFUNC_ISHELPER_1OP)}), IsNone()},
        {"numhelper(none)", Code({NoneV(), Op(scFUNC_NUMHELPER_1OP)}), IsNone()},
        {"numexplod(none)", Code({NoneV(), Op(scFUNC_NUMEXPLOD_1OP)}), IsNone()},
        {"assertspecial(none)", Code({NoneV(), Op(scFUNC_ASSERTSPECIAL)}), IsNone()},
        {"sysvar(none)", Code({NoneV(), Op(scFUNC_SYSVAR)}), IsNone()},
        {"var(none)", Code({NoneV(), Op(scFUNC_VAR)}), IsInt(0)},
        {"fvar(none)", Code({NoneV(), Op(scFUNC_FVAR)}), IsFloat(0.0)},
        {"playingsnd(none) reads channel 0", Code({NoneV(), Op(scFUNC_PLAYINGSND)}), IsInt(0)},
        {"timemod of a none value", Code({Int(4), NoneV(), Op(scFUNC_TIMEMOD), {scCMP_EQ}}), IsNone()},
        {"timemod of a none divisor", Code({NoneV(), Int(3), Op(scFUNC_TIMEMOD), {scCMP_EQ}}), IsNone()},
        {"timemod with an unknown token", Code({Int(4), Int(3), Op(scFUNC_TIMEMOD), {52}}), IsNone()},
        {"const(58)", Code({Int(58), Op(scFUNC_CONST)}), IsNone()},
        {"const(-1)", Code({Int(-1), Op(scFUNC_CONST)}), IsNone()},
    };
    for (const auto& c : cases) {
        // A new match and a new runner per case keep values left by one row from reaching the
        // next.
        TriggerMatch m;
        // With a state time of 3 the remainder by 4 is 3, so operands 4 and 3 would give 1 for
        // equality. The none expected for the unknown token must then come from the token and not
        // from the numbers.
        m.p1->stateTime = 3;
        CodeRunner runner;
        const BlockRun run = runner.Run(c.code, m.p1);
        ASSERT_TRUE(run.ok) << c.what;
        // Exactly one value must remain: an opcode that left an operand behind would give two, and
        // one that pushed no result would give zero. This is an ASSERT because the next line
        // indexes the stack. run.ok holds for none results too, so none is an ordinary value here
        // and not a failed run.
        ASSERT_EQ(run.stack.size(), 1u) << c.what;
        EXPECT_TRUE(Matches(run.stack[0], c.result)) << c.what;
    }
}

// Reading var converts to int and reading fvar converts to float, whatever was stored: 2.7 reads
// as 2, the string 12abc as 12, and the integer 3 as 3.0 from fvar. An unset variable or an index
// outside 0 to 127 gives 0 and not none. The index is cut to an integer as well, so var(2.9) is
// var(2). sysvar and sysfvar do not convert, and they give none for an unset variable or an index
// out of range.
TEST(CharacterTriggers, Variables) {
    // The assignment rows depend on evaluation order: the left operand stores 6 before the right
    // one reads var(5), so the sum is 12; with the read first it would be 6. A string index picks
    // a named variable for var and fvar, while sysvar turns the string "3" into index 3.
    RunTriggerRows({
        {"var(2)", IsInt(9), [](M& m) { m.p1->vars[2] = Value::MakeInt(9); }},
        {"var(2.9)", IsInt(9), [](M& m) { m.p1->vars[2] = Value::MakeInt(9); }},
        {"var(2)", IsInt(2), [](M& m) { m.p1->vars[2] = Value::MakeFloat(2.7f); }},
        {"var(2)", IsInt(12), [](M& m) { m.p1->vars[2] = Value::MakeString("12abc"); }},
        {"var(2)", IsInt(0)},
        {"var(127)", IsInt(4), [](M& m) { m.p1->vars[127] = Value::MakeInt(4); }},
        {"var(128)", IsInt(0)},
        {"var(-1)", IsInt(0)},
        {"var(\"speed\")", IsInt(7), [](M& m) { m.p1->SetNamedVar("speed", Value::MakeInt(7)); }},
        {"var(\"absent\")", IsInt(0)},
        {"(var(5) := 6) + var(5)", IsInt(12)},
        {"(var(\"n\") := 3) * var(\"n\")", IsInt(9)},
        {"fvar(1)", IsFloat(3.0), [](M& m) { m.p1->fvars[1] = Value::MakeInt(3); }},
        {"fvar(1)", IsFloat(0.5), [](M& m) { m.p1->fvars[1] = Value::MakeFloat(0.5f); }},
        {"fvar(200)", IsFloat(0.0)},
        {"fvar(\"rate\")", IsFloat(1.5), [](M& m) { m.p1->SetNamedFVar("rate", Value::MakeFloat(1.5f)); }},
        // System variables keep the type they were stored with.
        {"sysvar(3)", IsText("s"), [](M& m) { m.p1->sysVars[3] = Value::MakeString("s"); }},
        {"sysvar(3)", IsFloat(1.5), [](M& m) { m.p1->sysVars[3] = Value::MakeFloat(1.5f); }},
        {"sysfvar(4)", IsInt(2), [](M& m) { m.p1->sysFVars[4] = Value::MakeInt(2); }},
        {"sysvar(\"3\")", IsInt(8), [](M& m) { m.p1->sysVars[3] = Value::MakeInt(8); }},
        {"sysvar(128)", IsNone()},
        {"sysfvar(-1)", IsNone()},
        {"sysvar(2)", IsNone()},
    });
}

// Not every constant is returned as stored. The fall defence slot holds 50 but reads as 100 / 150,
// about 0.667, and the two friction constants come from fields of the acting character, not from
// the script. size.ground.front has no setup and still gives 16, so its default is neither 0 nor
// none.
TEST(CharacterTriggers, ConstantsReadTheSlotRules) {
    RunTriggerRows({
        {"const(data.life)", IsInt(900), [](M& m) { m.script.constants.SetSlot(scCONST_DATA_LIFE, Value::MakeInt(900)); }},
        {"const(size.ground.front)", IsInt(16)},
        {"const(data.fall.defence_mul)", IsFloat(100.0f / 150.0f),
         [](M& m) { m.script.constants.SetSlot(scCONST_DATA_FALL_DEFENCE_MUL, Value::MakeFloat(50.0f)); }},
        {"const(movement.stand.friction)", IsFloat(0.75), [](M& m) { m.p1->standFriction = 0.75f; }},
        {"const(movement.crouch.friction)", IsFloat(0.25), [](M& m) { m.p1->crouchFriction = 0.25f; }},
        {"const(velocity.walk.fwd.x)", IsFloat(2.4),
         [](M& m) { m.script.constants.SetSlot(scCONST_VELOCITY_WALK_FWD_X, Value::MakeFloat(2.4f)); }},
    });
}

// The state time is divided by the first number and the remainder compared with the second: 11 by
// 4 leaves 3, so timemod = 4, 3 holds, and 12 leaves 0, so it does not. Zero and negative divisors
// give none; 9 by -3 would leave 0 and match, yet none is expected.
TEST(CharacterTriggers, TimeMod) {
    // Builds a setup that runs after this call has returned, so t is captured by value. The lowest
    // int is written below as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    const auto time = [](int t) { return [t](M& m) { m.p1->stateTime = t; }; };
    RunTriggerRows({
        {"timemod = 4, 3", IsInt(1), time(3)},
        {"timemod = 4, 3", IsInt(1), time(11)},
        {"timemod = 4, 3", IsInt(0), time(12)},
        {"timemod = 4, (-1)", IsInt(1), time(-1)},  // the remainder of a negative time is negative
        {"timemod > 4, 2", IsInt(1), time(7)},
        {"timemod < 4, 2", IsInt(0), time(7)},
        {"timemod != 4, 2", IsInt(0), time(6)},
        {"timemod >= 5, 4", IsInt(1), time(9)},
        {"timemod <= 5, 0", IsInt(1), time(10)},
        {"timemod = 0, 0", IsNone(), time(10)},
        {"timemod = (-3), 0", IsNone(), time(9)},
        {"timemod = 1, 0", IsInt(1), time(-2147483647 - 1)},
    });
}

// COMMAND reads the active commands of the subject's root.
TEST(CharacterTriggers, CommandsOfTheRoot) {
    // The helper's own pointer is null, so its row can hold just by going through the root. The
    // command list belongs to the match and player 1 merely points to it, so the pointer is good
    // for as long as the match lives.
    const auto active = [](M& m) {
        m.commands.activeNames = {"QCF_a", "hold_fwd"};
        m.p1->commands = &m.commands;
        m.helper->commands = nullptr;
    };
    // This setup gives player 2 no commands, so the enemy row must give 0 even though QCF_a is
    // active for the acting character. Without a command file the comparison gives 0 and not none.
    RunTriggerRows({
        {"command = \"QCF_a\"", IsInt(1), active},
        {"command = \"qcf_a\"", IsInt(0), active},  // names compare exactly
        {"command != \"hold_fwd\"", IsInt(0), active},
        {"command != \"x\"", IsInt(1), active},
        {"command = \"hold_fwd\"", IsInt(1), active, Acting::Helper},
        {"command = \"QCF_a\"", IsInt(0)},  // no command file
        {"enemy, command = \"QCF_a\"", IsInt(0), active},
    });
}

TEST(CharacterTriggers, CountsOfOwnedObjects) {
    // The match already holds helper 7 under player 1, so this makes three helpers: 7, 9, and a
    // second 7 whose parent is the first.
    const auto objects = [](M& m) {
        m.AddExplod(*m.p1, 5);
        m.AddExplod(*m.p1, 6);
        m.AddExplod(*m.p1, kHitSparkExplodId);
        m.AddExplod(*m.helper, 5);
        m.AddHelper(*m.p1, 9);
        m.AddHelper(*m.helper, 7);
    };
    // The explod with the hit spark id is left out of the count, so player 1 gets 2 and not 3.
    // Helpers are counted over the whole tree below the root: numhelper(7) is 2 for player 1
    // although one of them belongs to the other. An id of 0 works as no filter and gives 3, though
    // no helper here has that id.
    RunTriggerRows({
        {"numexplod", IsInt(2), objects},
        {"numexplod(5)", IsInt(1), objects},
        {"numexplod(4)", IsInt(0), objects},
        {"numexplod", IsInt(1), objects, Acting::Helper},  // its own, not its root's
        {"numhelper", IsInt(3), objects},
        {"numhelper(7)", IsInt(2), objects},
        {"numhelper(0)", IsInt(3), objects},
        {"numhelper(7)", IsInt(2), objects, Acting::Helper},  // the root's helpers
        {"numhelper", IsInt(0), objects, Acting::P2},
    });
}

// player(2) and playerid(1) both reach player 2 in this match: one takes a player number, the
// other an id, and the two must not be mixed up. A killed character gives none and not 0, whether
// it is the acting one or the target of the redirection.
TEST(CharacterTriggers, RedirectedSubjects) {
    RunTriggerRows({
        {"enemy, life", IsInt(300), [](M& m) { m.p2->life = 300; }},
        {"enemynear, stateno", IsInt(5000), [](M& m) { m.p2->stateNo = 5000; }},
        {"helper(7), var(1)", IsInt(4), [](M& m) { m.helper->vars[1] = Value::MakeInt(4); }},
        {"helper(7), var(1) + var(1)", IsInt(5), [](M& m) {
             // The redirection reaches just the first var(1): it reads the helper's 4 and the
             // second reads player 1's 1, giving 5. If it covered the whole sum, the result would
             // be 8.
             m.helper->vars[1] = Value::MakeInt(4);
             m.p1->vars[1] = Value::MakeInt(1);
         }},
        {"parent, stateno", IsInt(40), [](M& m) { m.p1->stateNo = 40; }, Acting::Helper},
        {"root, ishelper", IsInt(0), {}, Acting::Helper},
        {"player(2), life", IsInt(350), [](M& m) { m.p2->life = 350; }},
        {"playerid(1), life", IsInt(250), [](M& m) { m.p2->life = 250; }},
        {"helper(7), life", IsNone(), [](M& m) { m.helper->Kill(); }},  // killed this tick
        {"life", IsNone(), [](M& m) { m.p1->Kill(); }},  // the acting character too
    });
}

// A channel of the subject's group (side + 1) is asked of the mixer; a channel outside
// 0..15 is never playing, even where it would name another group's channel.
TEST(CharacterTriggers, PlayingSoundOnTheOwnChannelGroup) {
    // Declared ahead of the ScopedMixer that takes it, so it is destroyed later and stays valid
    // for as long as that object exists.
    RecordingMixer mixer;
    ScopedMixer scoped(mixer);
    // Mixer channels are numbered as group times 16 plus the character's channel, so player 1's
    // channel 3 is 19 and player 2's channel 5 is 32 + 5 = 37.
    mixer.playing = {0, 16 + 3, 32 + 5};  // a system sound, p1's channel 3, p2's channel 5
    SoundArchive archive;
    // The archive is needed before any channel counts as playing: the last row leaves it out and
    // gets 0 although mixer channel 19 is playing.
    const auto sounds = [&archive](M& m) {
        m.p1->sounds = &archive;
        m.p2->sounds = &archive;
    };
    // The range check has to look at the channel as written. From player 1, channel -16 would
    // become 16 - 16 = 0, the system sound that is playing, and must still give 0. Likewise 19 is
    // the mixer's number for player 1's channel 3, but as a trigger argument it is out of range.
    RunTriggerRows({
        {"playingsnd(3)", IsInt(1), sounds},
        {"playingsnd(4)", IsInt(0), sounds},
        {"playingsnd(5)", IsInt(1), sounds, Acting::P2},
        {"playingsnd(-16)", IsInt(0), sounds},
        {"playingsnd(-13)", IsInt(0), sounds},
        {"playingsnd(19)", IsInt(0), sounds},
        {"playingsnd(16)", IsInt(0), sounds},
        {"playingsnd(3)", IsInt(0)},  // no sound archive
    });
}
