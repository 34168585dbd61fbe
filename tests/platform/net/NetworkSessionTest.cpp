// NetworkSessionTest.cpp -- the transport against a plain TCP peer on the loopback interface.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/input/InputState.h"
#include "engine/platform/net/NetworkDevices.h"
#include "engine/platform/net/NetworkSession.h"
#include "tests/platform/net/FakeNetClock.h"
#include "tests/platform/net/NetTestPeers.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/TempDir.h"

namespace {


std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7) % 251);
    return s;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Text(const StageFile& file) { return std::string(file.bytes.begin(), file.bytes.end()); }

// The joining machine, run in a child process: connects (retrying until the host
// listens), receives the stage, reads one input word and answers with one, then keeps
// sending after the host has gone. Returns 0 when every step went as the host expects.
int RunJoiningMachine(int port, const std::string& definition, const std::string& sprites) {
    alarm(20);                 // never outlive a host that stopped early
    signal(SIGPIPE, SIG_DFL);  // the session itself must keep a vanished peer from ending us
    if (NetResolve("127.0.0.1", port) != 0) return 10;
    for (int i = 0; i < 500 && !NetIsClient(); ++i) {
        NetPoll();
        Pause(10);
    }
    if (!NetIsClient()) return 11;
    const ReceivedStage stage = NetReceiveStage();
    if (!stage.definition.present || Text(stage.definition) != definition) return 12;
    if (!stage.sprites.present || Text(stage.sprites) != sprites) return 13;
    NetworkInputDevice remote(0);
    if (remote.Read(0) != (kInputA | kInputRight)) return 14;
    NetworkOutputDevice().Write(1, kInputB | kInputDown);
    uint8_t word[4] = {};
    if (NetRecv(kNetClientSlot, word, 4) != -1) return 15;  // the host closes
    int sent = 0;
    for (int i = 0; i < 100 && sent == 0; ++i) sent = NetSendAll(word, 4);
    return sent == -1 ? 0 : 16;
}

// A child process that is ended by its id when the test leaves early.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The child's wait status, waiting at most `timeoutMs`; -1 when it is still running.
    int Wait(int timeoutMs) {
        int status = 0;
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            Pause(10);
        }
        return -1;
    }

private:
    pid_t pid_;
};

class NetworkSessionTest : public ::testing::Test {
protected:
    void TearDown() override { ResetNetworkSession(); }

    // Hosts on a free port with one greeted peer in slot 1.
    LoopbackPeer HostWithPeer() {
        port = FreeLoopbackPort();
        return HostWithGreetedPeer(port);
    }

    // Joins a plain listener on a free port; returns the accepted connection.
    LoopbackPeer JoinListener() {
        port = FreeLoopbackPort();
        return JoinPlainListener(listener, port);
    }

    int port = 0;
    LoopbackPeer listener;
};

}  // namespace

TEST_F(NetworkSessionTest, JoiningSideStartedFirstConnectsOnceTheHostListens) {
    PortLock lock(kNetDefaultPort);
    port = PreferredOrFreePort(kNetDefaultPort);
    ASSERT_EQ(NetResolve("127.0.0.1", port), 0);
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_FALSE(NetIsConnected());

    LoopbackPeer host;
    ASSERT_TRUE(host.Listen(port));
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_TRUE(NetIsConnected());
    EXPECT_TRUE(NetIsClient());
    EXPECT_TRUE(IsNetworkClient(9));
    EXPECT_FALSE(IsNetworkHost(9));
    EXPECT_FALSE(IsNetworkClient(1));
    LoopbackPeer connection = host.Accept(2000);
    ASSERT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.Receive(4, 2000), kGreetingBytes);

    const uint8_t choice[8] = {5, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(NetSendAll(choice, 8), 0);
    EXPECT_EQ(connection.Receive(8, 2000), std::string("\x05\0\0\0\x02\0\0\0", 8));
    ASSERT_TRUE(connection.Send(Le32(3) + Le32(0x12345678)));
    uint8_t reply[8];
    ASSERT_EQ(NetRecv(kNetClientSlot, reply, 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), 8), Le32(3) + Le32(0x12345678));
}

TEST_F(NetworkSessionTest, HostDropsOtherValuesAndReadsASplitGreeting) {
    port = FreeLoopbackPort();
    ASSERT_EQ(NetHost(port), 0);
    EXPECT_TRUE(IsNetworkHost(9));
    EXPECT_FALSE(IsNetworkClient(9));
    EXPECT_EQ(NetPoll(), 0);  // nobody yet
    EXPECT_FALSE(NetIsConnected());

    LoopbackPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    std::thread sender([&peer] {
        peer.Send(Le32(1) + Le32(0xAA00));
        Pause(30);
        peer.Send("\xAA");
        Pause(30);
        peer.Send(std::string("\0\0", 2));
        Pause(30);
        peer.Send(std::string("\0", 1) + Le32(7));
    });
    EXPECT_EQ(NetPoll(), 0);
    sender.join();
    EXPECT_TRUE(NetIsConnected());
    EXPECT_FALSE(NetIsClient());
    uint8_t value[4];
    ASSERT_EQ(NetRecv(kNetPeerSlot, value, 4), 0);
    EXPECT_EQ(value[0], 7);
    EXPECT_EQ(NetSendAll(value, 4), 0);
    EXPECT_EQ(peer.Receive(4, 2000), Le32(7));
}

