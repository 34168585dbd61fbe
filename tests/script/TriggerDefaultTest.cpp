// What every character trigger gives when it has no subject: redirected to nobody (with
// and without a redirection argument) and outside a match.
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Pairs a trigger, written as in a state file, with the value it leaves when there is no subject.
// The same rows serve the redirected runs and the run outside a match, so an expected value has to
// be right for both.
struct DefaultRow {
    const char* trigger;
    Expect result;
};

// One row per trigger opcode (two for the forms that share one); the camera and
// resolution triggers read no character and give their values.
const std::vector<DefaultRow>& DefaultRows() {
    // Built once and shared by all callers. Negated forms expect none as well, not 1: without a
    // subject there is nothing to compare, so "movetype != A" is no truer than "movetype = A". The
    // exceptions need care when rows are added: var and fvar give a typed zero while sysvar and
    // sysfvar give none, and spriteno and groupno give -1.
    static const std::vector<DefaultRow> rows = {
        {"alive", IsNone()},
        {"command = \"x\"", IsNone()},
        {"command != \"x\"", IsNone()},
        {"const(data.life)", IsNone()},
        {"const(data.fall.defence_mul)", IsNone()},
        {"ctrl", IsNone()},
        {"facing", IsNone()},
        {"fvar(1)", IsFloat(0.0)},
        {"fvar(\"name\")", IsFloat(0.0)},
        {"id", IsNone()},
        {"ishelper", IsNone()},
        {"ishelper(7)", IsNone()},
        {"life", IsNone()},
        {"lifemax", IsNone()},
        {"movetype = A", IsNone()},
        {"movetype != A", IsNone()},
        {"numexplod", IsNone()},
        {"numexplod(1)", IsNone()},
        {"numhelper", IsNone()},
        {"numhelper(7)", IsNone()},
        {"palno", IsNone()},
        {"power", IsNone()},
        {"powermax", IsNone()},
        {"prevstateno", IsNone()},
        {"stateno", IsNone()},
        {"statetype = S", IsNone()},
        {"statetype != S", IsNone()},
        {"sysfvar(1)", IsNone()},
        {"sysvar(1)", IsNone()},
        {"time", IsNone()},
        {"statetime", IsNone()},
        {"timemod = 4, 3", IsNone()},
        {"var(1)", IsInt(0)},
        {"var(\"name\")", IsInt(0)},
        {"vel x", IsNone()},
        {"vel y", IsNone()},
        {"vel z", IsNone()},
        {"physics = S", IsNone()},
        {"physics != S", IsNone()},
        {"assertspecial(noshadow)", IsNone()},
        {"isai", IsNone()},
        {"playingsnd(1)", IsNone()},
        {"anim", IsNone()},
        {"animelem = 1", IsNone()},
        {"animelem = 1, >= 0", IsNone()},
        {"animelem(10) = 1", IsNone()},
        {"animelemno(0)", IsNone()},
        {"animelemtime(1)", IsNone()},
        {"animexist(10)", IsNone()},
        {"selfanimexist(10)", IsNone()},
        {"animtime", IsNone()},
        {"spriteno", IsInt(-1)},
        {"groupno", IsInt(-1)},
        {"backedgebodydist", IsNone()},
        {"backedgedist", IsNone()},
        {"frontedgebodydist", IsNone()},
        {"frontedgedist", IsNone()},
        {"p2bodydist x", IsNone()},
        {"p2bodydist y", IsNone()},
        {"p2bodydist z", IsNone()},
        {"p2dist x", IsNone()},
        {"p2dist y", IsNone()},
        {"p2dist z", IsNone()},
        {"parentdist x", IsNone()},
        {"parentdist y", IsNone()},
        {"parentdist z", IsNone()},
        {"rootdist x", IsNone()},
        {"rootdist y", IsNone()},
        {"rootdist z", IsNone()},
        {"pos x", IsNone()},
        {"pos y", IsNone()},
        {"pos z", IsNone()},
        {"screenpos x", IsNone()},
        {"screenpos y", IsNone()},
        {"camera x", IsFloat(0.0)},
        {"camera y", IsFloat(0.0)},
        {"camera z", IsFloat(0.0)},
        {"resolutionsize x", IsInt(320)},
        {"resolutionsize y", IsInt(240)},
        {"resolutionsize z", IsInt(256)},
    };
    return rows;
}

