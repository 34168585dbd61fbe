// match_bench.cpp -- whole match frames: FightScene::Update and Draw at 320x240 on the
// dummy video driver, as the main loop runs them with Speedup on.
//
// The content is made here: two characters whose states (a walk and an idle loop that
// reads a few triggers every tick) the ravelbind program compiles in-process, a stage of
// three layers (a tiled floor, a parallax-free sky and an animated element), and a fight
// screen with life and power bars, faces, names and the timer. The round timer is
// infinite, so the fight never ends. Goals: at least 4,000 frames a second for one on
// one, and 500 for the crowded match (two Simul pairs, 50 helpers, 50 flying objects of
// the projectile kind and 500 explods).
#include "bench/support/QuietConverter.h"
#include "bench/support/SolidSprites.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pictures' look: a blue palette, one transparent pixel each, as real sprites have.
constexpr SolidLook kLook = {{120, 140, 200}, true};
// Both fonts of the fight screen are made from this one set. It must hold every character the
// screen prints, including the letters of "Alpha" and "Beta".
constexpr char kFontCharacters[] = "0123456789oABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// State 0 walks at 1 for ticks 0 to 29 of every 60 and at -1 for ticks 30 to 59, so the character
// ends each cycle about where it began and does not drift to the stage edge. Variable 1 counts up
// on every tick with anim 0 and life left. State 190 has a trigger that always holds, so it goes
// straight on to state 0.
const char kStates[] =
    "[Statedef 0]\ntype = S\nphysics = S\nanim = 0\nctrl = 1\n"
    "[State 0, walk]\ntype = VelSet\ntrigger1 = time % 60 < 30 && ctrl\nx = 1\n"
    "[State 0, back]\ntype = VelSet\ntrigger1 = time % 60 >= 30 && statetype = S\nx = -1\n"
    "[State 0, count]\ntype = VarAdd\ntrigger1 = anim = 0 && life > 0\nv = 1\nvalue = 1\n"
    "[Statedef 190]\ntype = S\nanim = 0\n"
    "[State 190, go]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n";

// The sprites 0,0, 1,0, 2,0 and 2,1 must be in the stage.sff the constructor writes. The sky is
// 320 wide and starts at -160, so x = 0 is the middle of the screen. The floor starts at y = 170
// and its sprite is 70 high, which reaches 240, the bottom of the frame.
const char kStage[] =
    "[Info]\nname = \"Bench\"\n[Camera]\nboundleft = -150\nboundright = 150\n"
    "[PlayerInfo]\np1startx = -70\np2startx = 70\n[StageInfo]\nzoffset = 200\n"
    "[BGdef]\nspr = stage.sff\n"
    "[BG sky]\ntype = normal\nspriteno = 0, 0\nstart = -160, 0\ndelta = 0.2, 0\n"
    "[BG floor]\ntype = normal\nspriteno = 1, 0\nstart = 0, 170\ndelta = 1, 1\ntile = 1, 0\n"
    "[BG flag]\ntype = anim\nactionno = 10\nstart = 60, 90\ndelta = 0.8, 1\n"
    "[Begin Action 10]\n2, 0, 0, 0, 4\n2, 1, 0, 0, 4\n";

