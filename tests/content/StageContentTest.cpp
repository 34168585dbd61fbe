// StageContentTest.cpp -- the bundled stages: each builds with the engine's stage reader
// without a message, finds every sprite, animation and element it names, covers the
// screen wherever the camera may go, plays its own music, and carries a whole match of
// the two bundled fighters.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/script/CompiledScript.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::string kSource = QM_SOURCE_DIR "/";
const std::string kData = kSource + "data/";

// What each bundled stage must hold beyond sprites that exist.
struct BundledStage {
    const char* name;   // data/stages/<name>.def, data/sound/<name>.wav
    const char* title;  // its [Info] name, shown by the stage choice
    bool parallaxFloor;
    bool reflection;
};
const BundledStage kStages[] = {{"dune", "Ember Dunes", false, false}, {"quay", "Lantern Quay", true, true}};

std::string StagePath(const BundledStage& s) { return kData + "stages/" + s.name + ".def"; }

// A w x h 16-bit logical screen on the dummy driver.
class Screen {
public:
    explicit Screen(int w = 320, int h = 240) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        VideoSettings settings;
        settings.width = w;
        settings.height = h;
        settings.stretch = false;
        if (InitVideo(settings)) target_ = GetTargetSurface();
    }
    ~Screen() {
        ShutdownVideo();
        FreeRasterizer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    SDL_Surface* Target() const { return target_; }
    void Fill(Uint16 colour) { SDL_FillRect(target_, nullptr, colour); }
    // Pixels that still hold `colour`.
    int Count(Uint16 colour) const {
        int n = 0;
        for (int y = 0; y < target_->h; ++y)
            for (int x = 0; x < target_->w; ++x)
                n += static_cast<const Uint16*>(target_->pixels)[y * target_->pitch / 2 + x] == colour;
        return n;
    }

private:
    SDL_Surface* target_ = nullptr;
};

class BundledStages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineSettings();
        ResetCamera();
        SetBaseDirectory(BackslashSeparated(kSource) + "quellmoth");
    }
    void TearDown() override { ResetBaseDirectory(); }
    RecordingMixer mixer;
    ScopedMixer scoped{mixer};
};

// Every element finds what it draws, and every controller reaches an element (and an
// Anim controller an action).
void ExpectWhole(const BackgroundSet& stage) {
    std::set<int> ids;
    for (const BgElement& e : stage.elements) ids.insert(e.id);
    for (size_t i = 0; i < stage.elements.size(); ++i) {
        const BgElement& e = stage.elements[i];
        SCOPED_TRACE("element " + std::to_string(i));
        if (e.type == kBgNormal || e.type == kBgParallax) {
            EXPECT_NE(e.sprite, nullptr) << e.spriteGroup << "," << e.spriteImage;
        } else if (e.type == kBgAnim) {
            ASSERT_NE(e.player, nullptr);
            ASSERT_NE(e.player->action, nullptr) << "action " << e.actionNumber;
            for (const auto& frame : e.player->action->elements)
                EXPECT_NE(frame->sprite, nullptr) << frame->group << "," << frame->image;
        }
    }
    for (const BgCtrlDef& def : stage.ctrlDefs) {
        ASSERT_FALSE(def.ctrls.empty());
        for (const BgCtrl& c : def.ctrls) {
            EXPECT_NE(c.type, kBgCtrlNone);
            const int reached = ids.count(c.ids[0]) + ids.count(c.ids[1]);
            EXPECT_GT(reached, 0) << "a controller of type " << c.type << " moves nothing";
            if (c.type == kBgCtrlAnim) {
                ASSERT_NE(stage.animations, nullptr);
                EXPECT_TRUE(stage.animations->HasAction(c.value)) << "action " << c.value;
            }
        }
    }
}

}  // namespace

