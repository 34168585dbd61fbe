// Command.h -- one named input sequence of a command file, and its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a step waits for; kCommandStrict added means no other key of the same form may
// be in that frame.
enum CommandStepKind : int16_t {
    kCommandPress = 0,
    kCommandRelease = 1,
    kCommandHold = 2,
    kCommandStrict = 0x80,
    kCommandStrictPress = 0x80,
    kCommandStrictRelease = 0x81,
    kCommandStrictHold = 0x82,
};

struct CommandStep {
    int16_t kind = kCommandPress;  // CommandStepKind
    uint16_t count = 1;            // the element's number, 1 for none; release: charge ticks
    uint32_t keys = 0;             // InputBits: raw or facing-relative directions, buttons
};

// The step's kind without the strict flag.
constexpr int BaseStepKind(int kind) { return kind & ~kCommandStrict; }

struct Command {
    int16_t bufferTime = 1;  // ticks a recognised command stays active
    int16_t time = 15;       // ticks back from now within which every step must be found
    int16_t remaining = 0;   // ticks it still stays active; 0 when not active
    std::string name;
    std::vector<CommandStep> steps;  // in source order
};
