// character_tick_bench.cpp -- one match tick of the characters: two players and 30
// helpers, each running special states -3, -2 and -1 and its current state.
//
// The states are generated here as state-file text and compiled by the ravelbind
// program in-process; the engine's controller table and opcode table run them. The
// argument is the number of controllers per character over -3, -2 and -1 (a tenth in
// -3, a fifth in -2, the rest, command changes, in -1). Two trigger styles:
// - character: the triggers ordinary characters write (time, stateno, var, ctrl,
//   command, statetype, movetype, vel, pos, anim);
// - arithmetic: the same controllers with those reads replaced by literal arithmetic of
//   about the same length, so the machine's own cost shows while character triggers
//   are missing (a style whose states do not run to their end is skipped with a note).
// The players read a command file of ten commands (none active: nobody presses keys),
// whose names are longer than a short string holds, as many characters' are; helpers
// read their player's. Every heap allocation is counted; allocs_per_tick must stay 0
// once the first ticks have sized the parameter lists. BM_StateLoopBound is the worst
// single tick: a state loop stopped by the pass bound.
#include "bench/support/AllocationCount.h"
#include "bench/support/QuietConverter.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/script/CompiledScript.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHelpers = 30;

struct Templates {
    std::vector<const char*> early;     // -3
    std::vector<const char*> always;    // -2
    std::vector<const char*> commands;  // -1
};

// %S is the state, %N the controller's number, %V a variable number, %K a command.
const Templates kCharacterStyle = {
    {
        "[State %S, %N]\ntype = VarSet\ntrigger1 = movetype = H && var(%V) != 0\nv = %V\nvalue = 0\n",
        "[State %S, %N]\ntype = VarAdd\ntrigger1 = time % 30 = 0 && stateno != 5150\nv = %V\nvalue = 1\n",
        "[State %S, %N]\ntype = VarSet\ntrigger1 = stateno = [5000, 5199] || life <= 0\nv = %V\nvalue = 1\n",
    },
    {
        "[State %S, %N]\ntype = VarSet\ntriggerall = var(%V) < 100\ntrigger1 = ctrl && statetype != A\n"
        "trigger2 = anim = 0 && animtime = 0\nv = %V\nvalue = var(%V) + 1\n",
        "[State %S, %N]\ntype = VarSet\ntrigger1 = statetype = A && vel y > 0\nfv = %V\nvalue = pos y\n",
        "[State %S, %N]\ntype = PlayerPush\ntrigger1 = stateno != 5120\nvalue = 1\n",
        "[State %S, %N]\ntype = SprPriority\ntrigger1 = movetype = A\nvalue = 2\n",
    },
    {
        "[State %S, %N]\ntype = ChangeState\nvalue = 2%K0\ntriggerall = command = \"charge_back_forward_%K\"\n"
        "trigger1 = statetype != A && ctrl\ntrigger2 = stateno = 100 && time > 2\n",
        "[State %S, %N]\ntype = ChangeState\nvalue = 3%K0\n"
        "triggerall = command = \"charge_back_forward_%K\" && power >= 1000\ntrigger1 = statetype = S && ctrl\n",
    },
};

