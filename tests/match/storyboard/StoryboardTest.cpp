// Storyboards: reading scenes and layers, scene timing and fades, inheritance of window,
// clear colour and origin, skipping by key, music, and drawing layers and backgrounds.
#include "engine/match/storyboard/Storyboard.h"

#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sound/Music.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/HeldInput.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class StoryboardTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputManager();
        GetInputManager().SetInputDevice(0, std::make_unique<HeldInput>(&input_));
    }
    void TearDown() override {
        board_.reset();
        ResetMusic();
        ResetInputManager();
    }
    // Loads `text` as "sb.def"; the result code is 7.
    Storyboard& Load(const std::string& text, int expected = 0) {
        board_ = std::make_unique<Storyboard>();
        board_->resultCode = 7;
        EXPECT_EQ(board_->Load(dir_.Write("sb.def", text)), expected);
        return *board_;
    }
    // One frame: the input is read, then the storyboard updates.
    int Frame(uint32_t raw = 0) {
        input_ = raw;
        GetInputManager().Poll();
        return board_->Update(0);
    }
    // Runs frames until the result arrives; returns the frame count (capped).
    int FramesUntilResult() {
        for (int n = 1; n <= 10000; ++n) {
            if (Frame() != 0) return n;
        }
        return -1;
    }
    int CurrentNumber() const { return board_->CurrentScene() ? board_->CurrentScene()->number : -1; }

    TempDir dir_;
    uint32_t input_ = 0;
    std::unique_ptr<Storyboard> board_;
};

TEST_F(StoryboardTest, SceneKeysAreReadWithTheirRules) {
    Storyboard& sb = Load(
        "; intro\n"
        "[SceneDef]\n  startscene = 3   ; comment\n"
        "[scene 3]\n"
        "END.TIME = 40\n"
        "bgm = \"My Song.ogg\"\nbgm.loop = 1\n"
        "fadein.col = 1, 2, 3\nfadein.time = 5\n"
        "fadeout.col = 256, 511, -1\nfadeout.time = 6\n"
        "clearcolor = 10, 20\n"        // two values: not stored, no flag
        "layerall.pos = 4\n"           // x stored, no flag
        "window = 1, 2, 3\n"           // three values: stored, no flag
        "layer3.offset = 5\n"          // y keeps 0
        "layer3.anim = 12\nlayer3.starttime = 9\n"
        "layer10.anim = 1\n"           // not a layer key
        "LAYER9.Anim = 2\n"
        "bg.name = Intro\n"
        "[Scene 8]\nclearcolor = 1, 0, 255\nlayerall.pos = 1.5, -2\nwindow = 1, 2, 3, 4\n");
    ASSERT_EQ(sb.scenes.size(), 2u);
    EXPECT_EQ(sb.startScene, 3);
    const StoryboardScene& a = *sb.scenes[0];
    EXPECT_EQ(a.number, 3);
    EXPECT_EQ(a.endTime, 40);
    EXPECT_EQ(a.music, "My Song.ogg");
    EXPECT_EQ(a.musicLoop, 1);
    EXPECT_EQ(a.fadeInColour, 0x010203u);
    EXPECT_EQ(a.fadeInTime, 5);
    EXPECT_EQ(a.fadeOutColour, 0x00FFFFu);  // the low 8 bits of each value
    EXPECT_EQ(a.fadeOutTime, 6);
    EXPECT_FALSE(a.hasClearColour);
    EXPECT_FALSE(a.hasLayerOrigin);
    EXPECT_EQ(a.originX, 4.0f);
    EXPECT_FALSE(a.hasWindow);
    EXPECT_EQ(a.window.x2, 3);
    EXPECT_TRUE(a.layers[3].used);
    EXPECT_EQ(a.layers[3].action, 12);
    EXPECT_EQ(a.layers[3].offsetX, 5.0f);
    EXPECT_EQ(a.layers[3].offsetY, 0.0f);
    EXPECT_EQ(a.layers[3].startTime, 9);
    EXPECT_FALSE(a.layers[1].used);
    EXPECT_FALSE(a.layers[0].used);
    EXPECT_TRUE(a.layers[9].used);
    EXPECT_EQ(a.backgroundName, "Intro");
    const StoryboardScene& b = *sb.scenes[1];
    EXPECT_TRUE(b.hasClearColour);
    EXPECT_EQ(b.clearColour, 0x0100FFu);
    EXPECT_TRUE(b.hasLayerOrigin);
    EXPECT_EQ(b.originY, -2.0f);
    EXPECT_TRUE(b.hasWindow);
    EXPECT_EQ(b.window.y2, 4);
}

