// The fight scene's tick: pauses and their tint, Escape, the pause gate, events.
#include "engine/match/fight/FightScene.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer_local.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs bare fight scene ticks with scripted objects whose steps record what they see, ask for
// pauses, kill others or raise events. Each test puts TickObjects into the scene, calls Update and
// then compares the counters, the object lists and the process-wide state: scene parameter, game
// time, controls, input and renderer. That state is reset before Init, which needs the next scene
// to be set already. An object's Update result goes back to the scene, where a value other than 0
// can act as an event.
class TickObject : public GameObject {
public:
    using Step = std::function<int(TickObject&)>;
    explicit TickObject(uint8_t kind, Step step = {}) : step_(std::move(step)) { SetKind(kind); }
    int Update(int) override {
        ++updates;
        // An object without a step reports 0, so it only counts its updates.
        return step_ ? step_(*this) : 0;
    }
    int Draw(SDL_Surface*, int) override { return 0; }
    int updates = 0;

private:
    Step step_;
};

class FightSceneTick : public ::testing::Test {
protected:
    // The resets come before SetNextScene, since resetting the main loop afterwards could undo the
    // chosen round state.
    void SetUp() override {
        ResetMainLoop();
        ResetEngineControls();
        ResetGameType();
        ResetInputManager();
        ResetRenderer();
        SetNextScene(2, 5);  // fighting
        scene_.Init(0);
    }
    void TearDown() override {
        // Finish goes first, while the game type and main loop still hold the values the scene ran
        // with.
        scene_.Finish();
        ResetGameType();
        ResetMainLoop();
    }
    FightScene scene_;
};

TEST_F(FightSceneTick, PauseAndSuperPauseTimelineWithTheTint) {
    int tick = 0;
    std::vector<int> seen;
    scene_.AddObject(std::make_unique<TickObject>(kKindOther, [&](TickObject&) {
        // The step records before it requests, so tick 0 still sees type 0. The object is updated
        // in every tick of both pauses, which is why seen gets seven entries.
        seen.push_back(scene_.pauseType);
        if (tick == 0) {
            scene_.RequestPause(nullptr, kPauseSuperPause, 3, false);
            scene_.RequestPause(nullptr, kPausePause, 5, true);
            scene_.RequestPause(nullptr, kPausePause, 2, false);  // the later request wins
        }
        return 0;
    }));
    std::vector<int> keep;
    for (tick = 0; tick < 7; ++tick) {
        ASSERT_EQ(scene_.Update(0), 0);
        // Read after the tick: 128 after ticks 0 and 1, and 255 from tick 2 on, although the
        // object still sees type 2 in tick 3.
        keep.push_back(Renderer().keepWeight);
    }
    // The super pause runs first for its 3 ticks, then the pause for 2, the length of its later
    // request and not the 5 of the earlier one.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 2, 2, 1, 1, 0}));
    EXPECT_EQ(keep, (std::vector<int>{128, 128, 255, 255, 255, 255, 255}));
    EXPECT_FALSE(scene_.IsBackgroundPaused());
}

TEST_F(FightSceneTick, BackgroundStandsStillOnlyForAPauseWithItsFlag) {
    scene_.RequestPause(nullptr, kPausePause, 2, true);
    scene_.Update(0);
    EXPECT_TRUE(scene_.IsBackgroundPaused());
    // The pause of 2 ticks is on after the first update and over after the third.
    scene_.Update(0);
    scene_.Update(0);
    EXPECT_FALSE(scene_.IsBackgroundPaused());
}

