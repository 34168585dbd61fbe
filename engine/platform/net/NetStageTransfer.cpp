// NetStageTransfer.cpp -- size-prefixed file reception.
#include "engine/platform/net/NetStageTransfer.h"

#include <algorithm>

// Receives a stage as two size-prefixed files, definition first, since nothing in the stream names
// a file. Each file counts as missing until its last byte is in, and an announced size of 0 leaves
// the stream in step for the next one.
SDL_RWops* StageFile::OpenStream() const {
    if (!present) return nullptr;
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

StageFile ReceiveSizedFile(NetByteSource& source) {
    StageFile file;
    uint8_t prefix[4];
    if (source.ReceiveExact(prefix, 4) != 0) return file;
    const uint32_t size = static_cast<uint32_t>(prefix[0]) | (static_cast<uint32_t>(prefix[1]) << 8) |
                          (static_cast<uint32_t>(prefix[2]) << 16) | (static_cast<uint32_t>(prefix[3]) << 24);
    if (size < 1 || size > kNetMaxFileBytes) return file;
    // Grow with what arrives, so a peer that names a large size and sends little costs little.
    uint32_t received = 0;
    while (received < size) {
        // A size of 150000 arrives as pieces of 65536, 65536 and 18928 bytes.
        const uint32_t piece = std::min<uint32_t>(size - received, kNetFilePieceBytes);
        file.bytes.resize(received + piece);
        if (source.ReceiveExact(file.bytes.data() + received, static_cast<int>(piece)) != 0) {
            // A partial file is dropped and its memory given back, leaving it the same as one that
            // never started.
            file.bytes.clear();
            file.bytes.shrink_to_fit();
            return file;
        }
        received += piece;
    }
    file.present = true;
    return file;
}

ReceivedStage ReceiveStageFiles(NetByteSource& source) {
    ReceivedStage stage;
    stage.definition = ReceiveSizedFile(source);
    stage.sprites = ReceiveSizedFile(source);
    return stage;
}