TEST_F(StoryboardTest, OversizedAndBrokenTextIsReadSafely) {
    const std::string longKey(5000, 'k');
    const std::string longName(5000, 'n');
    Storyboard& sb = Load("[SceneDef]\nspr = " + longName + "\n[Scene 1\nend.time = 99999999999999\n" + longKey +
                          " = 3\nlayer7.anim\nwindow = ,,\n\"" + longName + "\n\x82\n[Scene 2]\x81");
    // "[Scene 1" ends at the line end; a lead byte never takes the line end after it, so
    // "[Scene 2]" starts a scene of its own (the lead byte at the very end stands alone).
    ASSERT_EQ(sb.scenes.size(), 2u);
    EXPECT_EQ(sb.scenes[1]->number, 2);
    EXPECT_EQ(sb.scenes[0]->endTime, 2147483647);
    EXPECT_FALSE(sb.scenes[0]->layers[7].used);
    EXPECT_EQ(sb.sprites, nullptr);
}

TEST_F(StoryboardTest, StartSceneAndSceneOrder) {
    const struct {
        const char* startScene;
        std::vector<int> order;
    } cases[] = {
        {"", {5, 2, 2}},
        {"startscene = 2\n", {2, 2}},      // the first scene of that number, then the rest in order
        {"startscene = 9\n", {5, 2, 2}},   // no such scene: the first one
    };
    for (const auto& c : cases) {
        Load(std::string("[SceneDef]\n") + c.startScene +
             "[Scene 5]\nend.time = 2\n[Scene 2]\nend.time = 3\n[Scene 2]\nend.time = 1\n");
        std::vector<int> seen;
        for (int n = 0; n < 20 && CurrentNumber() != -1; ++n) {
            if (seen.empty() || board_->SceneTick() == 0) seen.push_back(CurrentNumber());
            EXPECT_EQ(Frame(), 0);
        }
        EXPECT_EQ(seen, c.order) << c.startScene;
        EXPECT_EQ(Frame(), 7);
    }
}

TEST_F(StoryboardTest, FadesAndSceneEndsAreExactToTheTick) {
    Storyboard& sb = Load(
        "[Scene 0]\nend.time = 100\nfadein.col = 255, 255, 255\nfadein.time = 10\n"
        "fadeout.col = 0, 0, 255\nfadeout.time = 20\n[Scene 1]\nend.time = 30\n");
    EXPECT_EQ(sb.GetFader().colour, 0xFFFFFFu);
    EXPECT_EQ(sb.GetFader().fromAlpha, 255);
    EXPECT_EQ(sb.GetFader().length, 10);
    EXPECT_EQ(sb.FadeOutStart(), 80);
    for (int t = 1; t < 80; ++t) ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(sb.GetFader().colour, 0xFFFFFFu);  // not yet
    Frame();                                     // tick 80
    EXPECT_EQ(sb.GetFader().colour, 0x0000FFu);
    EXPECT_EQ(sb.GetFader().fromAlpha, 0);
    EXPECT_EQ(sb.GetFader().toAlpha, 255);
    EXPECT_EQ(sb.GetFader().length, 20);
    for (int t = 81; t < 100; ++t) Frame();
    EXPECT_EQ(CurrentNumber(), 0);
    Frame();  // tick 100: the next scene
    EXPECT_EQ(CurrentNumber(), 1);
    EXPECT_EQ(sb.SceneTick(), 0);
    EXPECT_EQ(sb.FadeOutStart(), kStoryboardNoFadeOut);
    for (int t = 1; t < 30; ++t) ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 0);  // the last scene ends on this frame...
    EXPECT_EQ(CurrentNumber(), -1);
    EXPECT_EQ(Frame(), 7);  // ...and the result comes on the next
}