TEST_F(NetworkSessionTest, SecondPeerIsClosedAtOnceAndTheFirstIsUndisturbed) {
    LoopbackPeer first = HostWithPeer();
    LoopbackPeer second;
    ASSERT_TRUE(second.Connect(port));
    ASSERT_TRUE(second.Send(kGreetingBytes));
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_TRUE(second.SeesClose(2000));

    ASSERT_TRUE(first.Send(Le32(42)));
    uint8_t value[4];
    ASSERT_EQ(NetRecv(kNetPeerSlot, value, 4), 0);
    EXPECT_EQ(value[0], 42);
    EXPECT_EQ(NetSendAll(value, 4), 0);
    EXPECT_EQ(first.Receive(4, 2000), Le32(42));
}

TEST_F(NetworkSessionTest, PeersThatNeverGreetAreDroppedAndTheHostListensOn) {
    SetNetGreetingTimeout(200);
    port = FreeLoopbackPort();
    ASSERT_EQ(NetHost(port), 0);

    LoopbackPeer silent;
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_TRUE(silent.Send(Le32(1) + "\xAA\0"));  // values, and half a greeting
    EXPECT_EQ(NetPoll(), -1);
    EXPECT_FALSE(NetIsConnected());
    EXPECT_TRUE(silent.SeesClose(2000));

    LoopbackPeer quitter;
    ASSERT_TRUE(quitter.Connect(port));
    ASSERT_TRUE(quitter.Send("\x01\x02"));
    quitter.Close();
    EXPECT_EQ(NetPoll(), -1);
    EXPECT_FALSE(NetIsConnected());

    LoopbackPeer good;
    ASSERT_TRUE(good.Connect(port));
    ASSERT_TRUE(good.Send(kGreetingBytes));
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_TRUE(NetIsConnected());
}

TEST_F(NetworkSessionTest, HostingAgainReleasesThePort) {
    port = FreeLoopbackPort();
    ASSERT_EQ(NetHost(port), 0);
    ASSERT_EQ(NetHost(port), 0);  // the earlier listener is closed first
    LoopbackPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(peer.Send(kGreetingBytes));
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_TRUE(NetIsConnected());

    ASSERT_EQ(NetResolve("127.0.0.1", FreeLoopbackPort()), 0);  // drops the host side
    EXPECT_FALSE(NetIsConnected());
    EXPECT_TRUE(peer.SeesClose(2000));
    LoopbackPeer other;
    EXPECT_TRUE(other.Listen(port));
    other.Close();
    NetClose();
    EXPECT_EQ(NetHost(port), 0);
}

TEST_F(NetworkSessionTest, StageFilesGoSizePrefixedAndUnsendableOnesAsSizeZero) {
    LoopbackPeer peer = HostWithPeer();
    TempDir dir;
    const std::string definition = Pattern(65536), sprites = Pattern(65537);
    const std::string defPath = dir.Write("stage0.def", definition);
    const std::string sprPath = dir.Write("stage0.sff", sprites);
    const std::string emptyPath = dir.Write("empty.sff", "");

    std::string wire;
    const size_t expected = 4 + definition.size() + 4 + sprites.size() + 8;
    std::thread reader([&] { wire = peer.Receive(expected, 3000); });
    NetSendStage(defPath, sprPath);
    NetSendStage(dir.Path() + "missing.def", emptyPath);
    reader.join();
    EXPECT_EQ(wire, Le32(65536) + definition + Le32(65537) + sprites + Le32(0) + Le32(0));

    EXPECT_EQ(NetSendFile(nullptr, defPath), -1);
    EXPECT_EQ(NetSendFile(NetSlotSocket(kNetPeerSlot), emptyPath), -1);
    EXPECT_EQ(peer.Receive(4, 2000), Le32(0));
}

TEST_F(NetworkSessionTest, JoiningSideReceivesTheStage) {
    LoopbackPeer host = JoinListener();
    const std::string definition = Pattern(65537);
    std::thread sender([&] { host.Send(Le32(65537) + definition + Le32(0)); });
    const ReceivedStage stage = NetReceiveStage();
    sender.join();
    ASSERT_TRUE(stage.definition.present);
    EXPECT_EQ(std::string(stage.definition.bytes.begin(), stage.definition.bytes.end()), definition);
    EXPECT_FALSE(stage.sprites.present);
    EXPECT_EQ(stage.sprites.OpenStream(), nullptr);
    SDL_RWops* rw = stage.definition.OpenStream();
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), 65537);
    SDL_RWclose(rw);

    // The host goes away in the middle of the sprite file.
    host.Send(Le32(3) + "abc" + Le32(100) + "abc");
    host.Close();
    const ReceivedStage cut = NetReceiveStage();
    EXPECT_TRUE(cut.definition.present);
    EXPECT_FALSE(cut.sprites.present);
    EXPECT_FALSE(NetReceiveStage().definition.present);  // and nothing after the close
}

