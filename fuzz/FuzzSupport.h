// FuzzSupport.h -- what several fuzz targets share: one scratch folder per process for
// the readers that take a path, removed when the process ends, a hosting network session
// on a loopback port with plain peers for it, and the engine's mixer opened on SDL's
// dummy audio driver.
//
// Rules: nothing here prints, and the targets silence standard output. A target writes its input into the scratch folder, runs
// the reader, and removes the file again, so an input that ends the process leaves at
// most the folder behind.
#pragma once

#include "compat/OsFile.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/sound/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The process's scratch folder, ending in "/" (empty when it cannot be made). It is made
// on first use and removed with its contents at exit.
inline const std::string& FuzzScratchFolder() {
    // Never destroyed, so the exit handler that removes the folder can still read it.
    static const std::string* folder = [] {
        char pattern[] = "/tmp/qm-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) return new std::string();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
        return new std::string(std::string(pattern) + "/");
    }();
    return *folder;
}

// Sends the process's standard output to /dev/null, once: the readers report bad files
// there, and a fuzz run must not print per input (libFuzzer reports on standard error).
inline void SilenceStandardOutput() {
    static const bool silenced = [] {
        std::fflush(stdout);
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    (void)silenced;
}

// Writes `size` bytes as `name` in the scratch folder; returns its path, or "" on failure.
inline std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    if (FuzzScratchFolder().empty()) return std::string();
    const std::string path = FuzzScratchFolder() + name;
    FILE* file = OsOpenFile(path, "wb");
    if (!file) return std::string();
    const bool whole = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !whole) {
        std::remove(path.c_str());
        return std::string();
    }
    return path;
}

inline void RemoveScratchFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

// A port on 127.0.0.1 that nothing listened on a moment ago, or 0.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A plain TCP connection to 127.0.0.1:`port`, or -1.
inline int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Closes a plain socket at once, without the wait a closed connection keeps its port in
// (thousands of inputs a second would run out of ports).
inline void ClosePeer(int fd) {
    if (fd < 0) return;
    linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fd);
}

// The network session hosting on a free loopback port for the whole run, once per
// process: the port, or 0 when no port could be opened.
inline int HostOnLoopback() {
    static const int port = [] {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int candidate = FreeLoopbackPort();
            if (candidate > 0 && NetHost(candidate) == 0) return candidate;
        }
        return 0;
    }();
    return port;
}

// Sends every byte on a plain socket and then ends the sending direction, so the reader
// sees the end of the stream once it has read them. False when a send fails.
inline bool SendAndFinish(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return shutdown(fd, SHUT_WR) == 0;
}

// Opens the mixer as the engine does (44100 Hz, 16-bit stereo, 80 channels in groups of
// 16) on SDL's dummy audio driver, once per process. False when it cannot be opened.
inline bool OpenDummyMixer() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) < 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) return false;
        Mix_AllocateChannels(kMixerChannelCount);
        for (int channel = 0; channel < kMixerChannelCount; ++channel)
            Mix_GroupChannel(channel, channel / kChannelsPerGroup);
        return true;
    }();
    return open;
}
