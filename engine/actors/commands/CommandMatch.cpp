// CommandMatch.cpp -- per-tick command recognition against the input history.
#include "engine/actors/commands/CommandFile.h"

#include "engine/platform/input/InputManager.h"

namespace {

// This tick's words are cut to directions, buttons, s, capture and the composites.
constexpr uint32_t kTickMask = 0xFF33FFu;

// A strict step allows no other key of the form it is written in: raw directions with
// buttons, composite directions with buttons, or buttons alone.
bool StrictEquals(uint32_t keys, uint32_t word) {
    if (keys & 0xFu) return (word & 0x33FFu) == keys;
    if (keys & 0xFF0000u) return (word & 0xFF33F0u) == keys;
    return (word & 0x33F0u) == keys;
}

bool KeysIn(uint32_t keys, uint32_t word, bool strict) {
    return strict ? StrictEquals(keys, word) : (word & keys) == keys;
}

// The charge of a release step: its keys held in the count - 1 frames from two frames
// before the release, every one of them inside the window.
bool ChargeHeld(const CommandStep& step, int player, int framesBack, int window, bool strict) {
    const InputManager& input = GetInputManager();
    for (int i = framesBack + 2, left = step.count - 1; left > 0; ++i, --left) {
        if (i + 1 >= window) return false;
        if (!KeysIn(step.keys, input.Held(player, i), strict)) return false;
    }
    return true;
}

}  // namespace

int CommandSearchWindow(int time) {
    return time < InputManager::kHistoryLength ? time : InputManager::kHistoryLength;
}

bool MatchCommandStep(const CommandStep& step, int player, int framesBack, int window) {
    const InputManager& input = GetInputManager();
    const bool strict = (step.kind & kCommandStrict) != 0;
    switch (BaseStepKind(step.kind)) {
        case kCommandPress: return KeysIn(step.keys, input.Pressed(player, framesBack), strict);
        case kCommandHold: return KeysIn(step.keys, input.Held(player, framesBack), strict);
        case kCommandRelease:
            if (!KeysIn(step.keys, input.Released(player, framesBack), strict)) return false;
            return ChargeHeld(step, player, framesBack, window, strict);
        default: return false;
    }
}

// The last step must happen this tick; each earlier step is then searched for going
// back in time from the frame its follower matched at (a release from that frame, any
// other step from the frame before it), inside the window.
bool CommandFile::Recognise(const Command& command, int player) const {
    const int window = CommandSearchWindow(command.time);
    const std::vector<CommandStep>& steps = command.steps;
    if (!MatchCommandStep(steps.back(), player, 0, window)) return false;
    int matched = 0;
    for (size_t s = steps.size() - 1; s-- > 0;) {
        const CommandStep& step = steps[s];
        int frame = BaseStepKind(step.kind) == kCommandRelease ? matched : matched + 1;
        while (frame < window && !MatchCommandStep(step, player, frame, window)) ++frame;
        if (frame >= window) return false;
        matched = frame;
    }
    return true;
}

void CommandFile::MatchCommands(int facing) {
    InputManager& input = GetInputManager();
    const int player = playerIndex == 1 ? 1 : 0;
    input.State(player).facing = facing;
    const uint32_t words[kIndexGroupCount] = {input.Pressed(player, 0) & kTickMask,
                                              input.Released(player, 0) & kTickMask,
                                              input.Held(player, 0) & kTickMask};
    for (int group = 0; group < kIndexGroupCount; ++group) {
        for (int bit = 0; bit < kIndexBitCount; ++bit) {
            if ((words[group] & (1u << bit)) == 0) continue;
            for (Command* command : IndexList(group, bit)) {
                if (command->remaining > 0) continue;
                if (Recognise(*command, player)) command->remaining = command->bufferTime;
            }
        }
    }
    activeNames.clear();
    for (const auto& command : commandList) {
        if (command->remaining <= 0) continue;
        activeNames.push_back(command->name);
        --command->remaining;
    }
}