TEST_F(BundledStages, EachBuildsWholeWithoutAMessage) {
    for (const BundledStage& s : kStages) {
        SCOPED_TRACE(s.name);
        BackgroundSet stage;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int built = stage.LoadStage(StagePath(s), kBgBuildAll);
        const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        ASSERT_EQ(built, 0);
        EXPECT_EQ(out, "");
        ASSERT_NE(stage.sprites, nullptr);
        EXPECT_TRUE(stage.ownsSprites);
        for (const SpriteEntry& e : stage.sprites->entries) EXPECT_NE(e.surface, nullptr) << e.group << "," << e.image;
        ExpectWhole(stage);

        EXPECT_STREQ(stage.GetString("Info", "name", 0, ""), s.title);
        EXPECT_FALSE(stage.ctrlDefs.empty());
        bool anim = false, tiled = false, moving = false, parallax = false;
        for (const BgElement& e : stage.elements) {
            anim |= e.type == kBgAnim;
            tiled |= e.tileX == 1;
            moving |= e.velocityX != 0 || e.sinX.active || e.sinY.active;
            parallax |= e.type == kBgParallax && e.tileX == 1;
        }
        EXPECT_TRUE(anim && tiled && moving);
        EXPECT_EQ(parallax, s.parallaxFloor);
        EXPECT_EQ(stage.GetInt("Reflection", "intensity", 0, 0) > 0, s.reflection);
        EXPECT_GT(stage.GetZOffset(), 180.0f);
    }
}

TEST_F(BundledStages, EachPlaysAMusicLoopOfItsOwn) {
    std::set<std::string> loops;
    for (const BundledStage& s : kStages) {
        SCOPED_TRACE(s.name);
        BackgroundSet stage;
        ASSERT_EQ(stage.LoadStage(StagePath(s), kBgBuildAll), 0);
        mixer.musicPaths.clear();
        stage.PlayStageMusic();
        ASSERT_EQ(mixer.musicPaths.size(), 1u);
        EXPECT_NE(mixer.musicPaths[0].find(std::string(s.name) + ".wav"), std::string::npos) << mixer.musicPaths[0];
        const std::string wav = ReadFileBytes(mixer.musicPaths[0]);
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 4), "WAVE");
        EXPECT_LT(wav.size(), 600000u) << "a short loop";
        loops.insert(wav);
    }
    EXPECT_EQ(loops.size(), std::size(kStages));
}

namespace {

// Draws the back and front layers alone (no clear colour) over a sentinel colour at the
// camera's far left, far right and highest, and after the elements and controllers have
// run for a while; no pixel may keep the sentinel.
void ExpectCovered(const BundledStage& s, int w, int h) {
    SCOPED_TRACE(std::string(s.name) + " on " + std::to_string(w) + "x" + std::to_string(h));
    Screen screen(w, h);
    ASSERT_NE(screen.Target(), nullptr);
    BackgroundSet stage;
    ASSERT_EQ(stage.LoadStage(StagePath(s), kBgBuildAll), 0);
    const float left = stage.GetFloat("Camera", "boundleft", 0, 0), right = stage.GetFloat("Camera", "boundright", 0, 0);
    const float high = stage.GetFloat("Camera", "boundhigh", 0, 0);
    EXPECT_LT(left, 0.0f);
    EXPECT_GT(right, 0.0f);
    for (int ticks : {0, 1500}) {
        for (int t = 0; t < ticks; ++t) stage.Update(0);
        const float views[][2] = {{left, 0}, {right, 0}, {0, high}, {left, high}, {right, high}};
        for (const auto& view : views) {
            SCOPED_TRACE("camera " + std::to_string(view[0]) + "," + std::to_string(view[1]) + " after " +
                         std::to_string(ticks));
            GetCamera().x = view[0];
            GetCamera().y = view[1];
            const Uint16 sentinel = 0xF81F;
            screen.Fill(sentinel);
            stage.Draw(screen.Target(), 1);
            stage.Draw(screen.Target(), 3);
            EXPECT_EQ(screen.Count(sentinel), 0);
        }
    }
}

}  // namespace

