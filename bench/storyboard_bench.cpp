// Storyboard costs: a frame of ten full-screen layers over a clear colour (all four
// passes), and loading a file whose scenes each name a background.
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string FullScreenSprites() {
    PcxPicture picture;
    picture.width = 320;
    picture.height = 240;
    picture.pixels.resize(320 * 240);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint8_t>(i % 7);
    picture.palette.resize(256);
    for (int i = 0; i < 256; ++i) picture.palette[i] = {static_cast<uint8_t>(i), 40, static_cast<uint8_t>(255 - i)};
    SffArchive archive;
    SffSprite sprite;
    sprite.pcx = WritePcx(picture);
    archive.sprites.push_back(sprite);
    return WriteSpriteArchive(archive);
}

void BM_StoryboardTenLayerFrame(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SetTargetSurface(target);
    ResetRenderer();
    CreateRasterizer();
    TempDir dir;
    dir.Write("s.sff", FullScreenSprites());
    std::string text = "[SceneDef]\nspr = s.sff\n[Scene 0]\nend.time = 1000000\nclearcolor = 0, 0, 64\n";
    for (int i = 0; i < kStoryboardLayerCount; ++i) text += "layer" + std::to_string(i) + ".anim = 1\n";
    text += "[Begin Action 1]\n0, 0, 0, 0, -1\n";
    {
        Storyboard board;
        board.Load(dir.Write("sb.def", text));
        for (auto _ : state) {
            board.Update(0);
            for (int pass = 0; pass < 4; ++pass) board.Draw(target, pass);
        }
    }
    FreeRasterizer();
    SetTargetSurface(nullptr);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_StoryboardTenLayerFrame)->Unit(benchmark::kMillisecond);

// N scenes, each naming its own background of two element sections: the file and the
// load time both grow with N (per-scene time stays flat), rather than with N squared.
void BM_StoryboardLoadSceneBackgrounds(benchmark::State& state) {
    const int scenes = static_cast<int>(state.range(0));
    TempDir dir;
    dir.Write("s.sff", FullScreenSprites());
    std::string text = "[SceneDef]\nspr = s.sff\n";
    for (int i = 0; i < scenes; ++i) {
        const std::string name = "bg" + std::to_string(i);
        text += "[Scene " + std::to_string(i) + "]\nend.time = 10\nbg.name = " + name + "\n[" + name + "def]\n[" +
                name + " a]\nspriteno = 0, 0\nstart = 1, 2\n[" + name + " b]\ntype = dummy\n";
    }
    const std::string path = dir.Write("sb.def", text);
    for (auto _ : state) {
        Storyboard board;
        benchmark::DoNotOptimize(board.Load(path));
    }
    state.SetItemsProcessed(state.iterations() * scenes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StoryboardLoadSceneBackgrounds)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
