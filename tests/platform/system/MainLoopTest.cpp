// The main loop: scenes built by id, Init results, events, frame order and pacing.
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FramePacing.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/NullScene.h"
#include "engine/platform/system/SceneFactory.h"
#include "engine/platform/system/Screenshots.h"
#include "tests/platform/system/FakeFrameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs RunMainLoop on scripted scenes and compares the log of calls they leave behind. A test
// fills in scripts, requests a scene with SetNextScene and starts the loop; the registered makers
// then build scenes that add one object each, and that object's update raises the event that ends
// the scene. Scenes, objects and the screenshot writer append to this one list, so its order is
// the order of the loop's steps. Settings, makers and loop state are global, which is why the
// fixture resets them before and after its tests.
std::vector<std::string> calls;

// What a scripted scene does; scripts[1] drives the scene in slot 1, scripts[2] slot 2.
struct SceneScript {
    int initResult = 0;
    int initRequest = -1;  // scene requested during Init, when not negative
    int initRequestParam = 0;
    int eventFrame = 1;    // the frame whose update raises the event
    int eventCode = 1;
    int eventRequest = 3;  // scene requested by OnEvent (3: none, the loop ends)
    int eventResult = 1;   // OnEvent's result
};
// Indexed by the number the makers pass, 1 or 2, so entry 0 only fills the gap.
SceneScript scripts[3];

class FrameObject : public GameObject {
public:
    FrameObject(int frame, int code) : eventFrame_(frame), code_(code) {}
    ~FrameObject() override { calls.push_back("object:delete"); }
    int Update(int arg) override {
        calls.push_back("update" + std::to_string(arg));
        // The counter is raised before the comparison, so frames count from 1 and the code is
        // returned by one update only: with eventFrame 2 the first update gives 0 and the second
        // gives the code.
        return ++frame_ == eventFrame_ ? code_ : 0;
    }
    int Draw(SDL_Surface*, int pass) override {
        calls.push_back("draw" + std::to_string(pass));
        return 0;
    }
    int PostFrame(int arg) override {
        calls.push_back("post" + std::to_string(arg));
        return 0;
    }

private:
    int frame_ = 0;
    int eventFrame_;
    int code_;
};

class ScriptedScene : public Scene {
public:
    // The script is copied here, so a change to scripts[id] after the scene is built has no effect
    // on it.
    explicit ScriptedScene(int id) : id_(id), script_(scripts[id]) {}
    ~ScriptedScene() override { Log("delete"); }

    int Init(int param) override {
        Log("init" + std::to_string(param));
        // The loop must publish the scene and its parameter before calling Init, because Init may
        // already ask for them.
        EXPECT_EQ(GetCurrentScene(), this);
        EXPECT_EQ(GetSceneParam(), param);
        if (script_.initRequest >= 0) SetNextScene(script_.initRequest, script_.initRequestParam);
        // Added even when Init is about to report failure, so the log also shows that a scene
        // which never ran a frame still deletes its objects.
        AddObject(std::make_unique<FrameObject>(script_.eventFrame, script_.eventCode));
        return script_.initResult;
    }
    int OnEvent(int code) override {
        // The object count is logged to prove that the object list is already empty when the event
        // arrives.
        Log("event" + std::to_string(code) + " objects" + std::to_string(objects.size()));
        SetNextScene(script_.eventRequest, 0);
        return script_.eventResult;
    }
    void Finish() override { Log("finish"); }

private:
    void Log(const std::string& what) { calls.push_back(std::to_string(id_) + ":" + what); }

    int id_;
    SceneScript script_;
};

std::unique_ptr<Scene> MakeSceneOne() { return std::make_unique<ScriptedScene>(1); }
std::unique_ptr<Scene> MakeSceneTwo() { return std::make_unique<ScriptedScene>(2); }

const InputState& CapturePressed() {
    // Static because the function hands out a reference that must outlive the call. The key reads
    // as newly pressed on every frame, so each frame that reaches the screenshot step writes a
    // picture.
    static InputState keys;
    keys.pressed = kInputCapture;
    return keys;
}

void LogCapture(const std::string& path) { calls.push_back("capture " + path); }

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        for (SceneScript& script : scripts) script = SceneScript{};
        // Has to come before the registrations below, since it clears the scene makers too.
        ResetAll();
        RegisterSceneMaker(kSceneMenu, MakeSceneOne);
        RegisterSceneMaker(kSceneFight, MakeSceneTwo);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetMainLoop();
        ResetSceneMakers();
        ResetEngineSettings();
    }

    FakeFrameClock clock;
};