TEST_F(FightSceneTick, EscapeLeavesForTheGameTypesMenuMode) {
    struct Case {
        int gameType, mode;
    };
    const Case cases[] = {{kGameVersus, 2}, {kGameTeamVersus, 4}, {kGameTraining, 8},
                          {kGameWatch, 9}, {kGameArcade, 12}, {kGameSurvival, 12}};
    for (const Case& c : cases) {
        // Ends the scene that SetUp or the previous case began, so each Init is paired with one
        // Finish; the last one is left to TearDown.
        scene_.Finish();
        SetGameType(c.gameType);
        SetNextScene(2, 5);
        scene_.Init(0);
        GetInputManager().State(1).pressed = kInputEscape;
        EXPECT_EQ(scene_.Update(0), 1) << c.gameType;
        // The scene parameter holds the round state during the match and the menu mode once Update
        // has returned 1.
        EXPECT_EQ(GetSceneParam(), c.mode) << c.gameType;
        GetInputManager().State(1).pressed = 0;
    }
}

TEST_F(FightSceneTick, WhilePausedNothingMovesButEscapeStillLeaves) {
    // The scene owns the object; the raw pointer is good only while the object stays in its list.
    auto* object = static_cast<TickObject*>(scene_.AddObject(std::make_unique<TickObject>(kKindOther)));
    GetEngineControls().paused = true;
    const int32_t time = GetGameTime();
    scene_.Update(0);
    EXPECT_EQ(object->updates, 0);
    EXPECT_EQ(GetGameTime(), time);
    GetEngineControls().stepRequested = true;
    scene_.Update(0);
    EXPECT_EQ(object->updates, 1) << "a single step runs one tick";
    EXPECT_EQ(GetGameTime(), time + 1);
    // The step is withdrawn so that Escape is tried with the pause gate closed again.
    GetEngineControls().stepRequested = false;
    GetInputManager().State(0).pressed = kInputEscape;
    EXPECT_EQ(scene_.Update(0), 1);
    GetInputManager().State(0).pressed = 0;
}

TEST_F(FightSceneTick, GameTimeStopsPastTheRounds) {
    const int32_t time = GetGameTime();
    scene_.Update(0);
    // Changes the round state of the running scene without a new Init. Of the two updates only the
    // one in state 5 counts, hence time + 1.
    SetNextScene(2, kRoundStateMatchOver);
    scene_.Update(0);
    EXPECT_EQ(GetGameTime(), time + 1);
}

TEST_F(FightSceneTick, AnEventThatClearsTheListTakesThePendingObjectsWithIt) {
    TickObject* made = nullptr;
    scene_.AddObject(std::make_unique<TickObject>(kKindPlayer, [&](TickObject&) {
        made = static_cast<TickObject*>(scene_.AddPendingObject(std::make_unique<TickObject>(kKindHelper)));
        return 0;
    }));
    const ObjectHandle handle = [&] {
        // The 7 is the event that empties the lists in the same tick in which the player object
        // made its helper.
        scene_.AddObject(std::make_unique<TickObject>(kKindOther, [](TickObject&) { return 7; }));
        scene_.Update(0);
        return ObjectHandle();
    }();
    (void)handle;
    EXPECT_TRUE(scene_.Objects().empty());
    EXPECT_TRUE(scene_.PendingObjects().empty()) << "nothing made this tick outlives its makers";
    // Shows that the step really made a helper. The pointer is only compared, because its object
    // went with the pending list.
    ASSERT_NE(made, nullptr);
}

TEST_F(FightSceneTick, DeadObjectsGoAtTheEndOfTheTickTheyDiedIn) {
    const size_t matchObjects = scene_.Objects().size();  // stage, overlay, players, bars
    auto* victim = static_cast<TickObject*>(scene_.AddObject(std::make_unique<TickObject>(kKindExplod)));
    const ObjectHandle handle(victim);
    scene_.AddObject(std::make_unique<TickObject>(kKindOther, [&](TickObject&) {
        if (scene_.IsObjectAlive(handle)) victim->Kill();
        // Checked inside the step, after Kill: a dead object can still be resolved for the rest of
        // its tick.
        EXPECT_NE(scene_.Resolve(handle), nullptr) << "the memory stays until the tick ends";
        return 0;
    }));
    scene_.Update(0);
    EXPECT_EQ(scene_.Resolve(handle), nullptr);
    // Two objects were added and the victim went, so one more than at the start remains.
    EXPECT_EQ(scene_.Objects().size(), matchObjects + 1);
}

}  // namespace
