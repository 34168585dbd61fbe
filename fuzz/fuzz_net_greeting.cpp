// fuzz_net_greeting.cpp -- the host's greeting read on a new peer that sends arbitrary
// bytes and then ends its stream; a greeted peer is then joined by a second one, which
// must be turned away.
#include "engine/platform/net/NetworkSession.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

// Polls until the host has taken the pending connection: the poll's result.
int PollUntilTaken() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int result = NetPoll();
        if (result != 0 || NetSlotSocket(kNetPeerSlot)) return result;
        usleep(100);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14 || HostOnLoopback() == 0) return 0;  // all of it fits in the socket buffers
    const int peer = ConnectLoopback(HostOnLoopback());
    if (peer < 0) return 0;
    if (SendAndFinish(peer, data, size) && PollUntilTaken() == 0 && NetSlotSocket(kNetPeerSlot)) {
        const int second = ConnectLoopback(HostOnLoopback());
        if (second >= 0) {
            NetPoll();
            ClosePeer(second);
        }
        uint8_t rest[4];
        NetRecv(kNetPeerSlot, rest, 4);  // what follows the greeting, while it lasts
    }
    NetCloseSlot(kNetPeerSlot);
    ClosePeer(peer);
    return 0;
}
