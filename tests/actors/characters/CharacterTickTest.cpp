// A character's tick: which states run in which order, how state time counts, the
// pause rules and the bound on state changes within one tick. The states are converted
// by the real ravelbind program and run with a recording controller table.
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/match/fight/FightScene.h"
#include "engine/script/CompiledScript.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A converted and loaded script; the image stays here, unmoved, while the script reads it.
struct Converted {
    // What the converter printed, kept for failure messages.
    std::string output;
    std::string image;
    CompiledScript script;
};

// Writes a minimal character, runs the converter on it and loads the result. The return value is a
// heap object so that the image keeps its address when the caller receives it.
std::unique_ptr<Converted> Convert(const std::string& states) {
    TempDir dir;
    dir.Write("chars/foo/foo.def", "[Files]\ncns = foo.cns\nstcommon = common.cns\nst = foo.st\ncmd = foo.cmd\n");
    dir.Write("chars/foo/common.cns", "; no common states\n");
    // The lie-down time of 60 is the value the get-up test expects to find in the timer.
    dir.Write("chars/foo/foo.cns", "[Data]\nlife = 1000\nliedown.time = 60\n");
    dir.Write("chars/foo/foo.st", states);
    dir.Write("chars/foo/foo.cmd", "; no commands\n");
    dir.Write("data/core.cns", "; no shared states\n");
    // Made before the image is read, so the script is loaded from bytes already in their final
    // place.
    auto out = std::make_unique<Converted>();
    const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"foo", "foo.bin"});
    out->output = run.output;
    out->image = ReadFileBytes(dir.Path() + "foo.bin");
    const bool loaded =
        out->script.Load(reinterpret_cast<const uint8_t*>(out->image.data()), out->image.size()) != nullptr;
    // Checked after everything is stored, and without stopping, since this function returns a
    // value and a fatal assertion needs void.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(loaded) << run.output;
    return out;
}

// A state whose only controller records `mark` (a VarSet that the recording table logs).
std::string MarkState(int state, int mark, bool statedef = true) {
    // Without the statedef line the text continues a state begun earlier, so several controllers
    // can be joined into one state.
    std::string text = statedef ? "[Statedef " + std::to_string(state) + "]\n" : "";
    return text + "[State " + std::to_string(state) + ", mark]\ntype = VarSet\ntrigger1 = 1\nv = 0\nvalue = " +
           std::to_string(mark) + "\n";
}

// A controller of `state` that changes to `to` every time it runs.
std::string ChangeTo(int state, int to) {
    return "[State " + std::to_string(state) + ", go]\ntype = ChangeState\ntrigger1 = 1\nvalue = " +
           std::to_string(to) + "\n";
}

// What one VarSet saw when it ran.
struct Mark {
    // The character that ran the controller; state is the one the context was running, which for a
    // special state is that state's own number.
    const Character* who;
    int32_t state;
    int32_t value;
    // The state time at the moment of the call, before the tick has counted it.
    int32_t time;
};
// The handlers are plain functions without access to the fixture, so they write through this
// pointer. It is set only between SetUp and TearDown.
std::vector<Mark>* gMarks = nullptr;
int gChangesLeft = -1;  // state changes the recording CHANGESTATE still makes; -1 any

int RecordVarSet(ScriptContext& c) {
    const ControllerParams p(c);
    // The state number is taken from the context and the time from the character.
    gMarks->push_back({c.self, c.stateNo, p.Int(scPARAM_VALUE, 0, 0), c.self->stateTime});
    return 1;
}

// As the engine's CHANGESTATE: the pending state and the state-changed flag.
int RecordChangeState(ScriptContext& c) {
    // With no changes left the controller still runs, but neither sets a pending state nor raises
    // the flag, so the state run can settle.
    if (gChangesLeft == 0) return 1;
    if (gChangesLeft > 0) --gChangesLeft;
    c.self->nextStateNo = ControllerParams(c).Int(scPARAM_VALUE, 0, 0);
    c.stateChanged = 1;
    return 1;
}

