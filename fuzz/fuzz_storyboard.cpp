// fuzz_storyboard.cpp -- storyboard files: reading, then a few frames of updates and
// drawing into a software surface. A sprite file "s.sff" (sprites 0,0, 0,1, 1,0 and
// 9000,0) lies beside the input, so a file that names it draws its layers and
// backgrounds.
#include "content/formats/PcxWriter.h"
#include "content/formats/SpriteArchiveWriter.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/input/InputManager.h"
#include "fuzz/FuzzStage.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace {

void WriteSpriteFile() {
    static const bool written = [] {
        SffArchive archive;
        const int numbers[][2] = {{0, 0}, {0, 1}, {1, 0}, {9000, 0}};
        for (const auto& n : numbers) {
            PcxPicture p;
            p.width = 7;
            p.height = 5;
            p.pixels.assign(35, static_cast<uint8_t>(1 + n[1]));
            p.palette.assign(256, {120, 200, 60});
            SffSprite sprite;
            sprite.group = n[0];
            sprite.image = n[1];
            sprite.axisX = 3;
            sprite.axisY = 2;
            sprite.pcx = WritePcx(p);
            archive.sprites.push_back(sprite);
        }
        const std::string bytes = WriteSpriteArchive(archive);
        return !WriteScratchFile("s.sff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).empty();
    }();
    (void)written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceStandardOutput();
    WriteSpriteFile();
    const std::string path = WriteScratchFile("storyboard.def", data, size);
    if (path.empty()) return 0;
    {
        Storyboard board;
        board.resultCode = 1;
        board.Load(path);
        for (int frame = 0; frame < 8; ++frame) {
            if (board.Update(0) != 0) break;
            PrepareStageDraw();
            for (int pass = 0; pass < 4; ++pass) board.Draw(StageDrawTarget(), pass);
        }
    }
    RemoveScratchFile(path);
    return 0;
}
