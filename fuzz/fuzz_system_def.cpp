// fuzz_system_def.cpp -- screen pack definitions: the lines into the map and the trees,
// then the title screen's settings read from them, a few frames and a draw without a
// screen.
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Music would wait on the mixer for every input: leave it out.
void DropMusicKeys(SystemDef& def) {
    for (auto it = def.entries.begin(); it != def.entries.end();) {
        const std::string& key = it->first;
        const bool music = key.size() >= 6 && (key[0] | 0x20) == 'm' && (key[1] | 0x20) == 'u' &&
                           (key[2] | 0x20) == 's' && (key[3] | 0x20) == 'i' && (key[4] | 0x20) == 'c' && key[5] == '@';
        it = music ? def.entries.erase(it) : ++it;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SystemDef def;
    def.ReadTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
    DropMusicKeys(def);
    ResetTitleScreenMemory();
    {
        TitleScreen title;
        title.Load(def);
        for (int frame = 0; frame < 4; ++frame) {
            title.Update(0);
            for (int pass = 0; pass < 4; ++pass) title.Draw(nullptr, pass);
        }
    }
    return 0;
}