const Templates kArithmeticStyle = {
    {
        "[State %S, %N]\ntype = VarSet\ntrigger1 = 7 * 3 = 20 && %V != 0\nv = %V\nvalue = 0\n",
        "[State %S, %N]\ntype = VarAdd\ntrigger1 = %N % 30 = 0 && %V != 5150\nv = %V\nvalue = 1\n",
        "[State %S, %N]\ntype = VarSet\ntrigger1 = %N = [5000, 5199] || 1000 <= 0\nv = %V\nvalue = 1\n",
    },
    {
        "[State %S, %N]\ntype = VarSet\ntriggerall = %V < 100\ntrigger1 = 1 && 83 != 65\n"
        "trigger2 = %N = 0 && 4 = 0\nv = %V\nvalue = %V + 1\n",
        "[State %S, %N]\ntype = VarSet\ntrigger1 = 83 = 65 && 1.5 > 0\nfv = %V\nvalue = 2.5\n",
        "[State %S, %N]\ntype = PlayerPush\ntrigger1 = %N != 5120\nvalue = 1\n",
        "[State %S, %N]\ntype = SprPriority\ntrigger1 = 73 = 65\nvalue = 2\n",
    },
    {
        "[State %S, %N]\ntype = ChangeState\nvalue = 2%K0\ntriggerall = %K = 11\n"
        "trigger1 = 83 != 65 && 1\ntrigger2 = %N = 100 && 7 > 2\n",
        "[State %S, %N]\ntype = ChangeState\nvalue = 3%K0\ntriggerall = %K = 11 && 0 >= 1000\n"
        "trigger1 = 83 = 83 && 1\n",
    },
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void AppendState(std::string& text, int state, int count, const std::vector<const char*>& templates) {
    text += "[Statedef " + std::to_string(state) + "]\n\n";
    for (int n = 0; n < count; ++n) {
        std::string c = templates[n % templates.size()];
        c = Replace(c, "%S", std::to_string(state));
        c = Replace(c, "%N", std::to_string(n));
        c = Replace(c, "%V", std::to_string(n % 50));
        c = Replace(c, "%K", std::to_string(n % 10));
        text += c + "\n";
    }
}

std::string StateFile(const Templates& style, int perCharacter) {
    const int early = perCharacter / 10;
    const int always = perCharacter / 5;
    std::string text;
    AppendState(text, -3, early, style.early);
    AppendState(text, -2, always, style.always);
    AppendState(text, -1, perCharacter - early - always, style.commands);
    text += "[Statedef 0]\ntype = S\nphysics = S\nctrl = 1\n\n";
    for (int n = 0; n < 4; ++n)
        text += "[State 0, " + std::to_string(n) + "]\ntype = VarAdd\ntrigger1 = 1\nv = " + std::to_string(60 + n) +
                "\nvalue = 1\n\n";
    return text;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string CommandFileText() {
    std::string text;
    for (int k = 0; k < 10; ++k)
        text += "[Command]\nname = \"charge_back_forward_" + std::to_string(k) + "\"\ncommand = ~30$B, F, x\n\n";
    return text;
}

// A converted character: the script image and the command file.
struct Converted {
    std::string image;  // empty when anything failed
    std::unique_ptr<CommandFile> commands;
};

// Writes the character into a scratch folder, converts it there and reads it back.
Converted ConvertCharacter(const std::string& states) {
    struct stat info {};
    const std::string root = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
    std::string folder = root + "/qm_tick_bench_XXXXXX";
    Converted out;
    if (!mkdtemp(&folder[0])) return out;
    mkdir((folder + "/chars").c_str(), 0755);
    mkdir((folder + "/chars/t").c_str(), 0755);
    mkdir((folder + "/data").c_str(), 0755);
    const char* const files[] = {"/chars/t/t.def", "/chars/t/t.cns", "/chars/t/t.st", "/chars/t/c.cns",
                                 "/chars/t/t.cmd", "/data/core.cns", "/t.bin"};
    bool ok = WriteText(folder + files[0], "[Files]\ncns = t.cns\nstcommon = c.cns\nst = t.st\ncmd = t.cmd\n") &&
              WriteText(folder + files[1], "[Data]\nlife = 1000\n[Size]\nxscale = 1\n") &&
              WriteText(folder + files[2], states) && WriteText(folder + files[3], "; none\n") &&
              WriteText(folder + files[4], CommandFileText()) && WriteText(folder + files[5], "; none\n");
    std::string& image = out.image;
    if (ok && ConvertInFolder(folder, "t", "t.bin")) {
        std::ifstream in(folder + files[6], std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!image.empty()) out.commands = LoadCommandFile(folder + files[4]);
    for (const char* file : files) std::remove((folder + file).c_str());
    for (const char* dir : {"/chars/t", "/chars", "/data", ""}) rmdir((folder + dir).c_str());
    return out;
}

// The match: two players sharing the script and the commands, each with 15 player-type
// helpers that run -3, -2, -1 and state 0 as the players do.
struct Match {
    FightScene scene;
    std::vector<Character*> characters;

    Match(CompiledScript& script, CommandFile* commands) {
        scene.MakeCurrent();
        for (int side = 0; side < 2; ++side) {
            auto player = std::make_unique<Character>();
            player->script = &script;
            player->commands = commands;
            player->side = player->inputIndex = side;
            player->teamSide = side + 1;
            player->pos.x = side == 0 ? -70.0f : 70.0f;
            Character* raw = player.get();
            scene.AddObject(std::move(player));
            scene.SetPlayer(side, raw);
            characters.push_back(raw);
        }
        for (int h = 0; h < kHelpers; ++h) {
            std::unique_ptr<Character> helper = characters[h % 2]->MakeHelper();
            helper->playerType = kPlayerTypeHelper;
            helper->keyControl = 1;
            helper->stateNo = helper->nextStateNo = 0;
            characters.push_back(helper.get());
            scene.AddObject(std::move(helper));
        }
    }
    ~Match() { scene.Finish(); }

    void Tick() {
        for (Character* c : characters) c->Update(0);
    }
};

// The special states run to their end (no controller's code fails).
bool StatesRunWhole(CompiledScript& script, Character& c) {
    ::Value stack[256];
    c.context.stack = stack;
    c.context.stackCapacity = 256;
    bool whole = true;
    for (int state : {-3, -2, -1}) whole = whole && script.RunStateControllers(c.context, state);
    c.context.stack = nullptr;
    c.context.stackCapacity = 0;
    return whole;
}

void RunTicks(benchmark::State& state, const Templates& style) {
    RegisterStateControllers();
    const int perCharacter = static_cast<int>(state.range(0));
    const Converted converted = ConvertCharacter(StateFile(style, perCharacter));
    const std::string& image = converted.image;
    CompiledScript script;
    if (image.empty() || !script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size())) {
        state.SkipWithError("the generated character did not convert or load");
        return;
    }
    Match match(script, converted.commands.get());
    if (!StatesRunWhole(script, *match.characters[0])) {
        state.SkipWithError("the states stop at a trigger the machine cannot run yet");
        return;
    }
    for (int i = 0; i < 8; ++i) match.Tick();  // sizes the parameter lists
    const uint64_t before = AllocationCount();
    for (auto _ : state) match.Tick();
    const double allocations = static_cast<double>(AllocationCount() - before);
    state.counters["allocs_per_tick"] = allocations / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(match.characters.size());
    state.counters["controllers_per_tick"] = static_cast<double>(match.characters.size() * (perCharacter + 4));
}

// As CHANGESTATE does: the pending state and the state-changed flag.
int ChangeStateStandIn(ScriptContext& c) {
    const ParamValueList* value = c.params.FindList(scPARAM_VALUE);
    c.self->nextStateNo = value && !value->Empty() ? value->At(0).ToInt() : 0;
    c.stateChanged = 1;
    return 1;
}

// The worst tick: two states that change into each other until the pass bound stops
// them (the loop message goes to /dev/null).
void BM_StateLoopBound(benchmark::State& state) {
    const Converted converted = ConvertCharacter(
        "[Statedef 200]\n[State 200, go]\ntype = ChangeState\ntrigger1 = 1\nvalue = 201\n\n"
        "[Statedef 201]\n[State 201, go]\ntype = ChangeState\ntrigger1 = 1\nvalue = 200\n");
    const std::string& image = converted.image;
    CompiledScript script;
    if (image.empty() || !script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size())) {
        state.SkipWithError("the looping character did not convert or load");
        return;
    }
    StateControllerTable table;
    table.handlers[scCTRL_CHANGESTATE & 0xFF] = ChangeStateStandIn;
    FightScene scene;
    scene.MakeCurrent();
    auto owned = std::make_unique<Character>();
    Character* c = owned.get();
    scene.AddObject(std::move(owned));
    c->script = &script;
    c->context.controllers = &table;
    c->stateNo = c->nextStateNo = 200;
    {
        const SilencedStdout quiet;
        for (auto _ : state) c->Update(0);
    }
    scene.Finish();
    state.counters["passes_per_tick"] = kStateLoopPasses + 1;
}

void BM_CharacterTick_CharacterTriggers(benchmark::State& state) { RunTicks(state, kCharacterStyle); }
void BM_CharacterTick_ArithmeticTriggers(benchmark::State& state) { RunTicks(state, kArithmeticStyle); }

}  // namespace

BENCHMARK(BM_CharacterTick_CharacterTriggers)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterTick_ArithmeticTriggers)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateLoopBound)->Unit(benchmark::kMicrosecond);
