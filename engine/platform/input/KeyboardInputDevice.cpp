// KeyboardInputDevice.cpp -- key sets, the delay ring and the control keys.
#include "engine/platform/input/KeyboardInputDevice.h"

#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/system/MatchControlHooks.h"

#include <SDL_keysym.h>

namespace {

// Turns the local keyboard into a player's input bits and works the engine's control keys along
// the way. A read looks at the keyboard once, handles Alt+Enter, collects the raw bits of its key
// set, runs the control keys if a match is on, and passes the raw bits through a delay ring. The
// control key state is shared between devices: the first read to see a key go down records it, so
// a second device reading the same keys in that frame finds nothing new.
constexpr KeyboardKeySet kKeySets[2] = {
    {{{kInputUp, SDLK_UP},
      {kInputDown, SDLK_DOWN},
      {kInputLeft, SDLK_LEFT},
      {kInputRight, SDLK_RIGHT},
      {kInputA, SDLK_z},
      {kInputB, SDLK_x},
      {kInputC, SDLK_c},
      {kInputX, SDLK_a},
      {kInputY, SDLK_s},
      {kInputZ, SDLK_d},
      {kInputCapture, SDLK_q},
      {kInputStart, SDLK_w}}},
    {{{kInputUp, SDLK_KP8},
      {kInputDown, SDLK_KP2},
      {kInputLeft, SDLK_KP4},
      {kInputRight, SDLK_KP6},
      {kInputA, SDLK_NUMLOCK},
      {kInputB, SDLK_KP_DIVIDE},
      {kInputC, SDLK_KP_MULTIPLY},
      {kInputX, SDLK_KP_MINUS},
      {kInputY, SDLK_KP_PLUS},
      {kInputZ, SDLK_KP_ENTER},
      {kInputCapture, SDLK_PAGEUP},
      {kInputStart, SDLK_PAGEDOWN}}},
};

// Control flags of one read.
enum ControlFlag {
    kFlagBars = 0x1,     // Ctrl+L
    kFlagPause = 0x2,    // Pause or F11
    kFlagStep = 0x4,     // Scroll Lock
    kFlagClsn = 0x8,     // Ctrl+C
    kFlagDebug = 0x10,   // Ctrl+D
};

constexpr int kRepeatStart = 30;  // reads before Scroll Lock first repeats
constexpr int kRepeatFloor = 10;  // the threshold shrinks while above this
constexpr int kRepeatShrink = 6;

KeyboardControlState controls;
FullScreenToggle fullScreenToggle = nullptr;

bool CtrlHeld(const KeyboardView& kb) { return kb.Held(SDLK_RCTRL) || kb.Held(SDLK_LCTRL); }
bool AltHeld(const KeyboardView& kb) { return kb.Held(SDLK_RALT) || kb.Held(SDLK_LALT); }
bool ShiftHeld(const KeyboardView& kb) { return kb.Held(SDLK_RSHIFT) || kb.Held(SDLK_LSHIFT); }

// Alt+Enter toggles once per press, however many devices read the keyboard.
void HandleFullScreenKeys(const KeyboardView& kb) {
    bool held = kb.Held(SDLK_RETURN) && AltHeld(kb);
    if (held && !controls.fullScreenHeld && fullScreenToggle) fullScreenToggle();
    // Recorded even with no toggle installed, so one installed while the keys are down waits for a
    // new press.
    controls.fullScreenHeld = held;
}

void Cheat(MatchCheat cheat, int sides) {
    if (auto hook = GetMatchControlHooks().cheat) hook(cheat, sides);
}

// The debug cheats act in every read while their key is held.
void HandleCheats(const KeyboardView& kb) {
    if (!GetEngineSettings().debugKeysEnabled || IsNetworkMatch()) return;
    bool ctrl = CtrlHeld(kb);
    bool shift = ShiftHeld(kb);
    if (MatchGameType() != kGameTypeTraining) {
        if (kb.Held(SDLK_F1)) Cheat(MatchCheat::kKnockOut, ctrl ? kSide1 : kSide2);
        if (kb.Held(SDLK_F2)) {
            // Ctrl alone picks side 1 and Shift alone side 2; neither or both together means both
            // sides.
            int sides = ctrl == shift ? kBothSides : (ctrl ? kSide1 : kSide2);
            Cheat(MatchCheat::kLifeOne, sides);
        }
    }
    if (kb.Held(SDLK_F3)) Cheat(MatchCheat::kFullPower, kBothSides);
    if (kb.Held(SDLK_F5)) Cheat(MatchCheat::kTimerZero, kBothSides);
    if (kb.Held(SDLK_SPACE)) Cheat(MatchCheat::kRefill, kBothSides);
}

int ControlFlags(const KeyboardView& kb) {
    bool ctrl = CtrlHeld(kb);
    int flags = 0;
    if (ctrl && kb.Held(SDLK_l)) flags |= kFlagBars;
    if (kb.Held(SDLK_PAUSE) || kb.Held(SDLK_F11)) flags |= kFlagPause;
    if (kb.Held(SDLK_SCROLLOCK)) flags |= kFlagStep;
    if (ctrl && kb.Held(SDLK_c)) flags |= kFlagClsn;
    if (ctrl && kb.Held(SDLK_d)) flags |= kFlagDebug;
    return flags;
}

// While Scroll Lock stays held it counts as newly pressed again after 30 reads, then
// after ever fewer (25, 19, 13, then every 7).
void RepeatSingleStep(int flags) {
    if (!(flags & kFlagStep)) {
        controls.repeatCounter = 0;
        controls.repeatThreshold = kRepeatStart;
        return;
    }
    // The counter must pass the threshold, so a threshold of 24 fires on the 25th read. Reads are
    // counted, not frames: two keyboard devices advance it twice a frame.
    if (++controls.repeatCounter <= controls.repeatThreshold) return;
    controls.repeatCounter = 0;
    // Dropping the bit from the previous flags makes the held key look new, so this has to run
    // before HandleControlKeys compares them.
    controls.previousFlags &= ~kFlagStep;
    // From 30 the threshold goes to 24, 18, 12 and 6 and stays there: 12 is still above the floor,
    // 6 is not.
    if (controls.repeatThreshold > kRepeatFloor) controls.repeatThreshold -= kRepeatShrink;
}

void ToggleDebugDisplay() {
    EngineSettings& settings = GetEngineSettings();
    settings.debugDisplay = !settings.debugDisplay;
    // Showing the display forces the debug keys on; hiding it puts them back to what
    // allowDebugKeys says.
    settings.debugKeysEnabled = settings.debugDisplay ? true : settings.allowDebugKeys;
}

void ActOnNewFlags(int fresh) {
    EngineControls& engine = GetEngineControls();
    const EngineSettings& settings = GetEngineSettings();
    bool lockstep = IsNetworkMatch();
    if ((fresh & kFlagBars) && settings.debugKeysEnabled) engine.fightBarsDisplay = !engine.fightBarsDisplay;
    // Tested before the pause key, against the old paused state: step and pause arriving together
    // in a paused match leave it running with the request cleared.
    if ((fresh & kFlagStep) && engine.paused && !lockstep) engine.stepRequested = true;
    if ((fresh & kFlagPause) && !lockstep) {
        engine.paused = !engine.paused;
        engine.stepRequested = false;
    }
    if ((fresh & kFlagDebug) && settings.allowDebugMode) ToggleDebugDisplay();
    if (fresh & kFlagClsn) engine.clsnDisplayMode = (engine.clsnDisplayMode + 1) % 3;
}

void HandleControlKeys(const KeyboardView& kb) {
    HandleCheats(kb);
    int flags = ControlFlags(kb);
    RepeatSingleStep(flags);
    ActOnNewFlags(flags & ~controls.previousFlags);
    controls.previousFlags = flags;
}

}  // namespace

