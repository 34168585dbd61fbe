// fuzz_net_input.cpp -- the per-frame input exchange of a network match on the host,
// with a greeted peer whose input states are arbitrary bytes, ending anywhere.
//
// Input: one byte whose low bits are the frames the network device skips (0..3), then
// the peer's stream after its greeting. Frames are polled until the device has found the
// stream's end and closed the peer, and two frames more.
#include "engine/platform/input/InputManager.h"
#include "engine/platform/net/NetworkDevices.h"
#include "engine/platform/net/NetworkSession.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Connects a peer that greets and then sends `size` bytes and ends its stream; the
// peer's socket once the host holds it in slot 1, else -1.
int GreetedPeer(const uint8_t* data, size_t size) {
    const int peer = ConnectLoopback(HostOnLoopback());
    if (peer < 0) return -1;
    std::vector<uint8_t> stream = {0xAA, 0, 0, 0};
    stream.insert(stream.end(), data, data + size);
    if (SendAndFinish(peer, stream.data(), stream.size())) {
        for (int attempt = 0; attempt < 200 && !NetSlotSocket(kNetPeerSlot); ++attempt) {
            if (NetPoll() != 0) break;
            usleep(100);
        }
    }
    if (NetSlotSocket(kNetPeerSlot)) return peer;
    ClosePeer(peer);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 14 || HostOnLoopback() == 0) return 0;  // the peer never reads what it is sent
    const int skip = data[0] & 3;
    const int peer = GreetedPeer(data + 1, size - 1);
    if (peer < 0) return 0;
    InputManager& manager = GetInputManager();
    InstallNetworkInputDevices(true);
    manager.SetInputDevice(1, std::make_unique<NetworkInputDevice>(skip));
    manager.Reset();
    const size_t most = (size - 1) / 4 + static_cast<size_t>(skip) + 1;
    for (size_t frame = 0; frame < most && NetSlotSocket(kNetPeerSlot); ++frame) manager.Poll();
    manager.Poll();
    manager.Poll();
    ResetInputManager();
    NetCloseSlot(kNetPeerSlot);
    ClosePeer(peer);
    return 0;
}