// The stall rule counts the time since the last byte, on the network clock: a host that
// pauses 6 s between pieces is waited for, one that stops for 10 s ends the connection.
TEST_F(NetworkSessionTest, StageTransferThatStopsMovingFailsLikeALostConnection) {
    LoopbackPeer host = JoinListener();
    FakeNetClock clock;
    const std::string definition = Pattern(300);
    std::thread sender([&] {
        host.Send(Le32(300));
        for (size_t at = 0; at < definition.size(); at += 100) {
            Pause(120);  // longer than one wait on the socket: the receiver reads the clock
            clock.Advance(6000);
            host.Send(definition.substr(at, 100));
        }
        host.Send(Le32(50) + "abc");
        Pause(120);
        clock.step = 2500;  // and from now on nothing comes
    });
    const ReceivedStage stage = NetReceiveStage();
    sender.join();
    ASSERT_TRUE(stage.definition.present);
    EXPECT_EQ(Text(stage.definition), definition);
    EXPECT_FALSE(stage.sprites.present);
    EXPECT_FALSE(NetIsClient()) << "the silent host's connection is closed";
    EXPECT_TRUE(host.SeesClose(2000));

    // A host that sends nothing at all.
    LoopbackPeer silent = JoinListener();
    const int readsBefore = clock.reads;
    const ReceivedStage nothing = NetReceiveStage();
    EXPECT_FALSE(nothing.definition.present);
    EXPECT_FALSE(nothing.sprites.present);
    EXPECT_FALSE(NetIsClient());
    EXPECT_GE(clock.reads - readsBefore, 4) << "the wait was measured on the network clock";
}

TEST_F(NetworkSessionTest, LostPeerFailsSendsAndReceivesWithoutEndingTheProcess) {
    LoopbackPeer peer = HostWithPeer();
    peer.Close();
    uint8_t value[4] = {1, 2, 3, 4};
    EXPECT_EQ(NetRecv(kNetPeerSlot, value, 4), -1);
    int result = 0;
    for (int i = 0; i < 100 && result == 0; ++i) result = NetSendAll(value, 4);
    EXPECT_EQ(result, -1);
    NetCloseSlot(kNetPeerSlot);
    EXPECT_FALSE(NetIsConnected());
    EXPECT_EQ(NetPoll(), 0);  // the closed socket is out of the set

    // Empty and unknown slots never report a receive as done.
    EXPECT_EQ(NetRecv(kNetPeerSlot, value, 4), -1);
    EXPECT_EQ(NetRecv(kNetClientSlot, value, 4), -1);
    EXPECT_EQ(NetRecv(-1, value, 4), -1);
    EXPECT_EQ(NetRecv(8, value, 4), -1);
    EXPECT_EQ(NetSendAll(value, 4), 0);  // nobody to send to
}

// Both ends are the engine's own transport (the joining machine in a child process), on
// the default port when it is free: the greeting, the two size-prefixed stage files of
// 65536 and 65537 bytes, one input word each way, and a host that leaves first.
TEST_F(NetworkSessionTest, TwoMachinesPlayOverTheDefaultPort) {
    PortLock lock(kNetDefaultPort);
    port = PreferredOrFreePort(kNetDefaultPort);
    TempDir dir;
    const std::string definition = Pattern(65536), sprites = Pattern(65537);
    const std::string defPath = dir.Write("stage0.def", definition);
    const std::string sprPath = dir.Write("stage0.sff", sprites);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(RunJoiningMachine(port, definition, sprites));
    ChildProcess joining(pid);

    Pause(50);  // the joining machine starts first
    signal(SIGPIPE, SIG_DFL);
    ASSERT_EQ(NetHost(port), 0);
    for (int i = 0; i < 500 && !NetSlotSocket(kNetPeerSlot); ++i) {
        ASSERT_EQ(NetPoll(), 0);
        Pause(10);
    }
    ASSERT_NE(NetSlotSocket(kNetPeerSlot), nullptr);
    NetSendStage(defPath, sprPath);
    NetworkOutputDevice().Write(0, kInputA | kInputRight);
    SetNetInputTimeout(10000);
    EXPECT_EQ(NetworkInputDevice(0).Read(1), kInputB | kInputDown);
    SetNetInputTimeout(0);
    NetClose();
    struct sigaction action {};
    sigaction(SIGPIPE, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN) << "SIGPIPE is ignored after the session closes too";

    const int status = joining.Wait(10000);
    ASSERT_NE(status, -1) << "the joining machine did not finish";
    ASSERT_TRUE(WIFEXITED(status)) << "the joining machine ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the joining machine failed at step " << WEXITSTATUS(status);
}
