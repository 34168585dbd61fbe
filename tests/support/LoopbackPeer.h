// LoopbackPeer.h -- a plain TCP endpoint on 127.0.0.1 for network tests.
//
// Plays the other machine against the engine's network session, byte for byte: tests see
// exactly what goes over the wire. Every wait is bounded by a timeout.
#pragma once

#include <string>

// A port on 127.0.0.1 that nothing listens on right now.
int FreeLoopbackPort();

// `preferred` when it can be bound right now, else a free port.
int PreferredOrFreePort(int preferred);

// While alive, holds a lock on the use of `port` that every test process of this machine
// shares, so tests in other processes that use the same fixed port (the default port)
// wait for each other instead of meeting each other's peers.
class PortLock {
public:
    explicit PortLock(int port);
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

private:
    int fd_ = -1;
};

class LoopbackPeer {
public:
    LoopbackPeer() = default;
    explicit LoopbackPeer(int fd) : fd_(fd) {}
    ~LoopbackPeer();
    LoopbackPeer(LoopbackPeer&& other) noexcept;
    LoopbackPeer& operator=(LoopbackPeer&& other) noexcept;
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // Connects to 127.0.0.1:`port`. False when nothing accepts.
    bool Connect(int port);
    // Listens on 127.0.0.1:`port`. False when the port is taken.
    bool Listen(int port);
    // Accepts one connection on a listening peer, waiting at most `timeoutMs`.
    LoopbackPeer Accept(int timeoutMs);

    // Sends all bytes. False when the connection fails.
    bool Send(const std::string& bytes);
    // Receives up to `n` bytes, stopping early at end of stream or after `timeoutMs`
    // without data.
    std::string Receive(size_t n, int timeoutMs);
    // True when the other side has closed the connection (within `timeoutMs`).
    bool SeesClose(int timeoutMs);

    bool IsOpen() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};
