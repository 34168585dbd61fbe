// The network input and output devices against a plain TCP peer on the loopback interface.
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/net/NetworkDevices.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/system/Screenshots.h"

#include "tests/platform/input/FakeKeyboard.h"
#include "tests/platform/net/NetTestPeers.h"
#include "tests/support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


// Low byte first, four bytes per word. The length is passed on because a word can contain zero
// bytes, which would end a C string early.
std::string Word(uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    return std::string(bytes, 4);
}

int shots = 0;

class NetworkDevicesTest : public ::testing::Test {
protected:
    // The installed devices, the timeout and the session are shared by the whole process, so what
    // one test sets has to be undone before the next.
    void TearDown() override {
        ResetInputManager();
        ResetKeyboardControls();
        ResetScreenshots();
        SetNetInputTimeout(0);
        ResetNetworkSession();
    }

    // Hosts on a free port with one greeted peer in slot 1.
    LoopbackPeer HostWithPeer() {
        int port = FreeLoopbackPort();
        return HostWithGreetedPeer(port);
    }

    // Joins a plain listener on a free port; returns the accepted connection.
    LoopbackPeer JoinListener() {
        int port = FreeLoopbackPort();
        return JoinPlainListener(listener, port);
    }

    FakeKeyboard keyboard;
    InputManager& manager = GetInputManager();
    LoopbackPeer listener;
};

TEST_F(NetworkDevicesTest, HostPlaysBothInputsThreeFramesLate) {
    LoopbackPeer peer = HostWithPeer();
    InstallNetworkInputDevices(true);
    EXPECT_STREQ(manager.GetInputDevice(1).Name(), "Input Device Network");
    EXPECT_STREQ(manager.GetOutputDevice(0).Name(), "Output Device Network");

    const int keys[] = {SDLK_UP, SDLK_DOWN, SDLK_z, SDLK_x, SDLK_c, SDLK_a};
    const uint32_t local[] = {kInputUp, kInputDown, kInputA, kInputB, kInputC, kInputX};
    const uint32_t remote[] = {kInputY, kInputZ, kInputStart, kInputEscape};
    for (int frame = 0; frame < 6; ++frame) {
        // Each word is sent a frame ahead of its use, so the read that needs it does not have to
        // wait for the peer.
        if (frame >= 2) {  // the first word is read in frame 3, after three skipped frames
            ASSERT_TRUE(peer.Send(Word(remote[frame - 2])));
        }
        keyboard.Hold({keys[frame]});
        manager.Poll();
        // The local word goes out in the frame it was read, while this side plays it three frames
        // later. In frame 4, C is sent, and the match sees the down of frame 1 next to Z, the
        // second remote word.
        EXPECT_EQ(peer.Receive(4, 2000), Word(local[frame])) << "frame " << frame;  // undelayed
        // The composite direction and kInputStored lie above the low 16 bits; the mask leaves the
        // raw keys to compare.
        uint32_t mine = manager.State(0).current & 0xFFFF;
        uint32_t theirs = manager.State(1).current & 0xFFFF;
        EXPECT_EQ(mine, frame < 3 ? 0u : local[frame - 3]) << "frame " << frame;
        EXPECT_EQ(theirs, frame < 3 ? 0u : remote[frame - 3]) << "frame " << frame;
    }
}

TEST_F(NetworkDevicesTest, PeerBitsNeverStartACapture) {
    LoopbackPeer peer = JoinListener();  // the remote player is player 0 here
    InstallNetworkInputDevices(false);
    SetScreenshotWriter([](const std::string&) { ++shots; });
    shots = 0;
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(peer.Send(Word(kInputCapture | kInputStart | kInputA | 0x00FF0000u)));
        manager.Poll();
        RunScreenshotStep();
    }
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(IsContinuousCapture());
    EXPECT_EQ(manager.State(0).current, kInputStart | kInputA | kInputStored);  // only play bits
}

TEST_F(NetworkDevicesTest, LostPeerReadsAsNoInputFromThenOn) {
    LoopbackPeer host = JoinListener();
    NetworkInputDevice device(0);
    // One whole word and the first half of another. The half must never show up as keys: the read
    // that finds the connection gone gives 0 and closes the slot, and the later read finds it
    // empty.
    ASSERT_TRUE(host.Send(Word(kInputDown) + Word(kInputUp).substr(0, 2)));
    EXPECT_EQ(device.Read(0), kInputDown);
    host.Close();  // half a state, then gone
    EXPECT_EQ(device.Read(0), 0u);
    EXPECT_EQ(NetSlotSocket(kNetClientSlot), nullptr);
    EXPECT_EQ(device.Read(0), 0u);
    NetworkOutputDevice output;
    EXPECT_EQ(output.Write(1, kInputA), 0);  // nobody to send to: nothing happens
}

TEST_F(NetworkDevicesTest, SilentPeerIsDroppedAfterTheTimeout) {
    LoopbackPeer peer = HostWithPeer();
    SetNetInputTimeout(200);
    NetworkInputDevice device(0);
    // Nothing was sent, so the read waits out the 200 ms, gives 0 and closes the slot, which the
    // peer sees as the end of the connection.
    EXPECT_EQ(device.Read(1), 0u);
    EXPECT_EQ(NetSlotSocket(kNetPeerSlot), nullptr);
    EXPECT_TRUE(peer.SeesClose(2000));
}

TEST_F(NetworkDevicesTest, SkipFramesThenAnEmptySlotReadsZero) {
    NetworkInputDevice device(3);
    // A skipped frame gives kInputStored whether or not a peer is there; the fourth read looks at
    // the slot, finds no connection and gives plain 0.
    for (int read = 0; read < 3; ++read) EXPECT_EQ(device.Read(1), kInputStored);
    EXPECT_EQ(device.Read(1), 0u);
}

}  // namespace