TEST_F(StoryboardTest, LaterScenesKeepWindowClearColourAndOriginUnlessTheySetThem) {
    Storyboard& sb = Load(
        "[Scene 0]\nend.time = 1\nwindow = 10, 20, 30, 40\nclearcolor = 1, 2, 3\nlayerall.pos = 5, 6\n"
        "[Scene 1]\nend.time = 1\n"
        "[Scene 2]\nend.time = 1\nwindow = 0, 0, 99, 99\nclearcolor = 9, 9, 9\nlayerall.pos = 7, 8\n");
    const auto expect = [&](int x1, int y2, uint32_t clear, float ox) {
        EXPECT_EQ(sb.Window().x1, x1);
        EXPECT_EQ(sb.Window().y2, y2);
        EXPECT_TRUE(sb.ClearEnabled());
        EXPECT_EQ(sb.ClearColour(), clear);
        EXPECT_EQ(sb.OriginX(), ox);
    };
    expect(10, 40, 0x010203u, 5.0f);
    Frame();
    expect(10, 40, 0x010203u, 5.0f);
    Frame();
    expect(0, 99, 0x090909u, 7.0f);
    EXPECT_EQ(sb.OriginY(), 8.0f);
}

TEST_F(StoryboardTest, NewPressesOfPlayOneSkipTheWholeStoryboard) {
    const struct {
        uint32_t raw;
        int result;
    } cases[] = {
        {kInputA, 7},       {kInputC, 7},       {kInputStart, 7}, {kInputEscape, 7},
        {kInputUp, 7},      // through its composite direction
        {kInputCapture, 0}, {kInputLeft | kInputRight, 0},  // no single direction
        {0, 0},
    };
    for (const auto& c : cases) {
        Load("[Scene 0]\nend.time = 50\n[Scene 1]\nend.time = 50\n");
        Frame();
        EXPECT_EQ(Frame(c.raw), c.result) << std::hex << c.raw;
    }
    // Held from before: only a new press counts.
    Load("[Scene 0]\nend.time = 50\n");
    EXPECT_EQ(Frame(kInputA), 7);
    EXPECT_EQ(Frame(kInputA), 0);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_EQ(Frame(kInputA), 7);
}

TEST_F(StoryboardTest, WithoutScenesOrFileTheResultComesAtOnce) {
    Load("[SceneDef]\nstartscene = 1\n");
    EXPECT_EQ(board_->CurrentScene(), nullptr);
    EXPECT_EQ(Frame(), 7);
    board_ = std::make_unique<Storyboard>();
    board_->resultCode = 3;
    EXPECT_EQ(board_->Load(dir_.Path() + "missing.def"), -1);
    EXPECT_EQ(board_->Update(0), 3);
}

TEST_F(StoryboardTest, SceneMusicStartsWithTheSceneAndStopsWithTheStoryboard) {
    RecordingMixer mixer;
    ScopedMixer scoped(mixer);
    dir_.Write("once.ogg", "x");
    dir_.Write("loop.ogg", "x");
    Load("[Scene 0]\nend.time = 1\nbgm = loop.ogg\nbgm.loop = 1\n[Scene 1]\nend.time = 1\nbgm = missing.ogg\n"
         "[Scene 2]\nend.time = 1\nbgm = once.ogg\n");
    ASSERT_EQ(mixer.musicPaths.size(), 1u);
    EXPECT_NE(mixer.musicPaths[0].find("loop.ogg"), std::string::npos);
    EXPECT_EQ(mixer.musicCalls, std::vector<std::string>({"play -1"}));
    Frame();  // a music that is not found leaves the playing one
    EXPECT_EQ(mixer.musicCalls.size(), 1u);
    Frame();
    EXPECT_EQ(mixer.musicCalls, std::vector<std::string>({"play -1", "halt", "play 1"}));
    board_.reset();
    EXPECT_EQ(mixer.musicCalls.back(), "halt");
    EXPECT_EQ(mixer.liveMusic, 0);
}

class StoryboardDrawTest : public StoryboardTest {
protected:
    void SetUp() override {
        StoryboardTest::SetUp();
        ASSERT_TRUE(screen_.ok());
        // Sprite 0,0 is 4x4 (index 1), axis at its top left.
        dir_.Write("s.sff", SolidSpriteArchive({{0, 0, 4, 4, 0, 0, 1}}));
    }
    // The layer of action 1 over `keys` of scene 0.
    void LoadLayer(const std::string& keys, const std::string& element = "0, 0, 0, 0, -1") {
        Load("[SceneDef]\nspr = s.sff\n[Scene 0]\nend.time = 100\nlayer0.anim = 1\n" + keys +
             "[Begin Action 1]\n" + element + "\n");
    }
    std::string DrawnRow(int pass, int y, int from, int to) {
        screen_.Clear();
        board_->Draw(nullptr, pass);
        return screen_.Row(y, from, to);
    }

