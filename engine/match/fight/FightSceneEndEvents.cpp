// FightSceneEndEvents.cpp -- what follows a match that is over: the arcade ending, the
// win screen and the credits after a won arcade match; the continue screen and the game
// over after a lost one; the closing fade before the menu for every match.
//
// Each event builds what it shows (a storyboard or a screen in the object list); the
// event that object raises when it is done comes back through Scene::Update and starts
// the next step. Without what it would show, an event goes straight on to the next one.
// The fades before the continue and win screens, and the closing fade, are steps of the
// round machine.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/ContinueScreen.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/WinScreen.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/SceneFactory.h"

#include <memory>
#include <string>

namespace {

constexpr int kEventTitle = 10;

constexpr int kScreenFadeTicks = 60;  // before the continue and win screens
constexpr int kClosingFadeTicks = 60;
constexpr int kDemoClosingFadeTicks = 180;

constexpr int kScreenLayer = 2;
constexpr int kScreenPriority = 32;
constexpr int kPoseSpacing = 26;  // pixels between two posed members
constexpr float kOutOfView = 4096.0f;

// A storyboard from `name` found against `reference`, ending with `resultCode`; null
// when the file is not found or does not load.
std::unique_ptr<Storyboard> LoadEndStoryboard(const std::string& reference, const std::string& name,
                                              int resultCode) {
    std::string found;
    if (name.empty() || !FindDataFile(found, reference, name)) return nullptr;
    auto board = std::make_unique<Storyboard>();
    if (board->Load(found) != 0) return nullptr;
    board->resultCode = resultCode;
    return board;
}

// The storyboard of a system.def section with `enabled` and `storyboard` (found against
// the base directory), or null when it is off or cannot be loaded.
std::unique_ptr<Storyboard> LoadScreenPackStoryboard(const char* section, int resultCode) {
    const SystemDef* system = LoadedSystemDef();
    if (!system || system->GetInt(section, "enabled", 0, 0) == 0) return nullptr;
    return LoadEndStoryboard("", system->GetString(section, "storyboard", 0, ""), resultCode);
}

// The ending storyboard of side 1's first character, found against its definition.
std::unique_ptr<Storyboard> LoadEnding() {
    const SelectEntry* entry = GetSelectDef().Entry(GetSelectedCharacter(0));
    if (!entry || !entry->hasEndingStoryboard || entry->path.empty()) return nullptr;
    std::string definition;
    FindDataFile(definition, "chars\\", entry->path);
    return LoadEndStoryboard(ReplaceExtension(definition, ".def"), entry->endingStoryboard, kRoundStateCredits);
}

bool WinScreenEnabled() {
    const SystemDef* system = LoadedSystemDef();
    return system && system->winTree && KeyTreeNode::GetInt(system->winTree.get(), "enabled", 0, 0) != 0;
}

void HideMember(Character& c) {
    c.pos.y = kOutOfView;
    c.physics = 'N';
}

// Life 1, standing at the camera's x plus `x`, showing `second` when it has that
// action, else `first`.
void PoseMember(Character& c, float x, int first, int second) {
    c.life = 1;
    c.pos.x = GetCamera().x + x;
    c.pos.y = 0.0f;
    c.ChangeAnim(first, 0);
    c.ChangeAnim(second, 0);
}

}  // namespace

int FightScene::OnMatchEndEvent(int code) {
    switch (code) {
    case kEventTitle: SetNextScene(kSceneMenu, kMenuTitle); return 1;
    case kRoundStateEnding: ShowEnding(); return 0;
    case kRoundStateGameOver: ShowEndStoryboard("Game Over Screen", kRoundStateGameOver); return 0;
    case kRoundStateContinueFade:
    case kRoundStateWinFade:
        if (fader_) fader_->FadeOut(kScreenFadeTicks);
        SetNextScene(kSceneMenu, code);
        return 0;
    case kRoundStateContinue: ShowContinueScreen(); return 0;
    case kRoundStateCredits: ShowEndStoryboard("End Credits", kRoundStateCredits); return 0;
    case kRoundStateWinScreen: ShowWinScreen(); return 0;
    case kRoundStateLeave: LeaveMatch(); return 0;
    default: return 0;
    }
}

