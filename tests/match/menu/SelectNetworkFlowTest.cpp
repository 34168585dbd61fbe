// The network select flow over loopback against a plain TCP peer: the host or join
// choice, the exact bytes of the exchange, the checks of the peer's values, and the
// match that follows reading the host's character in slot 0 and the joining player's
// in slot 4 on both machines.
#include "engine/match/fight/FightScene.h"
#include "engine/platform/net/NetworkSession.h"
#include "tests/match/menu/SelectScreenFixture.h"
#include "tests/platform/net/FakeNetClock.h"
#include "tests/support/LoopbackPeer.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr uint32_t D = kInputDown, U = kInputUp, R = kInputRight, A = kInputA, B = kInputB, C = kInputC;
constexpr int kSeed = 0x1234;  // every standard draw of these tests

const std::string kGreeting("\xAA\0\0\0", 4);

std::string Le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}

std::string Pair(int32_t a, int32_t b) { return Le32(a) + Le32(b); }

int FixedRandom() { return kSeed; }

class SelectNetworkTest : public SelectScreenTest {
protected:
    void SetUp() override {
        SelectScreenTest::SetUp();
        SetStandardRandomSource(&FixedRandom);
    }
    void TearDown() override {
        ResetNetworkSession();
        SelectScreenTest::TearDown();
    }
    // The host on the default port, waiting with ava in palette 2 and stage 0 ("Dock").
    void HostWaiting() {
        Load(kGameNetwork);
        EXPECT_EQ(Script({{A}, {B}, {R}, {A}}), 0);
        ASSERT_EQ(screen_->State(), kSelNetWait);
    }
    // The [Info] name of the definition the match loaded for side `side` (1 or 2).
    static std::string MatchPlayerName(FightScene& scene, int side) {
        const Character* player = scene.GetPlayer(side - 1);
        return player ? player->GetString("Info", "name", 0, "<unloaded>") : "<none>";
    }
};

TEST_F(SelectNetworkTest, UpAndDownTogetherLeaveTheChoice) {
    Load(kGameNetwork);
    EXPECT_EQ(Tap({U | D}), 0);
    EXPECT_EQ(screen_->NetworkChoice(), SelectScreen::kNetHost);
    EXPECT_EQ(Tap({D}), 0);
    EXPECT_EQ(screen_->NetworkChoice(), SelectScreen::kNetJoin);
    EXPECT_EQ(Tap({U}), 0);
    EXPECT_EQ(screen_->NetworkChoice(), SelectScreen::kNetHost);
}

TEST_F(SelectNetworkTest, TheHostSendsStageSeedAndItsChoiceAndKeepsThePeersInSlot4) {
    PortLock lock(kNetDefaultPort);
    HostWaiting();
    LoopbackPeer peer;
    ASSERT_TRUE(peer.Connect(kNetDefaultPort));
    ASSERT_TRUE(peer.Send(kGreeting + Pair(1, 3)));  // bo in palette 3
    EXPECT_EQ(Frame(), kMenuFight);
    EXPECT_EQ(peer.Receive(16, 2000), Pair(0, kSeed) + Pair(0, 2));
    EXPECT_EQ(Characters(), (std::vector<int>{0, -1, -1, -1, 1, -1, -1, -1}));
    EXPECT_EQ(GetSelectedPalette(0), 2);
    EXPECT_EQ(GetSelectedPalette(4), 3);
    EXPECT_EQ(GetSelection().selectedStage, 0);
    const int drawn = GameRandom();
    SeedGameRandom(kSeed);
    EXPECT_EQ(drawn, GameRandom());

    // The match: the host's character plays side 1, the peer's side 2.
    screen_.reset();
    FightScene scene;
    scene.MakeCurrent();
    scene.Init(0);
    EXPECT_EQ(MatchPlayerName(scene, 1), "ava");
    EXPECT_EQ(MatchPlayerName(scene, 2), "bo");
}

TEST_F(SelectNetworkTest, TheHostDropsAPeerWithABadValueAndKeepsListening) {
    PortLock lock(kNetDefaultPort);
    HostWaiting();
    const struct {
        const char* name;
        std::string bytes;
    } peers[] = {
        {"no such entry", Pair(99, 3)},
        {"negative entry", Pair(-1, 3)},
        {"the random cell", Pair(2, 3)},
        {"palette 0", Pair(1, 0)},
        {"palette 13", Pair(1, 13)},
        {"half a pair, then gone", Le32(1)},
    };
    for (const auto& bad : peers) {
        SCOPED_TRACE(bad.name);
        LoopbackPeer peer;
        ASSERT_TRUE(peer.Connect(kNetDefaultPort));
        ASSERT_TRUE(peer.Send(kGreeting + bad.bytes));
        if (bad.bytes.size() < 8) peer.Close();
        EXPECT_EQ(Frame(), 0);
        if (peer.IsOpen()) {
            EXPECT_EQ(peer.Receive(16, 2000).size(), 16u);  // the host's pairs went first
        }
        EXPECT_EQ(screen_->State(), kSelNetWait);
        EXPECT_FALSE(NetIsConnected());
        if (peer.IsOpen()) {
            EXPECT_TRUE(peer.SeesClose(2000));
        }
        EXPECT_EQ(GetSelectedCharacter(4), 0);  // still the host's own choice
        EXPECT_EQ(GetSelectedPalette(4), 2);
    }
    LoopbackPeer good;
    ASSERT_TRUE(good.Connect(kNetDefaultPort));
    ASSERT_TRUE(good.Send(kGreeting + Pair(3, 12)));
    EXPECT_EQ(Frame(), kMenuFight);
    EXPECT_EQ(GetSelectedCharacter(4), 3);
    EXPECT_EQ(GetSelectedPalette(4), 12);
}

