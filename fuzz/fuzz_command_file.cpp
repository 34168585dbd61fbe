// Fuzz target: command files from arbitrary bytes, then a few ticks of recognition on
// input frames taken from the same bytes.
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/commands/CommandLexer.h"
#include "engine/platform/input/InputManager.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Plays the input's bytes as frames, two bytes a frame (directions and buttons).
class BytesInput : public InputDevice {
public:
    BytesInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Read(int) override {
        if (size_ == 0) return 0;
        uint32_t low = data_[at_++ % size_];
        uint32_t high = data_[at_++ % size_];
        return (low | high << 8) & 0x13FFu;
    }
    bool IsLocal() const override { return true; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    CommandFile commands;
    commands.ReadLines(stream);
    SDL_RWclose(stream);
    commands.BuildCommandIndex();
    for (const auto& command : commands.commandList) commands.CompileStep(command->name);

    ResetInputManager();
    InputManager& input = GetInputManager();
    input.SetInputDevice(size % 2, std::make_unique<BytesInput>(data, size));
    commands.playerIndex = static_cast<int>(size % 2);
    for (int tick = 0; tick < 40; ++tick) {
        input.Poll();
        commands.MatchCommands(tick % 5 == 0 ? -1 : 1);
    }
    ResetInputManager();
    return 0;
}
