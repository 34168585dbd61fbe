// FightScene.h -- the match scene: one match from its first round to the closing fade.
//
// The scene's objects, handles, player table, pauses and queries are FightSceneCore's
// (engine/actors/scene), which is all the script machine and the actors see. This class
// adds what only the match knows: the order of a tick's steps, the stage, the fight
// screen, the fader, drawing and the debug overlay (FightScene.cpp, FightSceneStage.cpp,
// FightSceneDebug.cpp), the match start and the round state machine
// (FightSceneMatchStart.cpp, FightSceneRounds.cpp) and the match's results
// (FightSceneResults.cpp). While a match runs the scene parameter of the main loop is
// the round state.
//
// Rules of use:
// - The scene keeps its stage, colour overlay and fight-screen elements as handles and
//   resolves them before every use; an element that is gone is simply not there.
// - The fight screen outlives every element (Finish deletes the objects first).
#pragma once

#include "engine/actors/scene/FightSceneCore.h"
#include "engine/match/screen/FightScreenMatch.h"
#include "engine/match/stage/BackgroundMatch.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/system/ObjectHandle.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

class AnimationSet;
class BackgroundSet;
class Font;
class FightScreen;
class ScreenColorOverlay;
class SoundArchive;
class SpriteArchive;
struct PalFX;

// Where the running round is (the ROUNDSTATE trigger reads it).
enum RoundPhase : int32_t {
    kRoundBefore = 0,
    kRoundIntro = 1,
    kRoundFighting = 2,
    kRoundDecided = 3,
    kRoundCounted = 4,
};

// Round states (the scene parameter while the match runs).
enum RoundStateNumber : int {
    kRoundStateStartWait = 0,
    kRoundStateIntro = 1,
    kRoundStateRoundShown = 2,
    kRoundStateFightShown = 4,
    kRoundStateFighting = 5,
    kRoundStateAfterKO = 6,
    kRoundStateDecided = 7,
    kRoundStateOver = 8,
    kRoundStateOverToo = 9,  // as 8; nothing enters it
    kRoundStateEnd = 10,
    kRoundStateNextWait = 11,
};
// Round states from this one on are past the rounds: the camera stands still, the game
// time stops and the debug overlay is not drawn.
inline constexpr int kRoundStateMatchOver = 400;
// The match end's states, each entered by the event of the same number: the arcade
// ending (a won arcade match), game over, the fade before the continue screen (a lost
// one) and that screen, the credits, the fade before the win screen and that screen.
inline constexpr int kRoundStateEnding = 400;
inline constexpr int kRoundStateGameOver = 450;
inline constexpr int kRoundStateContinueFade = 451;
inline constexpr int kRoundStateContinue = 452;
inline constexpr int kRoundStateCredits = 500;
inline constexpr int kRoundStateWinFade = 501;
inline constexpr int kRoundStateWinScreen = 502;
// Leaving the match: the closing fade starts (also the event that clears the match).
inline constexpr int kRoundStateLeave = 600;
// A demo match ran out: a long closing fade starts.
inline constexpr int kRoundStateDemoOver = 601;
// The round state that waits for the closing fade and then ends the scene.
inline constexpr int kRoundStateClosingFade = 602;

// The [Round] and [Time] keys of fight.def the round machine reads, with their defaults
// (which hold without a fight screen).
struct RoundSettings {
    int startWaitTime = 0;   // ticks before the intro
    int ctrlTime = 0;        // ticks of the fight announcement before control
    int overHitTime = 0;     // ticks after a KO before the round is decided
    int slowTime = 0;        // ticks of slow motion after the round is decided
    int overWinTime = 0;     // ticks before the result is counted
    int overTime = 0;        // ticks before the round ends
    int matchWins = 2;       // round wins that win the match
    int maxDrawGames = -1;   // draws that still count as a win for both sides
    int framesPerCount = 60; // ticks of one count of the round timer
};

class FightScene : public FightSceneCore, public FightScreenMatch, public BackgroundMatch {
public:
    // Installs the match's hooks for the keyboard's control keys.
    FightScene();
    // Removes them again.
    ~FightScene() override;

