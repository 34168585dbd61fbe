// Running states: trigger groups, PERSISTENT, hit pause, state changes, statedefs.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/match/fight/FightScene.h"
#include "tests/script/ScriptTestUtil.h"

#include <string>

namespace {

// The calls a state run made, recorded by a table whose every handler logs itself.
struct Recording {
    // RecordingHandler adds one entry here and one to firstParam on every call, so the same index
    // in both vectors describes the same call.
    std::vector<uint32_t> calls;      // controller numbers
    std::vector<Value> firstParam;    // element 0 of VALUE, or none
    // Both selectors are compared with the number of the controller being run. Assigning a new
    // Recording() puts them back to 0, so a test that resets the recording inside a loop has to
    // choose its controller again afterwards.
    uint32_t changeStateOn = 0;       // this controller sets stateChanged
    uint32_t failOn = 0;              // this controller returns 0
};
// A handler receives only the ScriptContext, so it finds the recording through this pointer. SetUp
// aims it at the fixture's member; tests reset that member by assignment, which keeps the address
// valid.
Recording* gRecording = nullptr;

// Reads VALUE while the controller's evaluated parameters are still in the context. An absent or
// empty list is recorded as a none value, so "no VALUE" can be told from a VALUE of 0. The return
// value is what the state runner takes as success or failure.
int RecordingHandler(ScriptContext& c) {
    gRecording->calls.push_back(c.ctrlNumber);
    const ParamValueList* value = c.params.FindList(scPARAM_VALUE);
    gRecording->firstParam.push_back(value && !value->Empty() ? value->At(0) : Value());
    if (c.ctrlNumber == gRecording->changeStateOn) c.stateChanged = 1;
    return c.ctrlNumber == gRecording->failOn ? 0 : 1;
}

// Keys of the trigger blocks: triggerall is 4, trigger1 is 5 and trigger2 is 6, so a group's
// number is its key minus 4.
constexpr uint16_t kAll = 4;
constexpr uint16_t kT1 = 5;
constexpr uint16_t kT2 = 6;

// Drives hand-built scripts through the real state runner while every controller handler is
// replaced by the recorder. A test calls Load first, then Enter for a statedef or Run for a
// state's controllers. The context belongs to c_ and lives for the whole test, so flags and
// character fields carry over from one Load to the next.
class StateRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& h : table_.handlers) h = RecordingHandler;
        gRecording = &recording_;
        c_.context.stack = stack_;
        // Must equal the length of stack_; a larger figure would let a block write past the array.
        c_.context.stackCapacity = 256;
        c_.context.controllers = &table_;
    }
    void TearDown() override { gRecording = nullptr; }

    void Load(std::vector<DecodedRecord> records, std::vector<std::string> strings = {}) {
        DecodedScript decoded;
        decoded.strings = std::move(strings);
        decoded.records = std::move(records);
        // A failed ASSERT returns from Load only, not from the calling test, and c_.script then
        // keeps its earlier value.
        ASSERT_TRUE(loaded_.Load(decoded));
        c_.script = &loaded_.script;
    }
    bool Run(int32_t state) { return loaded_.script.RunStateControllers(c_.context, state); }
    // Runs the statedef only and calls no controller handler; a test that wants the state's
    // controllers calls Run afterwards.
    bool Enter(int32_t state) { return loaded_.script.RunStatedef(c_.context, state, true); }

    Recording recording_;
    StateControllerTable table_;
    Value stack_[256];
    Character c_;
    LoadedScript loaded_;
};

DecodedController Ctrl(uint16_t number, std::vector<DecodedBlock> blocks) { return {number, std::move(blocks)}; }

}  // namespace