TEST_F(MainLoopTest, NothingRequestedOrAnIdWithoutASceneEndsWithZero) {
    // None of these ids names a scene, so the loop treats them as a normal end and returns 0,
    // unlike a real scene id without a maker, which gives -1.
    for (int id : {0, 3, 5, -1}) {
        SetNextScene(id, 0);
        EXPECT_EQ(RunMainLoop(), 0) << id;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(MainLoopTest, MenuOrFightSceneWithoutAMakerCannotStart) {
    ResetSceneMakers();
    for (int id : {kSceneMenu, kSceneFight}) {
        SetNextScene(id, 0);
        EXPECT_EQ(RunMainLoop(), -1) << id;
    }
    // Also when a running scene hands over to it.
    RegisterSceneMaker(kSceneMenu, MakeSceneOne);
    // Scene 1 runs and is torn down completely before the missing maker is noticed, so its
    // deletion is still the last entry.
    scripts[1].eventRequest = kSceneFight;
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), -1);
    EXPECT_EQ(calls.back(), "1:delete");
}

// A negative Init result ends the run, a positive one skips the frames and moves on to the
// requested scene, and 0 lets the frames run. Finish and the destructor follow in all of these
// cases.
TEST_F(MainLoopTest, InitResultsDecideWhetherFramesRun) {
    struct Case {
        int initResult;
        bool requests;  // Init requests scene 2, whose Init returns -1
        int loopResult;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // The scene's own destructor runs before the base deletes its objects.
        {-1, false, -1, {"1:init4", "1:finish", "1:delete", "object:delete"}},
        {1, true, -1,
         {"1:init4", "1:finish", "1:delete", "object:delete", "2:init7", "2:finish", "2:delete", "object:delete"}},
        // Positive without a request would rebuild the same scene for ever.
        {1, false, -1, {"1:init4", "1:finish", "1:delete", "object:delete"}},
        {0, false, 1,
         {"1:init4", "update1", "object:delete", "1:event1 objects0", "1:finish", "1:delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initResult);
        calls.clear();
        ResetMainLoop();
        scripts[1].initResult = c.initResult;
        scripts[1].initRequest = c.requests ? kSceneFight : -1;
        // Differs from the 4 given to scene 1, so "2:init7" proves that the parameter of the new
        // request reached scene 2.
        scripts[1].initRequestParam = 7;
        // Makes scene 2 fail at once, so the case with a request ends with -1 after one hand-over.
        scripts[2].initResult = -1;
        SetNextScene(kSceneMenu, 4);
        EXPECT_EQ(RunMainLoop(), c.loopResult);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(GetCurrentScene(), nullptr);
    }
}

TEST_F(MainLoopTest, FrameRunsInOrderAndAnEventEndsItBeforeDrawing) {
    SetLocalCaptureInput(CapturePressed);
    SetScreenshotWriter(LogCapture);
    GetEngineSettings().speedup = true;
    // Frame 1 runs in full: update, four draw passes, screenshot, post-frame. Frame 2 stops after
    // its update, so the log has no second set of draws and no second picture.
    scripts[1].eventFrame = 2;
    scripts[1].eventCode = 4;
    SetNextScene(kSceneMenu, 0);
    // The loop returns OnEvent's result, 1, and not the event code, 4.
    EXPECT_EQ(RunMainLoop(), 1);
    std::vector<std::string> expected = {
        "1:init0", "update1", "draw0", "draw1", "draw2", "draw3", "capture capture\\cap00000.bmp", "post1",
        "update1", "object:delete", "1:event4 objects0", "1:finish", "1:delete"};
    EXPECT_EQ(calls, expected);
}

TEST_F(MainLoopTest, EventHandsOverToTheRequestedScene) {
    GetEngineSettings().speedup = true;
    // Scene 2 keeps the default request of 3, which names no scene, so the run ends after it and
    // returns its event result.
    scripts[1].eventRequest = kSceneFight;
    scripts[2].eventFrame = 3;
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), 1);
    std::vector<std::string> builds;
    for (const std::string& call : calls)
        if (call.find(":init") != std::string::npos) builds.push_back(call);
    EXPECT_EQ(builds, (std::vector<std::string>{"1:init0", "2:init0"}));
}

