// Scenes and scene objects: events, draw order, post-frame under pause, object defaults.
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/NullScene.h"
#include "engine/platform/system/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests Scene and GameObject directly, without the main loop, by reading the log that scripted
// objects and scenes write here. LogScene fills itself with LogObjects whose update and post-frame
// results are fixed, and the tests then call Update, Draw or PostFrame and compare both the return
// value and the order of entries. Destructors write to the same log, so a test that builds several
// scenes must clear it between them. Pause and step are global controls, reset around each
// SceneTest.
std::vector<std::string> calls;  // what the objects and scenes did, in order

// An object that records its calls under its name and returns scripted results.
class LogObject : public GameObject {
public:
    explicit LogObject(std::string name, int updateResult = 0, int postResult = 0)
        : name_(std::move(name)), updateResult_(updateResult), postResult_(postResult) {}
    ~LogObject() override { calls.push_back(name_ + ":delete"); }

    int Update(int arg) override {
        calls.push_back(name_ + ":update" + std::to_string(arg));
        return updateResult_;
    }
    int Draw(SDL_Surface*, int pass) override {
        calls.push_back(name_ + ":draw" + std::to_string(pass));
        return 0;
    }
    int PostFrame(int) override {
        calls.push_back(name_ + ":post");
        return postResult_;
    }

private:
    std::string name_;
    int updateResult_;
    int postResult_;
};

class LogScene : public Scene {
public:
    int OnEvent(int code) override {
        calls.push_back("event" + std::to_string(code) + " objects" + std::to_string(objects.size()));
        // Multiplied by ten so that a test can tell OnEvent's result from the raw code: an Update
        // that returned the code itself would give 7, not 70.
        return code * 10;
    }
    int Init(int) override { return 0; }
    void Finish() override {}

    void Add(const std::string& name, int updateResult = 0, int postResult = 0) {
        AddObject(std::make_unique<LogObject>(name, updateResult, postResult));
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        ResetEngineControls();
    }
    void TearDown() override { ResetEngineControls(); }
};

// Only the draw calls of `pass`, by object name.
std::vector<std::string> DrawnInPass(int pass) {
    std::vector<std::string> names;
    std::string suffix = ":draw" + std::to_string(pass);
    for (const std::string& call : calls) {
        // Compares the end of the entry, so "3:draw1" matches pass 1 and yields the name "3".
        // Update, post and delete entries fall through.
        if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(call.substr(0, call.size() - suffix.size()));
    }
    return names;
}

