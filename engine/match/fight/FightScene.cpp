// FightScene.cpp -- the match scene's start, end, tick and drawing.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Actor.h"
#include "engine/actors/characters/Character.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/ScreenColorOverlay.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/StageSettingsReader.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/net/NetworkDevices.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/SceneFactory.h"
#include "engine/platform/system/MatchControlHooks.h"

namespace {

// Runs one match as a scene: Init loads the fight screen, starts the match through OnEvent and
// then the first round and its music, Update advances one tick in a fixed order, and Finish takes
// everything apart. The scene parameter doubles as the round state, so several steps of Update and
// Draw stop once it reaches kRoundStateMatchOver. Pause requests wait in pending fields until
// ApplyPauseRequests takes them near the start of a tick, and the remaining time is counted down
// near its end. The keyboard's control keys reach the match through hooks that the constructor
// installs.
constexpr uint32_t kAssertNoMusic = 0x10000;
constexpr uint32_t kDemoKeys = 0x3FF;

// The [Demo Mode] keys of the system definition that a demo match reads; without a
// loaded system definition they keep these defaults.
struct DemoFightSettings {
    bool systemDefLoaded = false;
    int barsDisplay = 0;  // fight.bars.display
    int playBgm = 0;      // fight.playbgm
    int endTime = 60;     // fight.endtime
};

DemoFightSettings ReadDemoFightSettings() {
    DemoFightSettings demo;
    const SystemDef* system = LoadedSystemDef();  // never loads: "no system definition" counts
    if (!system) return demo;
    demo.systemDefLoaded = true;
    // Each field's own default is passed as the fallback, so the defaults are stated only in the
    // struct.
    demo.barsDisplay = system->GetInt("Demo Mode", "fight.bars.display", 0, demo.barsDisplay);
    demo.playBgm = system->GetInt("Demo Mode", "fight.playbgm", 0, demo.playBgm);
    demo.endTime = system->GetInt("Demo Mode", "fight.endtime", 0, demo.endTime);
    return demo;
}

RoundSettings ReadRoundSettings(const FightScreen* screen) {
    RoundSettings r;
    if (!screen) return r;
    r.startWaitTime = screen->TreeInt(kFightSectionRound, "start.waittime", r.startWaitTime);
    r.ctrlTime = screen->TreeInt(kFightSectionRound, "ctrl.time", r.ctrlTime);
    r.overHitTime = screen->TreeInt(kFightSectionRound, "over.hittime", r.overHitTime);
    r.slowTime = screen->TreeInt(kFightSectionRound, "slow.time", r.slowTime);
    r.overWinTime = screen->TreeInt(kFightSectionRound, "over.wintime", r.overWinTime);
    r.overTime = screen->TreeInt(kFightSectionRound, "over.time", r.overTime);
    r.matchWins = screen->TreeInt(kFightSectionRound, "match.wins", r.matchWins);
    r.maxDrawGames = screen->TreeInt(kFightSectionRound, "match.maxdrawgames", r.maxDrawGames);
    r.framesPerCount = screen->TreeInt(kFightSectionTime, "framespercount", r.framesPerCount);
    return r;
}

// ---- The keyboard's control keys acting on the running match

FightScene* RunningFightScene() { return dynamic_cast<FightScene*>(GetFightScene()); }

bool MatchRunning() { return RunningFightScene() != nullptr; }

int RunningGameType() { return GetGameType(); }

// A character whose teamSide is not 2 is tested against kSide1, so a mask with both bits matches
// everyone.
bool OnSides(const Character& c, int sides) { return (sides & (c.teamSide == 2 ? kSide2 : kSide1)) != 0; }

void ApplyCheat(MatchCheat cheat, int sides) {
    FightScene* scene = RunningFightScene();
    if (!scene) return;
    // The timer belongs to the match and not to a side, so this cheat ignores `sides` and returns
    // before the players are gathered.
    if (cheat == MatchCheat::kTimerZero) {
        scene->roundTimer = 0;
        return;
    }
    std::vector<Character*> players;
    scene->FightSceneCore::CollectSidePlayers(players);
    for (Character* c : players) {
        if (!OnSides(*c, sides)) continue;
        switch (cheat) {
        case MatchCheat::kKnockOut: c->life = 0; break;
        case MatchCheat::kLifeOne: c->life = 1; break;
        case MatchCheat::kFullPower: c->power = c->powerMax; break;
        case MatchCheat::kRefill:
            c->life = c->lifeMax;
            c->power = c->powerMax;
            break;
        case MatchCheat::kTimerZero: break;
        }
    }
    // A refill restarts the clock whichever side was named, but a timer already at 0 stays there,
    // so time that has run out is not given back.
    if (cheat == MatchCheat::kRefill && scene->roundTimer != 0) scene->ResetTimer();
}

}  // namespace