// The 320x240 screen, and a 640x480 one on which the layout is centred.
TEST_F(BundledStages, LayersCoverTheScreenWhereverTheCameraGoes) {
    for (const BundledStage& s : kStages) {
        ExpectCovered(s, 320, 240);
        ExpectCovered(s, 640, 480);
    }
}

namespace {

// A game folder holding the bundled fighters (compiled here), the shared states and
// one bundled stage, as the base directory of a match.
class StageMatch : public ::testing::TestWithParam<BundledStage> {
protected:
    void SetUp() override {
        ResetMainLoop();
        ResetEngineControls();
        ResetEngineSettings();
        GetEngineSettings().speedup = true;
        ResetGameType();
        ResetInputManager();
        ResetConfig();
        ResetSelection();
        ResetSelectDef();
        ResetGameRandom();
        ResetCamera();
        ResetArchives();
        RegisterStateControllers();
        SetBaseDirectory(BackslashSeparated(dir_.Path()) + "quellmoth");
    }
    void TearDown() override {
        ResetSelectDef();
        ResetSelection();
        ResetConfig();
        ResetBaseDirectory();
        ResetGameType();
        ResetMainLoop();
        FreeArchives();
    }

    void WriteGame(const BundledStage& s) {
        for (const char* shared : {"core.cns", "common.st"})
            dir_.Write(std::string("data/") + shared, ReadFileBytes(kData + shared));
        for (const char* name : {"harrier", "kestrel"}) {
            const std::string folder = std::string("chars/") + name + "/";
            for (const char* ext : {".def", ".cns", ".st", ".cmd", ".sff", ".air", ".snd", "1.act", "2.act"})
                dir_.Write(folder + name + ext, ReadFileBytes(kData + folder + name + ext));
            const ConverterRunResult run =
                RunConverterProgram(QM_CONVERTER_PATH, dir_.Path(), {name, folder + name + ".bin"});
            ASSERT_EQ(run.exitCode, 0) << run.output;
        }
        const std::string stage = std::string("stages/") + s.name, music = std::string("sound/") + s.name + ".wav";
        for (const std::string& file : {stage + ".def", stage + ".sff", music})
            dir_.Write("data/" + file, ReadFileBytes(kData + file));
        dir_.Write("data/select.def", "[Characters]\nharrier\nkestrel\n[ExtraStages]\n" + stage + ".def\n");
        GetConfig().ParseLine("[Options]");
        GetConfig().ParseLine("Time = 99");
        GetSelectDef().LoadFile(dir_.Path() + "data/select.def");
        SelectionTables& selection = GetSelection();
        selection.selectedCharacter[0] = 0;
        selection.selectedCharacter[4] = 1;
        selection.selectedPalette[0] = 1;
        selection.selectedPalette[4] = 2;
        selection.selectedStage = 0;
    }

    TempDir dir_;
};

}  // namespace