// A controller runs when every triggerall holds and, if there are numbered groups, at least one of
// them has all its lines true. In the row with t1=1, t1=0 and t2=0, group 1 falls on its second
// line and group 2 on its only one, so nothing runs. Once group 1 holds, a broken ADD in group 2
// does no harm, although the same block as the first trigger fails the whole state in the next
// test.
TEST_F(StateRun, TriggerGroupTruthTable) {
    struct Case {
        const char* what;
        std::vector<DecodedBlock> blocks;
        bool runs;
    } cases[] = {
        {"all=1, t1=0", {Block(kAll, Int(1)), Block(kT1, Int(0))}, false},
        {"t1=0, t2=1", {Block(kT1, Int(0)), Block(kT2, Int(1))}, true},
        {"t1=1 then t1=0 in one group", {Block(kT1, Int(1)), Block(kT1, Int(0)), Block(kT2, Int(0))}, false},
        {"t1 holds, t2 fails to run", {Block(kT1, Int(1)), Block(kT2, Op(scFUNC_ADD))}, true},
        {"only triggerall", {Block(kAll, Int(1)), Block(kAll, Int(2))}, true},
        {"triggerall=0", {Block(kAll, Int(0)), Block(kT1, Int(1))}, false},
        {"a string holds", {Block(kT1, Str(0))}, true},
        {"an omitted value holds", {Block(kT1, Omit())}, true},
        {"0.0 does not", {Block(kT1, Flt(0.0f))}, false},
        {"none does not", {Block(kT1, NoneV())}, false},
        {"starts with a parameter: passed over", {Block(scPARAM_VALUE, Int(1)), Block(kT1, Int(1))}, false},
    };
    for (const Case& c : cases) {
        recording_ = Recording();
        std::vector<DecodedBlock> blocks = c.blocks;
        // Appended last because a controller whose first block is a parameter is passed over. The
        // 42 also proves that the parameters were evaluated before the handler was called.
        blocks.push_back(Block(scPARAM_VALUE, Int(42)));
        // The one-entry string table gives Str(0) in the "a string holds" row a string to refer
        // to.
        Load({StateRecord(-1, {Ctrl(scCTRL_VARSET, blocks)})}, {"s"});
        // A controller whose triggers are false is not a failure, so the run succeeds in every
        // row.
        EXPECT_TRUE(Run(-1)) << c.what;
        EXPECT_EQ(recording_.calls.size(), c.runs ? 1u : 0u) << c.what;
        // The EXPECT above does not stop the test, so the emptiness check protects the index when
        // the handler was not called.
        if (c.runs && !recording_.firstParam.empty()) {
            EXPECT_TRUE(Matches(recording_.firstParam[0], IsInt(42))) << c.what;
        }
    }
}

// A trigger that cannot be evaluated is different from a false one: the run returns false and the
// list ends there. The second controller has a plainly true trigger, so an empty recording shows
// that it was never reached.
TEST_F(StateRun, BrokenTriggerLinesFailTheState) {
    const std::vector<DecodedBlock> failing[] = {
        {Block(kT1, Op(scFUNC_ADD))},   // underflow
        {Block(kT1)},                   // leaves no value
        {Block(kT1, {250})},            // no such opcode
        {Block(kT1, {scFUNC_VAR})},     // a trigger that finds no operand
    };
    for (const auto& blocks : failing) {
        recording_ = Recording();
        Load({StateRecord(0, {Ctrl(scCTRL_VARSET, blocks), Ctrl(scCTRL_VARSET, {Block(kT1, Int(1))})})});
        EXPECT_FALSE(Run(0));
        EXPECT_TRUE(recording_.calls.empty());
    }
}

// A later line replaces the whole list of its key instead of extending it: VALUE goes from {1} to
// {7, 8}. Appending would leave three elements and fail the size check.
TEST_F(StateRun, ParametersInSourceOrderAndLaterLinesWin) {
    Load({StateRecord(0, {Ctrl(scCTRL_VARSET, {Block(kT1, Int(1)), Block(scPARAM_VALUE, Int(1)),
                                              Block(scPARAM_VALUE, Code({Int(7), Int(8)}))})})});
    ASSERT_TRUE(Run(0));
    // The context still holds the last controller's parameters after the run, so they can be read
    // without the recording.
    const ParamValueList* value = c_.context.params.FindList(scPARAM_VALUE);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->Size(), 2u);
    EXPECT_TRUE(Matches(value->At(0), IsInt(7)));
    EXPECT_TRUE(Matches(value->At(1), IsInt(8)));
}

