// E2EDriver.cpp -- runs the real engine on a laid-out game folder for the end-to-end
// tests and writes what it saw into a report file.
//
//   e2e_driver match <folder> <game type> <seed> <ticks> <report> [twice]
//       harrier (side 1) against kestrel (side 2) on the first stage, GameRandom seeded
//       with <seed>, both key sets scripted from <seed>; stops after <ticks> match ticks
//       or at the match's end. "twice" runs it again in the same process (everything
//       shut down and reset in between) into <report>.2.
//   e2e_driver net <host|join> <folder> <port> <seed> <report>
//       one side of a network match on 127.0.0.1:<port>, played to its end; this
//       machine's key set 0 is scripted for its own player.
//   e2e_driver game <folder> <frames> <sample frame> <report>
//       the whole program (GameMain) from its logo, nothing pressed, for <frames> frames;
//       memory is sampled at <sample frame> and at the end.
//
// Match reports hold one line per tick while the players are in the table: the tick,
// round state, round, timer, wins, and per player its id, state, position (exact float
// bits), life, power and assert flags. Every report ends with a "summary" line. The
// frame clock is a counter (slow motion and pacing never sleep); the exit code is 0 when
// the run ended as asked, else non-zero with the reason on standard error.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/fight/MatchScenes.h"
#include "engine/match/menu/MenuScenes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardSeam.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FrameClock.h"
#include "engine/platform/system/GameMain.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/SceneFactory.h"
#include "engine/platform/system/StandardRandom.h"
#include "tests/e2e/driver/KeyScript.h"
#include "tests/e2e/driver/MemoryUse.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// ---- The keyboard and the clock the run sees

uint8_t heldKeys[512];

void ScriptedKeyboard(KeyboardView& view) {
    view.keys = heldKeys;
    view.keyCount = static_cast<int>(sizeof heldKeys);
    view.modifiers = 0;
}

// Milliseconds that pass only when asked: a read moves the clock by one, a delay by
// its length, so nothing waits and every run reads the same times.
class CountingClock : public FrameClock {
public:
    uint32_t Ticks() override { return ++now_; }
    void Delay(uint32_t ms) override { now_ += ms; }

private:
    uint32_t now_ = 0;
};
CountingClock countingClock;

// ---- What a match run records

struct MatchRun {
    FILE* report = nullptr;
    int tickLimit = 0;      // 0: to the match's end
    int ticks = 0;          // ticks recorded
    int lastRoundState = -1;
    int decidedRounds[2] = {0, 0};  // rounds won by side 1, side 2
    int lastWins[2] = {0, 0};
    // Which players' keys are scripted, and on which key set.
    std::unique_ptr<KeyScript> scripts[2];
    int keySets[2] = {0, 1};
};
MatchRun run;

void WriteTick(const FightScene& scene) {
    std::fprintf(run.report, "%d rs=%d r=%d t=%d w=%d,%d", run.ticks, GetSceneParam(), scene.roundNo,
                 scene.roundTimer, scene.sideWins[0], scene.sideWins[1]);
    for (int i = 0; i < 16; ++i) {
        const Character* p = scene.GetPlayer(i);
        if (!p) continue;
        uint32_t x, y;
        std::memcpy(&x, &p->pos.x, sizeof x);
        std::memcpy(&y, &p->pos.y, sizeof y);
        std::fprintf(run.report, " | %d s=%d x=%08x y=%08x l=%d p=%d a=%x", p->id, p->stateNo, x, y, p->life, p->power, p->assertFlags);
    }
    std::fputc('\n', run.report);
}

void CountWins(const FightScene& scene) {
    for (int side = 0; side < 2; ++side) {
        if (scene.sideWins[side] > run.lastWins[side]) run.decidedRounds[side] += scene.sideWins[side] - run.lastWins[side];
        run.lastWins[side] = scene.sideWins[side];
    }
}

void ScriptNextKeys() {
    for (int player = 0; player < 2; ++player)
        if (run.scripts[player]) HoldKeys(heldKeys, run.keySets[player], run.scripts[player]->Next());
}

bool ObserveMatchFrame(Scene& scene) {
    auto* fight = dynamic_cast<FightScene*>(&scene);
    if (!fight) return false;
    run.lastRoundState = GetSceneParam();
    if (GetSceneParam() < kRoundStateMatchOver) {
        ++run.ticks;
        WriteTick(*fight);
        CountWins(*fight);
    }
    ScriptNextKeys();
    return run.tickLimit == 0 || run.ticks < run.tickLimit;
}

void WriteMatchSummary() {
    std::fprintf(run.report, "summary ticks=%d last_state=%d side1_rounds=%d side2_rounds=%d\n", run.ticks,
                 run.lastRoundState, run.decidedRounds[0], run.decidedRounds[1]);
}

// ---- Starting and stopping the engine around a match

