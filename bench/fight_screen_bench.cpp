// Fight screen frame cost at 320x240: every bar, face, name, the time and a combo counter
// updated and drawn in all four passes, as the match does each frame; and the same
// updates alone.
#include "engine/actors/characters/Character.h"
#include "engine/match/screen/ComboElement.h"
#include "engine/match/screen/FaceElement.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/LifebarElement.h"
#include "engine/match/screen/NameElement.h"
#include "engine/match/screen/PowerbarElement.h"
#include "engine/match/screen/TimeElement.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "bench/support/SolidSprites.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The pictures' look: a blue palette, no transparent pixels.
constexpr SolidLook kLook = {{90, 160, 220}, false};

// The sprite numbers here must match those the Frame constructor writes to screen.sff, except
// 9000, 0, which is in the faces archive given to the characters. The life bars mirror each other
// about x = 160: one starts at 140 and runs 120 to the left, the other at 180 and runs 120 to the
// right. The long combo displaytime lets a count set once stay up for the run.
const char kFightDef[] =
    "[Files]\nsff = screen.sff\nfont1 = digits.fnt\n"
    "[Lifebar]\n"
    "p1.pos = 140, 12\np1.range.x = 0, -120\np1.bg0.spr = 10, 0\np1.bg0.offset = -130, 0\n"
    "p1.mid.spr = 11, 0\np1.mid.offset = -120, 2\np1.front.spr = 12, 0\np1.front.offset = -120, 2\n"
    "p2.pos = 180, 12\np2.range.x = 0, 120\np2.bg0.spr = 10, 0\np2.mid.spr = 11, 0\np2.mid.offset = 0, 2\n"
    "p2.front.spr = 12, 0\np2.front.offset = 0, 2\n"
    "[Powerbar]\n"
    "p1.pos = 20, 225\np1.range.x = 0, 90\np1.bg0.spr = 20, 0\np1.front.spr = 20, 0\n"
    "p1.counter.font = 1, 0, 0\np1.counter.offset = -10, 6\n"
    "p2.pos = 300, 225\np2.range.x = 0, -90\np2.bg0.spr = 20, 0\np2.front.spr = 20, 0\n"
    "p2.counter.font = 1, 0, 0\np2.counter.offset = 10, 6\n"
    "[Face]\np1.pos = 2, 2\np1.bg.spr = 30, 0\np1.face.spr = 9000, 0\np2.pos = 288, 2\np2.bg.spr = 30, 0\n"
    "p2.face.spr = 9000, 0\n"
    "[Name]\np1.pos = 40, 34\np1.name.font = 1, 0, 1\np2.pos = 280, 34\np2.name.font = 1, 0, -1\n"
    "[Time]\npos = 160, 24\nbg.spr = 40, 0\nbg.offset = -18, -20\ncounter.font = 1, 0, 0\n"
    "[Combo]\nstart.x = -40\ndisplaytime = 1000000\ncounter.pos = 10, 90\ncounter.font = 1, 0\n"
    "text.pos = 10, 90\ntext.text = Hits\ntext.font = 1, 0\n";

class Match : public FightScreenMatch {
public:
    // Appends to `out` without clearing it; the pointers stay owned by `players`.
    void CollectSidePlayers(std::vector<Character*>& out) const override {
        for (const auto& p : players) out.push_back(p.get());
    }
    int RoundTimer() const override { return timer; }
    uint32_t CombinedAssertFlags() const override { return 0; }
    std::vector<std::unique_ptr<Character>> players;
    int timer = 60 * 60;
};