const KeyboardKeySet* GetKeyboardKeySet(int set) {
    return set == 0 || set == 1 ? &kKeySets[set] : nullptr;
}

uint32_t ReadPlayKeys(const KeyboardView& kb, int set) {
    uint32_t raw = 0;
    const KeyboardKeySet* keys = GetKeyboardKeySet(set);
    // The letters of set 0 double as control keys: without the Ctrl test, Ctrl+C would also press
    // button c.
    if (keys && !CtrlHeld(kb)) {
        for (const KeyboardKey& k : *keys) {
            if (kb.Held(k.key)) raw |= k.bit;
        }
    }
    if (kb.Held(SDLK_ESCAPE)) raw |= kInputEscape;
    if (kb.Held(SDLK_F12)) raw |= kInputCapture;
    return raw;
}

// Writing starts on the last slot and reading on the first. With ringLength 4, read 1 writes slot
// 3 and returns slot 0, and read 4 returns slot 3, the state of read 1. The write position comes
// from the ring's size, so ring_ must stay declared before writePos_.
KeyboardInputDevice::KeyboardInputDevice(int keySet, int ringLength)
    : keySet_(keySet),
      ring_(ringLength > 1 ? static_cast<std::size_t>(ringLength) : std::size_t{1}, kInputStored),
      writePos_(ring_.size() - 1),
      lastState_(kInputStored) {}

uint32_t KeyboardInputDevice::Read(int) {
    KeyboardView kb = ReadKeyboardState();
    HandleFullScreenKeys(kb);
    uint32_t raw = ReadPlayKeys(kb, keySet_);
    if (IsMatchRunning()) HandleControlKeys(kb);
    lastState_ = raw;
    // Stored before the fetch: with a ring of one slot both positions are 0, and the read must
    // return its own state.
    ring_[writePos_] = raw;
    uint32_t result = ring_[readPos_];
    writePos_ = (writePos_ + 1) % ring_.size();
    readPos_ = (readPos_ + 1) % ring_.size();
    return result;
}

void SetFullScreenToggle(FullScreenToggle toggle) { fullScreenToggle = toggle; }

const KeyboardControlState& GetKeyboardControlState() { return controls; }

void ResetKeyboardControls() {
    controls = KeyboardControlState{};
    fullScreenToggle = nullptr;
}
