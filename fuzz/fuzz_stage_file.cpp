// fuzz_stage_file.cpp -- a stage loaded from its definition file, with the sprite file
// the definition names beside it, then built, ticked and drawn.
//
// Input: a u16 length of the definition, the definition, then the sprite file, which is
// written as "stage.sff" beside the definition "stage.def".
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

SDL_Surface* Target() {
    static SDL_Surface* target = [] {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        CreateRasterizer();
        return s;
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SilenceStandardOutput();
    size_t defSize = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (defSize > size) defSize = size;
    const std::string def = WriteScratchFile("stage.def", data, defSize);
    const std::string sprites = WriteScratchFile("stage.sff", data + defSize, size - defSize);
    if (!def.empty() && !sprites.empty()) {
        ResetRenderer();
        SetTargetSurface(Target());
        BackgroundSet stage;
        if (stage.LoadStage(def, kBgBuildAll) == 0) {
            stage.ResetCamera();
            for (int tick = 0; tick < 2; ++tick) {
                stage.Update(0);
                stage.UpdateCamera();
                for (int pass = 0; pass < 4; ++pass) stage.Draw(Target(), pass);
            }
            stage.GetZOffset();
        }
    }
    RemoveScratchFile(def);
    RemoveScratchFile(sprites);
    return 0;
}
