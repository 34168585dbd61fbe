// NetTimedReceive.cpp -- a receive that polls its socket against a deadline.
#include "engine/platform/net/NetTimedReceive.h"

#include "engine/platform/net/NetClock.h"

namespace {

// The longest single wait on the socket (ms): the clock is read again after each one.
constexpr uint32_t kNetWaitSliceMs = 50;

// Bytes already waiting are always taken; the deadline is only looked at after a slice
// in which nothing arrived.
bool ReceiveBefore(SDLNet_SocketSet one, TCPsocket socket, uint8_t* bytes, int n, uint32_t timeoutMs, NetWait wait) {
    NetClock& clock = GetNetClock();
    uint32_t since = clock.Ticks();
    while (n > 0) {
        const int ready = SDLNet_CheckSockets(one, kNetWaitSliceMs);
        if (ready < 0) return false;
        if (ready == 0) {
            if (clock.Ticks() - since >= timeoutMs) return false;
            continue;
        }
        const int got = SDLNet_TCP_Recv(socket, bytes, n);
        if (got <= 0) return false;
        bytes += got;
        n -= got;
        if (wait == NetWait::SinceLastByte) since = clock.Ticks();
    }
    return true;
}

}  // namespace

int NetReceiveTimed(TCPsocket socket, void* buffer, int n, uint32_t timeoutMs, NetWait wait) {
    if (!socket || !buffer || n < 0) return -1;
    if (n == 0) return 0;
    SDLNet_SocketSet one = SDLNet_AllocSocketSet(1);
    if (!one) return -1;
    SDLNet_TCP_AddSocket(one, socket);
    const bool ok = ReceiveBefore(one, socket, static_cast<uint8_t*>(buffer), n, timeoutMs, wait);
    SDLNet_FreeSocketSet(one);
    return ok ? 0 : -1;
}
