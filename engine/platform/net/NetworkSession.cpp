// NetworkSession.cpp -- listening, joining, the greeting and blocking sends and receives.
#include "engine/platform/net/NetworkSession.h"

#include "compat/ByteReader.h"
#include "compat/OsFile.h"
#include "compat/OsStream.h"
#include "engine/platform/net/NetClock.h"
#include "engine/platform/net/NetTimedReceive.h"

#include <csignal>
#include <vector>

namespace {

constexpr int kNetworkGameType = 9;

NetworkSession session;

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// A send to a closed peer raises SIGPIPE on this platform; it must fail like a send. The
// process keeps ignoring it from the first network set-up on.
void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

bool StartNetwork() {
    IgnoreBrokenPipe();
    if (session.started) return true;
    if (SDLNet_Init() < 0) return false;
    session.started = true;
    return true;
}

// Closes the sockets and the set, keeping the network library started.
void CloseSockets() {
    for (int slot = 0; slot < kNetSlotCount; ++slot) NetCloseSlot(slot);
    if (session.listener) {
        if (session.set) SDLNet_TCP_DelSocket(session.set, session.listener);
        SDLNet_TCP_Close(session.listener);
        session.listener = nullptr;
    }
    if (session.set) SDLNet_FreeSocketSet(session.set);
    session.set = nullptr;
    session.joining = false;
}

// Sends all `n` bytes to one socket. False when the send fails.
bool SendAll(TCPsocket socket, const void* buffer, int n) {
    return n <= 0 || SDLNet_TCP_Send(socket, buffer, n) == n;
}

// Receives exactly `n` bytes from one socket. False when the peer fails or closes.
bool ReceiveAll(TCPsocket socket, void* buffer, int n) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        const int got = SDLNet_TCP_Recv(socket, bytes, n);
        if (got <= 0) return false;
        bytes += got;
        n -= got;
    }
    return true;
}

// Reads 4-byte values from a new peer until one is the greeting, for at most the greeting
// timeout in all. Other values are dropped. False on a receive error, a close or the
// timeout.
bool AwaitGreeting(TCPsocket peer) {
    NetClock& clock = GetNetClock();
    const uint32_t start = clock.Ticks();
    for (;;) {
        const uint32_t elapsed = clock.Ticks() - start;
        if (elapsed >= session.greetingTimeoutMs) return false;
        uint8_t value[4];
        if (NetReceiveTimed(peer, value, 4, session.greetingTimeoutMs - elapsed, NetWait::Total) != 0) return false;
        if (LoadU32LE(value) == kNetGreeting) return true;
    }
}

int PollHost() {
    if (!SDLNet_SocketReady(session.listener)) return 0;
    TCPsocket peer = SDLNet_TCP_Accept(session.listener);
    if (!peer) return 0;
    if (session.slots[kNetPeerSlot]) {
        SDLNet_TCP_Close(peer);  // one peer at a time; the first is not disturbed
        return 0;
    }
    SDLNet_TCP_AddSocket(session.set, peer);
    session.slots[kNetPeerSlot] = peer;
    if (!AwaitGreeting(peer)) {
        NetCloseSlot(kNetPeerSlot);
        return -1;
    }
    return 0;
}

int PollClient() {
    if (session.slots[kNetClientSlot]) return 0;
    TCPsocket host = SDLNet_TCP_Open(&session.address);
    if (!host) return 0;  // not listening yet: try again at the next poll
    session.slots[kNetClientSlot] = host;
    if (!session.set) session.set = SDLNet_AllocSocketSet(kNetSlotCount);
    if (session.set) SDLNet_TCP_AddSocket(session.set, host);
    uint8_t greeting[4];
    PutU32(greeting, kNetGreeting);
    SendAll(host, greeting, 4);
    return 0;
}

// The stage bytes from the host (slot 0). A receive that fails, or that sees no byte for
// the stall timeout, ends the connection: the slot is closed, so a host that goes on
// later can never have its bytes taken for input states.
class StageSource final : public NetByteSource {
public:
    int ReceiveExact(void* buffer, int n) override {
        TCPsocket socket = NetSlotSocket(kNetClientSlot);
        if (!socket) return -1;
        if (NetReceiveTimed(socket, buffer, n, kNetStallTimeoutMs, NetWait::SinceLastByte) == 0) return 0;
        NetCloseSlot(kNetClientSlot);
        return -1;
    }
};

