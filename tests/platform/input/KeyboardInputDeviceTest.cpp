// The keyboard device: key sets, Ctrl, the delay ring, full screen and the control keys.
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/system/MatchControlHooks.h"

#include "tests/platform/input/FakeKeyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CheatCall {
    MatchCheat cheat;
    int sides;
    bool operator==(const CheatCall& o) const { return cheat == o.cheat && sides == o.sides; }
};

// The match as the control keys see it.
struct FakeMatch {
    bool running = true;
    int gameType = 1;
    std::vector<CheatCall> cheats;
};
// Kept at file scope because the hooks below capture nothing. They read it at the moment of the
// call, so a test can change running or gameType after SetUp and the next Read sees it.
FakeMatch match;
int fullScreenToggles = 0;

class KeyboardInputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        match = FakeMatch{};
        fullScreenToggles = 0;
        MatchControlHooks hooks;
        hooks.matchRunning = [] { return match.running; };
        hooks.gameType = [] { return match.gameType; };
        hooks.cheat = [](MatchCheat cheat, int sides) { match.cheats.push_back({cheat, sides}); };
        SetMatchControlHooks(hooks);
        SetFullScreenToggle([] {
            ++fullScreenToggles;
            return true;
        });
    }
    void TearDown() override {
        // Hooks, controls, settings and the input manager live outside the fixture, so whatever a
        // test leaves in them would carry over into the next one.
        ResetMatchControlHooks();
        ResetKeyboardControls();
        ResetEngineControls();
        ResetEngineSettings();
        ResetInputManager();
    }

    FakeKeyboard keyboard;
    // The arguments are the key set and the length of the delay ring; a length of 1 returns the
    // keys of the same read.
    KeyboardInputDevice set0{0, 1};
    KeyboardInputDevice set1{1, 1};
};

TEST_F(KeyboardInputDeviceTest, EachKeyOfBothSetsSetsItsBit) {
    for (int set = 0; set < 2; ++set) {
        KeyboardInputDevice& device = set == 0 ? set0 : set1;
        KeyboardInputDevice& other = set == 0 ? set1 : set0;
        for (const KeyboardKey& key : *GetKeyboardKeySet(set)) {
            // Hold replaces the keys held before, so the word must equal this one bit. The other
            // device must read 0 for the same key, which keeps the two sets free of shared keys.
            keyboard.Hold({key.key});
            EXPECT_EQ(device.Read(set), key.bit) << "set " << set << " key " << key.key;
            EXPECT_EQ(other.Read(1 - set), 0u) << "set " << set << " key " << key.key;
        }
    }
    keyboard.Hold({SDLK_UP, SDLK_LEFT, SDLK_z, SDLK_w});
    EXPECT_EQ(set0.Read(0), kInputUp | kInputLeft | kInputA | kInputStart);
    EXPECT_EQ(GetKeyboardKeySet(2), nullptr);
    EXPECT_EQ(KeyboardInputDevice(5, 1).Read(0), 0u);  // no such set: no input
}

TEST_F(KeyboardInputDeviceTest, CtrlReleasesTheSetButNotEscapeOrF12) {
    for (int ctrl : {SDLK_LCTRL, SDLK_RCTRL}) {
        // C is both a button of set 0 and, with Ctrl, the key that cycles the boxes. Dropping the
        // set's bits while Ctrl is down keeps such a shortcut from also playing a move.
        keyboard.Hold({ctrl, SDLK_UP, SDLK_z, SDLK_q, SDLK_ESCAPE, SDLK_F12});
        EXPECT_EQ(set0.Read(0), kInputEscape | kInputCapture);
    }
    keyboard.Hold({SDLK_ESCAPE});
    EXPECT_EQ(set1.Read(1), kInputEscape);
}

TEST_F(KeyboardInputDeviceTest, RingDelaysByItsLengthLessOne) {
    KeyboardInputDevice delayed(0, 4);
    const int keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_x, SDLK_c};
    const uint32_t bits[] = {kInputUp, kInputDown, kInputLeft, kInputRight, kInputA, kInputB, kInputC};
    EXPECT_EQ(delayed.LastState(), kInputStored);
    for (int read = 0; read < 7; ++read) {
        keyboard.Hold({keys[read]});
        // The ring starts filled with kInputStored, so a length of 4 gives three such reads before
        // real keys come through: read 3 holds right but returns the up of read 0. LastState is
        // the newest entry, without the delay.
        EXPECT_EQ(delayed.Read(0), read < 3 ? kInputStored : bits[read - 3]) << "read " << read;
        EXPECT_EQ(delayed.LastState(), bits[read]);
        if (read == 4) {
            EXPECT_EQ(delayed.Reset(), 0);  // keeps the ring
        }
    }
    // SDLK_c is still held from the last pass of the loop, hence kInputC at the first read.
    EXPECT_EQ(KeyboardInputDevice(0, 0).Read(0), kInputC);  // length below 1: no delay
}