// Runs are counted from 0 at entry. With PERSISTENT 3 the handler is called on runs 0, 3 and 6 of
// the eight, with 0 on run 0 alone, and with 1 or -1 on each of them.
TEST_F(StateRun, PersistentCountsSinceTheStateWasEntered) {
    const struct {
        int32_t persistent;
        const char* pattern;  // which of 8 runs call the handler
    } cases[] = {{0, "10000000"}, {1, "11111111"}, {-1, "11111111"}, {3, "10010010"}};
    for (const auto& c : cases) {
        recording_ = Recording();
        Load({StatedefRecord(0, {}),
              StateRecord(0, {Ctrl(scCTRL_VARSET, {Block(kT1, Int(1)), Block(scPARAM_PERSISTENT, Int(c.persistent))})})});
        ASSERT_TRUE(Enter(0));
        std::string seen;
        for (int i = 0; i < 8; ++i) {
            // The recording grows over all eight runs, so each run is judged by whether it added a
            // call.
            const size_t before = recording_.calls.size();
            ASSERT_TRUE(Run(0));
            seen += recording_.calls.size() > before ? '1' : '0';
        }
        EXPECT_EQ(seen, c.pattern) << "persistent " << c.persistent;
        const size_t before = recording_.calls.size();
        ASSERT_TRUE(Enter(0));  // entering again restarts the count
        ASSERT_TRUE(Run(0));
        // Without a restart, PERSISTENT 3 would stay silent here, because run 8 is not a multiple
        // of 3, and PERSISTENT 0 would have been used up by run 0.
        EXPECT_EQ(recording_.calls.size(), before + 1) << "persistent " << c.persistent;
    }
    // A special state runs whatever PERSISTENT says.
    recording_ = Recording();
    Load({StateRecord(-1, {Ctrl(scCTRL_VARSET, {Block(kT1, Int(1)), Block(scPARAM_PERSISTENT, Int(0))})})});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Run(-1));
    EXPECT_EQ(recording_.calls.size(), 3u);
}

// In a hit pause a controller is passed over even though its trigger holds, unless IGNOREHITPAUSE
// yields a nonzero value. The line's mere presence is not enough: the last case has an empty
// block, which yields nothing and counts as 0. Passing over is not a failure, so Run stays true.
TEST_F(StateRun, HitPauseNeedsIgnoreHitPause) {
    c_.context.inHitPause = 1;
    const struct {
        std::vector<DecodedBlock> extra;
        bool runs;
    } cases[] = {{{}, false},
                 {{Block(scPARAM_IGNOREHITPAUSE, Int(1))}, true},
                 {{Block(scPARAM_IGNOREHITPAUSE, Int(0))}, false},
                 {{Block(scPARAM_IGNOREHITPAUSE)}, false}};
    for (const auto& c : cases) {
        recording_ = Recording();
        std::vector<DecodedBlock> blocks = {Block(kT1, Int(1))};
        // The extra block goes behind the trigger, since a controller that starts with a parameter
        // would be passed over for that reason alone.
        blocks.insert(blocks.end(), c.extra.begin(), c.extra.end());
        Load({StateRecord(0, {Ctrl(scCTRL_VARSET, blocks)})});
        ASSERT_TRUE(Run(0));
        EXPECT_EQ(recording_.calls.size(), c.runs ? 1u : 0u);
    }
}

// Each LogNumbered call stores the value held before the next write, so the log holds 1 and then 2
// for variable 3. Undoing from the newest entry gives 2 and then 1; the opposite order would leave
// 2.
TEST(UndoLog, RollbackRestoresTheOldestValueAndStopsAtCapacity) {
    Character c;
    ScriptContext& context = c.context;
    c.vars[3].SetInt(1);
    context.LogNumbered(&c, kUndoVar, 3, c.vars[3]);
    c.vars[3].SetInt(2);
    context.LogNumbered(&c, kUndoVar, 3, c.vars[3]);
    c.vars[3].SetInt(3);
    c.SetNamedVar("n", Value::MakeInt(5));
    context.LogNamedVar(&c, "n", Value());
    // Nothing in this test sets "f", so the 1.5 read back below comes from the log entry.
    context.LogNamedFVar(&c, "f", Value::MakeFloat(1.5f));
    context.RollbackUndoLog();
    EXPECT_TRUE(Matches(c.vars[3], IsInt(1)));
    Value out;
    c.GetNamedVar("n", out);
    EXPECT_TRUE(out.IsNone());
    EXPECT_TRUE(c.namedVars.Contains("n"));  // restored entries stay, holding none
    c.GetNamedFVar("f", out);
    EXPECT_TRUE(Matches(out, IsFloat(1.5)));

    context.ClearUndoLog();
    // Logs five entries more than fit; the count must stay at the capacity. The modulo keeps the
    // variable index below 128 whatever the capacity is.
    for (int i = 0; i < kUndoCapacity + 5; ++i) context.LogNumbered(&c, kUndoFVar, i % 128, Value::MakeInt(i));
    EXPECT_EQ(context.undoCount, kUndoCapacity);
}

