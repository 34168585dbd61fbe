// Bundled stage costs: one frame of each stage that makecontent writes into data/stages
// (element and controller update, then the clear colour, back and front passes) while
// the camera sweeps from bound to bound, on the 320x240 screen and on a 640x480 one.
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const char* const kStageNames[] = {"dune", "quay"};

void BM_BundledStageFrame(benchmark::State& state) {
    const std::string name = kStageNames[state.range(0)];
    const int width = static_cast<int>(state.range(1));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    VideoSettings settings;
    settings.width = width;
    settings.height = width * 3 / 4;
    settings.stretch = false;
    if (!InitVideo(settings)) {
        state.SkipWithError("no video");
        return;
    }
    {
        BackgroundSet stage;
        if (stage.LoadStage(QM_SOURCE_DIR "/data/stages/" + name + ".def", kBgBuildAll) != 0 || !stage.sprites) {
            state.SkipWithError("the bundled stage is missing: build the content first");
        } else {
            const float left = stage.GetFloat("Camera", "boundleft", 0, 0);
            const float right = stage.GetFloat("Camera", "boundright", 0, 0);
            int tick = 0;
            for (auto _ : state) {
                stage.Update(0);
                GetCamera().x = left + (right - left) * 0.5f * (1.0f + std::sin(tick++ * 0.01f));
                for (int pass : {0, 1, 3}) stage.Draw(GetTargetSurface(), pass);
            }
            state.SetLabel(name + " " + std::to_string(width) + "x" + std::to_string(settings.height));
        }
    }
    ShutdownVideo();
    FreeRasterizer();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(BM_BundledStageFrame)->ArgsProduct({{0, 1}, {320, 640}})->Unit(benchmark::kMicrosecond);