// In the masks, 0x3 is slots 0 and 1 and 0x5 is slots 0 and 2, where the two cooperative types
// seat their people. A type not listed, such as the demo, gives 0: nobody plays.
int HumanSlots(int gameType) {
    switch (gameType) {
    case kGameArcade:
    case kGameTeamArcade: return 0x1;
    case kGameVersus:
    case kGameTeamVersus:
    case kGameTraining:
    case kGameNetwork: return 0x3;
    case kGameTeamCoop:
    case kGameSurvivalCoop: return 0x5;
    default: return 0;
    }
}

// Versus, training and network, which HumanSlots lists, fall to 0 here; the types listed in both
// functions have the same mask.
int HumanReplacementSlots(int gameType) {
    switch (gameType) {
    case kGameArcade:
    case kGameTeamArcade: return 0x1;
    case kGameTeamVersus: return 0x3;
    case kGameTeamCoop:
    case kGameSurvivalCoop: return 0x5;
    default: return 0;
    }
}

FightScene::FightScene() {
    MatchControlHooks hooks;
    hooks.matchRunning = MatchRunning;
    hooks.gameType = RunningGameType;
    hooks.cheat = ApplyCheat;
    // The hooks carry no scene pointer. The running test and the cheats look up the current fight
    // scene when they are called, and do nothing or answer false when there is none.
    SetMatchControlHooks(hooks);
}

FightScene::~FightScene() {
    // The objects go before the fight screen their elements draw from.
    DeleteAllMatchObjects();
    // Only hooks that still hold this file's cheat function are reset, so a set installed by
    // someone else in the meantime stays in place.
    if (GetMatchControlHooks().cheat == ApplyCheat) ResetMatchControlHooks();
}

int FightScene::Init(int param) {
    fader_ = std::make_unique<Fader>();
    MakeCurrent();
    roundNo = 0;
    sideWins[0] = sideWins[1] = 0;
    drawCount = 0;
    matchNo = 1;
    nextPlayerId = 32;
    roundPhase = kRoundBefore;
    LoadFightScreen();
    GetInputManager().Reset();
    // The counters and the fight screen must be ready here, because event 0 starts the match.
    // StartRound comes later, since it puts the players and the timer at their start.
    OnEvent(param);
    InstallMatchInputDevices();
    sortByPriority = true;
    StartRound();
    StartMusic();
    // The loop relies on the order of MatchElement: KO, DKO, TO, Win, Win2 and DrawGame lie side
    // by side. An entry inserted between them would be cleared as well.
    for (int e = kElementKO; e <= kElementDrawGame; ++e) elements_[e] = ObjectHandle();
    elements_[kElementCombo1] = elements_[kElementCombo2] = ObjectHandle();
    ClearProjectileContacts();
    comboCounts[0] = comboCounts[1] = 0;
    returnMode = ReturnModeFor(GetGameType());
    fightTicks = 0;
    // Only a demo has a real limit, 60 when the key is missing. INT32_MAX stands for no limit.
    demoEndTick = GetGameType() == kGameDemo ? ReadDemoFightSettings().endTime : INT32_MAX;
    return 0;
}

void FightScene::LoadFightScreen() {
    fightScreen_ = std::make_unique<FightScreen>();
    std::string path;
    FindDataFile(path, "", "fight.def");
    // A lookup that fails still names a file, which then reads as an empty screen.
    fightScreen_->Load(path);
    round = ReadRoundSettings(fightScreen_.get());
}

