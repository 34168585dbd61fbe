// Heap allocations of a match tick of the characters. This program replaces the global
// operator new to count every allocation, which is why it is a program of its own.
//
// The match is two players and 30 player-type helpers sharing one script whose special
// states -3, -2 and -1 hold about 100 controllers of the kinds characters write (variable
// bookkeeping every tick, pushes and priorities, command-gated state changes), converted
// by the real ravelbind program. Once the first ticks have sized what the states keep
// (parameter lists), a tick allocates nothing. The value stack a character keeps between
// ticks frees what a run left on it when the run ends, also for a run inside a run.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/script/CompiledScript.h"
#include "tests/script/ScriptTestUtil.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<uint64_t> gAllocations{0};  // while gCounting
std::atomic<int64_t> gLive{0};          // allocations not yet freed
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        gLive.fetch_add(1, std::memory_order_relaxed);
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p) gLive.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr int kHelpers = 30;
constexpr int kSpecialControllers = 100;

// One controller of `state` from a template: %N is its number, %V a variable, %K a command.
std::string Controller(const char* form, int state, int n) {
    std::string text = form;
    const auto put = [&text](const std::string& key, const std::string& value) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    put("%S", std::to_string(state));
    put("%N", std::to_string(n));
    put("%V", std::to_string(n % 50));
    put("%K", std::to_string(n % 10));
    return text + "\n";
}

void AppendState(std::string& text, int state, int count, const std::vector<const char*>& forms) {
    text += "[Statedef " + std::to_string(state) + "]\n\n";
    for (int n = 0; n < count; ++n) text += Controller(forms[n % forms.size()], state, n);
}

// A tenth of the special controllers in -3, a fifth in -2, the rest (command-gated state
// changes) in -1; state 0 counts its ticks in var(60).
std::string States() {
    std::string text;
    AppendState(text, -3, kSpecialControllers / 10,
                {"[State %S, %N]\ntype = VarSet\ntrigger1 = movetype = H && var(%V) != 0\nv = %V\nvalue = 0\n",
                 "[State %S, %N]\ntype = VarAdd\ntrigger1 = time % 30 = 0 && stateno != 5150\nv = %V\nvalue = 1\n",
                 "[State %S, %N]\ntype = VarSet\ntrigger1 = stateno = [5000, 5199] || life <= 0\nv = %V\nvalue = 1\n"});
    AppendState(text, -2, kSpecialControllers / 5,
                {"[State %S, %N]\ntype = VarSet\ntriggerall = var(%V) < 100\ntrigger1 = ctrl && statetype != A\n"
                 "trigger2 = prevstateno = 0 && time = 0\nv = %V\nvalue = var(%V) + 1\n",
                 "[State %S, %N]\ntype = VarSet\ntrigger1 = statetype = A && vel y > 0\nfv = %V\nvalue = pos y\n",
                 "[State %S, %N]\ntype = PlayerPush\ntrigger1 = stateno != 5120\nvalue = 1\n",
                 "[State %S, %N]\ntype = SprPriority\ntrigger1 = movetype = A\nvalue = 2\n"});
    AppendState(text, -1, kSpecialControllers - kSpecialControllers / 10 - kSpecialControllers / 5,
                {"[State %S, %N]\ntype = ChangeState\nvalue = 2%K0\ntriggerall = command = \"charge_back_forward_%K\"\n"
                 "trigger1 = statetype != A && ctrl\ntrigger2 = stateno = 100 && time > 2\n",
                 "[State %S, %N]\ntype = ChangeState\nvalue = 3%K0\ntriggerall = command = \"charge_back_forward_%K\" && power >= 1000\n"
                 "trigger1 = statetype = S && ctrl\n"});
    text += "[Statedef 0]\ntype = S\nphysics = S\nctrl = 1\n\n"
            "[State 0, count]\ntype = VarAdd\ntrigger1 = 1\nv = 60\nvalue = 1\n";
    return text;
}

std::string Commands() {
    std::string text;
    // Names longer than a short string holds, as many characters' are.
    for (int k = 0; k < 10; ++k)
        text += "[Command]\nname = \"charge_back_forward_" + std::to_string(k) + "\"\ncommand = ~30$B, F, x\n\n";
    return text;
}

