// InputState.h -- one player's 32-bit input word and its per-frame derived bits.
#pragma once

#include <cstdint>

// Bits of one player's 32-bit input state. The composite directions (0x10000 and above)
// are added by InputState::Update and are stated for a player facing right.
enum InputBits : uint32_t {
    kInputUp = 0x1,
    kInputDown = 0x2,
    kInputLeft = 0x4,   // back when facing right
    kInputRight = 0x8,  // forward when facing right
    kInputY = 0x10,
    kInputA = 0x20,
    kInputX = 0x40,
    kInputB = 0x80,
    kInputZ = 0x100,
    kInputC = 0x200,
    kInputStart = 0x1000,    // button s: the twelfth key of a key set
    kInputCapture = 0x2000,  // screenshot
    kInputEscape = 0x4000,
    kInputDirU = 0x10000,   // up alone
    kInputDirD = 0x20000,   // down alone
    kInputDirF = 0x40000,   // forward alone
    kInputDirB = 0x80000,  // back alone
    kInputDirUF = 0x100000,
    kInputDirUB = 0x200000,
    kInputDirDF = 0x400000,
    kInputDirDB = 0x800000,
    kInputStored = 0x80000000u,  // set in every stored state; exactly this: no input yet
};

// The bits a fighter plays with: directions, the seven buttons, start and Escape. Input
// that arrives from a network peer is cut to these, so a peer never drives the capture.
constexpr uint32_t kInputPlayMask = 0x3FFu | kInputStart | kInputEscape;

// The composite direction bit for the four direction bits of `raw` (0 when those bits
// name no single direction or diagonal, such as left with right).
uint32_t CompositeDirectionBit(uint32_t raw);

// `bits` turned round for a player facing `facing`: for -1 left and right, F and B,
// UF and UB, DF and DB trade places; every other bit stays. Other facings: unchanged.
constexpr uint32_t RemapFacingBits(uint32_t bits, int facing) {
    if (facing != -1) return bits;
    // Each pair is a bit and the one above it: left/right, F/B, UF/UB, DF/DB.
    constexpr uint32_t kLow = kInputLeft | kInputDirF | kInputDirUF | kInputDirDF;
    constexpr uint32_t kHigh = kLow << 1;
    static_assert(kHigh == (kInputRight | kInputDirB | kInputDirUB | kInputDirDB), "pairs sit side by side");
    return (bits & ~(kLow | kHigh)) | ((bits & kLow) << 1) | ((bits & kHigh) >> 1);
}

// The values of one player's input in one frame, as the history keeps them.
struct InputRecord {
    int32_t facing = 1;  // 1 right, -1 left
    uint32_t current = 0;
    uint32_t changed = 0;
    uint32_t pressed = 0;   // newly down this frame
    uint32_t released = 0;  // newly up this frame
    uint32_t previous = 0;
};

// One player's input of the current frame.
class InputState {
public:
    virtual ~InputState() = default;

    // Takes this frame's raw state: adds its composite direction, derives changed,
    // pressed and released against the last frame, and sets kInputStored in all five
    // values. Returns the new current state.
    virtual uint32_t Update(uint32_t raw);

    // `bits` turned round for this state's facing.
    uint32_t RemapFacingBits(uint32_t bits) const { return ::RemapFacingBits(bits, facing); }

    // A copy of the values for the history.
    InputRecord Record() const { return {facing, current, changed, pressed, released, previous}; }

    int facing = 1;  // 1 right, -1 left; written by the command recognizer of this side
    uint32_t current = 0;
    uint32_t changed = 0;
    uint32_t pressed = 0;   // newly down this frame
    uint32_t released = 0;  // newly up this frame
    uint32_t previous = 0;
};