// Runs every row behind `prefix` on p1 of a match (or, without `inMatch`, on a character
// of no match) and checks that the block leaves exactly the default: a redirection's
// argument is popped as well.
void CheckDefaults(const std::string& prefix, bool inMatch) {
    for (const DefaultRow& row : DefaultRows()) {
        // The prefix carries its own comma and space, so "parent, " and "alive" make "parent,
        // alive".
        const std::string source = prefix + row.trigger;
        SCOPED_TRACE(source);
        const CompiledTrigger trigger = CompileTrigger(source);
        ASSERT_TRUE(trigger.code.has_value()) << "the converter refused it";
        BlockRun run;
        if (inMatch) {
            // A new match for each row keeps one row from affecting the next, and its constructor
            // resets the camera.
            TriggerMatch m;
            run = m.Run(trigger, m.p1);
        } else {
            // No TriggerMatch is built on this path, so the camera has to be reset by hand for the
            // camera rows to read 0.0.
            ResetCamera();
            Character alone;
            // The block refers to text by index, so the runner needs the string table of the same
            // compilation for rows such as fvar("name").
            CodeRunner runner(trigger.strings);
            run = runner.Run(*trigger.code, &alone);
        }
        ASSERT_TRUE(run.ok);
        // If the 99 of "helper(99), " were left under the result, the size would be 2.
        ASSERT_EQ(run.stack.size(), 1u);
        EXPECT_TRUE(Matches(run.stack[0], row.result));
    }
}

}  // namespace

TEST(TriggerDefaults, RedirectedToNobody) {
    CheckDefaults("parent, ", true);  // a player has no parent
}

// The match has players with ids 0 and 1 and one helper with id 7, so neither 99 nor 9 finds
// anyone. Both redirections take an argument from the stack, unlike parent.
TEST(TriggerDefaults, RedirectedByIdToNobody) {
    CheckDefaults("helper(99), ", true);
    CheckDefaults("player(9), ", true);
}

TEST(TriggerDefaults, OutsideAMatch) {
    CheckDefaults("", false);
}

namespace {

// Operand values of every kind, the extremes of each included.
std::vector<Words> OperandPool() {
    // NaN and -1e30 have no int32 equivalent, and a plain C++ cast of either is undefined, so
    // handlers that need an index or a number must convert them with a range check. The none and
    // omitted entries stand for operands that carry no number at all.
    return {NoneV(), Omit(), Int(INT32_MIN), Int(-1), Int(0), Int(1), Int(128), Int(INT32_MAX),
            Flt(std::nanf("")), Flt(-1e30f), Str(0)};
}

}  // namespace

