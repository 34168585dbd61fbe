// fuzz_storyboard.cpp -- storyboard files: reading, then a few frames of updates and
// drawing without a screen.
#include "compat/OsFile.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/input/InputManager.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_storyboard_" + std::to_string(getpid()) + ".def";
    FILE* file = OsOpenFile(path, "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Storyboard board;
    board.resultCode = 1;
    board.Load(path);
    for (int frame = 0; frame < 8; ++frame) {
        if (board.Update(0) != 0) break;
        for (int pass = 0; pass < 4; ++pass) board.Draw(nullptr, pass);
    }
    return 0;
}
