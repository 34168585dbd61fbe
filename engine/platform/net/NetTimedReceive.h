// NetTimedReceive.h -- receiving a fixed number of bytes with a deadline.
#pragma once

#include <SDL_net.h>

#include <cstdint>

// How a receive's deadline is counted.
enum class NetWait {
    Total,          // from the start of the receive
    SinceLastByte,  // from the start, and again from every piece that arrives
};

// Receives exactly `n` bytes from `socket`, blocking, and gives up once `timeoutMs` have
// passed on the network clock (NetClock.h) as `wait` counts them. The socket is polled in
// short slices and bytes that have arrived are always taken first, so the deadline is
// seen within a slice of the clock passing it while nothing comes. Returns
// 0, or -1 on a receive error, a close, the deadline, or a null socket or buffer.
int NetReceiveTimed(TCPsocket socket, void* buffer, int n, uint32_t timeoutMs, NetWait wait);
