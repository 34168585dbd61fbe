// The input manager: history, facing, devices and the output of local inputs.
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/system/Screenshots.h"

#include "tests/platform/input/FakeKeyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns its script one value per read; after the script, the read count times 16 (no
// direction bits, so no composite is added).
class ScriptedInput : public InputDevice {
public:
    ScriptedInput(bool local, std::vector<uint32_t> script) : local_(local), script_(std::move(script)) {}
    // The count goes up before the lookup, so the first call returns `script_[0]`. With an empty
    // script, reads 1, 2 and 3 return 16, 32 and 48, which lets a test name the frame an entry
    // came from.
    uint32_t Read(int) override {
        ++reads_;
        return reads_ <= script_.size() ? script_[reads_ - 1] : static_cast<uint32_t>(reads_ << 4);
    }
    // Carries a marker bit above the scripted values, so a log entry shows whether it came from
    // here or from `Read`. After two reads it is 0x1000002.
    uint32_t LastState() const override { return 0x1000000u + static_cast<uint32_t>(reads_); }
    bool IsLocal() const override { return local_; }
    int Reset() override {
        ++*resets;
        return 0;
    }
    // Points at the device's own counter unless a test redirects it, as when two devices share one
    // total. The target is not owned and must outlive each `Reset` call.
    int* resets = &ownResets_;

private:
    bool local_;
    std::vector<uint32_t> script_;
    std::size_t reads_ = 0;
    int ownResets_ = 0;
};

struct Written {
    int player;
    uint32_t state;
};

class RecordingOutput : public OutputDevice {
public:
    // The log is borrowed: the test keeps the vector, so it can still read it after the manager
    // has taken ownership of the device.
    explicit RecordingOutput(std::vector<Written>* log) : log_(log) {}
    int Write(int player, uint32_t state) override {
        log_->push_back({player, state});
        return 0;
    }

private:
    std::vector<Written>* log_;
};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInputManager(); }
    void TearDown() override {
        ResetInputManager();
        ResetKeyboardControls();
    }
    // Bound when the fixture is constructed, before `SetUp` runs, so the tests rely on
    // `ResetInputManager` keeping the same object.
    InputManager& manager = GetInputManager();
};

TEST_F(InputManagerTest, HistoryReadsBackwardsFromThisFrame) {
    manager.SetInputDevice(0, std::make_unique<ScriptedInput>(true, std::vector<uint32_t>{}));
    for (int frame = 1; frame <= 310; ++frame) manager.Poll();
    // Frame f read f * 16; 310 frames went round the 300-entry ring.
    auto frame = [](uint32_t f) { return (f << 4) | kInputStored; };
    EXPECT_EQ(manager.Held(0, 0), frame(310));
    EXPECT_EQ(manager.Held(0, 1), frame(309));
    // 299 frames before frame 310 is frame 11; frames 1 to 10 have been overwritten.
    EXPECT_EQ(manager.Held(0, 299), frame(11));   // the oldest entry
    EXPECT_EQ(manager.Held(0, 300), frame(310));  // taken round the ring
    EXPECT_EQ(manager.Held(0, -1), frame(11));    // never outside the ring
    // 32767 % 300 is 67, so both sides read frame 243.
    EXPECT_EQ(manager.Held(0, 32767), manager.Held(0, 32767 % 300));
    // Pressed bits are set now and clear one frame earlier: 310 & ~309 is 2, shifted to 32.
    // Released is the reverse, 309 & ~310 = 1, shifted to 16. The stored flag is present in both
    // results.
    EXPECT_EQ(manager.Pressed(0, 0), ((310u << 4) & ~(309u << 4)) | kInputStored);
    EXPECT_EQ(manager.Released(0, 0), ((309u << 4) & ~(310u << 4)) | kInputStored);
    EXPECT_EQ(manager.Held(1, 0), kInputStored);  // the null device reads 0
}

TEST_F(InputManagerTest, EachEntryKeepsTheFacingOfItsFrame) {
    manager.SetInputDevice(0, std::make_unique<ScriptedInput>(true, std::vector<uint32_t>{
                                                                  kInputRight, kInputDown | kInputRight}));
    manager.Poll();
    // Must change between the two polls, because `Poll` records the facing along with the input.
    manager.State(0).facing = -1;
    manager.Poll();
    // This frame was stored facing left, the one before facing right.
    EXPECT_EQ(manager.Held(0, 0), kInputDown | kInputLeft | kInputDirDB | kInputStored);
    // Both frames are compared under the newer entry's facing. The earlier Right then counts as
    // Left with back, so Left is held in both frames and is not a new press; only Down and the
    // down-back composite are. Back alone is what was released.
    EXPECT_EQ(manager.Pressed(0, 0), kInputDown | kInputDirDB | kInputStored);
    EXPECT_EQ(manager.Released(0, 0), kInputDirB | kInputStored);
    EXPECT_EQ(manager.Held(0, 1), kInputRight | kInputDirF | kInputStored);
}

