// MatchFixture.cpp -- the headless match fixture.
#include "tests/match/fight/MatchFixture.h"

#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/actors/controllers/StateControllers.h"
#include "tests/support/ConverterRun.h"

// Builds a small game folder in a temp directory and runs a fight scene on it without the menu.
// Write creates two characters, converts them and fills the shared config and selection tables;
// Start opens the scene from those tables, and Frame then advances it. The order is SetUp, Write,
// Start, Frame, with TearDown closing a scene that is still open. The text below sets the
// announcement times to 0 and needs one win, so that tests reach the end of a match in few ticks.
const char* const kQuickFightDef =
    "[Round]\n"
    "match.wins = 1\n"
    "round.default.displaytime = 0\n"
    "fight.displaytime = 0\n"
    "KO.displaytime = 0\n"
    "DKO.displaytime = 0\n"
    "TO.displaytime = 0\n"
    "win.displaytime = 0\n"
    "win2.displaytime = 0\n"
    "draw.displaytime = 0\n"
    "[Time]\n"
    "framespercount = 1\n"
    "[Combo]\n"
    "text.displaytime = 0\n"
    "counter.displaytime = 0\n";

namespace {

void WriteCharacter(const TempDir& dir, const std::string& folder, const std::string& name,
                    const MatchContent& content) {
    const std::string& states = content.states;
    const std::string base = "chars/" + folder + "/";
    dir.Write(base + folder + ".def", "[Info]\nname = \"" + name + "\"\ndisplayname = \"" + name +
                                          "\"\n[Files]\ncmd = c.cmd\ncns = c.cns\nst = c.st\nstcommon = common.cns\n"
                                          "sprite = c.sff\nanim = c.air\n");
    dir.Write(base + "c.cmd", content.commands);
    dir.Write(base + "c.cns", "[Data]\nlife = 1000\npower = 3000\n");
    // With no states given, a comment line stands in, so that the file named in the def still has
    // content.
    dir.Write(base + "c.st", states.empty() ? "; no states\n" : states);
    dir.Write(base + "common.cns", "; no common states\n");
    dir.Write(base + "c.air", content.animations);
    // Two 4x4 sprites of group 9000; the test animations refer to the first as "9000,0".
    dir.Write(base + "c.sff", SolidSpriteArchive({{9000, 0, 4, 4, 0, 0, 1}, {9000, 1, 4, 4, 0, 0, 2}}));
    // The converter works on the files just written, so it has to run last; its result is the .bin
    // beside the def.
    const ConverterRunResult run =
        RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {folder, base + folder + ".bin"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace

// These tables are process-wide, so whatever an earlier test left must go before anything is
// written or loaded.
void MatchFixture::SetUp() {
    ResetMainLoop();
    ResetEngineControls();
    ResetEngineSettings();
    // Has to follow ResetEngineSettings, which would otherwise discard it.
    GetEngineSettings().speedup = true;
    ResetGameType();
    ResetInputManager();
    ResetConfig();
    ResetSelection();
    ResetSelectDef();
    ResetGameRandom();
    ResetCamera();
    RegisterStateControllers();
    SetBaseDirectory(BackslashSeparated(dir_.Path()) + "quellmoth");
    screen_ = std::make_unique<ScreenFixture>(320, 240);
}

void MatchFixture::TearDown() {
    // Skipped for tests that never started or have finished the scene themselves. It runs before
    // the resets and before the screen goes, as the scene may still use them.
    if (started_) scene_.Finish();
    ResetSelectDef();
    ResetSelection();
    ResetConfig();
    ResetBaseDirectory();
    ResetGameType();
    ResetMainLoop();
    screen_.reset();
}

void MatchFixture::Write(const MatchContent& content) {
    dir_.Write("data/core.cns", "; no shared states\n");
    WriteCharacter(dir_, "a", "Alpha", content);
    WriteCharacter(dir_, "b", "Beta", content);
    // An empty text writes nothing, so a fight.def from an earlier Write in the same test stays in
    // place.
    if (!content.fightDef.empty()) dir_.Write("data/fight.def", content.fightDef);
    for (const auto& file : content.stageFiles) dir_.Write(file.first, file.second);
    // [ExtraStages] comes last so that the stage lines can simply be appended to it.
    std::string select = "[Characters]\na\nb\n[ExtraStages]\n";
    for (const std::string& line : content.stageLines) select += line + "\n";
    dir_.Write("data/select.def", select);
    // The section line must be parsed first, as the Time key belongs to [Options].
    GetConfig().ParseLine("[Options]");
    GetConfig().ParseLine("Time = " + std::to_string(content.time));
    GetSelectDef().LoadFile(dir_.Path() + "data/select.def");
    SelectionTables& s = GetSelection();
    // Slot 0 is the first of side 1 and slot 4 the first of side 2. The values count the
    // [Characters] lines from 0: 0 is a, 1 is b.
    s.selectedCharacter[0] = 0;
    s.selectedCharacter[4] = 1;
    s.selectedPalette[0] = s.selectedPalette[4] = 1;
    s.selectedStage = 0;
}

void MatchFixture::Start(int gameType) {
    SetGameType(gameType);
    // Game type and round state are set before Init, which starts the match from them.
    SetNextScene(2, 0);
    scene_.Init(0);
    started_ = true;
}

// Runs one frame; a result other than 0 means that the scene has ended.
int MatchFixture::Frame() { return RunFrame(scene_); }

// Gives the round state while the match runs and the menu mode after it has ended.
int MatchFixture::State() { return GetSceneParam(); }

// Moves the running match to another round state without a new Init.
void MatchFixture::Enter(int state) { SetNextScene(2, state); }