// Gives each test a current scene and a controller table in which only VarSet and ChangeState are
// replaced by the recording handlers. Player and Helper put characters into the scene and point
// them at this table; Update then runs converted states and fills marks_. The scene owns the
// characters, and the Converted object must outlive their use of its script.
class CharacterTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is indexed by the low byte of the controller number.
        table_.handlers[scCTRL_VARSET & 0xFF] = RecordVarSet;
        table_.handlers[scCTRL_CHANGESTATE & 0xFF] = RecordChangeState;
        gMarks = &marks_;
        scene_.MakeCurrent();
    }
    void TearDown() override {
        scene_.Finish();
        gMarks = nullptr;
        // Restores unlimited changes, so a limit set by one test does not reach the next.
        gChangesLeft = -1;
    }

    // A match player running `converted`, already in state `state`.
    Character* Player(Converted& converted, int32_t state = 0) {
        auto c = std::make_unique<Character>();
        // Taken before the move, after which the unique_ptr is empty.
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        Use(*raw, converted, state);
        return raw;
    }
    Character* Helper(Character& creator, int32_t playerType, uint8_t keyControl, int32_t state = 0) {
        // The helper gets its script from its creator, so only the controller table and the state
        // are set here.
        std::unique_ptr<Character> h = creator.MakeHelper();
        h->playerType = playerType;
        h->keyControl = keyControl;
        Character* raw = h.get();
        scene_.AddObject(std::move(h));
        raw->context.controllers = &table_;
        raw->stateNo = raw->nextStateNo = state;
        return raw;
    }
    void Use(Character& c, Converted& converted, int32_t state) {
        c.script = &converted.script;
        c.context.controllers = &table_;
        // With the current and next state equal, the first update goes on in the state instead of
        // entering it.
        c.stateNo = c.nextStateNo = state;
    }
    std::vector<int32_t> Values() const {
        std::vector<int32_t> out;
        for (const Mark& m : marks_) out.push_back(m.value);
        return out;
    }

    FightScene scene_;
    StateControllerTable table_;
    std::vector<Mark> marks_;
};

// Every special state and state 0 records its number (state 0 as 1000; the owner's
// state 0 as 2000).
const std::string kAllStates = MarkState(-100, -100) + MarkState(-12, -12) + MarkState(-3, -3) + MarkState(-2, -2) +
                               MarkState(-1, -1) + MarkState(-11, -11) + MarkState(0, 1000);

TEST_F(CharacterTickTest, SpecialStatesRunInOrderForEachKindOfCharacter) {
    auto own = Convert(kAllStates);
    // The owner's script has nothing but state 0, so a mark of 2000 proves that the state came
    // from the owner and the special states from the character's own script.
    auto owners = Convert(MarkState(0, 2000));
    struct Row {
        const char* who;
        int32_t playerType;  // -1: a match player, else a helper of this type
        uint8_t keyControl;
        bool customState;
        std::vector<int32_t> expected;
    } rows[] = {
        {"match player", -1, 1, false, {-100, -12, -3, -2, -1, 1000, -11}},
        {"match player without key control", -1, 0, false, {-100, -12, -3, -2, 1000, -11}},
        {"helper", kPlayerHelper, 0, false, {-12, 1000, -11}},
        {"helper with key control", kPlayerHelper, 1, false, {-12, -1, 1000, -11}},
        {"player-type helper", kPlayerTypeHelper, 1, false, {-12, -3, -2, -1, 1000, -11}},
        {"match player in a custom state", -1, 1, true, {-100, -12, -2, 2000, -11}},
        {"helper in a custom state", kPlayerTypeHelper, 1, true, {-12, -2, 2000, -11}},
    };
    // Every row makes new characters and removes them at the end, so no state time or owner
    // carries over.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        Character* root = Player(*own);
        Character* owner = Player(*owners);
        // A match player is the root itself; the helper rows use the root only as the creator.
        Character* c = row.playerType < 0 ? root : Helper(*root, row.playerType, row.keyControl);
        c->keyControl = row.keyControl;
        if (row.customState) c->SetCustomStateOwner(owner);
        marks_.clear();
        c->Update(0);
        // State -100 is for match players, -1 needs key control, and a plain helper skips -3 and
        // -2. In a custom state -3 and -1 drop out as well, while -2 still runs.
        EXPECT_EQ(Values(), row.expected);
        for (const Mark& m : marks_) EXPECT_EQ(m.who, c);
        root->Kill();
        owner->Kill();
        c->Kill();
        scene_.DeleteDeadObjects();
    }
}