    ScreenFixture screen_{320, 240};
};

TEST_F(StoryboardDrawTest, LayersDrawAtOriginPlusOffsetInsideTheWindow) {
    const struct {
        const char* keys;
        const char* element;
        int pass;
        int y;
        const char* row;  // x 0 .. 15
    } cases[] = {
        {"layer0.offset = 5, 2\n", "0, 0, 0, 0, -1", 2, 3, ".....####......."},
        {"layer0.offset = 5, 2\n", "0, 0, 0, 0, -1", 1, 3, "................"},  // layers draw in pass 2
        {"layer0.offset = 5, 2\n", "0, 0, 0, 0, -1", 2, 1, "................"},
        {"layerall.pos = 3, 0\nlayer0.offset = 5, 2\n", "0, 0, 0, 0, -1", 2, 3, "........####...."},
        {"layer0.offset = 5, 2\n", "0, 0, 2, 0, -1", 2, 3, ".......####....."},  // element offset
        {"layer0.offset = 5, 2\nwindow = 0, 0, 6, 239\n", "0, 0, 0, 0, -1", 2, 3, ".....##........."},
        {"layer0.offset = 5, 2\nlayer0.starttime = 1\n", "0, 0, 0, 0, -1", 2, 3, "................"},
        {"layer0.offset = 9, 2\n", "0, 0, 0, 0, -1, H", 2, 3, ".....####......."},  // mirrored about x 9
    };
    for (const auto& c : cases) {
        LoadLayer(c.keys, c.element);
        EXPECT_EQ(DrawnRow(c.pass, c.y, 0, 15), c.row) << c.keys << c.element;
    }
}

// A storyboard that ends a match comes after the match's camera has set its view (160
// to the right on this screen) and the match was cleared: its layers still stand where
// the scene puts them, also in a scene without a background.
TEST_F(StoryboardDrawTest, LayersIgnoreAViewLeftByTheMatchCamera) {
    LoadLayer("layer0.offset = 5, 2\n");
    Matrix3 cameraView;
    Vec3 shift;
    cameraView.SetTranslation(shift.Set(160.0f, 0.0f, 1.0f));
    SetViewMatrix(cameraView);
    EXPECT_EQ(DrawnRow(2, 3, 0, 15), ".....####.......");
    SetViewMatrix(Matrix3());
}

TEST_F(StoryboardDrawTest, LayersShowFromTheirStartTimeAndPlayTheirAction) {
    Load("[SceneDef]\nspr = s.sff\n[Scene 0]\nend.time = 100\nlayer0.anim = 1\nlayer0.starttime = 2\n"
         "[Begin Action 1]\n0, 0, 0, 0, 2\n0, 0, 6, 0, 2\n");
    EXPECT_EQ(DrawnRow(2, 0, 0, 11), "............");
    Frame();
    Frame();  // tick 2: shows the first element
    EXPECT_EQ(DrawnRow(2, 0, 0, 11), "####........");
    Frame();
    Frame();  // played two ticks: the second element
    EXPECT_EQ(DrawnRow(2, 0, 0, 11), "......####..");
}

TEST_F(StoryboardDrawTest, ClearColourFillsPassZeroOnceAScenSetsIt) {
    LoadLayer("");
    EXPECT_EQ(DrawnRow(0, 100, 100, 103), "....");
    LoadLayer("clearcolor = 255, 0, 0\n");
    screen_.Clear();
    board_->Draw(nullptr, 0);
    EXPECT_EQ(screen_.Pixel(0, 0), 0xF800);
    EXPECT_EQ(screen_.Pixel(319, 239), 0xF800);
}

TEST_F(StoryboardDrawTest, WithoutSpritesLayersDrawNothing) {
    Load("[Scene 0]\nend.time = 100\nlayer0.anim = 1\n[Begin Action 1]\n0, 0, 0, 0, -1\n");
    EXPECT_EQ(board_->animations, nullptr);
    Frame();
    EXPECT_EQ(DrawnRow(2, 0, 0, 7), "........");
}