// For a demo this also sets whether the fight bars show, before the early return, so a silent demo
// gets that setting too.
void FightScene::StartMusic() {
    BackgroundSet* stage = GetStage();
    if (GetGameType() == kGameDemo) {
        const DemoFightSettings demo = ReadDemoFightSettings();
        GetEngineControls().fightBarsDisplay = demo.barsDisplay != 0;
        // A playBgm of 0 silences the demo only when a system definition is loaded. Without one
        // the 0 is merely the struct's default, and the stage music plays.
        if (demo.playBgm == 0 && demo.systemDefLoaded) return;
    }
    if (stage) stage->PlayStageMusic();
}

void FightScene::InstallMatchInputDevices() {
    const int gameType = GetGameType();
    InputManager& input = GetInputManager();
    if (gameType != kGameNetwork) {
        InstallLocalInputDevices(gameType);
        return;
    }
    // On a client `local` is 1: the keyboard drives player 1, the network input drives player 0,
    // and the output device sits on player 1. On the host the two are swapped.
    const int local = IsNetworkClient(gameType) ? 1 : 0;
    input.SetInputDevice(local, std::make_unique<KeyboardInputDevice>(0, 4));
    input.SetInputDevice(1 - local, std::make_unique<NetworkInputDevice>(3));
    input.SetOutputDevice(local, std::make_unique<NetworkOutputDevice>());
}

void FightScene::Finish() {
    DeleteAllMatchObjects();
    stage_ = colorOverlay_ = ObjectHandle();
    for (ObjectHandle& element : elements_) element = ObjectHandle();
    NetClose();
    InstallMenuInputDevices();
    GetInputManager().State(0).facing = 1;
    StopMusic(-1);
    fightScreen_.reset();
    // The camera and the tint are shared with the scenes that follow, so a shake or a darkened
    // picture left here would carry on into the menu.
    Camera& camera = GetCamera();
    camera.shakeTick = 0;
    camera.shakeTime = 0;
    camera.shakeOffset = 0.0f;
    SetPause(nullptr, kPauseNone, 0, false);
    SetTintColor(0, 0, 0);
    SetTintWeights(255, 0);
    ClearProjectileContacts();
    fader_.reset();
    StopBeingCurrent();
}

bool FightScene::EscapePressed() const {
    const InputManager& input = GetInputManager();
    for (int p = 0; p < 2; ++p) {
        const InputState& state = input.State(p);
        if (state.RemapFacingBits(state.pressed) & kInputEscape) return true;
    }
    return false;
}

bool FightScene::DemoKeyPressed() const {
    const InputManager& input = GetInputManager();
    // The pressed bits of both players are joined and cut to bits 0 to 9 (0x3FF), so either player
    // can end the demo and higher bits do not count.
    return ((input.State(0).pressed | input.State(1).pressed) & kDemoKeys) != 0;
}

// A super pause goes before an ordinary one. While superPauseTicks is above 0 the method returns
// early and leaves pausePending set, so an ordinary pause requested meanwhile starts only after
// the super pause has run out.
void FightScene::ApplyPauseRequests() {
    if (superPausePending) {
        SetPause(ResolveCharacter(superPauseRequestOwner), kPauseSuperPause, superPauseRequestTime,
                 superPauseRequestBg);
        superPausePending = false;
    }
    if (superPauseTicks > 0) {
        SetTintColor(0, 0, 0);
        SetTintWeights(128, 0);
        return;
    }
    if (pausePending) {
        SetPause(nullptr, kPausePause, pauseRequestTime, pauseRequestBg);
        // RefreshPause sets the pause again on later ticks and needs this value, as the request
        // fields are cleared just below.
        pauseBg = pauseRequestBg;
        pausePending = superPausePending = false;
        pauseRequestTime = superPauseRequestTime = 0;
        pauseRequestBg = superPauseRequestBg = false;
        superPauseRequestOwner = ObjectHandle();
    }
    RefreshPause();
    SetTintColor(0, 0, 0);
    SetTintWeights(255, 0);
}

