// Command recognition: scripted input played one frame per tick through the input
// manager, the commands matched after each poll.
#include "engine/actors/characters/Character.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/input/InputManager.h"
#include "tests/actors/commands/CommandTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t U = kInputUp, D = kInputDown, L = kInputLeft, R = kInputRight;
constexpr uint32_t a = kInputA, b = kInputB, x = kInputX;

// Plays its frames one per read, then nothing.
class FrameInput : public InputDevice {
public:
    explicit FrameInput(std::vector<uint32_t> frames) : frames_(std::move(frames)) {}
    uint32_t Read(int) override { return next_ < frames_.size() ? frames_[next_++] : 0; }
    bool IsLocal() const override { return true; }

private:
    std::vector<uint32_t> frames_;
    size_t next_ = 0;
};

// `count` copies of `frame`.
std::vector<uint32_t> Repeat(uint32_t frame, int count) { return std::vector<uint32_t>(count, frame); }

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class CommandMatchTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInputManager(); }
    void TearDown() override { ResetInputManager(); }

    // Plays `frames` to `player` and matches after every poll; returns, per tick,
    // whether `name` was active.
    std::vector<bool> Play(CommandFile& file, const std::vector<uint32_t>& frames, const std::string& name,
                           int facing = 1, int player = 0) {
        GetInputManager().SetInputDevice(player, std::make_unique<FrameInput>(frames));
        file.playerIndex = player;
        std::vector<bool> active;
        for (size_t i = 0; i < frames.size(); ++i) {
            GetInputManager().Poll();
            file.MatchCommands(facing);
            active.push_back(file.IsActive(name));
        }
        return active;
    }
    // Whether the command `elements` (with `extra` lines) is active at the last frame.
    bool RecognisedAtEnd(const std::string& elements, const std::vector<uint32_t>& frames,
                         const std::string& extra = "", int facing = 1) {
        ResetInputManager();  // no frames of an earlier play
        auto file = CommandsFromText(CommandBlock("m", elements, extra));
        return Play(*file, Join({{0}, frames}), "m", facing).back();
    }
};

// Ticks at which a play was active, for readable failures.
std::vector<int> ActiveTicks(const std::vector<bool>& active) {
    std::vector<int> ticks;
    for (size_t i = 0; i < active.size(); ++i) {
        if (active[i]) ticks.push_back(static_cast<int>(i));
    }
    return ticks;
}

