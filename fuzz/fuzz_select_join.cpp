// fuzz_select_join.cpp -- the network select flow on the joining side, fed the bytes a
// host sends: the screen joins a plain host of this process on a loopback port, which
// answers the greeting and the joining side's pair with the input and then ends its
// stream.
//
// Whatever the bytes, the screen either goes on to the match with checked values (the
// host's character a loaded entry in a palette of 1 to 12, a stage of -1 or one of the
// list, its own choice in slot 4) or drops the connection and keeps waiting with its own
// choice untouched. It is never run a frame further after a refusal: its next poll would
// join the plain host again, which answers nothing more.
#include "engine/match/menu/MenuModes.h"
#include "engine/platform/net/NetworkSession.h"
#include "fuzz/FuzzSelect.h"

#include <fcntl.h>
#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kMaxHostBytes = 1 << 14;  // all of it fits in the socket buffers
constexpr const char* kSelectText =
    "[Characters]\nava\nbo\nrandomselect\nmissing\n[ExtraStages]\nstages/one.def\nstages/two.def\n";

// A plain listening socket on a free loopback port for the whole run: its port, or 0.
int PlainHostPort(int& listener) {
    static int fd = -1;
    static const int port = [] {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int candidate = FreeLoopbackPort();
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            if (candidate <= 0 || s < 0) continue;
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(candidate));
            if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(s, 8) == 0) {
                fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
                fd = s;
                return candidate;
            }
            close(s);
        }
        return 0;
    }();
    listener = fd;
    return port;
}

// The joining side's connection waiting on the plain host, or -1 after a second.
int AcceptJoiner(int listener) {
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, 1000) != 1) return -1;
    return accept(listener, nullptr, nullptr);
}

// Closes every connection still waiting on the plain host.
void DropWaiting(int listener) {
    for (int fd; (fd = accept(listener, nullptr, nullptr)) >= 0;) ClosePeer(fd);
}

// A press and a release of player 1's `keys`; the first non-zero result.
int Tap(SelectScreen& screen, uint32_t keys) {
    const int result = FuzzSelectFrame(screen, keys, 0, false);
    return result != 0 ? result : FuzzSelectFrame(screen, 0, 0, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int listener = -1;
    if (size > kMaxHostBytes || !FuzzSelectFolderReady() || PlainHostPort(listener) == 0) return 0;
    static const std::unique_ptr<SystemDef> pack = [] {
        int unused = -1;
        const std::string text = "[Select Info]\np1.cursor.move.snd = 0, 0\ncancel.snd = 1, 0\n"
                                 "network.host.ip = 127.0.0.1\nnetwork.host.port = " +
                                 std::to_string(PlainHostPort(unused)) + "\n";
        return FuzzSelectSystemDef(text.c_str());
    }();
    static const bool selectRead = [] {
        GetSelectDef().Clear();
        GetSelectDef().ReadTextLines(kSelectText);
        GetSelectDef().LoadStageNames();
        return true;
    }();
    (void)selectRead;

    FuzzSelectResetRun(kGameNetwork);
    DropWaiting(listener);
    {
        SelectScreen screen;
        screen.Load(*pack, nullptr, false);
        // Join, then choose bo (cell 1) in palette 2: that frame starts the wait, and the
        // next would already connect and read.
        if (Tap(screen, kInputDown) != 0 || Tap(screen, kInputA) != 0 || Tap(screen, kInputRight) != 0 ||
            FuzzSelectFrame(screen, kInputB, 0, false) != 0 || screen.State() != kSelNetWait) {
            ResetNetworkSession();
            return 0;
        }
        NetPoll();  // connects and greets, so the host can answer before the exchange reads
        const int joiner = AcceptJoiner(listener);
        if (joiner >= 0 && NetIsConnected() && SendAndFinish(joiner, data, size)) {
            const int result = FuzzSelectFrame(screen, 0, 0, true);
            const int stage = GetSelection().selectedStage;
            if (result == kMenuFight) {
                const int palette = GetSelectedPalette(0);
                const bool checked = GetSelectDef().IsCharacterEntry(GetSelectedCharacter(0)) && palette >= 1 &&
                                     palette <= 12 && stage >= -1 && stage < GetSelectDef().StageCount() &&
                                     GetSelectedCharacter(4) == 1 && GetSelectedPalette(4) == 2;
                if (!checked) std::abort();
            } else if (result != 0 || screen.State() != kSelNetWait || NetIsConnected() ||
                       GetSelectedCharacter(0) != 1 || GetSelectedPalette(0) != 2 || stage != 0) {
                std::abort();
            }
        }
        ClosePeer(joiner);
    }
    ResetNetworkSession();
    DropWaiting(listener);
    return 0;
}