TEST_F(CharacterTickTest, FirstTickAfterLoadEntersItsStateAtTimeZero) {
    auto own = Convert(MarkState(190, 190));
    Character* c = Player(*own);
    c->Unload();
    // Use also sets the next state to 0, so the pending 190 has to be written after it.
    Use(*c, *own, 0);
    c->nextStateNo = 190;  // as Unload leaves it
    c->Update(0);
    c->Update(0);
    ASSERT_EQ(marks_.size(), 2u);
    EXPECT_EQ(marks_[0].state, 190);
    EXPECT_EQ(marks_[0].time, 0);
    EXPECT_EQ(marks_[1].time, 1);
    // The marks saw 0 and 1 because the time is counted after the states have run.
    EXPECT_EQ(c->stateTime, 2);
    EXPECT_EQ(c->prevStateNo, 0);

    // A deferred run leaves -1; the next run reads it as 0 and does not count that tick.
    c->RunStates(0, 1, kRunFirstSpecials | kRunLastSpecials);
    EXPECT_EQ(c->stateTime, -1);
    c->Update(0);
    EXPECT_EQ(marks_.back().time, 0);
    EXPECT_EQ(c->stateTime, 0);
}

TEST_F(CharacterTickTest, HitPauseStopsStateTime) {
    // Two controllers in one state, of which only the first may run during hit pause.
    auto own = Convert("[Statedef 0]\n[State 0, always]\ntype = VarSet\ntrigger1 = 1\nv = 0\nvalue = 1\n"
                       "ignorehitpause = 1\n[State 0, not in hit pause]\ntype = VarSet\ntrigger1 = 1\nv = 0\n"
                       "value = 2\n");
    Character* c = Player(*own);
    c->Update(0);
    EXPECT_EQ(c->stateTime, 1);
    // Update does not count the hit pause down, so it holds for both updates until the test clears
    // it.
    c->hitPause = 2;
    c->Update(0);
    c->Update(0);
    EXPECT_EQ(c->stateTime, 1);
    c->hitPause = 0;
    c->Update(0);
    EXPECT_EQ(c->stateTime, 2);
    // The first and last ticks record 1 and 2; each of the two paused ticks records only 1.
    EXPECT_EQ(Values(), (std::vector<int32_t>{1, 2, 1, 1, 1, 2}));
}

TEST_F(CharacterTickTest, ChangeIntoTheSameStateEntersItAgainOnce) {
    auto own = Convert(MarkState(300, 300) + ChangeTo(300, 300) + MarkState(-11, -11));
    Character* c = Player(*own, 300);
    // A time other than 0 makes it visible that the first run continues the state and the second
    // one enters it anew.
    c->stateTime = 7;
    testing::internal::CaptureStdout();
    c->Update(0);
    c->Update(0);
    // The engine prints a message when it stops an endless loop, so empty output shows that a
    // change into the same state does not count as one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // One run of state 300 per tick: the change takes effect on the next tick, not in another pass
    // of this one.
    EXPECT_EQ(Values(), (std::vector<int32_t>{300, -11, 300, -11}));
    EXPECT_EQ(marks_[0].time, 7);
    EXPECT_EQ(marks_[2].time, 0) << "time restarts with the next tick";
    EXPECT_EQ(c->stateTime, 0);
    EXPECT_EQ(c->prevStateNo, 300);
}