// Sets the ordinary pause again with its remaining ticks, or lifts it. Both callers reach it only
// when no super pause is running, because it would replace that one.
void FightScene::RefreshPause() {
    if (pauseTicks > 0) SetPause(nullptr, kPausePause, pauseTicks, pauseBg);
    else SetPause(nullptr, kPauseNone, 0, false);
}

// An ordinary pause stands still while a super pause runs, but the tick that ends the super pause
// already counts for it: super 2 and pause 5 become 1 and 5, then 0 and 4.
void FightScene::CountPausesDown() {
    if (superPauseTicks > 0) --superPauseTicks;
    if (superPauseTicks > 0) return;
    if (pauseTicks > 0) --pauseTicks;
    RefreshPause();
}

// Runs after the countdown and looks one tick ahead. A request still pending counts with its full
// time, a running super pause with one tick less, so superPauseTicks 1 gives 0 and the weight is
// back at 255.
void FightScene::SetTintForNextFrame() {
    int darkTicks = 0;
    if (superPausePending) darkTicks = superPauseRequestTime;
    else if (superPauseTicks > 0) darkTicks = superPauseTicks - 1;
    SetTintColor(0, 0, 0);
    SetTintWeights(darkTicks > 0 ? 128 : 255, 0);
}

void FightScene::TickAnimations() {
    for (const auto& object : Objects()) {
        const uint8_t kind = object->GetKind();
        if (kind != kKindPlayer && kind != kKindHelper && kind != kKindProjectile) continue;
        if (Actor* actor = dynamic_cast<Actor*>(object.get())) actor->TickAnimation();
    }
}

int FightScene::Update(int arg) {
    // Tested before the pause check below, so a paused match can still be left.
    if (EscapePressed()) {
        SetNextScene(kSceneMenu, returnMode);
        return 1;
    }
    const EngineControls& controls = GetEngineControls();
    if (controls.paused && !controls.stepRequested) return 0;
    if (fader_) fader_->Update(arg);
    // A demo leaves through kRoundStateLeave and its closing fade, whereas Escape ends the scene
    // at once.
    if (GetGameType() == kGameDemo && DemoKeyPressed()) SetNextScene(kSceneFight, kRoundStateLeave);
    if (GetSceneParam() < kRoundStateMatchOver) {
        if (BackgroundSet* stage = GetStage()) stage->UpdateCamera();
    }
    ApplyPauseRequests();

    // Must be cleared just before the objects run: a flag left from an earlier tick would skip the
    // hit steps and the round step.
    listClearedByEvent = false;
    const int result = Scene::Update(arg);
    // An object's event cleared the list and the pending objects with it: the hit and
    // merge steps have nothing left to run on.
    if (!listClearedByEvent) {
        MergePendingObjects();
        // Hits are collected before the animations advance, so they are judged on the frames the
        // update left. The second merge then lists whatever the hit steps left pending, ahead of
        // the round step.
        CollectHits();
        TickAnimations();
        ResolveHits();
        MergePendingObjects();
    }
    // The states past the rounds wait a tick after an object's event (a storyboard or
    // screen that ended) before their step runs.
    if (result == 0 && !listClearedByEvent) RunRoundState(GetSceneParam());
    if (GetSceneParam() < kRoundStateMatchOver) AdvanceGameTime();
    DeleteDeadObjects();
    if (GetSceneParam() < kRoundStateMatchOver) GetCamera().Update(1);
    // Set on every running tick, so the music comes back by itself once no flag asks for silence.
    SetMusicVolume((CombinedAssertFlags() & kAssertNoMusic) ? 0.0f : 1.0f);
    CountPausesDown();
    SetTintForNextFrame();
    if (GetSceneParam() == kRoundStateClosingFade && ClosingFadeFinished()) {
        SetNextScene(kSceneMenu, returnMode);
        return 1;
    }
    return result;
}

