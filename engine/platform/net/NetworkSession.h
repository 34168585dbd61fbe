// NetworkSession.h -- TCP transport between the hosting and the joining machine.
//
// Rules: one session per process. The host listens (NetHost) and takes one peer into
// slot 1 once that peer has sent the greeting; the joining side resolves the host
// (NetResolve) and connects on a later NetPoll into slot 0, sending the greeting. Every
// value on the wire is a 32-bit little-endian integer; receives block the thread. The
// process ignores SIGPIPE from the first network set-up on, so a send to a vanished peer
// fails instead of ending the program. Nothing here is thread-safe.
#pragma once

#include <SDL_net.h>

#include <cstdint>
#include <string>

#include "engine/platform/net/NetStageTransfer.h"

constexpr int kNetDefaultPort = 15333;
constexpr uint32_t kNetGreeting = 170;  // bytes AA 00 00 00
constexpr int kNetSlotCount = 8;
constexpr int kNetClientSlot = 0;  // the joining side's connection to the host
constexpr int kNetPeerSlot = 1;    // the connection the host accepted
// How long the host waits for a new peer's greeting before it drops the peer (ms).
constexpr uint32_t kNetGreetingTimeoutMs = 10000;
// How long a stage transfer may go without a byte arriving before it fails (ms).
constexpr uint32_t kNetStallTimeoutMs = 10000;

struct NetworkSession {
    IPaddress address{};           // the host's port (host side), or the host's address and port
    TCPsocket listener = nullptr;  // host side only
    TCPsocket slots[kNetSlotCount] = {};
    SDLNet_SocketSet set = nullptr;
    bool started = false;  // SDLNet_Init has been called
    bool joining = false;  // NetResolve succeeded: NetPoll connects to `address`
    uint32_t greetingTimeoutMs = kNetGreetingTimeoutMs;
};

// The process's session.
NetworkSession& GetNetworkSession();

// Host side set-up: closes whatever the session held, then listens on `port` on every
// interface. Returns 0, or -1 when the port cannot be resolved or opened.
int NetHost(int port);

// Joining side set-up: closes whatever the session held and resolves `host` and `port`.
// No connection is opened yet. Returns 0, or -1 when the address does not resolve.
int NetResolve(const std::string& host, int port);

// Advances the connection once (called every frame while waiting). Host: accepts a new
// peer and waits (at most the greeting timeout) for its greeting; a second peer is closed
// at once. Joining side: tries to connect and greet. Returns 0, or -1 when the host's new
// peer failed before greeting (it is dropped; the host keeps listening).
int NetPoll();

// Receives exactly `n` bytes from the socket of `slot`, blocking. Returns 0 on success,
// -1 on a receive error or when the slot is empty or out of range.
int NetRecv(int slot, void* buffer, int n);

// Sends the `n` bytes completely to every filled slot. Returns -1 when any send failed
// (the other slots still get their bytes), else 0.
int NetSendAll(const void* buffer, int n);

// Sends the file at `path` (an internal path) as a 32-bit size and its bytes. A file that
// cannot be opened or read whole, or whose size is outside 1..kNetMaxFileBytes, is sent
// as size 0 so the stream keeps its framing. Returns 0 when the whole file was sent, else
// -1 (also for a null socket).
int NetSendFile(TCPsocket socket, const std::string& path);

// Sends the stage's definition file and then its sprite file to the peer (slot 1); the
// results are not reported.
void NetSendStage(const std::string& definitionPath, const std::string& spritePath);

// Receives the two stage files from the host (slot 0). A file that did not arrive whole
// is missing. A receive error, a close, or kNetStallTimeoutMs without a byte (on the
// network clock) fails the transfer like a lost connection: slot 0 is closed, and what
// has not arrived is missing.
ReceivedStage NetReceiveStage();

// Removes the socket of `slot` from the set, closes it and empties the slot.
void NetCloseSlot(int slot);

// Frees the socket set, closes every slot and the listening socket, and shuts the
// network library down. Safe to call at any time.
void NetClose();

// The socket in `slot`, or null.
TCPsocket NetSlotSocket(int slot);

// Slot 0 or slot 1 holds a socket.
bool NetIsConnected();
// Slot 0 holds a socket (this machine joined a host).
bool NetIsClient();
// A network game (game type 9) on the joining side (no listening socket).
bool IsNetworkClient(int gameType);
// A network game (game type 9) on the hosting side (a listening socket).
bool IsNetworkHost(int gameType);

// The greeting timeout for new peers (for tests).
void SetNetGreetingTimeout(uint32_t ms);

// Closes everything and puts the session back to its start state (for tests).
void ResetNetworkSession();
