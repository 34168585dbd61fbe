// fuzz_stage_file.cpp -- a stage loaded from its definition file, with the sprite file
// the definition names beside it, then built, ticked and drawn.
//
// Input: a u16 length of the definition, the definition, then the sprite file, which is
// written as "stage.sff" beside the definition "stage.def".
#include "engine/match/stage/BackgroundSet.h"
#include "fuzz/FuzzStage.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StageInput in;
    if (!SplitStageInput(data, size, in)) return 0;
    SilenceStandardOutput();
    const std::string def = WriteScratchFile("stage.def", in.def, in.defSize);
    const std::string sprites = WriteScratchFile("stage.sff", in.sprites, in.spritesSize);
    if (!def.empty() && !sprites.empty()) {
        PrepareStageDraw();
        BackgroundSet stage;
        if (stage.LoadStage(def, kBgBuildAll) == 0) {
            stage.ResetCamera();
            TickAndDrawStage(stage, 2);
        }
    }
    RemoveScratchFile(def);
    RemoveScratchFile(sprites);
    return 0;
}
