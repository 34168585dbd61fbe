// fuzz_storyboard.cpp -- storyboard files: reading, then a few frames of updates and
// drawing without a screen.
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/input/InputManager.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceStandardOutput();
    const std::string path = WriteScratchFile("storyboard.def", data, size);
    if (path.empty()) return 0;
    {
        Storyboard board;
        board.resultCode = 1;
        board.Load(path);
        for (int frame = 0; frame < 8; ++frame) {
            if (board.Update(0) != 0) break;
            for (int pass = 0; pass < 4; ++pass) board.Draw(nullptr, pass);
        }
    }
    RemoveScratchFile(path);
    return 0;
}