// The Simul section gives each side a second bar, 10 pixels below the first (y = 22 against 12),
// for the pairs of the crowded match. Sprite 9000, 0 comes from the characters' own files, while
// the others must be in screen.sff.
const char kFightDef[] =
    "[Files]\nsff = screen.sff\nfont1 = f.fnt\nfont2 = f.fnt\n"
    "[Lifebar]\n"
    "p1.pos = 140, 12\np1.range.x = 0, -120\np1.bg0.spr = 10, 0\np1.bg0.offset = -130, 0\n"
    "p1.mid.spr = 11, 0\np1.mid.offset = -120, 2\np1.front.spr = 12, 0\np1.front.offset = -120, 2\n"
    "p2.pos = 180, 12\np2.range.x = 0, 120\np2.bg0.spr = 10, 0\np2.mid.spr = 11, 0\np2.mid.offset = 0, 2\n"
    "p2.front.spr = 12, 0\np2.front.offset = 0, 2\n"
    "[Simul Lifebar]\n"
    "p1.pos = 140, 12\np1.range.x = 0, -120\np1.front.spr = 12, 0\n"
    "p3.pos = 140, 22\np3.range.x = 0, -120\np3.front.spr = 12, 0\n"
    "p2.pos = 180, 12\np2.range.x = 0, 120\np2.front.spr = 12, 0\n"
    "p4.pos = 180, 22\np4.range.x = 0, 120\np4.front.spr = 12, 0\n"
    "[Powerbar]\n"
    "p1.pos = 20, 225\np1.range.x = 0, 90\np1.bg0.spr = 20, 0\np1.front.spr = 20, 0\n"
    "p1.counter.font = 1, 0, 0\np1.counter.offset = -10, 6\n"
    "p2.pos = 300, 225\np2.range.x = 0, -90\np2.bg0.spr = 20, 0\np2.front.spr = 20, 0\n"
    "p2.counter.font = 1, 0, 0\np2.counter.offset = 10, 6\n"
    "[Face]\np1.pos = 2, 2\np1.bg.spr = 30, 0\np1.face.spr = 9000, 0\np2.pos = 288, 2\np2.bg.spr = 30, 0\n"
    "p2.face.spr = 9000, 0\n"
    "[Name]\np1.pos = 40, 34\np1.name.font = 1, 0, 1\np2.pos = 280, 34\np2.name.font = 1, 0, -1\n"
    "[Time]\npos = 160, 24\nbg.spr = 40, 0\nbg.offset = -18, -20\ncounter.font = 1, 0, 0\n"
    "[Round]\nmatch.wins = 2\n";

// `folder` names both the directory and the .def file inside it, and select.def later lists the
// character by that same word. The remaining files have fixed names, which the .def text must
// match.
void WriteCharacter(const TempDir& dir, const std::string& folder, const std::string& name) {
    const std::string base = "chars/" + folder + "/";
    dir.Write(base + folder + ".def", "[Info]\nname = \"" + name + "\"\n[Files]\ncmd = c.cmd\ncns = c.cns\n"
                                      "st = c.st\nstcommon = common.cns\nsprite = c.sff\nanim = c.air\n");
    dir.Write(base + "c.cmd", "; no commands\n");
    dir.Write(base + "c.cns", "[Data]\nlife = 1000\npower = 3000\n[Size]\nxscale = 1\nyscale = 1\n"
                              "ground.back = 15\nground.front = 16\nheight = 60\n");
    dir.Write(base + "c.st", kStates);
    dir.Write(base + "common.cns", "; none\n");
    dir.Write(base + "c.air", "[Begin Action 0]\n0, 0, 0, 0, 5\n0, 1, 0, 0, 5\n");
    // The two 40x80 pictures have their axis at 20, 80, the middle of the bottom edge, so the
    // character stands on its position. They are the two elements of action 0 in c.air; 9000, 0 is
    // the face the fight screen asks for.
    dir.Write(base + "c.sff", SolidSpriteFile({{0, 0, 40, 80, 20, 80}, {0, 1, 40, 80, 20, 80}, {9000, 0, 24, 24}}, kLook));
}

// Has the projectile kind but does no work, so what it adds to a frame is the scene's own handling
// of one more object.
class Flying : public GameObject {
public:
    Flying() { SetKind(kKindProjectile); }
    int Update(int) override { return 0; }
    int Draw(SDL_Surface*, int) override { return 0; }
};