    // Match events: 0 starts the match; 10 goes back to the title (result 1); 400 to 600
    // follow a match that is over (FightSceneEndEvents.cpp): 400 the arcade ending, 450
    // the game over, 451 and 452 the fade and the continue screen, 500 the credits, 501
    // and 502 the fade and the win screen, 600 clears the match and starts leaving.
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

    // ---- Stage
    // Loads the match's stage (the selected, a random or the host's one; an empty one
    // without stages), appends it, starts its stage script and puts the camera at its
    // start. Returns the stage.
    BackgroundSet* LoadStage();
    // Takes `stage` into the object list as the match's stage and reads its settings.
    BackgroundSet* UseStage(std::unique_ptr<BackgroundSet> stage);
    // The stage while the object list holds it, else null.
    BackgroundSet* GetStage() const;
    float StageZOffset() const override;
    const TextParser* StageDefinition() const override;

    // ---- Rounds (FightSceneRounds.cpp)
    // Prepares the next round: sounds stopped, timer, fade-in, pause off, camera and
    // players back to their start.
    void StartRound();
    // Kills every listed helper, projectile and explod, and the KO, DKO, TO, win, win2
    // and draw announcements.
    void KillAnnouncers();
    // roundTimer := [Options] Time x [Time] framespercount; -1 for a product of 0 and
    // always in training.
    void ResetTimer();

    // ---- Results (FightSceneResults.cpp); each computes the side totals afresh.
    int CurrentRoundPhase() const override { return roundPhase; }
    int RoundNo() const override { return roundNo; }
    int LosingSide() const override;
    int WinningSide() const override;
    bool IsKO() const override;
    bool IsDrawGame() const override;
    // Only once the round's result is counted: a side has won the match, or (survival
    // cooperative) side 1 has lost.
    bool IsMatchOver() const override;
    int RoundsToWin() const override { return round.matchWins; }
    int IsFinalRound() const override;
    int MatchNo() const override;
    int TeamModeOfSide(int side) const override;
    // Side 1 or 2 has won the match: its wins reach match.wins, or the other side's
    // member count when the other side plays Turns.
    bool SideHasWon(int side) const;
    // The life total of side 1 or 2: the life of its side players, summed.
    int64_t SideTotal(int side) const;

    // ---- What the fight-screen elements read
    void CollectSidePlayers(std::vector<Character*>& out) const override;
    int RoundTimer() const override { return roundTimer; }
    uint32_t CombinedAssertFlags() const override;

    // ---- What the stage reads
    bool IsBackgroundPaused() const override { return backgroundPaused; }
    uint32_t AssertFlags() const override;
    bool HasNegativeColorOverlay() const override;
    void CollectSidePlayers(std::vector<CameraSubject>& out) const override;

    // ---- Services of the actors (combo counts, the fight screen's resources, the
    // colour overlay, the stage's palette effect)
    void AddCombo(Character& attacker, int hits) override;
    const SoundArchive* GetCommonSounds() const override;
    SpriteArchive* GetFightFxSprites() const override;
    AnimationSet* GetFightFxAnimations() const override;
    // The font actors and the debug overlay write with: fight.def's font4, or null.
    Font* ActorDebugFont() const override;
    bool HasStage() const override { return GetStage() != nullptr; }
    PalFX* GetStagePalFX() override;
    // ENVCOLOR: the overlay shows `colour` for `time` ticks (negative: for ever).
    void SetEnvColor(uint32_t colour, int time, bool under) override;
    bool IsColorOverlayActive() const override;

    FightScreen* GetFightScreen() const { return fightScreen_.get(); }
    ScreenColorOverlay* GetColorOverlay() const;
    Fader* GetFader() const { return fader_.get(); }
    const RoundSettings& GetRoundSettings() const { return round; }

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
    int32_t refillTimers[2] = {0, 0};  // training: ticks since the opposing combo ended
    RoundSettings round;