// The first controller raises stateChanged. In states 200, -2 and -3 the two that follow are
// dropped, giving 1 call; in -11 and -100 all 3 run. Stopping early still counts as success.
TEST_F(StateRun, AStateChangeStopsOrdinaryAndUpperSpecialStates) {
    const struct {
        int32_t state;
        size_t calls;
    } cases[] = {{200, 1}, {-2, 1}, {-3, 1}, {-11, 3}, {-100, 3}};
    for (const auto& c : cases) {
        recording_ = Recording();
        recording_.changeStateOn = scCTRL_CHANGESTATE;
        const DecodedController change = Ctrl(scCTRL_CHANGESTATE, {Block(kT1, Int(1))});
        const DecodedController other = Ctrl(scCTRL_VARSET, {Block(kT1, Int(1))});
        Load({StateRecord(c.state, {change, other, other})});
        ASSERT_TRUE(Run(c.state));
        EXPECT_EQ(recording_.calls.size(), c.calls) << "state " << c.state;
    }
}

// The NULL controller has no trigger blocks and so is not recorded. LIFEADD returns 0, which ends
// the list before VARSET and makes Run false. In the second half its table entry, found by the low
// byte of the controller number, is empty, and the run goes on to VARSET.
TEST_F(StateRun, AFailingHandlerStopsTheList) {
    recording_.failOn = scCTRL_LIFEADD;
    Load({StateRecord(0, {Ctrl(scCTRL_NULL, {}), Ctrl(scCTRL_LIFEADD, {Block(kT1, Int(1))}),
                          Ctrl(scCTRL_VARSET, {Block(kT1, Int(1))})})});
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(recording_.calls, std::vector<uint32_t>{scCTRL_LIFEADD});
    // An empty table entry is passed over.
    table_.handlers[scCTRL_LIFEADD & 0xFF] = nullptr;
    recording_ = Recording();
    EXPECT_TRUE(Run(0));
    EXPECT_EQ(recording_.calls, std::vector<uint32_t>{scCTRL_VARSET});
}

TEST_F(StateRun, TheControllerAtIndex512EndsTheProcess) {
    // 513 controllers have the indices 0 to 512, so only the last one reaches the limit.
    std::vector<DecodedController> controllers(513, Ctrl(scCTRL_VARSET, {Block(kT1, Int(1))}));
    Load({StateRecord(0, controllers), StateRecord(-1, controllers)});
    EXPECT_TRUE(Run(-1));  // special states have no limit
    // EXPECT_EXIT runs the statement in a child process, so the test itself survives. A POSIX exit
    // status keeps only the low eight bits, so 1000 is seen as 232.
    EXPECT_EXIT(Run(0), ::testing::ExitedWithCode(1000 & 0xFF), "");
}