TEST_F(StoryboardDrawTest, SceneBackgroundsShareTheStoryboardsSpritesAndActions) {
    Load("[SceneDef]\nspr = s.sff\n"
         "[Scene 0]\nend.time = 1\nbg.name = one\n[Scene 1]\nend.time = 1\nbg.name = one\n[Scene 2]\nend.time = 5\n"
         "[oneDef]\n[one a]\ntype = anim\nactionno = 1\nstart = -160, 0\n"
         "[Begin Action 1]\n0, 0, 0, 0, -1\n[Begin Action 2]\n0, 0, 0, 0, -1\n");
    ASSERT_NE(board_->scenes[0]->background, nullptr);
    EXPECT_EQ(board_->scenes[2]->background, nullptr);
    EXPECT_EQ(board_->animations->actions.size(), 2u);  // not copied again per background
    EXPECT_EQ(board_->scenes[0]->background->elements.size(), 1u);
    EXPECT_NE(DrawnRow(1, 1, 0, 7), "........");
    Frame();
    Frame();  // scene 2 has no background
    EXPECT_EQ(DrawnRow(1, 1, 0, 7), "........");
}

// Many scenes naming a few backgrounds: the file is split once, scenes naming the same
// background (case aside) share one set, and each scene still starts it afresh.
TEST_F(StoryboardDrawTest, ScenesNamingTheSameBackgroundShareOneSetThatRestartsPerScene) {
    std::string text = "[SceneDef]\nspr = s.sff\n";
    constexpr int kScenes = 300;
    for (int i = 0; i < kScenes; ++i) {
        text += "[Scene " + std::to_string(i) + "]\nend.time = 3\nbg.name = " + (i % 3 == 0 ? "One" : i % 3 == 1 ? "ONE" : "two") + "\n";
    }
    text += "[oneDef]\n[one a]\nspriteno = 0, 0\nvelocity = 1, 0\n[twoDef]\n[two a]\n[two b]\n";
    Load(text);
    ASSERT_EQ(board_->scenes.size(), static_cast<size_t>(kScenes));
    const BackgroundSet* one = board_->scenes[0]->background.get();
    const BackgroundSet* two = board_->scenes[2]->background.get();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    for (int i = 0; i < kScenes; ++i) {
        EXPECT_EQ(board_->scenes[static_cast<size_t>(i)]->background.get(), i % 3 == 2 ? two : one) << i;
    }
    EXPECT_EQ(one->elements.size(), 1u);
    EXPECT_EQ(two->elements.size(), 2u);
    // Scene 0 moves its element three pixels; scene 1 (the same set) starts at 0 again.
    for (int f = 0; f < 3; ++f) Frame();
    ASSERT_EQ(board_->CurrentScene(), board_->scenes[1].get());
    EXPECT_EQ(one->elements[0].x, 0.0f);
    Frame();
    EXPECT_EQ(one->elements[0].x, 1.0f);
}

// A storyboard whose actions come before its sprite file has no set of its own, yet its
// backgrounds play those actions, read once for all of them.
TEST_F(StoryboardDrawTest, BackgroundsReadActionsBeforeTheSpriteFileOnce) {
    Load("[Begin Action 1]\n0, 0, 0, 0, -1\n[SceneDef]\nspr = s.sff\n"
         "[Scene 0]\nend.time = 1\nbg.name = one\n[Scene 1]\nend.time = 1\nbg.name = uno\n"
         "[oneDef]\n[one a]\ntype = anim\nactionno = 1\nstart = -160, 0\n"
         "[unoDef]\n[uno a]\ntype = anim\nactionno = 1\nstart = -156, 0\n");
    EXPECT_EQ(board_->animations, nullptr);
    ASSERT_NE(board_->scenes[1]->background, nullptr);
    ASSERT_NE(board_->scenes[0]->background->elements[0].player, nullptr);
    EXPECT_EQ(board_->scenes[0]->background->elements[0].player->action,
              board_->scenes[1]->background->elements[0].player->action);
    EXPECT_NE(board_->scenes[0]->background->elements[0].player->action, nullptr);
    EXPECT_EQ(DrawnRow(1, 1, 0, 7), "####....");
}

}  // namespace