// A loaded fight screen with every per-frame element of a one-on-one match.
struct Frame {
    Frame() {
        // The last argument 0 keeps a driver already chosen in the environment. SDL reads the
        // variable when video starts, so this must come before SDL_InitSubSystem.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        VideoSettings settings;
        settings.stretch = false;
        InitVideo(settings);
        // The screen's sprite and font files are written before Load, because the definition
        // refers to both by name.
        dir.Write("screen.sff", SolidSpriteFile({{10, 0, 130, 12}, {11, 0, 120, 8}, {12, 0, 120, 8}, {20, 0, 90, 6},
                                                 {30, 0, 30, 30}, {40, 0, 36, 24}},
                                                kLook));
        // The glyphs cover the digits, the combo text "Hits" and the names "A" and "B"; a new text
        // or name needs its characters added here.
        dir.Write("digits.fnt", SolidFont("0123456789oHitsAB", kLook));
        screen.Load(dir.Write("fight.def", kFightDef));
        faces.Load(dir.Write("face.sff", SolidSpriteFile({{9000, 0, 24, 24}}, kLook)), true);
        for (int k = 0; k < 2; ++k) {
            match.players.push_back(std::make_unique<Character>());
            Character& c = *match.players.back();
            c.id = 32 + k;
            c.teamSide = 1 + k;
            c.displayName = k ? "B" : "A";
            c.power = 1500;
            c.sprites = &faces;
        }
        elements.push_back(std::make_unique<LifebarElement>(screen, match, 1, kTeamSingle));
        elements.push_back(std::make_unique<LifebarElement>(screen, match, 2, kTeamSingle));
        elements.push_back(std::make_unique<PowerbarElement>(screen, match));
        elements.push_back(std::make_unique<FaceElement>(screen, match, 1, kTeamSingle));
        elements.push_back(std::make_unique<FaceElement>(screen, match, 2, kTeamSingle));
        elements.push_back(std::make_unique<NameElement>(screen, match, 1, kTeamSingle));
        elements.push_back(std::make_unique<NameElement>(screen, match, 2, kTeamSingle));
        elements.push_back(std::make_unique<TimeElement>(screen, match));
        auto combo = std::make_unique<ComboElement>(screen, match, 1);
        // The count is set once and Tick never changes it, so the same two digits are up
        // throughout.
        combo->SetCount(12);
        elements.push_back(std::move(combo));
    }
    // The elements were built on `screen` and `match` and go first, while both and the video are
    // still alive. SDL's video subsystem is shut down last, after what was set up on top of it.
    ~Frame() {
        elements.clear();
        ShutdownVideo();
        FreeRasterizer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Tick(int t) {
        // One player's life changes per tick, in turn, and the value drops by one every 7 ticks.
        // At t = 700 player 0 gets 1000 - 100 = 900. The remainder is at most 999, so life stays
        // between 1 and 1000 and nobody is ever at zero; at t = 7000 it is back to 1000.
        match.players[t % 2]->life = 1000 - (t / 7) % 1000;
        // The timer counts down to 0 and then restarts at 3600, so it never goes negative however
        // long the benchmark runs.
        match.timer = match.timer > 0 ? match.timer - 1 : 3600;
        for (const auto& e : elements) e->Update(0);
    }

    // Members are destroyed in reverse order, so the folder declared first outlives everything
    // loaded from it.
    TempDir dir;
    FightScreen screen;
    SpriteArchive faces;
    Match match;
    std::vector<std::unique_ptr<GameObject>> elements;
};

void BM_FightScreenFrame(benchmark::State& state) {
    Frame frame;
    int t = 0;
    for (auto _ : state) {
        frame.Tick(t++);
        // Each pass goes through all elements before the next begins, and each element is offered
        // all four passes.
        for (int pass = 0; pass < 4; ++pass) {
            for (const auto& e : frame.elements) e->Draw(GetTargetSurface(), pass);
        }
    }
    // kIsRate divides the iteration count by the elapsed time, which turns it into frames per
    // second.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FightScreenFrame)->Unit(benchmark::kMicrosecond);

// Runs the same Tick sequence from t = 0, so the difference from BM_FightScreenFrame is the cost
// of drawing.
void BM_FightScreenUpdatesOnly(benchmark::State& state) {
    Frame frame;
    int t = 0;
    for (auto _ : state) frame.Tick(t++);
}
BENCHMARK(BM_FightScreenUpdatesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