// LAYER wins over UNDER when both are given, and -4 is raised to layer 1. Priorities are held
// within 0 to 255, so 300 becomes 255 and -300 becomes 0; rows without SPRPRIORITY expect 128.
TEST_F(StateRun, StatedefApply) {
    struct Case {
        const char* what;
        std::vector<DecodedBlock> params;
        int layer;
        int priority;
    } cases[] = {
        {"under=1, layer=0", {Block(scSTATEDEF_UNDER, Int(1)), Block(scSTATEDEF_LAYER, Int(0))}, 2, 128},
        {"ontop=1", {Block(scSTATEDEF_ONTOP, Int(1))}, 3, 128},
        {"under=1", {Block(scSTATEDEF_UNDER, Int(1))}, 1, 128},
        {"layer=-4", {Block(scSTATEDEF_LAYER, Int(-4))}, 1, 128},
        {"sprpriority=300", {Block(scSTATEDEF_SPRPRIORITY, Int(300))}, 2, 255},
        {"sprpriority=-300", {Block(scSTATEDEF_SPRPRIORITY, Int(-300))}, 2, 0},
    };
    for (const Case& c : cases) {
        Character fresh;
        Load({StatedefRecord(0, c.params)});
        // The statedef is applied to context.self, so a fresh character gives each row untouched
        // defaults.
        c_.context.self = &fresh;
        ASSERT_TRUE(Enter(0)) << c.what;
        // Restored before fresh is destroyed at the end of the iteration, so the context does not
        // keep a pointer to it.
        c_.context.self = &c_;
        EXPECT_EQ(fresh.GetLayer(), c.layer) << c.what;
        EXPECT_EQ(fresh.GetPriority(), c.priority) << c.what;
    }
}

// The fields start with values that entry should either change or keep, so a write can be told
// from an untouched field. POWERADD would give 2900 + 500 = 3400, which is cut to 3000.
TEST_F(StateRun, StatedefBodyValues) {
    c_.stateType = 'C';
    c_.moveType = 'A';
    c_.physics = 'A';
    c_.vel = {3.0f, 4.0f, 0.0f};
    c_.power = 2900;
    c_.hitCount = 5;
    c_.combat.getHit.moveHit = 2;
    Load({StatedefRecord(0, {Block(scSTATEDEF_VELSET, Flt(1.5f)), Block(scSTATEDEF_POWERADD, Int(500)),
                             Block(scSTATEDEF_CTRL, Int(0)), Block(scSTATEDEF_JUGGLE, Int(4)),
                             Block(scSTATEDEF_HITCOUNTPERSIST, Int(1)), Block(scSTATEDEF_PHYSICS, Int('U'))})});
    ASSERT_TRUE(Enter(0));
    EXPECT_EQ(c_.stateType, 'S');  // absent TYPE and MOVETYPE take S and I
    EXPECT_EQ(c_.moveType, 'I');
    EXPECT_EQ(c_.physics, 'A');    // U leaves physics alone
    EXPECT_EQ(c_.vel.x, 1.5f);     // one VELSET value sets x only
    EXPECT_EQ(c_.vel.y, 4.0f);
    EXPECT_EQ(c_.power, 3000);
    EXPECT_EQ(c_.ctrl, 0);
    EXPECT_EQ(c_.combat.stateJuggleCost, 4);
    EXPECT_EQ(c_.hitCount, 5);
    EXPECT_EQ(c_.combat.getHit.moveHit, 0);

    // This statedef has no HITCOUNTPERSIST, so the hit count of 5 that survived the first entry
    // now drops to 0.
    Load({StatedefRecord(0, {Block(scSTATEDEF_VELSET, Code({Int(7), Int(8)}))})});
    ASSERT_TRUE(Enter(0));
    EXPECT_EQ(c_.vel.x, 7.0f);
    EXPECT_EQ(c_.vel.y, 8.0f);
    EXPECT_EQ(c_.hitCount, 0);
}

// The LAYER block is valid and comes before the failing CTRL block. Layer 3 therefore survives
// only if all parameters are evaluated before the first is applied; the absent TYPE would also
// have turned C into S.
TEST_F(StateRun, FailingStatedefParameterAppliesNothing) {
    c_.stateType = 'C';
    c_.SetLayer(3);
    Load({StatedefRecord(0, {Block(scSTATEDEF_LAYER, Int(0)), Block(scSTATEDEF_CTRL, Op(scFUNC_ADD))})});
    EXPECT_FALSE(Enter(0));
    EXPECT_EQ(c_.stateType, 'C');
    EXPECT_EQ(c_.GetLayer(), 3);
}

