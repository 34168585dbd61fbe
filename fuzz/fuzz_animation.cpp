// The animation file grammar on arbitrary bytes (split into lines), then the actions
// played for a few ticks.
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Feeds the bytes line by line to one AnimationSet, then has a single AnimPlayer run each
// resulting action for 20 ticks, with query results dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AnimationSet set;
    std::string line;
    // The extra pass at i == size ends a last line without a newline; "a\r\nb" gives "a" and "b",
    // the empty piece between being skipped.
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n' || data[i] == '\r') {
            if (!line.empty()) set.ParseLine(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    AnimPlayer player;
    for (const auto& action : set.actions) {
        player.SetActionAt(action.get(), 3);
        for (int t = 0; t < 20; ++t) {
            player.Tick();
            player.SyncDisplayedElement();
            player.ElementAtTime(t * 1000003);
            player.CompareElementTime(t % 5, t, t % 7);
            player.TimeSinceElementStart(t % 4);
            player.ImageNumber();
        }
    }
    return 0;
}