void ResetEngineGlobals() {
    ResetMainLoop();
    ResetSceneMakers();
    ResetEngineControls();
    ResetEngineSettings();
    ResetGameType();
    ResetInputManager();
    ResetConfig();
    ResetSelection();
    ResetSelectDef();
    ResetSystemDef();
    ResetGameRandom();
    ResetCamera();
    ResetBaseDirectory();
    SeedStandardRandom(1);
    std::memset(heldKeys, 0, sizeof heldKeys);
}

// The start-up of the program up to its first scene: configuration, SDL, the mixer
// with its channel groups, video and the archive registry. False when any step fails.
bool StartEngine(const std::string& folder) {
    SetBaseDirectory(BackslashSeparated(folder + "quellmoth"));
    std::string config;
    if (!FindDataFile(config, "", "data/kelto.cfg")) return false;
    GetConfig().Load(config);
    ApplyConfig(GetConfig());
    GetEngineSettings().speedup = true;
    const bool sound = GetConfig().GetInt("Sound Linux", "Sound", 0, 1) != 0;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | (sound ? SDL_INIT_AUDIO : 0)) < 0) return false;
    if (sound) {
        if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) return false;
        Mix_AllocateChannels(80);
        for (int channel = 0; channel < 80; ++channel) Mix_GroupChannel(channel, channel / 16);
    }
    if (!InitVideo()) return false;
    ResetArchives();
    RegisterStateControllers();
    RegisterMatchScenes();  // no menu scene: the run ends where the match hands over to it
    SetKeyboardSource(ScriptedKeyboard);
    SetFrameClock(&countingClock);
    return true;
}

void StopEngine() {
    SetFrameClock(nullptr);
    SetKeyboardSource(nullptr);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    ShutdownSystem();
    ResetEngineGlobals();
}

// The select.def entry whose definition is chars/<name>/<name>.def, or -1.
int EntryOf(const std::string& name) {
    const SelectDef& select = GetSelectDef();
    for (size_t i = 0; i < select.characterEntries.size(); ++i)
        if (select.IsCharacterEntry(static_cast<int>(i)) &&
            select.characterEntries[i].path == SelectCharacterPath(name))
            return static_cast<int>(i);
    return -1;
}

// harrier against kestrel, palettes 1 and 2, the first stage. False when either is
// missing from select.def.
bool ChooseFighters() {
    std::string path;
    if (!FindDataFile(path, "", "select.def")) return false;
    GetSelectDef().LoadFile(path);
    SelectionTables& s = GetSelection();
    s.selectedCharacter[0] = EntryOf("harrier");
    s.selectedCharacter[4] = EntryOf("kestrel");
    s.selectedPalette[0] = 1;
    s.selectedPalette[4] = 2;
    s.selectedStage = 0;
    return s.selectedCharacter[0] >= 0 && s.selectedCharacter[4] >= 0;
}

int Fail(const char* why) {
    std::fprintf(stderr, "e2e_driver: %s\n", why);
    return 2;
}

// One match run into `reportPath`. 0 when it ran.
int RunMatch(const std::string& folder, int gameType, int seed, int ticks, const std::string& reportPath) {
    if (!StartEngine(folder)) return Fail("the engine did not start");
    if (!ChooseFighters()) return Fail("select.def does not hold harrier and kestrel");
    run = MatchRun{};
    run.report = std::fopen(reportPath.c_str(), "w");
    if (!run.report) return Fail("cannot write the report");
    run.tickLimit = ticks;
    for (int player = 0; player < 2; ++player) run.scripts[player] = std::make_unique<KeyScript>(seed, player);
    ScriptNextKeys();
    SetGameType(gameType);
    SeedGameRandom(seed);
    SetFrameObserver(ObserveMatchFrame);
    SetNextScene(kSceneFight, 0);
    RunMainLoop();
    WriteMatchSummary();
    std::fclose(run.report);
    const int recorded = run.ticks;
    StopEngine();
    return recorded > 0 ? 0 : Fail("the match recorded no tick");
}

int MatchMode(int argc, char** argv) {
    if (argc < 7) return Fail("match needs: folder game-type seed ticks report [twice]");
    const std::string folder = argv[2];
    const int gameType = std::atoi(argv[3]), seed = std::atoi(argv[4]), ticks = std::atoi(argv[5]);
    const std::string report = argv[6];
    int result = RunMatch(folder, gameType, seed, ticks, report);
    if (result == 0 && argc > 7 && std::strcmp(argv[7], "twice") == 0)
        result = RunMatch(folder, gameType, seed, ticks, report + ".2");
    return result;
}

// ---- Network

