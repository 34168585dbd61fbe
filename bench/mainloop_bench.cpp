// One frame of the main loop with 300 objects that do no work of their own: input
// poll, update, sort by priority, four draw passes, post-frame, and a present without
// a window.
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/Scene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class IdleObject : public GameObject {
public:
    int Update(int) override { return 0; }
    int Draw(SDL_Surface*, int) override { return 0; }
};

class BenchScene : public Scene {
public:
    int OnEvent(int) override { return 0; }
    int Init(int) override { return 0; }
    void Finish() override {}
};

void BM_MainLoopFrame(benchmark::State& state) {
    GetEngineSettings().speedup = true;  // pacing would only wait
    BenchScene scene;
    scene.sortByPriority = true;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* object = scene.AddObject(std::make_unique<IdleObject>());
        object->SetPriority((i * 7919) % 97);  // mixed priorities with many ties
    }
    for (auto _ : state) benchmark::DoNotOptimize(RunFrame(scene));
    ResetEngineSettings();
}
BENCHMARK(BM_MainLoopFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