class TickAllocations : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        TempDir dir;
        dir.Write("chars/t/t.def", "[Files]\ncns = t.cns\nstcommon = c.cns\nst = t.st\ncmd = t.cmd\n");
        dir.Write("chars/t/t.cns", "[Data]\nlife = 1000\n");
        dir.Write("chars/t/t.st", States());
        dir.Write("chars/t/c.cns", "; no common states\n");
        dir.Write("chars/t/t.cmd", Commands());
        dir.Write("data/core.cns", "; no shared states\n");
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"t", "t.bin"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        image_ = ReadFileBytes(dir.Path() + "t.bin");
        commands_ = LoadCommandFile(dir.Path() + "chars/t/t.cmd");
        ASSERT_EQ(commands_->commandList.size(), 10u);
        ASSERT_TRUE(script_.Load(reinterpret_cast<const uint8_t*>(image_.data()), image_.size()));

        scene_.MakeCurrent();
        for (int side = 0; side < 2; ++side) {
            auto player = std::make_unique<Character>();
            player->script = &script_;
            player->commands = commands_.get();  // both players read the same commands
            player->side = player->inputIndex = side;
            player->teamSide = side + 1;
            player->pos.x = side == 0 ? -70.0f : 70.0f;
            characters_.push_back(player.get());
            scene_.SetPlayer(side, player.get());
            scene_.AddObject(std::move(player));
        }
        for (int h = 0; h < kHelpers; ++h) {
            std::unique_ptr<Character> helper = characters_[h % 2]->MakeHelper();
            helper->playerType = kPlayerTypeHelper;
            helper->keyControl = 1;
            helper->stateNo = helper->nextStateNo = 0;  // as the players, not the helper's first state
            characters_.push_back(helper.get());
            scene_.AddObject(std::move(helper));
        }
    }
    void TearDown() override { scene_.Finish(); }

    void Tick() {
        for (Character* c : characters_) c->Update(0);
    }

    std::string image_;  // read in place by script_
    CompiledScript script_;
    std::unique_ptr<CommandFile> commands_;
    FightScene scene_;
    std::vector<Character*> characters_;
};

}  // namespace

TEST_F(TickAllocations, ATickOfThirtyTwoCharactersAllocatesNothing) {
    for (int i = 0; i < 8; ++i) Tick();  // the first ticks size what the states keep
    const int32_t before = characters_.back()->vars[60].ToInt();

    gAllocations = 0;
    gCounting = true;
    Tick();
    gCounting = false;

    EXPECT_EQ(gAllocations.load(), 0u);
    for (const Character* c : characters_) EXPECT_EQ(c->stateNo, 0);
    EXPECT_EQ(characters_.back()->vars[60].ToInt(), before + 1) << "the tick ran the current state";
    EXPECT_EQ(characters_.back()->vars[0].ToInt(), 9) << "the tick ran the special states";
}

namespace {

// Controllers of the stack test and what their handlers do.
constexpr uint16_t kLeaveString = 512;  // never holds; its trigger leaves "abc" above the top
constexpr uint16_t kNest = 513;         // runs the character's current state inside this run
constexpr uint16_t kRecord = 514;
std::vector<uint16_t> gRan;

int StackTestHandler(ScriptContext& c) {
    gRan.push_back(static_cast<uint16_t>(c.ctrlNumber));
    static int depth = 0;
    if (c.ctrlNumber == kNest && depth == 0) {
        ++depth;
        c.self->RunStates(1, 1, kSkipCommandStates);
        --depth;
    }
    return 1;
}

// 0 && "abc": the string goes to the handler, whose result replaces the 0; the string
// stays in the stack slot above it.
DecodedController LeavesString() {
    return {kLeaveString, {Block(TriggerLineType(1), {scFUNC_PUSH_INT_ZERO, scFUNC_PUSH_STRING, 0, scFUNC_LAND})}};
}

// 0 && (0 && itoa(1)): the same one slot higher, with a string that a handler made in
// place of a number the loop pushed.
DecodedController LeavesText() {
    return {kLeaveString, {Block(TriggerLineType(1), {scFUNC_PUSH_INT_ZERO, scFUNC_PUSH_INT_ZERO, scFUNC_PUSH_INT_ONE,
                                                      scFUNC_ITOA, scFUNC_LAND, scFUNC_LAND})}};
}

DecodedController Always(uint16_t number) { return {number, {Block(TriggerLineType(1), {scFUNC_PUSH_INT_ONE})}}; }

}  // namespace

TEST(RunStackStrings, WhatARunLeavesOnTheKeptStackIsFreedWhenItEnds) {
    DecodedScript decoded;
    decoded.strings = {"abc"};
    decoded.records = {StateRecord(-1, {LeavesString(), Always(kNest), LeavesText(), Always(kRecord)}),
                       StateRecord(0, {LeavesText(), Always(kRecord)})};
    LoadedScript loaded;
    ASSERT_TRUE(loaded.Load(decoded));
    StateControllerTable table;
    for (auto& handler : table.handlers) handler = StackTestHandler;
    FightScene scene;
    scene.MakeCurrent();
    auto owned = std::make_unique<Character>();
    Character* c = owned.get();
    scene.AddObject(std::move(owned));
    c->script = &loaded.script;
    c->context.controllers = &table;

    // No parameter lines: the run keeps nothing, so every allocation it makes is freed by
    // its end (a string left on the stack would outlive it until a later push).
    gRan.clear();
    gRan.reserve(16);
    const int64_t live = gLive.load();
    gAllocations = 0;
    gCounting = true;
    c->Update(0);
    gCounting = false;

    // -1 nests a run of state 0, then goes on; state 0 runs again as the current state.
    EXPECT_EQ(gRan, (std::vector<uint16_t>{kNest, kRecord, kRecord, kRecord}));
    EXPECT_GE(gAllocations.load(), 4u) << "the triggers made their strings";
    EXPECT_EQ(gLive.load(), live) << "every string the runs left was freed with them";
    scene.Finish();
}
