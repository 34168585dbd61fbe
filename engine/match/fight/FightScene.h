// FightScene.h -- the match scene: one match from its first round to the closing fade.
//
// The scene's objects, handles, player table, pauses and queries are FightSceneCore's
// (engine/actors/scene), which is all the script machine and the actors see. This class
// adds what only the match knows: the order of a tick's steps, the stage, the fader,
// drawing and the debug overlay, and the round state machine (FightSceneRounds.cpp).
// While a match runs the scene parameter of the main loop is the round state.
#pragma once

#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/system/ObjectHandle.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

class BackgroundSet;

// Where the running round is (the ROUNDSTATE trigger reads it).
enum RoundPhase : int32_t {
    kRoundBefore = 0,
    kRoundIntro = 1,
    kRoundFighting = 2,
    kRoundDecided = 3,
    kRoundCounted = 4,
};

// Round states from this one on are past the rounds: the camera stands still, the game
// time stops and the debug overlay is not drawn.
inline constexpr int kRoundStateMatchOver = 400;
// The round state that waits for the closing fade and then ends the scene.
inline constexpr int kRoundStateClosingFade = 602;

class FightScene : public FightSceneCore {
public:
    FightScene();
    ~FightScene() override;

    // Match events: 0 starts the match; the events past the rounds end it.
    int OnEvent(int code) override;
    // Starts the match with the scene parameter (0: a new match). Returns 0.
    int Init(int param) override;
    // Deletes every object, closes the network, puts the input devices, music, camera
    // shake, pause and tint back, and stops being the running match.
    void Finish() override;
    // One tick, in the fixed order of the match. 0 goes on, 1 ends the scene.
    int Update(int arg) override;
    // The objects in their passes, the fader above them, then the debug overlay and
    // the "PAUSE" text while paused. Returns the objects' draw result.
    int Draw(SDL_Surface* target) override;

    // Takes `stage` into the object list as the match's stage and reads its settings.
    BackgroundSet* UseStage(std::unique_ptr<BackgroundSet> stage);
    // The stage while the object list holds it, else null.
    BackgroundSet* GetStage() const;
    float StageZOffset() const override;
    PalFX* StagePalFX() override;

    // Match progress.
    int32_t roundNo = 0;        // 0 before the first round
    RoundPhase roundPhase = kRoundBefore;
    int32_t roundTimer = -1;    // ticks left; -1 infinite
    int32_t phaseTimer = 0;     // the round machine's wait counter
    int32_t sideWins[2] = {0, 0};
    int32_t drawCount = 0;
    int32_t matchNo = 1;
    int32_t fightTicks = 0;     // ticks in round state 5 this match
    int32_t demoEndTick = INT32_MAX;
    int32_t returnMode = 12;    // the menu mode requested when the match ends or is left
    int32_t nextPlayerId = 32;

    Fader* GetFader() const { return fader_.get(); }

protected:
    // One step of the round state machine for `state` (the scene parameter).
    void RunRoundState(int state);
    // The closing fade of round state 602 has run out.
    bool ClosingFadeFinished() const;

private:
    void ApplyPauseRequests();
    void CountPausesDown();
    void RefreshPause();
    void SetTintForNextFrame();
    void TickAnimations();
    bool EscapePressed() const;
    bool DemoKeyPressed() const;
    void InstallMatchInputDevices();
    void DrawDebugInfo(SDL_Surface* target);

    std::unique_ptr<Fader> fader_;
    ObjectHandle stage_;
};

// Menu modes a match returns to, by game type.
int ReturnModeFor(int gameType);