TEST_F(CharacterTickTest, EndlessStateChangesStopAtThePassBoundOncePerTick) {
    // States 200 and 201 each change to the other without condition, so only the pass bound ends
    // the tick.
    auto own = Convert(MarkState(200, 200) + ChangeTo(200, 201) + MarkState(201, 201) + ChangeTo(201, 200) +
                       MarkState(-11, -11));
    Character* c = Player(*own, 200);
    testing::internal::CaptureStdout();
    c->Update(0);
    // "スクリプトがループしまくりにゃ" in Shift-JIS.
    const std::string message =
        "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67\x82\xaa\x83\x8b\x81\x5b\x83\x76\x82\xb5\x82\xdc\x82\xad\x82\xe8"
        "\x82\xc9\x82\xe1\nStateNo:";
    // Pass 0 runs 200 and the passes alternate, so pass 4096, being even, runs 200 again and is
    // the state reported. Its change to 201 stays pending.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), message + "200\n");
    ASSERT_EQ(marks_.size(), kStateLoopPasses + 2u) << "the first pass, 4096 more, then -11";
    EXPECT_EQ(marks_.back().value, -11);
    marks_.clear();
    testing::internal::CaptureStdout();
    c->Update(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), message + "201\n") << "the next tick goes on from 201";
    EXPECT_EQ(marks_.size(), kStateLoopPasses + 2u);
}