// Reads the whole file for sending, or returns false.
bool ReadFileForSending(const std::string& path, std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = OsOpenStream(path, "rb");
    if (!rw) return false;
    const int size = SDL_RWseek(rw, 0, RW_SEEK_END);
    bool ok = size >= 1 && static_cast<uint32_t>(size) <= kNetMaxFileBytes && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = SDL_RWread(rw, bytes.data(), 1, size) == size;
    }
    SDL_RWclose(rw);
    return ok;
}

}  // namespace

NetworkSession& GetNetworkSession() { return session; }

int NetHost(int port) {
    CloseSockets();
    if (!StartNetwork()) return -1;
    if (port < 0 || port > 0xFFFF) return -1;
    if (SDLNet_ResolveHost(&session.address, nullptr, static_cast<Uint16>(port)) < 0) return -1;
    session.listener = SDLNet_TCP_Open(&session.address);
    if (!session.listener) return -1;
    session.set = SDLNet_AllocSocketSet(kNetSlotCount + 1);
    if (!session.set) {
        SDLNet_TCP_Close(session.listener);
        session.listener = nullptr;
        return -1;
    }
    SDLNet_TCP_AddSocket(session.set, session.listener);
    return 0;
}

int NetResolve(const std::string& host, int port) {
    CloseSockets();
    if (!StartNetwork()) return -1;
    if (port < 0 || port > 0xFFFF) return -1;
    if (SDLNet_ResolveHost(&session.address, host.c_str(), static_cast<Uint16>(port)) < 0) return -1;
    session.joining = true;
    return 0;
}

int NetPoll() {
    if (session.set) SDLNet_CheckSockets(session.set, 0);
    if (session.listener) return PollHost();
    if (!session.joining) return 0;
    return PollClient();
}

int NetRecv(int slot, void* buffer, int n) {
    TCPsocket socket = NetSlotSocket(slot);
    if (!socket || !buffer) return -1;
    return ReceiveAll(socket, buffer, n) ? 0 : -1;
}

int NetSendAll(const void* buffer, int n) {
    int result = 0;
    for (TCPsocket socket : session.slots) {
        if (socket && !SendAll(socket, buffer, n)) result = -1;
    }
    return result;
}

int NetSendFile(TCPsocket socket, const std::string& path) {
    if (!socket) return -1;
    std::vector<uint8_t> bytes;
    const bool readable = ReadFileForSending(path, bytes);
    uint8_t prefix[4];
    PutU32(prefix, readable ? static_cast<uint32_t>(bytes.size()) : 0);
    if (!SendAll(socket, prefix, 4) || !readable) return -1;
    for (size_t sent = 0; sent < bytes.size(); sent += kNetFilePieceBytes) {
        const size_t piece = std::min<size_t>(bytes.size() - sent, kNetFilePieceBytes);
        if (!SendAll(socket, bytes.data() + sent, static_cast<int>(piece))) return -1;
    }
    return 0;
}

void NetSendStage(const std::string& definitionPath, const std::string& spritePath) {
    NetSendFile(session.slots[kNetPeerSlot], definitionPath);
    NetSendFile(session.slots[kNetPeerSlot], spritePath);
}

ReceivedStage NetReceiveStage() {
    StageSource source;
    return ReceiveStageFiles(source);
}

void NetCloseSlot(int slot) {
    TCPsocket socket = NetSlotSocket(slot);
    if (!socket) return;
    if (session.set) SDLNet_TCP_DelSocket(session.set, socket);
    SDLNet_TCP_Close(socket);
    session.slots[slot] = nullptr;
}

void NetClose() {
    CloseSockets();
    if (session.started) SDLNet_Quit();
    session.started = false;
    IgnoreBrokenPipe();  // the network library's shut-down puts the default action back
}

TCPsocket NetSlotSocket(int slot) {
    if (slot < 0 || slot >= kNetSlotCount) return nullptr;
    return session.slots[slot];
}

bool NetIsConnected() { return session.slots[kNetClientSlot] || session.slots[kNetPeerSlot]; }

bool NetIsClient() { return session.slots[kNetClientSlot] != nullptr; }

bool IsNetworkClient(int gameType) { return gameType == kNetworkGameType && !session.listener; }

bool IsNetworkHost(int gameType) { return gameType == kNetworkGameType && session.listener; }

void SetNetGreetingTimeout(uint32_t ms) { session.greetingTimeoutMs = ms; }

void ResetNetworkSession() {
    NetClose();
    session = NetworkSession{};
}