TEST_F(CommandMatchTest, RecognisesSequencesInsideTheirWindow) {
    const struct {
        const char* what;
        std::string elements, extra;
        std::vector<uint32_t> frames;
        bool recognised;
    } cases[] = {
        {"quarter circle", "D, DF, F, x", "", {D, D | R, R, R | x}, true},
        // ~D is released in the frame DF is pressed: a release is searched from the
        // frame its follower matched at.
        {"released down", "~D, DF, F, x", "", {D, D | R, R, R | x}, true},
        {"out of order", "D, DF, F, x", "", {D | R, D, R, R | x}, false},
        {"last step early", "D, DF, F, x", "", {D, D | R, R | x, R}, false},
        // "a, b" with time 5: a may be 4 frames before b, not 5.
        {"inside window", "a, b", "time = 5\n", Join({{a}, Repeat(0, 3), {b}}), true},
        {"outside window", "a, b", "time = 5\n", Join({{a}, Repeat(0, 4), {b}}), false},
        // Earlier steps need frames strictly before their follower, except releases.
        {"same frame", "a, b", "", {a | b}, false},
        {"buttons together", "a+b", "", {a | b}, true},
        {"buttons one by one", "a+b", "", {a, a | b}, false},
        {"loose direction", "$D, a", "", {D | L, a}, true},
        {"exact direction", "D, a", "", {D | L, a}, false},
        {"hold", "/D, a", "", {D, D | a}, true},
        {"hold found earlier", "/D, a", "", {D, 0, a}, true},
        {"never held", "/D, a", "", {R, a}, false},
        // A repeated press needs a release between the presses.
        {"double tap", "a, a", "", {a, 0, a}, true},
        {"held through", "a, a", "", {a, a}, false},
        {"second press strict", "a, a", "", {a, 0, a | b}, false},
        {"strict alone", ">a", "", {a}, true},
        {"strict with new b", ">a", "", {a | b}, false},
        {"strict with b held", ">a", "", {b, a | b}, true},
        {"strict direction, button", ">$D, a", "", {D | x, a}, false},
        {"strict direction", ">$D, a", "", {D, a}, true},
        {"strict release", "x, >~a", "", {x | a, 0}, false},
        {"strict release alone", "x, >~a", "", {x, a, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecognisedAtEnd(c.elements, c.frames, c.extra), c.recognised) << c.what;
    }
}

TEST_F(CommandMatchTest, ChargeNeedsTheKeysHeldInsideTheWindow) {
    // ~30$B: back released in the search frame and held in the 29 frames from two
    // frames before it. Holding back n frames covers frames 2..n+1 before a.
    const struct {
        int held;
        const char* time;
        bool recognised;
    } cases[] = {
        {30, "time = 60\n", true},
        {29, "time = 60\n", false},
        {30, "time = 33\n", true},
        {30, "time = 32\n", false},  // the last charge frame must stay below the window
        {40, "", false},             // the default window of 15 cannot hold a 30-tick charge
    };
    for (const auto& c : cases) {
        auto frames = Join({Repeat(L, c.held), {R, R | a}});
        EXPECT_EQ(RecognisedAtEnd("~30$B, F, a", frames, c.time), c.recognised)
            << c.held << " held, " << c.time;
    }
    // A charged release as the last step is filed under release and tested this tick.
    EXPECT_TRUE(RecognisedAtEnd("~5x", Join({Repeat(x, 6), {0}}), "time = 10\n"));
    EXPECT_FALSE(RecognisedAtEnd("~5x", Join({Repeat(x, 3), {0}}), "time = 10\n"));
}

TEST_F(CommandMatchTest, FacingLeftTurnsForwardAndBackRound) {
    // Facing left, the left key is forward.
    EXPECT_TRUE(RecognisedAtEnd("F, a", {L, a}, "", -1));
    EXPECT_FALSE(RecognisedAtEnd("F, a", {R, a}, "", -1));
    EXPECT_TRUE(RecognisedAtEnd("DB, a", {D | R, a}, "", -1));
    EXPECT_TRUE(RecognisedAtEnd("F, a", {R, a}, "", 1));
    // MatchCommands sets the facing of the matched player's input state.
    auto file = CommandsFromText(CommandBlock("m", "a"));
    file->playerIndex = 1;
    file->MatchCommands(-1);
    EXPECT_EQ(GetInputManager().State(1).facing, -1);
    EXPECT_EQ(GetInputManager().State(0).facing, 1);
}

TEST_F(CommandMatchTest, StaysActiveForItsBufferTime) {
    auto file = CommandsFromText(CommandBlock("m", "a", "buffer.time = 3\n"));
    // Pressing again while active does not restart the count.
    auto active = Play(*file, {0, a, 0, a, 0, 0, a, 0}, "m");
    EXPECT_EQ(ActiveTicks(active), (std::vector<int>{1, 2, 3, 6, 7}));
    EXPECT_EQ(file->commandList[0]->remaining, 1);

    // A hold is active every tick it is held.
    auto hold = CommandsFromText(CommandBlock("h", "/F"));
    EXPECT_EQ(ActiveTicks(Play(*hold, {0, R, R, R | D, 0, R}, "h")), (std::vector<int>{1, 2, 5}));
}

TEST_F(CommandMatchTest, ActiveNamesFollowFileOrderAndCompareByteForByte) {
    auto file = CommandsFromText(CommandBlock("QCF_x", "D, DF, F, x") + CommandBlock("x", "x") +
                                 CommandBlock("F_x", "F, x") + CommandBlock("never", "+"));
    Play(*file, {0, D, D | R, R, R | x}, "x", 1);
    EXPECT_EQ(file->activeNames, (std::vector<std::string>{"QCF_x", "x", "F_x"}));
    EXPECT_FALSE(file->IsActive("qcf_x"));
    EXPECT_FALSE(file->IsActive("never"));
}

TEST_F(CommandMatchTest, ReadsTheInputOfItsPlayer) {
    auto file = CommandsFromText(CommandBlock("m", "a, b"));
    EXPECT_EQ(ActiveTicks(Play(*file, {0, a, b}, "m", 1, 1)), (std::vector<int>{2}));
    EXPECT_EQ(ActiveTicks(Play(*file, {0, a, b}, "m", 1, 0)), (std::vector<int>{2}));
    file->playerIndex = 1;  // player 1 played nothing since
    GetInputManager().Poll();
    file->MatchCommands(1);
    EXPECT_TRUE(file->activeNames.empty());
}

TEST_F(CommandMatchTest, NeverSearchesPastTheHistory) {
    const int history = InputManager::kHistoryLength;
    // b pressed with a this tick also sits one history length back once the history
    // wraps: a window beyond the history must not find it there.
    EXPECT_FALSE(RecognisedAtEnd("b, a", {a | b}, "time = 1000\n"));
    EXPECT_FALSE(RecognisedAtEnd("b, a", Join({{b}, Repeat(0, history - 1), {a}}), "time = 1000\n"));
    EXPECT_TRUE(RecognisedAtEnd("b, a", Join({{b}, Repeat(0, history - 2), {a}}), "time = 1000\n"));
    // A charge longer than the history never completes.
    EXPECT_FALSE(RecognisedAtEnd("~65000x", Join({Repeat(x, history + 10), {0}}), "time = 30000\n"));
    EXPECT_EQ(CommandSearchWindow(30000), history);
    EXPECT_EQ(CommandSearchWindow(-25536), -25536);
    // A window that wrapped negative still lets a one-press command through.
    EXPECT_TRUE(RecognisedAtEnd("a", {a}, "time = 40000\n"));
    EXPECT_FALSE(RecognisedAtEnd("b, a", {b, a}, "time = 40000\n"));
}

class CharacterCommandsTest : public CommandMatchTest {
protected:
    void SetUp() override {
        CommandMatchTest::SetUp();
        ResetGameRandom();
        character.ownedCommands = CommandsFromText(CommandBlock("one", "a") + CommandBlock("two", "b") +
                                                   CommandBlock("three", "x"));
        character.commands = character.ownedCommands.get();
    }
    void Tick() {
        GetInputManager().Poll();
        character.UpdateCommands();
    }
    Character character;
};

TEST_F(CharacterCommandsTest, ComputerControlEmptiesTheListButKeepsAddedNames) {
    GetInputManager().SetInputDevice(0, std::make_unique<FrameInput>(std::vector<uint32_t>{0, a, a, 0, a}));
    character.aiFlag = 1;
    Tick();
    Tick();
    EXPECT_FALSE(character.IsCommandActive("one"));
    character.AddCommand("added");
    EXPECT_TRUE(character.IsCommandActive("added"));
    Tick();
    EXPECT_FALSE(character.IsCommandActive("added"));
    character.aiFlag = 0;
    Tick();
    Tick();
    EXPECT_TRUE(character.IsCommandActive("one"));
    character.AddCommand("added");
    EXPECT_TRUE(character.IsCommandActive("one"));
    EXPECT_TRUE(character.IsCommandActive("added"));
}

TEST_F(CharacterCommandsTest, MatchesOnlyWithKeyControlAndNotForHelpers) {
    GetInputManager().SetInputDevice(1, std::make_unique<FrameInput>(std::vector<uint32_t>{0, b}));
    character.inputIndex = 1;
    character.facing = -1;
    character.AddCommand("kept");
    character.keyControl = 0;
    Tick();
    EXPECT_TRUE(character.IsCommandActive("kept"));
    character.keyControl = 1;
    character.SetKind(kKindHelper);
    Tick();
    EXPECT_TRUE(character.IsCommandActive("kept"));
    character.SetKind(kKindPlayer);
    GetInputManager().SetInputDevice(1, std::make_unique<FrameInput>(std::vector<uint32_t>{0, b}));
    Tick();
    Tick();
    EXPECT_TRUE(character.IsCommandActive("two"));
    EXPECT_FALSE(character.IsCommandActive("kept"));
    EXPECT_EQ(character.commands->playerIndex, 1);
    EXPECT_EQ(GetInputManager().State(1).facing, -1);
}

TEST_F(CharacterCommandsTest, AddCommandWithoutANamePicksOneWithGameRandom) {
    SeedGameRandom(1234);
    const int first = GameRandom();
    const int second = GameRandom();
    SeedGameRandom(1234);
    const char* names[] = {"one", "two", "three"};
    character.AddCommand(nullptr);
    character.AddCommand(nullptr);
    EXPECT_EQ(character.commands->activeNames,
              (std::vector<std::string>{names[first % 3], names[second % 3]}));

    // Without commands nothing is added and nothing is drawn.
    SeedGameRandom(1234);
    auto empty = CommandsFromText("");
    character.commands = empty.get();
    character.AddCommand(nullptr);
    EXPECT_TRUE(empty->activeNames.empty());
    EXPECT_EQ(GameRandom(), first);
    character.commands = nullptr;
    character.AddCommand("x");
    EXPECT_FALSE(character.IsCommandActive("x"));
}

}  // namespace