TEST_F(CharacterTickTest, ARunThatSettlesOnItsLastPassIsNoLoop) {
    auto own = Convert(MarkState(200, 200) + ChangeTo(200, 201) + MarkState(201, 201) + ChangeTo(201, 200));
    Character* c = Player(*own, 200);
    // Passes 0 to 4095 use up the 4096 changes, so pass 4096 is the first one that asks for none.
    gChangesLeft = kStateLoopPasses;  // the last allowed pass changes nothing
    testing::internal::CaptureStdout();
    c->Update(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // 4097 passes and no extra mark, as this script has no state -11.
    EXPECT_EQ(marks_.size(), kStateLoopPasses + 1u);
    EXPECT_EQ(c->stateNo, 200);

    marks_.clear();
    // One change more, and the last allowed pass still asks for another state. The number of marks
    // is the same; only the message differs.
    gChangesLeft = kStateLoopPasses + 1;
    testing::internal::CaptureStdout();
    c->Update(0);
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(marks_.size(), kStateLoopPasses + 1u);
}

TEST_F(CharacterTickTest, SuperPauseLetsACharacterActForItsMoveTime) {
    auto own = Convert(MarkState(0, 1));
    Character* c = Player(*own);
    scene_.pauseType = kPauseSuperPause;
    // Lets the character act on the first three ticks of the pause, after which it freezes.
    c->superMoveTime = 3;
    std::vector<int> active;
    for (int tick = 0; tick < 5; ++tick) {
        c->Update(0);
        active.push_back(c->activeThisTick);
    }
    EXPECT_EQ(active, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(c->superMoveTime, 0);
    EXPECT_EQ(marks_.size(), 3u);
    EXPECT_EQ(c->stateTime, 3) << "frozen ticks are not counted";

    // A frozen character made to run once runs its current state only.
    c->runOnce = 1;
    // The request is used up by this one update, although the pause is still on.
    c->Update(0);
    EXPECT_EQ(marks_.size(), 4u);
    EXPECT_EQ(c->runOnce, 0);

    scene_.pauseType = kPausePause;
    c->pauseMoveTime = 1;
    c->superMoveTime = 5;
    // The first update uses the single tick of pause move time and adds the fifth mark; the second
    // finds the character frozen.
    c->Update(0);
    c->Update(0);
    EXPECT_EQ(c->pauseMoveTime, 0);
    EXPECT_EQ(c->superMoveTime, 5) << "a pause counts its own move time";
    EXPECT_EQ(marks_.size(), 5u);
}

TEST_F(CharacterTickTest, GetUpRuleAfterLyingDown) {
    auto own = Convert(MarkState(0, 1));
    // The script has no state 5110, so what changes here comes from the engine's own rule and not
    // from a controller.
    Character* c = Player(*own, 5110);
    c->stateType = 'L';
    c->combat.getHit.lieDownMarker = 1;
    c->combat.getHit.fallEnvShakeTime = 4;
    // The character is still alive, if barely, and so gets up.
    c->life = 1;
    c->Update(0);
    EXPECT_EQ(c->nextStateNo, 5120);
    // The timer is filled again from the script's liedown.time.
    EXPECT_EQ(c->combat.getHit.lieDownTimer, 60);
    EXPECT_EQ(c->combat.getHit.lieDownMarker, 0);
    EXPECT_EQ(c->combat.getHit.fallEnvShakeTime, 0);

    // The fall onto the ground counts while the state time is 0 after the run: on the
    // first tick of a state the hit code entered by a deferred change.
    c->RunStates(0, 1, kRunFirstSpecials | kRunLastSpecials);
    c->nextStateNo = 5100;
    c->combat.getHit.hitTicks = -1;
    c->Update(0);
    c->Update(0);
    // Two updates but one count: a fall is not counted again on the tick after it.
    EXPECT_EQ(c->combat.getHit.fallCount, 1);
    EXPECT_GE(c->combat.getHit.hitTicks, 0);
}

// Changes many settings that last for one tick, runs one update and checks that each is back at
// its base value or has counted down by one.
TEST_F(CharacterTickTest, UpdateRestoresTheOneTickSettings) {
    auto own = Convert(MarkState(0, 1));
    Character* c = Player(*own);
    // In an air state the widths must come back as the air values 3 and 4, not as the ground value
    // 5.
    c->stateType = 'A';
    c->airFrontWidth = 3.0f;
    c->airBackWidth = 4.0f;
    c->groundFrontWidth = 5.0f;
    c->baseEdgeFront = 6.0f;
    c->edgeFront = 0.0f;
    c->pushEnabled = 0;
    c->angleDrawOn = 1;
    c->angleScaleX = 2.0f;
    c->transOverrideTicks = 1;
    c->palFx.time = 2;
    c->combat.hitBy[1].time = 2;
    // An override with one tick left runs out in this update, while the hitBy entry with 2 goes to
    // 1. Slots 1 and 7 show that the count does not stop at the first entry.
    c->combat.hitOverrides[7].time = 1;
    c->SetScreenBound(0, 1, 1);
    // Cleared by hand so that the 1 checked below must have been written by the update.
    c->sysVars[kScreenBoundSysVar].SetInt(0);
    c->Update(0);
    EXPECT_FLOAT_EQ(c->frontWidth, 3.0f);
    EXPECT_FLOAT_EQ(c->backWidth, 4.0f);
    EXPECT_FLOAT_EQ(c->edgeFront, 6.0f);
    EXPECT_EQ(c->pushEnabled, 1);
    EXPECT_EQ(c->angleDrawOn, 0);
    EXPECT_FLOAT_EQ(c->angleScaleX, 1.0f);
    EXPECT_EQ(c->transOverrideTicks, 0);
    EXPECT_EQ(c->palFx.time, 1);
    EXPECT_EQ(c->palFx.elapsed, 1);
    EXPECT_EQ(c->combat.hitBy[1].time, 1);
    EXPECT_EQ(c->combat.hitOverrides[7].time, 0);
    EXPECT_EQ(c->screenBoundTimer, 0);
    EXPECT_EQ(c->sysVars[kScreenBoundSysVar].IntPayload(), 1) << "the screen bound lasted one tick";

    // For a plain helper the update restores pushing to off, where the match player above gets it
    // back on.
    Character* helper = Helper(*c, kPlayerHelper, 0);
    helper->Update(0);
    EXPECT_EQ(helper->pushEnabled, 0);
}

}  // namespace