// A peer that greets and then says nothing: after the stall timeout on the network clock
// the host drops it and keeps listening, instead of waiting in that frame for ever.
TEST_F(SelectNetworkTest, TheHostDropsAPeerThatFallsSilent) {
    PortLock lock(kNetDefaultPort);
    HostWaiting();
    FakeNetClock clock(1000);
    LoopbackPeer peer;
    ASSERT_TRUE(peer.Connect(kNetDefaultPort));
    ASSERT_TRUE(peer.Send(kGreeting + Le32(1)));  // half a pair, and the connection stays open
    EXPECT_EQ(Frame(), 0);
    EXPECT_GE(clock.now.load(), static_cast<uint32_t>(kNetStallTimeoutMs));
    EXPECT_EQ(screen_->State(), kSelNetWait);
    EXPECT_FALSE(NetIsConnected());
    EXPECT_EQ(peer.Receive(16, 2000).size(), 16u);
    EXPECT_TRUE(peer.SeesClose(2000));
    EXPECT_EQ(GetSelectedCharacter(4), 0);
}

// A plain host on the default port: accepts one joining side, records what it sends
// (greeting and pair), answers with `reply` and then closes.
class PlainHost {
public:
    explicit PlainHost(std::string reply) : reply_(std::move(reply)) {
        listening_ = listener_.Listen(kNetDefaultPort);
        thread_ = std::thread([this] {
            LoopbackPeer joiner = listener_.Accept(5000);
            received_ = joiner.Receive(12, 5000);
            joiner.Send(reply_);
            done_ = true;
        });
    }
    ~PlainHost() {
        if (thread_.joinable()) thread_.join();
    }
    bool Listening() const { return listening_; }
    // True once the host has read the joining side's pair and answered.
    bool Done() const { return done_; }
    // What the joining side sent; waits for the host to be done.
    std::string Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    LoopbackPeer listener_;
    std::string reply_;
    std::string received_;
    bool listening_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(SelectNetworkTest, TheJoiningSideSendsFirstAndEndsInSlot4) {
    PortLock lock(kNetDefaultPort);
    // cy in palette 7 and stage 1, then two stage files that are missing (size 0).
    PlainHost host(Pair(1, 0x77) + Pair(3, 7) + Le32(0) + Le32(0));
    ASSERT_TRUE(host.Listening());
    Load(kGameNetwork);
    EXPECT_EQ(Script({{D}, {A}}), 0);
    EXPECT_EQ(Frame({C}), 0);  // join; ava in palette 3
    ASSERT_EQ(screen_->State(), kSelNetWait);
    int result = 0;
    for (int frame = 0; frame < 100 && result == 0; ++frame) result = Frame();
    EXPECT_EQ(result, kMenuFight);
    EXPECT_EQ(host.Received(), kGreeting + Pair(0, 3));
    EXPECT_EQ(Characters(), (std::vector<int>{3, -1, -1, -1, 0, -1, -1, -1}));
    EXPECT_EQ(GetSelectedPalette(0), 7);
    EXPECT_EQ(GetSelectedPalette(4), 3);
    EXPECT_EQ(GetSelection().selectedStage, 1);
    const int drawn = GameRandom();
    SeedGameRandom(0x77);
    EXPECT_EQ(drawn, GameRandom());

    screen_.reset();
    FightScene scene;
    scene.MakeCurrent();
    scene.Init(0);
    EXPECT_EQ(MatchPlayerName(scene, 1), "cy");
    EXPECT_EQ(MatchPlayerName(scene, 2), "ava");
}

TEST_F(SelectNetworkTest, TheJoiningSideRejectsABadHostValue) {
    const struct {
        const char* name;
        std::string reply;
    } hosts[] = {
        {"stage 2 of two", Pair(2, 5) + Pair(1, 1)},
        {"stage -2", Pair(-2, 5) + Pair(1, 1)},
        {"character 4 (empty)", Pair(0, 5) + Pair(4, 1)},
        {"palette 99", Pair(0, 5) + Pair(1, 99)},
        {"cut short", Pair(0, 5)},
    };
    for (const auto& bad : hosts) {
        SCOPED_TRACE(bad.name);
        PortLock lock(kNetDefaultPort);
        ResetSelection();
        GetSelection().selectedStage = 7;
        PlainHost host(bad.reply);
        ASSERT_TRUE(host.Listening());
        Load(kGameNetwork);
        EXPECT_EQ(Script({{D}, {A}}), 0);
        EXPECT_EQ(Frame({A}), 0);
        ASSERT_EQ(screen_->State(), kSelNetWait);
        // The frame that finds the connection exchanges and refuses; on a busy machine the
        // greeting may take a few frames to arrive.
        for (int frame = 0; frame < 500 && !host.Done(); ++frame) {
            EXPECT_EQ(Frame(), 0);
            if (!host.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(host.Received().size(), 12u);
        EXPECT_EQ(screen_->State(), kSelNetWait);
        EXPECT_FALSE(NetIsConnected());
        EXPECT_EQ(GetSelection().selectedStage, 7);
        EXPECT_EQ(GetSelectedCharacter(0), 0);  // still its own choice
        screen_.reset();
        ResetNetworkSession();
    }
}

TEST_F(SelectNetworkTest, EscapeWhileWaitingClosesAndGoesBackToTheTitle) {
    PortLock lock(kNetDefaultPort);
    HostWaiting();
    EXPECT_EQ(Frame({kInputEscape}), 0);
    EXPECT_EQ(screen_->State(), kSelNetCancel);
    EXPECT_EQ(Frame(), kMenuTitle);
    LoopbackPeer peer;
    EXPECT_FALSE(peer.Connect(kNetDefaultPort));  // no longer listening
}

}  // namespace