int FightScene::Draw(SDL_Surface* target) {
    const int result = Scene::Draw(target);
    if (fader_) fader_->Draw(target, 3);
    // Past the rounds the pause text is left out too, and 0 is returned in place of the objects'
    // result.
    if (GetSceneParam() >= kRoundStateMatchOver) return 0;
    DrawDebugInfo(target);
    if (GetEngineControls().paused) DrawPauseText();
    return result;
}

BackgroundSet* FightScene::UseStage(std::unique_ptr<BackgroundSet> stage) {
    if (!stage) return nullptr;
    // The settings and the back pointer are set while `stage` still owns the object. AddObject
    // takes ownership, so afterwards only `added` may be used.
    stageSettings = ReadStageSettings(*stage);
    stage->match = this;
    BackgroundSet* added = static_cast<BackgroundSet*>(AddObject(std::move(stage)));
    stage_ = ObjectHandle(added);
    return added;
}

// The static_cast holds only while stage_ refers to a BackgroundSet, as UseStage ensures.
BackgroundSet* FightScene::GetStage() const { return static_cast<BackgroundSet*>(Resolve(stage_)); }

float FightScene::StageZOffset() const {
    const BackgroundSet* stage = GetStage();
    return stage ? stage->GetZOffset() : 0.0f;
}

const TextParser* FightScene::StageDefinition() const { return GetStage(); }

PalFX* FightScene::GetStagePalFX() {
    BackgroundSet* stage = GetStage();
    return stage ? &stage->palFx : nullptr;
}

// ---- Faces the fight screen and the stage read

void FightScene::CollectSidePlayers(std::vector<Character*>& out) const { FightSceneCore::CollectSidePlayers(out); }

// The qualified name is needed: a plain call would find this override again and recurse without
// end.
uint32_t FightScene::CombinedAssertFlags() const { return FightSceneCore::CombinedAssertFlags(); }

uint32_t FightScene::AssertFlags() const { return FightSceneCore::CombinedAssertFlags(); }

// A negative time marks an overlay without an end; one that runs for a limited time does not count
// here.
bool FightScene::HasNegativeColorOverlay() const {
    const ScreenColorOverlay* overlay = GetColorOverlay();
    return overlay && overlay->time < 0;
}

void FightScene::CollectSidePlayers(std::vector<CameraSubject>& out) const {
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    for (const Character* c : players) {
        CameraSubject s;
        s.x = c->pos.x;
        s.y = c->pos.y;
        s.facing = c->facing;
        s.frontEdgeWidth = c->edgeFront;
        s.backEdgeWidth = c->edgeBack;
        // With no screen bound running, the camera follows both axes. While one runs, each axis
        // obeys its own flag: timer 1, moveCameraX 1 and moveCameraY 0 give followX true and
        // followY false.
        const bool bound = c->screenBoundTimer > 0;
        s.followX = !bound || c->moveCameraX != 0;
        s.followY = !bound || c->moveCameraY != 0;
        out.push_back(s);
    }
}

// ---- Services of the actors

ScreenColorOverlay* FightScene::GetColorOverlay() const {
    return static_cast<ScreenColorOverlay*>(Resolve(colorOverlay_));
}

void FightScene::SetEnvColor(uint32_t colour, int time, bool under) {
    if (ScreenColorOverlay* overlay = GetColorOverlay()) overlay->Apply(colour, time, under);
}

bool FightScene::IsColorOverlayActive() const {
    const ScreenColorOverlay* overlay = GetColorOverlay();
    return overlay && overlay->IsActive();
}

// The fight screen keeps ownership, so the pointer must not be held past Finish. Before
// LoadFightScreen the result is null, as for the sprites and animations below.
const SoundArchive* FightScene::GetCommonSounds() const {
    return fightScreen_ ? fightScreen_->commonSounds.get() : nullptr;
}

SpriteArchive* FightScene::GetFightFxSprites() const {
    return fightScreen_ ? fightScreen_->fightFxSprites.get() : nullptr;
}

AnimationSet* FightScene::GetFightFxAnimations() const {
    return fightScreen_ ? fightScreen_->fightFxAnimations.get() : nullptr;
}

Font* FightScene::ActorDebugFont() const { return fightScreen_ ? fightScreen_->FontNumber(4) : nullptr; }