// Every trigger opcode of these groups with any 0 to 2 operands, any inline word (or
// none) and with or without a pending redirection never crashes: the block fails or
// leaves one value on the stack.
TEST(TriggerDefaults, AnyOperandsGiveOneValueOrFail) {
    // The list is kept by hand; a new trigger opcode is covered only once it is added here.
    const uint16_t opcodes[] = {
        scFUNC_ALIVE, scFUNC_COMMAND, scFUNC_COMMAND_NOTEQ, scFUNC_CONST, scFUNC_CTRL, scFUNC_FACING,
        scFUNC_FVAR, scFUNC_ID, scFUNC_ISHELPER, scFUNC_ISHELPER_1OP, scFUNC_LIFE, scFUNC_LIFEMAX,
        scFUNC_MOVETYPE, scFUNC_MOVETYPE_NOTEQ, scFUNC_NUMEXPLOD, scFUNC_NUMEXPLOD_1OP, scFUNC_NUMHELPER,
        scFUNC_NUMHELPER_1OP, scFUNC_PALNO, scFUNC_POWER, scFUNC_POWERMAX, scFUNC_PREVSTATENO,
        scFUNC_STATENO, scFUNC_STATETYPE, scFUNC_STATETYPE_NOTEQ, scFUNC_SYSFVAR, scFUNC_SYSVAR,
        scFUNC_TIME, scFUNC_TIMEMOD, scFUNC_VAR, scFUNC_VEL_X, scFUNC_VEL_Y, scFUNC_VEL_Z,
        scFUNC_PHYSICS, scFUNC_PHYSICS_NOTEQ, scFUNC_ASSERTSPECIAL, scFUNC_ISAI, scFUNC_PLAYINGSND,
        scFUNC_ANIM, scFUNC_ANIMELEM, scFUNC_ANIMELEM_2OP, scFUNC_ANIMELEM_1OP, scFUNC_ANIMELEMNO,
        scFUNC_ANIMELEMTIME, scFUNC_ANIMEXIST, scFUNC_SELFANIMEXIST, scFUNC_ANIMTIME, scFUNC_SPRITENO,
        scFUNC_GROUPNO, scFUNC_BACKEDGEBODYDIST, scFUNC_BACKEDGEDIST, scFUNC_FRONTEDGEBODYDIST,
        scFUNC_FRONTEDGEDIST, scFUNC_P2BODYDIST_X, scFUNC_P2BODYDIST_Y, scFUNC_P2BODYDIST_Z,
        scFUNC_P2DIST_X, scFUNC_P2DIST_Y, scFUNC_P2DIST_Z, scFUNC_PARENTDIST_X, scFUNC_PARENTDIST_Y,
        scFUNC_PARENTDIST_Z, scFUNC_ROOTDIST_X, scFUNC_ROOTDIST_Y, scFUNC_ROOTDIST_Z, scFUNC_POS_X,
        scFUNC_POS_Y, scFUNC_POS_Z, scFUNC_SCREENPOS_X, scFUNC_SCREENPOS_Y, scFUNC_CAMERA_X,
        scFUNC_CAMERA_Y, scFUNC_CAMERA_Z, scFUNC_RESOLUTIONSIZE_X, scFUNC_RESOLUTIONSIZE_Y,
        scFUNC_RESOLUTIONSIZE_Z,
    };
    const std::vector<Words> pool = OperandPool();
    // Starts with the empty list, then adds each of the 11 pool values alone and all 11 x 11
    // ordered pairs, which makes 133 lists.
    std::vector<Words> operandLists = {{}};
    for (const Words& a : pool) {
        operandLists.push_back(a);
        for (const Words& b : pool) operandLists.push_back(Code({a, b}));
    }
    // No redirection, one without an argument, and one that takes the 7 from the stack. Helper 7
    // exists in this match, so the last reaches a real character, not only the no-subject path
    // covered by the tests above.
    const std::vector<Words> prefixes = {{}, {scFUNC_REDIR_ROOT}, Code({Int(7), {scFUNC_REDIR_HELPER_ID}})};
    // Some triggers read the word behind their opcode as a comparison or selector. The suffixes
    // give them no word, a valid comparison token, or 0xFFFF; a trigger that reads no inline word
    // leaves the suffix to be run as the next opcode. With 3 prefixes and 133 operand lists this
    // makes 1197 blocks per opcode.
    const std::vector<Words> suffixes = {{}, {scCMP_GTEQ}, {0xFFFF}};
    // One match serves all combinations, so whatever a block changes stays for the blocks after
    // it.
    TriggerMatch m;
    // Action 10 begins with an element of 5 ticks, so after 3 ticks the player is still inside it
    // and the animation triggers have something to read.
    TriggerMatch::Play(*m.p1, 10, 3);
    // Puts a string where a number is usual; the operand 1 in the pool makes sysvar read it.
    m.p1->sysVars[1] = Value::MakeString("s");
    m.p1->vars[2] = Value::MakeFloat(std::nanf(""));
    for (const uint16_t opcode : opcodes) {
        for (const Words& prefix : prefixes)
            for (const Words& operands : operandLists)
                for (const Words& suffix : suffixes) {
                    CodeRunner runner;
                    const BlockRun run = runner.Run(Code({prefix, operands, {opcode}, suffix}), m.p1);
                    // Failing is an accepted outcome here; only blocks that succeed have their
                    // stack checked.
                    if (!run.ok) continue;
                    // The largest stack is the redirection argument 7, two operands the trigger
                    // did not take and its one result: 1 + 2 + 1 = 4.
                    ASSERT_LE(run.stack.size(), 4u) << "opcode " << opcode;
                }
    }
}