// Two computer-controlled fighters play 600 ticks: the stage choice shows the stage's
// name, the stage loads without a message, its music starts, the camera keeps within
// its bounds and reaches them when the fighters go far, and the elements move.
TEST_P(StageMatch, TheBundledFightersPlayOnIt) {
    const BundledStage& s = GetParam();
    RecordingMixer mixer;
    ScopedMixer scoped(mixer);
    Screen screen;
    ASSERT_NE(screen.Target(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteGame(s));
    EXPECT_EQ(GetSelectDef().stageNames, std::vector<std::string>{s.title});
    SetGameType(kGameWatch);
    SetNextScene(2, 0);
    FightScene scene;
    testing::internal::CaptureStdout();
    scene.Init(0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("BGdef"), std::string::npos) << out;
    ASSERT_TRUE(scene.HasStage());
    const BackgroundSet& stage = *scene.GetStage();
    EXPECT_GT(stage.elements.size(), 8u);
    ASSERT_EQ(mixer.musicPaths.size(), 1u);
    EXPECT_NE(mixer.musicPaths[0].find(std::string(s.name) + ".wav"), std::string::npos);
    ASSERT_NE(scene.GetPlayer(0), nullptr);
    ASSERT_NE(scene.GetPlayer(1), nullptr);
    for (int slot : {0, 1}) {
        ASSERT_NE(scene.GetPlayer(slot)->script, nullptr);
        EXPECT_TRUE(scene.GetPlayer(slot)->script->IsLoaded()) << "slot " << slot;
    }
    EXPECT_EQ(scene.GetPlayer(0)->pos.x, -70.0f) << "the stage's start positions";
    EXPECT_EQ(scene.GetPlayer(1)->pos.x, 70.0f);

    const float left = stage.GetFloat("Camera", "boundleft", 0, 0), right = stage.GetFloat("Camera", "boundright", 0, 0);
    const float high = stage.GetFloat("Camera", "boundhigh", 0, 0);
    std::vector<float> before;
    for (const BgElement& e : stage.elements) before.push_back(e.x + e.y);
    for (int frame = 0; frame < 600; ++frame) {
        RunFrame(scene);
        ASSERT_GE(GetCamera().x, left) << frame;
        ASSERT_LE(GetCamera().x, right) << frame;
        ASSERT_GE(GetCamera().y, high) << frame;
        ASSERT_LE(GetCamera().y, 0.0f) << frame;
    }
    // Fighters far to one side draw the camera to that bound and no further.
    for (const float side : {1.0f, -1.0f}) {
        for (int frame = 0; frame < 240; ++frame) {
            scene.GetPlayer(0)->pos.x = scene.GetPlayer(1)->pos.x = side * 1000.0f;
            RunFrame(scene);
        }
        EXPECT_EQ(GetCamera().x, side > 0 ? right : left);
    }
    ASSERT_TRUE(scene.HasStage());
    int moved = 0;
    for (size_t i = 0; i < stage.elements.size(); ++i) moved += stage.elements[i].x + stage.elements[i].y != before[i];
    EXPECT_GE(moved, 2) << "drifting and swaying elements";
    EXPECT_NE(scene.GetPlayer(0), nullptr);
    EXPECT_NE(scene.GetPlayer(1), nullptr);
    scene.Finish();
}

// A fighter whose life goes with no blow to fell it (a life drain, the debug knock-out
// key) still falls and lies beaten, so the round can be settled and counted; standing
// with no life it would hold the round open for ever.
TEST_P(StageMatch, AFighterLeftWithNoLifeOnItsFeetFallsAndTheRoundIsCounted) {
    Screen screen;
    ASSERT_NE(screen.Target(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteGame(GetParam()));
    SetGameType(kGameVersus);
    SetNextScene(2, 0);
    FightScene scene;
    testing::internal::CaptureStdout();
    scene.Init(0);
    testing::internal::GetCapturedStdout();
    Character* beaten = scene.GetPlayer(1);
    ASSERT_NE(beaten, nullptr);
    int frame = 0;
    for (; frame < 1200 && scene.roundPhase != kRoundFighting; ++frame) RunFrame(scene);
    ASSERT_EQ(scene.roundPhase, kRoundFighting);
    beaten->life = 0;
    bool lay = false;
    for (frame = 0; frame < 600 && scene.roundPhase != kRoundCounted; ++frame) {
        RunFrame(scene);
        lay = lay || beaten->stateType == 'L';
    }
    EXPECT_TRUE(lay);
    EXPECT_EQ(scene.roundPhase, kRoundCounted);
    EXPECT_EQ(scene.sideWins[0], 1);
    scene.Finish();
}

INSTANTIATE_TEST_SUITE_P(BundledStages, StageMatch, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<BundledStage>& info) { return std::string(info.param.name); });