// The timer is loaded from the script's constant, here 60, on the first entry into L. The tests
// then write 12 as a partly elapsed timer, so a second load would show up as 60 again.
TEST_F(StateRun, LieDownTimerIsSetOnceWhenEnteringL) {
    Load({StatedefRecord(0, {Block(scSTATEDEF_TYPE, Int('L'))})});
    loaded_.script.constants.SetSlot(scCONST_DATA_LIEDOWN_TIME, Value::MakeInt(60));
    ASSERT_TRUE(Enter(0));
    EXPECT_EQ(c_.stateType, 'L');
    EXPECT_EQ(c_.combat.getHit.lieDownTimer, 60);
    c_.combat.getHit.lieDownTimer = 12;
    ASSERT_TRUE(Enter(0));  // already L: the timer stays
    EXPECT_EQ(c_.combat.getHit.lieDownTimer, 12);
    c_.stateType = 'S';
    ASSERT_TRUE(Enter(0));  // the marker is still set: the timer stays
    EXPECT_EQ(c_.combat.getHit.lieDownTimer, 12);
}

// An unknown letter is not treated like an absent parameter, which would give S and I. Each one
// prints a line, the state type first, and the entry still succeeds.
TEST_F(StateRun, UndefinedLettersPrintAndKeepTheOldValue) {
    c_.stateType = 'C';
    c_.moveType = 'H';
    Load({StatedefRecord(0, {Block(scSTATEDEF_TYPE, Int('Q')), Block(scSTATEDEF_MOVETYPE, Int('Z'))})});
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(Enter(0));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Undefined StateType Q\nUndefined MoveType Z\n");
    EXPECT_EQ(c_.stateType, 'C');
    EXPECT_EQ(c_.moveType, 'H');
}

// The character's own statedefs set ctrl to 1 and the owner's set it to 0, so ctrl tells which
// script was used. Both scripts define 200 and -2, so neither choice is forced by a missing state.
TEST_F(StateRun, CustomStatesComeFromTheOwnerTheRunningCharacterCarries) {
    Load({StatedefRecord(200, {Block(scSTATEDEF_CTRL, Int(1))}), StatedefRecord(-2, {Block(scSTATEDEF_CTRL, Int(1))})});
    DecodedScript ownerStates;
    ownerStates.records = {StatedefRecord(200, {Block(scSTATEDEF_CTRL, Int(0))}),
                           StatedefRecord(-2, {Block(scSTATEDEF_CTRL, Int(0))})};
    LoadedScript ownerScript;
    ASSERT_TRUE(ownerScript.Load(ownerStates));
    FightScene scene;
    scene.MakeCurrent();
    // The scene takes ownership of this character. ownerScript is declared before the scene and so
    // outlives the characters that point to it.
    auto owned = std::make_unique<Character>();
    owned->script = &ownerScript.script;
    Character* owner = static_cast<Character*>(scene.AddObject(std::move(owned)));
    // A handle, not a plain pointer: once the owner has been deleted it leads to nobody, and state
    // 200 comes from the character's own script again.
    c_.customStateOwner = Handle<Character>(owner);

    ASSERT_TRUE(Enter(200));
    EXPECT_EQ(c_.ctrl, 0) << "state 200 is the owner's";
    ASSERT_TRUE(Enter(-2));
    EXPECT_EQ(c_.ctrl, 1) << "negative states are always the character's own";
    // Another character sharing the same compiled script runs its own states.
    Character sharer;
    // The sharer has no custom state owner. It runs on c_'s context, so this shows that the owner
    // is looked up on context.self and not on the character the context belongs to.
    sharer.script = &loaded_.script;
    sharer.ctrl = 0;
    c_.context.self = &sharer;
    ASSERT_TRUE(Enter(200));
    EXPECT_EQ(sharer.ctrl, 1);
    c_.context.self = &c_;
    // A gone owner's script is never run.
    owner->Kill();
    scene.DeleteDeadObjects();
    // Cleared because the entry into -2 left ctrl at 1, which would hide a statedef that did not
    // run.
    c_.ctrl = 0;
    ASSERT_TRUE(Enter(200));
    EXPECT_EQ(c_.ctrl, 1);
    scene.Finish();
}