    // The fight-screen elements the match keeps.
    enum MatchElement : int {
        kElementTime,
        kElementLifebar1,
        kElementLifebar2,
        kElementPowerbar,
        kElementFace1,
        kElementFace2,
        kElementName1,
        kElementName2,
        kElementRound,
        kElementFight,
        kElementKO,
        kElementDKO,
        kElementTO,
        kElementWin,
        kElementWin2,
        kElementDrawGame,
        kElementCombo1,
        kElementCombo2,
        kElementCount,
    };
    // The element while the object list holds it, else null.
    GameObject* Element(MatchElement which) const { return Resolve(elements_[which]); }

protected:
    // One step of the round state machine for `state` (the scene parameter).
    void RunRoundState(int state);
    // The scene's fade has run out (the closing fade of round state 602, and the fades
    // of 451 and 501 before the continue and win screens).
    bool ClosingFadeFinished() const;

private:
    // FightScene.cpp
    void ApplyPauseRequests();
    void CountPausesDown();
    void RefreshPause();
    void SetTintForNextFrame();
    void TickAnimations();
    bool EscapePressed() const;
    bool DemoKeyPressed() const;
    void InstallMatchInputDevices();
    void LoadFightScreen();
    void StartMusic();
    // FightSceneDebug.cpp
    void DrawDebugInfo(SDL_Surface* target);
    void DrawPauseText();
    // FightSceneStage.cpp
    int ChooseStageIndex();
    void StartStageScript(BackgroundSet& stage);
    // FightSceneMatchStart.cpp
    void StartMatch();
    void CreatePlayers();
    void PlaceMember(Character& player, int side, int placedBefore);
    void LoadMember(Character& player, int slot, int sideIndex, float xOffset);
    void CreateBars();
    // Gives the slots of `slots` (bit i: slot i) to people.
    void ClearAiFlags(int slots);
    void ReplaceTurnsMember();
    // FightSceneRounds.cpp
    void StepStartWait();
    void StepIntro();
    void StepRoundShown();
    void StepFightShown();
    void StepFighting();
    void StepAfterKO();
    void StepDecided();
    void StepOver();
    void StepNextWait();
    // One tick off the round timer unless TIMERFREEZE holds or in training.
    void RunClock();
    void RefillTraining();
    void CountResult();
    void SetWinPoses();
    void NextRound();
    // FightSceneEndEvents.cpp
    int OnMatchEndEvent(int code);
    // The per-tick step of round states 451, 501, 600 and 601.
    void RunMatchEndState(int state);
    // Kills every listed object and forgets the stage and the overlay.
    void ClearMatch();
    // Event 600: clears the match, shows the bars again and draws in list order.
    void LeaveMatch();
    void ShowEnding();
    // Event 450 or 500: the storyboard of the system.def section, ending with 600.
    void ShowEndStoryboard(const char* section, int state);
    void ShowContinueScreen();
    void ShowWinScreen();
    // Poses the side players of the winning side (`winners`) or of the other sides
    // centred on the camera, with `secondAction` when they have it, else `firstAction`,
    // and hides the rest; takes control from every player and kills the announcements.
    void PoseSides(bool winners, int firstAction, int secondAction);
    // Appends the continue or win screen over the darkened stage, the bars hidden.
    void ShowEndScreen(std::unique_ptr<GameObject> screen);
    // The element `which` when it is live, else null.
    template <class T>
    T* LiveElement(MatchElement which) const;
    void KillElement(MatchElement which);
    GameObject* AddElement(MatchElement which, std::unique_ptr<GameObject> element, int priority);

    std::unique_ptr<Fader> fader_;
    std::unique_ptr<FightScreen> fightScreen_;
    ObjectHandle stage_;
    ObjectHandle colorOverlay_;
    ObjectHandle elements_[kElementCount];
};

// Slots of the player table people control in `gameType` at the match start and at a
// round start (bit i: slot i).
int HumanSlots(int gameType);
// The same for the slots a Turns replacement fills.
int HumanReplacementSlots(int gameType);