TEST_F(KeyboardInputDeviceTest, AltEnterTogglesOncePerPressWithTwoDevices) {
    match.running = false;  // works outside a match too
    const std::vector<std::vector<int>> frames = {
        {SDLK_RETURN, SDLK_LALT}, {SDLK_RETURN, SDLK_LALT}, {SDLK_RETURN},
        {SDLK_RETURN, SDLK_RALT}, {SDLK_RALT},              {SDLK_RETURN, SDLK_RALT}};
    // Frame 1 is the same press and does not count again. Letting go of either key arms the next
    // toggle: Alt is up in frame 2 and the count reaches 2 in frame 3, Return is up in frame 4 and
    // it reaches 3 in frame 5.
    const int expected[] = {1, 1, 1, 2, 2, 3};
    for (std::size_t f = 0; f < frames.size(); ++f) {
        keyboard.Hold(frames[f]);
        set0.Read(0);
        set1.Read(1);
        EXPECT_EQ(fullScreenToggles, expected[f]) << "frame " << f;
    }
}

// Reads both devices once per frame while Scroll Lock stays held and the match is
// paused; returns the frames (from 1) in which a step was requested.
std::vector<int> StepFrames(std::vector<KeyboardInputDevice*> devices, int frames) {
    std::vector<int> steps;
    for (int frame = 1; frame <= frames; ++frame) {
        for (KeyboardInputDevice* device : devices) device->Read(0);
        if (GetEngineControls().stepRequested) steps.push_back(frame);
        GetEngineControls().stepRequested = false;  // the fight scene runs the step
    }
    return steps;
}

TEST_F(KeyboardInputDeviceTest, ScrollLockRepeatsFasterWhileHeld) {
    GetEngineControls().paused = true;
    keyboard.Hold({SDLK_SCROLLOCK});
    // The gaps between steps shrink from 30 reads to 25, 19 and 13, then stay at 7 up to the end
    // of this run.
    EXPECT_EQ(StepFrames({&set0}, 110), (std::vector<int>{1, 31, 56, 75, 88, 95, 102, 109}));

    keyboard.Release();  // letting go starts the count again
    set0.Read(0);
    keyboard.Hold({SDLK_SCROLLOCK});
    // The repeat counts reads, not frames. Two devices make two reads a frame, so read 31 falls in
    // frame 16, read 56 in frame 28 and read 75 in frame 38; read 88 would be frame 44, past the
    // end.
    EXPECT_EQ(StepFrames({&set0, &set1}, 40), (std::vector<int>{1, 16, 28, 38}));  // reads 1, 31, 56, 75
}

TEST_F(KeyboardInputDeviceTest, ScrollLockStepsOnlyWhilePaused) {
    keyboard.Hold({SDLK_SCROLLOCK});
    EXPECT_TRUE(StepFrames({&set0}, 40).empty());
}