TEST_F(InputManagerTest, ResetClearsEveryEntryAndResetsTheInputDevices) {
    int resets = 0;
    for (int p = 0; p < 2; ++p) {
        auto device = std::make_unique<ScriptedInput>(p == 0, std::vector<uint32_t>{});
        // Set before the move, while the test still has the device pointer.
        device->resets = &resets;
        manager.SetInputDevice(p, std::move(device));
    }
    for (int frame = 0; frame < 7; ++frame) manager.Poll();
    manager.State(0).facing = -1;
    manager.Poll();
    manager.Reset();
    // One reset per device: player 1's is not local and is still reset.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(manager.HistoryPosition(), 0);
    for (int p = 0; p < 2; ++p) {
        // Eight polls filled only the newest entries, so 0 and 1 cover written slots, while 150
        // and 299 cover the middle and the far end of the ring.
        for (int n : {0, 1, 150, 299}) {
            EXPECT_EQ(manager.Held(p, n), kInputStored);
            EXPECT_EQ(manager.Pressed(p, n), kInputStored);
            EXPECT_EQ(manager.Released(p, n), kInputStored);
        }
    }
}

TEST_F(InputManagerTest, OnlyLocalInputsReachTheirOutputUndelayed) {
    std::vector<Written> log;
    manager.SetInputDevice(0, std::make_unique<ScriptedInput>(false, std::vector<uint32_t>{}));
    manager.SetInputDevice(1, std::make_unique<ScriptedInput>(true, std::vector<uint32_t>{}));
    manager.SetOutputDevice(0, std::make_unique<RecordingOutput>(&log));
    manager.SetOutputDevice(1, std::make_unique<RecordingOutput>(&log));
    manager.Poll();
    manager.Poll();
    // Two polls with two recording outputs give two entries, not four, since player 0's input is
    // remote. Stopping here on a mismatch keeps the loop from checking a wrong log.
    ASSERT_EQ(log.size(), 2u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].player, 1);
        EXPECT_EQ(log[i].state, 0x1000000u + i + 1);  // LastState, not the read value
    }
}

TEST_F(InputManagerTest, DelayedKeyboardSendsItsUndelayedState) {
    FakeKeyboard keyboard;
    std::vector<Written> log;
    manager.SetInputDevice(0, std::make_unique<KeyboardInputDevice>(0, 4));
    manager.SetOutputDevice(0, std::make_unique<RecordingOutput>(&log));
    // `keys` and `bits` pair up by index, and each frame holds just one key, so a state identifies
    // the frame it was read in.
    const int keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_x};
    const uint32_t bits[] = {kInputUp, kInputDown, kInputLeft, kInputRight, kInputA, kInputB};
    for (int frame = 0; frame < 6; ++frame) {
        keyboard.Hold({keys[frame]});
        manager.Poll();
        EXPECT_EQ(log.back().state, bits[frame]);
        // Keeps the low 16 bits, dropping the stored flag and the direction composites that `Poll`
        // adds, so the rest compares with a plain key bit.
        uint32_t played = manager.State(0).current & ~kInputStored & 0xFFFF;
        // A delay of 4 shows up three polls later: Up, held in frame 0, is played in frame 3, and
        // frames 0 to 2 play nothing.
        EXPECT_EQ(played, frame < 3 ? 0u : bits[frame - 3]) << "frame " << frame;
    }
}

TEST_F(InputManagerTest, DeviceSetUpsByGameType) {
    struct Case {
        int gameType;
        // Whether player 1 gets a keyboard or the null device; player 0 has a keyboard in each
        // case.
        bool secondKeyboard;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, true},
                          {5, false}, {6, true}, {7, false}, {8, false}, {10, false}};
    for (const Case& c : cases) {
        InstallLocalInputDevices(c.gameType);
        EXPECT_STREQ(manager.GetInputDevice(0).Name(), "Input Device SDL KEYBOARD");
        EXPECT_STREQ(manager.GetInputDevice(1).Name(),
                     c.secondKeyboard ? "Input Device SDL KEYBOARD" : "Input Device Null")
            << "game type " << c.gameType;
        EXPECT_STREQ(manager.GetOutputDevice(0).Name(), "Output Device Null");
    }
    InstallMenuInputDevices();
    EXPECT_STREQ(manager.GetInputDevice(1).Name(), "Input Device Null");
}

TEST_F(InputManagerTest, ScreenshotKeysReadOnlyTheLocalPlayer) {
    std::vector<std::string> shots;
    // Static, so the lambda below can reach the vector without capturing anything.
    static std::vector<std::string>* sink = &shots;
    SetScreenshotWriter([](const std::string& path) { sink->push_back(path); });
    // A remote player 0 presses capture; the local keyboard is player 1.
    manager.SetInputDevice(0, std::make_unique<ScriptedInput>(false, std::vector<uint32_t>{kInputCapture}));
    // Capture comes on the second read, so the first poll has only the remote player pressing it.
    manager.SetInputDevice(1, std::make_unique<ScriptedInput>(true, std::vector<uint32_t>{0, kInputCapture}));
    manager.Poll();
    RunScreenshotStep();
    EXPECT_TRUE(shots.empty());
    manager.Poll();
    RunScreenshotStep();
    EXPECT_EQ(shots.size(), 1u);
    // Neither player local: nothing captures.
    manager.SetInputDevice(1, std::make_unique<ScriptedInput>(false, std::vector<uint32_t>{kInputCapture}));
    manager.Poll();
    RunScreenshotStep();
    EXPECT_EQ(shots.size(), 1u);
    // `TearDown` does not call this, so it runs here, while the vector that the installed writer
    // fills still exists.
    ResetScreenshots();
}

}  // namespace
