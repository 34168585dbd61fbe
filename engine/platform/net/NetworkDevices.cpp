// NetworkDevices.cpp -- per-frame input exchange over the network session.
#include "engine/platform/net/NetworkDevices.h"

#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/net/NetworkSession.h"

#include <SDL_net.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kNetworkDelayFrames = 3;

uint32_t inputTimeoutMs = kNetInputTimeoutMs;

// Receives exactly `n` bytes, waiting at most `timeoutMs` in all. False on an error, a
// close or the deadline.
bool ReceiveWithin(TCPsocket socket, uint8_t* bytes, int n, uint32_t timeoutMs) {
    SDLNet_SocketSet one = SDLNet_AllocSocketSet(1);
    if (!one) return false;
    SDLNet_TCP_AddSocket(one, socket);
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    while (ok && n > 0) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                           .count();
        if (elapsed >= timeoutMs) {
            ok = false;
            break;
        }
        int ready = SDLNet_CheckSockets(one, timeoutMs - static_cast<uint32_t>(elapsed));
        if (ready < 0) ok = false;
        if (ready <= 0) continue;
        int got = SDLNet_TCP_Recv(socket, bytes, n);
        if (got <= 0) ok = false;
        bytes += got > 0 ? got : 0;
        n -= got > 0 ? got : 0;
    }
    SDLNet_FreeSocketSet(one);
    return ok;
}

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
    if (!ReceiveWithin(socket, bytes, 4, inputTimeoutMs)) {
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
    manager.SetInputDevice(local, std::make_unique<KeyboardInputDevice>(0, kNetworkDelayFrames + 1));
    manager.SetOutputDevice(local, std::make_unique<NetworkOutputDevice>());
    manager.SetInputDevice(remote, std::make_unique<NetworkInputDevice>(kNetworkDelayFrames));
    manager.SetOutputDevice(remote, nullptr);
}

void SetNetInputTimeout(uint32_t ms) { inputTimeoutMs = ms ? ms : kNetInputTimeoutMs; }
