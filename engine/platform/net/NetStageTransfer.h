// NetStageTransfer.h -- the receiving side of the stage transfer, independent of sockets.
//
// The host sends two files, the stage definition and then its sprite file, each as a
// 32-bit little-endian size followed by exactly that many bytes. A size of 0 means the
// host could not send the file; a size outside 1..kNetMaxFileBytes is never accepted, and
// the receiver never holds more memory than the bytes that have actually arrived.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The largest stage file sent over the network (bytes): far above what a stage's
// definition or sprites need, and a bound on what a peer can make the other side hold.
constexpr uint32_t kNetMaxFileBytes = 16u << 20;
// Files are sent, and received, in pieces of at most this many bytes.
constexpr int kNetFilePieceBytes = 65536;

// Where received bytes come from.
class NetByteSource {
public:
    virtual ~NetByteSource() = default;
    // Receives exactly `n` bytes, blocking. Returns 0 on success, -1 on failure.
    virtual int ReceiveExact(void* buffer, int n) = 0;
};

// One received file.
struct StageFile {
    bool present = false;  // the whole file arrived
    std::vector<uint8_t> bytes;

    // A memory stream over the bytes (valid while this file lives), or null when missing.
    SDL_RWops* OpenStream() const;
};

struct ReceivedStage {
    StageFile definition;
    StageFile sprites;
};

// Receives one size-prefixed file. A failed size, a size of 0 or out of range, or bytes
// that stop arriving leave the file missing.
StageFile ReceiveSizedFile(NetByteSource& source);

// Receives the definition file and then the sprite file.
ReceivedStage ReceiveStageFiles(NetByteSource& source);