// A game folder, the globals a match reads, and a match started on them.
struct BenchMatch {
    // The order matters: files are written before they are compiled or loaded, and the
    // configuration, selection and team setup are filled in before scene.Init starts the match
    // from them.
    explicit BenchMatch(bool crowded) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        VideoSettings settings;
        settings.stretch = false;
        InitVideo(settings);
        RegisterStateControllers();
        GetEngineSettings().speedup = true;
        dir.Write("data/core.cns", "; none\n");
        WriteCharacter(dir, "a", "Alpha");
        WriteCharacter(dir, "b", "Beta");
        // Compiles the sources just written. If the first conversion fails the second is not
        // tried; the result is kept in `ok`, and RunFrames reports it instead of timing a broken
        // match.
        ok = ConvertInFolder(dir.Path(), "a", "chars/a/a.bin") && ConvertInFolder(dir.Path(), "b", "chars/b/b.bin");
        dir.Write("stages/bench.def", kStage);
        dir.Write("stages/stage.sff", SolidSpriteFile({{0, 0, 320, 160}, {1, 0, 64, 70}, {2, 0, 30, 20}, {2, 1, 30, 20}}, kLook));
        dir.Write("data/fight.def", kFightDef);
        dir.Write("data/screen.sff", SolidSpriteFile({{10, 0, 130, 12}, {11, 0, 120, 8}, {12, 0, 120, 8}, {20, 0, 90, 6},
                                                      {30, 0, 30, 30}, {40, 0, 36, 24}},
                                                     kLook));
        dir.Write("data/f.fnt", SolidFont(kFontCharacters, kLook));
        dir.Write("data/select.def", "[Characters]\na\nb\n[ExtraStages]\nstages/bench.def\n");
        SetBaseDirectory(BackslashSeparated(dir.Path()) + "quellmoth");
        // The section line must come first, so that the Time line after it is read as part of
        // [Options].
        GetConfig().ParseLine("[Options]");
        GetConfig().ParseLine("Time = 0");  // the fight never ends
        GetSelectDef().LoadFile(dir.Path() + "data/select.def");
        SelectionTables& s = GetSelection();
        // Slots 0 and 1 are the first side and take character 0, Alpha; slots 4 and 5 are the
        // second side and take character 1, Beta. The numbers follow the order in select.def. The
        // second slot of each side is filled in both modes, though only the Simul pairs need it.
        for (int slot : {0, 1, 4, 5}) {
            s.selectedCharacter[slot] = slot < 4 ? 0 : 1;
            s.selectedPalette[slot] = 1;
        }
        s.selectedStage = 0;
        if (crowded) {
            GetTeamSetup(1) = TeamSetup{kTeamSimul, 2, 0};
            GetTeamSetup(2) = TeamSetup{kTeamSimul, 2, 0};
        }
        SetGameType(crowded ? kGameTeamVersus : kGameVersus);
        SetNextScene(2, 0);
        scene.Init(0);
        // Crowd needs the four players that Init creates for two Simul pairs, so it runs after
        // Init and only in the crowded match.
        if (crowded) Crowd();
        // Past the announcements, into the fight.
        for (int i = 0; i < 200 && GetSceneParam() != kRoundStateFighting; ++i) Frame();
        // The warm-up stops after at most 200 frames, so a match that never reaches the fight ends
        // with `ok` false rather than looping forever.
        ok = ok && GetSceneParam() == kRoundStateFighting;
    }
    // The scene finishes first, while the tables, renderer and video it uses are still there. The
    // global tables are then reset because the benchmarks share one process, and the next match
    // must not inherit this one's setup.
    ~BenchMatch() {
        scene.Finish();
        ResetSelectDef();
        ResetSelection();
        ResetConfig();
        ResetBaseDirectory();
        ShutdownVideo();
        FreeRasterizer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Crowd() {
        for (int i = 0; i < 50; ++i) {
            // The 50 helpers are dealt out in turn, 13 each to players 0 and 1 and 12 each to
            // players 2 and 3. They stand 4 apart from x = -100 to 96; helper 10 gets 40 - 100 =
            // -60.
            std::unique_ptr<Character> helper = scene.GetPlayer(i % 4)->MakeHelper();
            helper->pos.x = static_cast<float>(i * 4 - 100);
            scene.AddObject(std::move(helper));
        }
        for (int i = 0; i < 50; ++i) scene.AddObject(std::make_unique<Flying>());
        for (int i = 0; i < 500; ++i) {
            auto explod = std::make_unique<Explod>();
            // Each player becomes the parent of 125 explods. As 4 and 7 share no factor, every
            // player has explods of all seven ids, 0 to 6.
            explod->parent = ObjectHandle(scene.GetPlayer(i % 4));
            explod->explodId = i % 7;
            scene.AddObject(std::move(explod));
        }
    }
    // One frame without the input poll or the present, so neither is part of the measured time.
    void Frame() {
        scene.Update(1);
        ClearSourceSprite();
        scene.Draw(GetTargetSurface());
        scene.PostFrame(1);
    }

    // Declared before the scene and so destroyed after it: the game folder exists for as long as
    // the scene does.
    TempDir dir;
    FightScene scene;
    bool ok = false;
};

// Building the match and its warm-up frames happen before the loop and are not timed. The goals in
// the header amount to 250 microseconds a frame for one on one (1,000,000 / 4,000) and 2,000 for
// the crowded match.
void RunFrames(benchmark::State& state, bool crowded) {
    BenchMatch match(crowded);
    if (!match.ok) {
        state.SkipWithError("the match content did not build or the fight did not start");
        return;
    }
    for (auto _ : state) match.Frame();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MatchFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// Crowd adds 600 objects to the four players before the warm-up, so they have already been through
// those frames when timing starts.
void BM_CrowdedMatchFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_CrowdedMatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