void FightScene::RunMatchEndState(int state) {
    switch (state) {
    case kRoundStateContinueFade:
        if (ClosingFadeFinished()) OnEvent(kRoundStateContinue);
        break;
    case kRoundStateWinFade:
        if (ClosingFadeFinished()) OnEvent(kRoundStateWinScreen);
        break;
    case kRoundStateLeave:
    case kRoundStateDemoOver:
        if (fader_) fader_->FadeOut(state == kRoundStateLeave ? kClosingFadeTicks : kDemoClosingFadeTicks);
        SetNextScene(kSceneMenu, kRoundStateClosingFade);
        break;
    default: break;  // 602 is finished by Update; the states of the screens wait for them
    }
}

bool FightScene::ClosingFadeFinished() const { return !fader_ || fader_->tick > fader_->length; }

void FightScene::ClearMatch() {
    KillAnnouncers();
    for (const auto& object : Objects()) object->Kill();
    stage_ = colorOverlay_ = ObjectHandle();
}

void FightScene::LeaveMatch() {
    ClearMatch();
    GetEngineControls().fightBarsDisplay = true;
    sortByPriority = false;
    SetNextScene(kSceneFight, kRoundStateLeave);
}

void FightScene::ShowEnding() {
    // The match stays until a storyboard has loaded: without one, the win screen still
    // poses the players.
    std::unique_ptr<Storyboard> ending = LoadEnding();
    if (!ending) {
        OnEvent(WinScreenEnabled() ? kRoundStateWinFade : kRoundStateCredits);
        return;
    }
    ClearMatch();
    AddObject(std::move(ending));
    SetNextScene(kSceneFight, kRoundStateEnding);
}

void FightScene::ShowEndStoryboard(const char* section, int state) {
    ClearMatch();
    std::unique_ptr<Storyboard> board = LoadScreenPackStoryboard(section, kRoundStateLeave);
    if (!board) {
        OnEvent(kRoundStateLeave);
        return;
    }
    AddObject(std::move(board));
    SetNextScene(kSceneFight, state);
}

void FightScene::ShowContinueScreen() {
    SystemDef* system = LoadedSystemDef();
    KeyTreeNode* tree = system ? system->continueTree.get() : nullptr;
    if (!tree || KeyTreeNode::GetInt(tree, "enabled", 0, 0) == 0) {
        OnEvent(kRoundStateGameOver);
        GetEngineControls().fightBarsDisplay = true;
        return;
    }
    StopMusic(-1);
    PoseSides(false, 5300, 5500);
    ShowEndScreen(std::make_unique<ContinueScreen>(system, tree));
    SetNextScene(kSceneMenu, kRoundStateContinue);
}

void FightScene::ShowWinScreen() {
    SystemDef* system = LoadedSystemDef();
    KeyTreeNode* tree = system ? system->winTree.get() : nullptr;
    if (!tree) {
        OnEvent(kRoundStateLeave);
        GetEngineControls().fightBarsDisplay = true;
        return;
    }
    PoseSides(true, 0, 180);
    ShowEndScreen(std::make_unique<WinScreen>(system, tree));
    SetNextScene(kSceneMenu, kRoundStateWinScreen);
}

void FightScene::PoseSides(bool winners, int firstAction, int secondAction) {
    const int winningSide = WinningSide();
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    int posed = 0;
    for (const Character* c : players) posed += ((c->teamSide == winningSide) == winners) ? 1 : 0;
    // Centred on the camera, kPoseSpacing apart.
    int x = (kPoseSpacing - kPoseSpacing * posed) / 2;
    for (Character* c : players) {
        if ((c->teamSide == winningSide) != winners) {
            HideMember(*c);
            continue;
        }
        PoseMember(*c, static_cast<float>(x), firstAction, secondAction);
        x += kPoseSpacing;
    }
    for (const auto& object : Objects()) {
        if (object->GetKind() != kKindPlayer) continue;
        if (Character* c = dynamic_cast<Character*>(object.get())) c->ctrl = 0;
    }
    KillAnnouncers();
}

void FightScene::ShowEndScreen(std::unique_ptr<GameObject> screen) {
    screen->SetLayer(kScreenLayer);
    screen->SetPriority(kScreenPriority);
    AddObject(std::move(screen));
    if (BackgroundSet* stage = GetStage()) stage->darken = true;
    GetEngineControls().fightBarsDisplay = false;
}