// Waits up to 30 seconds of real time for the connection.
bool Connect(bool host, int port) {
    if ((host ? NetHost(port) : NetResolve("127.0.0.1", port)) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (NetPoll() == 0 && (host ? NetIsConnected() : NetIsClient())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int NetMode(int argc, char** argv) {
    if (argc < 7) return Fail("net needs: host|join folder port seed report");
    const bool host = std::strcmp(argv[2], "host") == 0;
    const std::string folder = argv[3];
    const int port = std::atoi(argv[4]), seed = std::atoi(argv[5]);
    if (!StartEngine(folder)) return Fail("the engine did not start");
    if (!ChooseFighters()) return Fail("select.def does not hold harrier and kestrel");
    SetGameType(kGameNetwork);
    if (!Connect(host, port)) return Fail("no connection");
    run = MatchRun{};
    run.report = std::fopen(argv[6], "w");
    if (!run.report) return Fail("cannot write the report");
    const int local = host ? 0 : 1;  // this machine's player plays key set 0
    run.scripts[local] = std::make_unique<KeyScript>(seed, local);
    run.keySets[local] = 0;
    ScriptNextKeys();
    SeedGameRandom(seed);
    SetFrameObserver(ObserveMatchFrame);
    SetNextScene(kSceneFight, 0);
    RunMainLoop();
    WriteMatchSummary();
    std::fclose(run.report);
    const int lastState = run.lastRoundState;
    StopEngine();
    return lastState >= kRoundStateLeave ? 0 : Fail("the match did not reach its end");
}

// ---- The whole program

// Memory is sampled at the sample frame and the last frame, and, like for like, on the
// first menu frame after a match when that frame shows the title (after enough demos the
// menu plays the intro instead, whose storyboard holds its own pictures): the first such
// visit from the sample frame on and the last one of the run.
struct GameRun {
    FILE* report = nullptr;
    int frameLimit = 0;
    int sampleFrame = 0;
    int frames = 0;
    int matches = 0;
    int titleVisits = 0;
    bool inMatch = false;
    MemoryUse sampled, last;
    MemoryUse firstTitle, lastTitle;
};
GameRun game;

bool ShowsTitle(const Scene& scene) {
    for (const auto& object : scene.Objects())
        if (dynamic_cast<const TitleScreen*>(object.get())) return true;
    return false;
}

bool ObserveGameFrame(Scene& scene) {
    ++game.frames;
    auto* fight = dynamic_cast<FightScene*>(&scene);
    if (fight && !game.inMatch) {
        ++game.matches;
        run.lastWins[0] = run.lastWins[1] = 0;
    }
    if (!fight && game.inMatch && game.frames >= game.sampleFrame && ShowsTitle(scene)) {
        game.lastTitle = CurrentMemoryUse();
        if (game.titleVisits++ == 0) game.firstTitle = game.lastTitle;
    }
    game.inMatch = fight != nullptr;
    if (fight && GetSceneParam() < kRoundStateMatchOver) CountWins(*fight);
    if (game.frames == game.sampleFrame) game.sampled = CurrentMemoryUse();
    if (game.frames < game.frameLimit) return true;
    game.last = CurrentMemoryUse();
    return false;
}

int GameMode(int argc, char** argv) {
    if (argc < 6) return Fail("game needs: folder frames sample-frame report");
    const std::string program = std::string(argv[2]) + "quellmoth";
    game.frameLimit = std::atoi(argv[3]);
    game.sampleFrame = std::atoi(argv[4]);
    game.report = std::fopen(argv[5], "w");
    if (!game.report) return Fail("cannot write the report");
    run = MatchRun{};
    RegisterStateControllers();
    RegisterMatchScenes();
    RegisterMenuScenes();
    SetKeyboardSource(ScriptedKeyboard);
    SetFrameClock(&countingClock);
    SetFrameObserver(ObserveGameFrame);
    char* args[] = {const_cast<char*>(program.c_str()), nullptr};
    const int result = GameMain(1, args);
    std::fprintf(game.report,
                 "summary result=%d frames=%d matches=%d side1_rounds=%d side2_rounds=%d "
                 "heap_at_sample=%zu heap_at_end=%zu resident_at_sample=%zu resident_at_end=%zu "
                 "title_visits=%d heap_first_title=%zu heap_last_title=%zu sanitizer_heap=%d\n",
                 result, game.frames, game.matches, run.decidedRounds[0], run.decidedRounds[1], game.sampled.heapBytes,
                 game.last.heapBytes, game.sampled.residentBytes, game.last.residentBytes, game.titleVisits,
                 game.firstTitle.heapBytes, game.lastTitle.heapBytes, SanitizerCountsHeap() ? 1 : 0);
    std::fclose(game.report);
    return game.frames == game.frameLimit ? 0 : Fail("the program ended before its last frame");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: e2e_driver match|net|game ...");
    const std::string mode = argv[1];
    if (mode == "match") return MatchMode(argc, argv);
    if (mode == "net") return NetMode(argc, argv);
    if (mode == "game") return GameMode(argc, argv);
    return Fail("unknown mode");
}
