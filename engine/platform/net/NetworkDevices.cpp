// NetworkDevices.cpp -- per-frame input exchange over the network session.
#include "engine/platform/net/NetworkDevices.h"

#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/net/NetTimedReceive.h"
#include "engine/platform/net/NetworkSession.h"

#include <memory>

namespace {

// Exchanges both players' inputs over the network, one state per frame. The local state is sent
// undelayed but played three frames late, and the remote device skips its first three reads. A
// state sent in frame 1 is therefore played by both machines in frame 4.
constexpr int kNetworkDelayFrames = 3;

uint32_t inputTimeoutMs = kNetInputTimeoutMs;

}  // namespace

uint32_t NetworkInputDevice::Read(int player) {
    if (skipFrames_ > 0) {
        --skipFrames_;
        return kInputStored;
    }
    const int slot = player == 1 ? 1 : 0;
    TCPsocket socket = NetSlotSocket(slot);
    if (!socket) return 0;
    uint8_t bytes[4];
    if (NetReceiveTimed(socket, bytes, 4, inputTimeoutMs, NetWait::Total) != 0) {
        // Closing the slot makes later reads return 0 at once instead of waiting again, and keeps
        // a half-received state from shifting the bytes of the next.
        NetCloseSlot(slot);
        return 0;
    }
    uint32_t state = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return state & kInputPlayMask;
}

int NetworkOutputDevice::Write(int, uint32_t state) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                              static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(state >> 24)};
    NetSendAll(bytes, 4);
    return 0;
}

void InstallNetworkInputDevices(bool host) {
    InputManager& manager = GetInputManager();
    const int local = host ? 0 : 1;
    const int remote = 1 - local;
    // A ring of n slots delays by n - 1 reads, hence the extra one; the delay must equal the
    // remote device's skipped reads or the machines drift apart.
    manager.SetInputDevice(local, std::make_unique<KeyboardInputDevice>(0, kNetworkDelayFrames + 1));
    manager.SetOutputDevice(local, std::make_unique<NetworkOutputDevice>());
    manager.SetInputDevice(remote, std::make_unique<NetworkInputDevice>(kNetworkDelayFrames));
    manager.SetOutputDevice(remote, nullptr);
}

void SetNetInputTimeout(uint32_t ms) { inputTimeoutMs = ms ? ms : kNetInputTimeoutMs; }
