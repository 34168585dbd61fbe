// FightScene.cpp -- the match scene's start, end, tick and drawing.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Actor.h"
#include "engine/actors/characters/Character.h"
#include "engine/platform/system/GameType.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/StageSettingsReader.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/net/NetworkDevices.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/MainLoop.h"

namespace {

constexpr uint32_t kAssertNoMusic = 0x10000;
constexpr uint32_t kDemoKeys = 0x3FF;
constexpr int kMenuScene = 1;
constexpr int kFightScene = 2;
constexpr int kRoundStateLeaveDemo = 600;

}  // namespace

int ReturnModeFor(int gameType) {
    switch (gameType) {
    case kGameVersus: return 2;
    case kGameTeamVersus: return 4;
    case kGameTraining: return 8;
    case kGameWatch: return 9;
    case kGameNetwork: return 18;
    default: return 12;
    }
}

FightScene::FightScene() = default;

FightScene::~FightScene() = default;

int FightScene::Init(int param) {
    fader_ = std::make_unique<Fader>();
    MakeCurrent();
    roundNo = 0;
    sideWins[0] = sideWins[1] = 0;
    drawCount = 0;
    matchNo = 1;
    nextPlayerId = 32;
    roundPhase = kRoundBefore;
    GetInputManager().Reset();
    OnEvent(param);
    InstallMatchInputDevices();
    sortByPriority = true;
    comboCounts[0] = comboCounts[1] = 0;
    returnMode = ReturnModeFor(GetGameType());
    fightTicks = 0;
    demoEndTick = INT32_MAX;
    return 0;
}

void FightScene::InstallMatchInputDevices() {
    const int gameType = GetGameType();
    InputManager& input = GetInputManager();
    if (gameType != kGameNetwork) {
        InstallLocalInputDevices(gameType);
        return;
    }
    const int local = IsNetworkClient(gameType) ? 1 : 0;
    input.SetInputDevice(local, std::make_unique<KeyboardInputDevice>(0, 4));
    input.SetInputDevice(1 - local, std::make_unique<NetworkInputDevice>(3));
    input.SetOutputDevice(local, std::make_unique<NetworkOutputDevice>());
}

void FightScene::Finish() {
    DeleteAllMatchObjects();
    NetClose();
    InstallMenuInputDevices();
    GetInputManager().State(0).facing = 1;
    StopMusic(-1);
    Camera& camera = GetCamera();
    camera.shakeTick = 0;
    camera.shakeTime = 0;
    camera.shakeOffset = 0.0f;
    SetPause(nullptr, kPauseNone, 0, false);
    SetTintColor(0, 0, 0);
    SetTintWeights(255, 0);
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
    return ((input.State(0).pressed | input.State(1).pressed) & kDemoKeys) != 0;
}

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

void FightScene::RefreshPause() {
    if (pauseTicks > 0) SetPause(nullptr, kPausePause, pauseTicks, pauseBg);
    else SetPause(nullptr, kPauseNone, 0, false);
}

void FightScene::CountPausesDown() {
    if (superPauseTicks > 0) --superPauseTicks;
    if (superPauseTicks > 0) return;
    if (pauseTicks > 0) --pauseTicks;
    RefreshPause();
}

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
    if (EscapePressed()) {
        SetNextScene(kMenuScene, returnMode);
        return 1;
    }
    const EngineControls& controls = GetEngineControls();
    if (controls.paused && !controls.stepRequested) return 0;
    if (fader_) fader_->Update(arg);
    if (GetGameType() == kGameDemo && DemoKeyPressed()) SetNextScene(kFightScene, kRoundStateLeaveDemo);
    if (GetSceneParam() < kRoundStateMatchOver) {
        if (BackgroundSet* stage = GetStage()) stage->UpdateCamera();
    }
    ApplyPauseRequests();

    listClearedByEvent = false;
    const int result = Scene::Update(arg);
    // An object's event cleared the list and the pending objects with it: the hit and
    // merge steps have nothing left to run on.
    if (!listClearedByEvent) {
        MergePendingObjects();
        CollectHits();
        TickAnimations();
        ResolveHits();
        MergePendingObjects();
    }
    if (result == 0) RunRoundState(GetSceneParam());
    if (GetSceneParam() < kRoundStateMatchOver) AdvanceGameTime();
    DeleteDeadObjects();
    if (GetSceneParam() < kRoundStateMatchOver) GetCamera().Update(1);
    SetMusicVolume((CombinedAssertFlags() & kAssertNoMusic) ? 0.0f : 1.0f);
    CountPausesDown();
    SetTintForNextFrame();
    if (GetSceneParam() == kRoundStateClosingFade && ClosingFadeFinished()) return 1;
    return result;
}

int FightScene::Draw(SDL_Surface* target) {
    const int result = Scene::Draw(target);
    if (fader_) fader_->Draw(target, 3);
    if (GetSceneParam() >= kRoundStateMatchOver) return 0;
    DrawDebugInfo(target);
    return result;
}

BackgroundSet* FightScene::UseStage(std::unique_ptr<BackgroundSet> stage) {
    if (!stage) return nullptr;
    stageSettings = ReadStageSettings(*stage);
    BackgroundSet* added = static_cast<BackgroundSet*>(AddObject(std::move(stage)));
    stage_ = ObjectHandle(added);
    return added;
}

BackgroundSet* FightScene::GetStage() const { return static_cast<BackgroundSet*>(Resolve(stage_)); }

float FightScene::StageZOffset() const {
    const BackgroundSet* stage = GetStage();
    return stage ? stage->GetZOffset() : 0.0f;
}

PalFX* FightScene::GetStagePalFX() {
    BackgroundSet* stage = GetStage();
    return stage ? &stage->palFx : nullptr;
}