TEST_F(MainLoopTest, NegativeEventResultEndsTheProgramDespiteARequest) {
    GetEngineSettings().speedup = true;
    // With a result of 0 or more the request below would be followed; the negative result takes
    // precedence and becomes the loop's own result.
    scripts[1].eventCode = -3;
    scripts[1].eventResult = -3;
    scripts[1].eventRequest = kSceneFight;
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), -3);
    EXPECT_EQ(calls.back(), "1:delete");  // scene 2 never built
}

TEST_F(MainLoopTest, FramesArePacedUnlessSpeedupIsOn) {
    scripts[1].eventFrame = 10;  // nine full frames
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), 1);
    // The tenth update ends the scene before pacing, leaving nine paced frames with eight
    // intervals between them. Eight intervals at 60 frames per second take 133.3 ms, read as 133,
    // and 8 * 1000 / 133 gives a measured rate of about 60.15.
    EXPECT_EQ(clock.lastRead, 133u);
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 8000.0f / 133.0f);

    ResetMainLoop();
    FakeFrameClock fresh;
    GetEngineSettings().speedup = true;
    // A speed other than 60 shows that speedup bypasses pacing altogether: the clock is neither
    // read nor waited on, and the reported rate stays at 60 after 49 full frames.
    GetEngineSettings().gameSpeed = 30.0f;
    scripts[1].eventFrame = 50;
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), 1);
    EXPECT_EQ(fresh.reads, 0);
    EXPECT_EQ(fresh.delays, 0);
    EXPECT_FLOAT_EQ(GetMeasuredFrameRate(), 60.0f);
}

// Runs without the fixture, so it clears the makers itself at both ends. The null scene's maker is
// there even after a reset, while menu and fight have to be registered.
TEST(SceneFactoryTest, OnlySceneIdsHaveSlots) {
    ResetSceneMakers();
    EXPECT_EQ(GetSceneMaker(kSceneMenu), nullptr);
    EXPECT_EQ(GetSceneMaker(kSceneFight), nullptr);
    ASSERT_NE(GetSceneMaker(kSceneNull), nullptr);
    std::unique_ptr<Scene> scene = GetSceneMaker(kSceneNull)();
    EXPECT_NE(dynamic_cast<NullScene*>(scene.get()), nullptr);
    for (int id : {0, 3, 5}) {
        EXPECT_FALSE(IsSceneId(id));
        EXPECT_FALSE(RegisterSceneMaker(id, MakeSceneOne));
        EXPECT_EQ(GetSceneMaker(id), nullptr);
    }
    EXPECT_TRUE(RegisterSceneMaker(kSceneMenu, MakeSceneOne));
    EXPECT_EQ(GetSceneMaker(kSceneMenu), MakeSceneOne);
    ResetSceneMakers();
}

}  // namespace

// The observer sees every frame the scene goes on from; its "stop" ends the whole run at
// once, even though the scene asked for another one, and a fresh run starts unobserved
// after a reset.
namespace {

int observedFrames = 0;
bool StopAfterThreeFrames(Scene& scene) {
    EXPECT_EQ(&scene, GetCurrentScene());
    // Counts first, then compares: calls 1 and 2 return true and call 3 returns false, which stops
    // the run.
    return ++observedFrames < 3;
}

}  // namespace

TEST_F(MainLoopTest, FrameObserverSeesEachFrameAndCanEndTheRun) {
    GetEngineSettings().speedup = true;
    observedFrames = 0;
    // Far beyond the third frame, so only the observer can end this run.
    scripts[1].eventFrame = 100;
    scripts[1].initRequest = kSceneFight;  // would be built after scene 1 ends
    SetFrameObserver(StopAfterThreeFrames);
    SetNextScene(kSceneMenu, 0);
    // A stop by the observer gives 0, not the 1 that the scene's event would have returned.
    EXPECT_EQ(RunMainLoop(), 0);
    EXPECT_EQ(observedFrames, 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "1:finish"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "2:init0"), 0) << "the requested scene is not built";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update1"), 3);

    ResetMainLoop();
    calls.clear();
    // Drops the request for scene 2 left from the first run, which would otherwise be made again
    // in Init.
    scripts[1] = SceneScript{};
    scripts[1].eventFrame = 5;
    SetNextScene(kSceneMenu, 0);
    EXPECT_EQ(RunMainLoop(), 1);
    EXPECT_EQ(observedFrames, 3) << "the reset removed the observer";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update1"), 5);
}