TEST_F(KeyboardInputDeviceTest, ControlKeysActOncePerPress) {
    GetEngineSettings().debugKeysEnabled = true;
    EngineControls& engine = GetEngineControls();
    // Each press is read by both devices for two frames, then released.
    auto press = [&](std::vector<int> keys) {
        // Four reads see one press. A toggle that acted on each read, or once per device, would
        // flip an even number of times and end where it began.
        for (int frame = 0; frame < 2; ++frame) {
            keyboard.Hold(keys);
            set0.Read(0);
            set1.Read(1);
        }
        keyboard.Release();
        set0.Read(0);
        set1.Read(1);
    };
    press({SDLK_LCTRL, SDLK_l});
    EXPECT_FALSE(engine.fightBarsDisplay);
    press({SDLK_RCTRL, SDLK_l});
    EXPECT_TRUE(engine.fightBarsDisplay);
    press({SDLK_l});  // without Ctrl: nothing
    EXPECT_TRUE(engine.fightBarsDisplay);

    // A request set before the pause must be gone after it, so a stale step does not run once the
    // match has stopped.
    engine.stepRequested = true;
    press({SDLK_PAUSE});
    EXPECT_TRUE(engine.paused);
    EXPECT_FALSE(engine.stepRequested);
    press({SDLK_SCROLLOCK});
    EXPECT_TRUE(engine.stepRequested);
    press({SDLK_F11});
    EXPECT_FALSE(engine.paused);
    EXPECT_FALSE(engine.stepRequested);

    GetEngineSettings().debugKeysEnabled = false;  // the boxes cycle regardless
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        press({SDLK_LCTRL, SDLK_c});
        modes.push_back(engine.clsnDisplayMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
    press({SDLK_LCTRL, SDLK_l});  // the bars need the debug keys
    EXPECT_TRUE(engine.fightBarsDisplay);
}

TEST_F(KeyboardInputDeviceTest, CtrlDTogglesTheDebugDisplayWhenAllowed) {
    EngineSettings& settings = GetEngineSettings();
    auto press = [&] {
        keyboard.Hold({SDLK_LCTRL, SDLK_d});
        set0.Read(0);
        keyboard.Release();
        set0.Read(0);
    };
    settings.allowDebugMode = true;
    settings.allowDebugKeys = false;
    press();
    EXPECT_TRUE(settings.debugDisplay);
    EXPECT_TRUE(settings.debugKeysEnabled);
    press();
    EXPECT_FALSE(settings.debugDisplay);
    EXPECT_FALSE(settings.debugKeysEnabled);  // back to what the configuration allows
    settings.allowDebugKeys = true;
    // One press turns the display on, the next off again. The keys stay enabled this time because
    // allowDebugKeys is now true.
    press();
    press();
    EXPECT_TRUE(settings.debugKeysEnabled);

    settings = EngineSettings{};
    settings.allowDebugMode = false;
    press();
    EXPECT_FALSE(settings.debugDisplay);
    EXPECT_FALSE(settings.debugKeysEnabled);
}

TEST_F(KeyboardInputDeviceTest, CheatsByKeyModifierAndGameType) {
    struct Case {
        int gameType;
        std::vector<int> keys;
        std::vector<CheatCall> cheats;
    };
    using C = MatchCheat;
    // F1 aims at side 2, and Ctrl moves it to side 1. F2 alone hits both sides; Ctrl narrows it to
    // side 1, Shift to side 2, and the two together give both again. Training drops F1 and F2 but
    // keeps F3, and a network match drops all five keys.
    const Case cases[] = {
        {1, {SDLK_F1}, {{C::kKnockOut, kSide2}}},
        {1, {SDLK_F1, SDLK_LCTRL}, {{C::kKnockOut, kSide1}}},
        {1, {SDLK_F2}, {{C::kLifeOne, kBothSides}}},
        {1, {SDLK_F2, SDLK_RCTRL}, {{C::kLifeOne, kSide1}}},
        {1, {SDLK_F2, SDLK_LSHIFT}, {{C::kLifeOne, kSide2}}},
        {1, {SDLK_F2, SDLK_LCTRL, SDLK_RSHIFT}, {{C::kLifeOne, kBothSides}}},
        {kGameTypeTraining, {SDLK_F1, SDLK_F2}, {}},
        {kGameTypeTraining, {SDLK_F3}, {{C::kFullPower, kBothSides}}},
        {0, {SDLK_F5}, {{C::kTimerZero, kBothSides}}},
        {0, {SDLK_SPACE}, {{C::kRefill, kBothSides}}},
        {0, {SDLK_F1, SDLK_F3}, {{C::kKnockOut, kSide2}, {C::kFullPower, kBothSides}}},
        {kGameTypeNetwork, {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F5, SDLK_SPACE}, {}},
    };
    for (const Case& c : cases) {
        for (bool enabled : {false, true}) {
            GetEngineSettings().debugKeysEnabled = enabled;
            match.gameType = c.gameType;
            match.cheats.clear();
            // There is no release between the two passes: the read with the debug keys off must
            // not use up the press, as the next read has to call the cheats with the same keys
            // still down.
            keyboard.Hold(c.keys);
            set0.Read(0);
            EXPECT_EQ(match.cheats, enabled ? c.cheats : std::vector<CheatCall>{})
                << "game type " << c.gameType << " first key " << c.keys[0] << " enabled " << enabled;
        }
    }
}

TEST_F(KeyboardInputDeviceTest, NetworkMatchIgnoresPauseAndStepButNotDisplays) {
    match.gameType = kGameTypeNetwork;
    EngineControls& engine = GetEngineControls();
    for (const std::vector<int>& keys : {std::vector<int>{SDLK_PAUSE}, {SDLK_F11}, {SDLK_SCROLLOCK}}) {
        keyboard.Hold(keys);
        set0.Read(0);
        keyboard.Release();
        set0.Read(0);
    }
    EXPECT_FALSE(engine.paused);
    EXPECT_FALSE(engine.stepRequested);
    keyboard.Hold({SDLK_LCTRL, SDLK_c});
    set0.Read(0);
    EXPECT_EQ(engine.clsnDisplayMode, 1);
}

TEST_F(KeyboardInputDeviceTest, ControlKeysWaitForAMatch) {
    match.running = false;
    GetEngineSettings().debugKeysEnabled = true;
    keyboard.Hold({SDLK_PAUSE, SDLK_F1, SDLK_SPACE});
    // These control keys have no bit in the input word, so it is 0 even with three of them down.
    EXPECT_EQ(set0.Read(0), 0u);
    keyboard.Hold({SDLK_LCTRL, SDLK_c});
    set0.Read(0);
    EXPECT_FALSE(GetEngineControls().paused);
    EXPECT_EQ(GetEngineControls().clsnDisplayMode, 0);
    EXPECT_TRUE(match.cheats.empty());

    ResetMatchControlHooks();  // no hooks at all: no match
    keyboard.Hold({SDLK_PAUSE});
    set0.Read(0);
    EXPECT_FALSE(GetEngineControls().paused);
}

}  // namespace