TEST_F(SceneTest, LastNonZeroUpdateResultBecomesTheEventAfterEveryObjectIsDeleted) {
    LogScene scene;
    scene.Add("a", 5);
    scene.Add("b", 7);
    scene.Add("c", 0);
    // The first non-zero result does not stop the round: b and c are still updated, b's 7 replaces
    // a's 5, and c's 0 leaves the 7 in place. OnEvent(7) then supplies the 70.
    EXPECT_EQ(scene.Update(1), 70);
    std::vector<std::string> expected = {"a:update1", "b:update1", "c:update1", "a:delete",
                                         "b:delete",  "c:delete",  "event7 objects0"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(SceneTest, QuietUpdateKeepsTheObjectsAndRaisesNoEvent) {
    LogScene scene;
    scene.Add("a");
    scene.Add("b");
    // With no event the return value is 0 and OnEvent is not called, so the objects live on to the
    // next frame.
    EXPECT_EQ(scene.Update(3), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:update3", "b:update3"}));
    EXPECT_EQ(scene.Objects().size(), 2u);
}

TEST_F(SceneTest, NegativeObjectResultIsAnEventToo) {
    LogScene scene;
    scene.Add("a", -1);
    // The test for an event is "not zero", not "above zero": -1 reaches OnEvent, which turns it
    // into -10.
    EXPECT_EQ(scene.Update(1), -10);
    EXPECT_EQ(calls.back(), "event-1 objects0");
}

// Lower priorities draw first, and among equals the object added later goes first. With 5, 1, 5, 1
// the two ones come first as 3 then 1, followed by the fives as 2 then 0.
TEST_F(SceneTest, SortedDrawOrdersByPriorityWithLaterListedFirstOnTies) {
    struct Case {
        std::vector<int> priorities;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{5, 1, 5, 1}, {"3", "1", "2", "0"}},
        {{256, 256, 256}, {"2", "1", "0"}},
        // Extremes: comparing by subtraction would overflow against the fader's INT_MAX.
        {{INT_MAX, INT_MIN, 0, -5}, {"1", "3", "2", "0"}},
    };
    for (const Case& c : cases) {
        // Also discards the delete entries written when the previous case's scene went out of
        // scope.
        calls.clear();
        LogScene scene;
        scene.sortByPriority = true;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            scene.Add(std::to_string(i));
            scene.Objects().back()->SetPriority(c.priorities[i]);
        }
        EXPECT_EQ(scene.Draw(nullptr), 0);
        for (int pass = 0; pass < 4; ++pass) EXPECT_EQ(DrawnInPass(pass), c.order) << "pass " << pass;
        // Pass by pass: every object draws pass 0 before any draws pass 1.
        EXPECT_EQ(calls[c.order.size()], c.order[0] + ":draw1");
    }
}

TEST_F(SceneTest, SortedDrawFollowsCompareDrawPriorityOnMixedPriorities) {
    // Only eight values for 200 objects, so ties are frequent, and the neighbours of both limits
    // catch a comparison that overflows.
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 256, INT_MAX - 1, INT_MAX};
    LogScene scene;
    scene.sortByPriority = true;
    uint32_t seed = 12345;
    for (int i = 0; i < 200; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same
        // priorities on every run. The picks below use shifted bits because the lowest bits of
        // such a generator repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        scene.Add(std::to_string(i));
        scene.Objects().back()->SetPriority(extremes[(seed >> 16) % 8]);
        // Kills roughly one object in seven, so the sorted draw also has to skip gaps in the list.
        if ((seed >> 8) % 7 == 0) scene.Objects().back()->Kill();
    }
    scene.Draw(nullptr);

    std::vector<GameObject*> alive;
    for (auto& object : scene.Objects())
        if (object->IsAlive()) alive.push_back(object.get());
    // std::sort does not keep equal elements in order, so this expectation is only definite
    // because CompareDrawPriority decides ties as well.
    std::sort(alive.begin(), alive.end(), CompareDrawPriority);
    std::vector<std::string> expected;
    for (GameObject* object : alive) {
        // Turns each pointer back into its list position, which is also the name the object was
        // given above.
        for (size_t i = 0; i < scene.Objects().size(); ++i)
            if (scene.Objects()[i].get() == object) expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(DrawnInPass(2), expected);
}

TEST_F(SceneTest, DeadObjectsAreLeftOutOnlyWhenSorted) {
    LogScene scene;
    scene.Add("a");
    scene.Add("b");
    scene.Add("c");
    scene.Objects()[1]->Kill();
    // The other objects keep the default of 256, so c moves ahead of a once sorting is on.
    scene.Objects()[2]->SetPriority(0);

    scene.Draw(nullptr);
    EXPECT_EQ(DrawnInPass(3), (std::vector<std::string>{"a", "b", "c"}));  // list order

    calls.clear();
    scene.sortByPriority = true;
    scene.Draw(nullptr);
    EXPECT_EQ(DrawnInPass(0), (std::vector<std::string>{"c", "a"}));
    // Sort indexes count the alive objects only.
    EXPECT_EQ(scene.Objects()[0]->sortIndex, 0);
    // The index is the place in the list among living objects, not the place in the draw order: c
    // draws first yet has index 1, and the dead b takes no number.
    EXPECT_EQ(scene.Objects()[2]->sortIndex, 1);
}

TEST_F(SceneTest, PostFrameRunsOncePerStepWhilePaused) {
    LogScene scene;
    scene.Add("a", 0, 3);
    scene.Add("b", 0, 4);
    scene.Add("c", 0, 0);
    EngineControls& controls = GetEngineControls();

    EXPECT_EQ(scene.PostFrame(1), 4);  // the last non-zero result
    EXPECT_EQ(calls.size(), 3u);

    controls.paused = true;
    calls.clear();
    // While paused, the objects are not called at all and the result is 0, even though a and b
    // would return non-zero values.
    EXPECT_EQ(scene.PostFrame(1), 0);
    EXPECT_TRUE(calls.empty());

    controls.stepRequested = true;
    EXPECT_EQ(scene.PostFrame(1), 4);
    EXPECT_EQ(calls.size(), 3u);
    // PostFrame uses up the request itself, so one step lets one post-frame through and the next
    // call is held back again.
    EXPECT_FALSE(controls.stepRequested);
    EXPECT_EQ(scene.PostFrame(1), 0);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SceneTest, DeletingTheSceneDeletesItsObjectsInListOrder) {
    {
        // The inner block ends the scene's life before the check, so its deletions are already in
        // the log.
        LogScene scene;
        scene.Add("a");
        scene.Add("b");
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a:delete", "b:delete"}));
}

TEST_F(SceneTest, NullSceneDoesNothingButKeepsTheBasePostFrame) {
    NullScene scene;
    // Both results are non-zero, so an update passed on to the object would show in the return
    // value as well as in the log.
    scene.AddObject(std::make_unique<LogObject>("a", 9, 2));
    EXPECT_EQ(scene.Init(5), 0);
    EXPECT_EQ(scene.Update(1), 0);
    EXPECT_EQ(scene.Draw(nullptr), 0);
    EXPECT_EQ(scene.OnEvent(3), 0);
    EXPECT_EQ(calls, std::vector<std::string>{});
    // The 2 comes from the object through the inherited PostFrame, the one step here that still
    // reaches the list.
    EXPECT_EQ(scene.PostFrame(1), 2);
    EXPECT_EQ(calls, std::vector<std::string>{"a:post"});
}

TEST(GameObjectTest, DefaultsKillAndSerials) {
    LogObject first("a");
    LogObject second("b");
    EXPECT_EQ(first.GetPriority(), 256);
    EXPECT_EQ(first.GetLayer(), 0);
    EXPECT_EQ(first.GetKind(), kKindOther);
    EXPECT_TRUE(first.parent.IsEmpty());
    EXPECT_TRUE(first.root.IsEmpty());
    EXPECT_TRUE(first.IsAlive());
    EXPECT_FALSE(first.IsDead());
    // The qualified call bypasses LogObject's override and checks the base class's own result.
    EXPECT_EQ(first.GameObject::PostFrame(1), 0);

    // Kill only marks the object; it stays in memory and can still be queried until its owner
    // deletes it.
    first.Kill();
    EXPECT_TRUE(first.IsDead());
    EXPECT_FALSE(first.IsAlive());
    // Serials grow in order of construction, so the object built later has the higher one.
    EXPECT_GT(second.GetSerial(), first.GetSerial());
}

}  // namespace
