// FightSceneRounds.cpp -- the round state machine and the match events.
//
// One step of the machine runs per tick for the current round state (the scene
// parameter): the start wait, the intro, the round and fight announcements, the fight,
// the wait after a KO, the decision with its announcements, the counted result with the
// win poses, and the wait before the next round or the end of the match. What follows a
// match that is over is FightSceneEndEvents.cpp.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/screen/AnnouncerElement.h"
#include "engine/match/screen/ComboElement.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/RoundElement.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/FrameClock.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/SceneFactory.h"

#include <memory>

namespace {

// Moves a round through its states by naming the next one with SetNextScene, while phaseTimer,
// roundPhase and roundTimer carry progress between ticks. The waiting states count phaseTimer
// down, so whoever hands over to one must set it first; StepOver counts it up instead. StepDecided
// announces the outcome, StepOver counts it once in sideWins, and StepNextWait then either leaves
// the match or goes through NextRound and StartRound back to the start wait. On-screen elements
// belong to the scene's object list and are reached here through handles in elements_.
constexpr int kEventMatchStart = 0;

constexpr uint32_t kAssertIntro = 0x2;
constexpr uint32_t kAssertNoKoSlow = 0x2000;
constexpr uint32_t kAssertTimerFreeze = 0x40000;
constexpr uint32_t kAssertNoKo = 0x100000;

constexpr int kRoundAnnouncementTicks = 900;  // the longest a round announcement waits
constexpr int kNextRoundTicks = 60;
constexpr int kRefillDelayTicks = 60;         // training: ticks without a combo before the refill
constexpr uint32_t kSlowMotionMs = 64;

constexpr int kAnnouncementPriority = 0;
constexpr int kRoundPriority = 32;
constexpr int kComboPriority = 192;

constexpr int kStateWin = 180;
constexpr int kStateLose = 170;
constexpr int kStateDraw = 175;

// The side's players in list order (the live kind-1 objects with an id of 0 or more).
std::vector<Character*> SidePlayersOf(const FightScene& scene, int side) {
    std::vector<Character*> all, out;
    scene.FightSceneCore::CollectSidePlayers(all);
    for (Character* c : all)
        if (c->teamSide == side) out.push_back(c);
    return out;
}

}  // namespace

// ---- Elements

template <class T>
T* FightScene::LiveElement(MatchElement which) const {
    // An element that was killed but still resolves is treated as gone. The cast is unchecked, so
    // T must fit the type that was stored in this slot.
    GameObject* object = Resolve(elements_[which]);
    return object && !object->IsDead() ? static_cast<T*>(object) : nullptr;
}

void FightScene::KillElement(MatchElement which) {
    if (GameObject* element = LiveElement<GameObject>(which)) element->Kill();
}

GameObject* FightScene::AddElement(MatchElement which, std::unique_ptr<GameObject> element, int priority) {
    element->SetPriority(priority);
    GameObject* added = AddObject(std::move(element));
    // Ownership went to AddObject above; the slot keeps only a handle, which LiveElement resolves
    // again on every use.
    elements_[which] = ObjectHandle(added);
    return added;
}

// ---- Events

int FightScene::OnEvent(int code) {
    if (code == kEventMatchStart) {
        StartMatch();
        return 0;
    }
    return OnMatchEndEvent(code);  // FightSceneEndEvents.cpp
}

// ---- Round start

void FightScene::ResetTimer() {
    // The product is formed in 64 bits and clamped afterwards, so large settings cannot overflow.
    // A Time of 60 with 60 frames per count gives 3600 ticks.
    const int64_t product = static_cast<int64_t>(GetConfig().GetInt("Options", "Time", 0, 60)) * round.framesPerCount;
    const bool infinite = product == 0 || GetGameType() == kGameTraining;
    const int64_t clamped = product > INT32_MAX ? INT32_MAX : product < INT32_MIN ? INT32_MIN : product;
    // -1 stands for no clock. StepFighting tests for above 0 and for exactly 0, and -1 meets
    // neither, which is what keeps training in the fighting state.
    roundTimer = infinite ? -1 : static_cast<int32_t>(clamped);
}

void FightScene::StartRound() {
    StopAllSounds();
    ++roundNo;
    ResetTimer();
    roundPhase = kRoundBefore;
    phaseTimer = round.startWaitTime;
    // phaseTimer was just set to the start wait, so the fade-in is given the same length as the
    // wait.
    if (fader_) fader_->FadeIn(phaseTimer);
    ClearProjectileContacts();
    SetPause(nullptr, kPauseNone, 0, false);
    if (BackgroundSet* stage = GetStage()) stage->ResetCamera();
    int setUp[2] = {0, 0};
    const int count = CountMatchPlayers();
    for (int entry = 0; entry < count && entry < kMaxPlayers; ++entry) {
        Character* player = GetPlayer(entry);
        if (!player) continue;
        const int sideIndex = player->teamSide == 2 ? 1 : 0;
        // setUp counts the players already placed on each side, so the offset grows by 26 per team
        // mate: 0 for the first, 26 for the second, 52 for the third. Empty entries were skipped
        // above and leave no gap.
        player->SetupForRound(&stageSettings, sideIndex, 26.0f * static_cast<float>(setUp[sideIndex]++));
    }
    if (GetGameType() != kGameNetwork) ClearAiFlags(HumanSlots(GetGameType()));
    refillTimers[0] = refillTimers[1] = 0;
}

void FightScene::KillAnnouncers() {
    for (const auto& object : Objects()) {
        const uint8_t kind = object->GetKind();
        if (kind == kKindHelper || kind == kKindProjectile || kind == kKindExplod) object->Kill();
    }
    // Walks the enum by number, so the announcement elements must stay contiguous from kElementKO
    // to kElementDrawGame; a value inserted between them is cleared here too.
    for (int e = kElementKO; e <= kElementDrawGame; ++e) {
        KillElement(static_cast<MatchElement>(e));
        elements_[e] = ObjectHandle();
    }
}

// ---- The machine

void FightScene::RunRoundState(int state) {
    switch (state) {
    case kRoundStateStartWait: StepStartWait(); break;
    case kRoundStateIntro: StepIntro(); break;
    case kRoundStateRoundShown: StepRoundShown(); break;
    case kRoundStateFightShown: StepFightShown(); break;
    case kRoundStateFighting: StepFighting(); break;
    case kRoundStateAfterKO: StepAfterKO(); break;
    case kRoundStateDecided: StepDecided(); break;
    case kRoundStateOver:
    case kRoundStateOverToo: StepOver(); break;
    case kRoundStateEnd:
        SetNextScene(kSceneFight, kRoundStateNextWait);
        // IsMatchOver answers false in any phase but this one, and StepNextWait relies on it after
        // the wait.
        roundPhase = kRoundCounted;
        phaseTimer = kNextRoundTicks;
        break;
    case kRoundStateNextWait: StepNextWait(); break;
    default: RunMatchEndState(state); break;  // FightSceneEndEvents.cpp
    }
}

void FightScene::StepStartWait() {
    // A wait of 2 takes three steps: two count down to 0 and the third moves on.
    if (phaseTimer > 0) {
        --phaseTimer;
        return;
    }
    SetNextScene(kSceneFight, kRoundStateIntro);
    roundPhase = kRoundIntro;
}

void FightScene::StepIntro() {
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    // One player asserting the intro flag is enough to hold the round here; there is no time limit
    // on this wait.
    for (const Character* c : players)
        if (static_cast<uint32_t>(c->assertFlags) & kAssertIntro) return;
    if (fightScreen_) AddElement(kElementRound, std::make_unique<RoundElement>(*fightScreen_, *this, roundNo), kRoundPriority);
    phaseTimer = kRoundAnnouncementTicks;
    SetNextScene(kSceneFight, kRoundStateRoundShown);
}

void FightScene::StepRoundShown() {
    const RoundElement* shown = LiveElement<RoundElement>(kElementRound);
    // Ends early only when a live element reports that it is finished. A missing or dead element
    // does not count as finished, so the whole 900 ticks then pass.
    if (phaseTimer > 0 && !(shown && shown->IsFinished())) {
        --phaseTimer;
        return;
    }
    KillElement(kElementRound);
    if (fightScreen_) {
        auto fight = std::make_unique<FightElement>(*fightScreen_, *this);
        fight->Restart();
        AddElement(kElementFight, std::move(fight), kAnnouncementPriority);
    }
    // The fight announcement is already up while this runs; the players get control only when it
    // reaches 0, in StepFightShown.
    phaseTimer = round.ctrlTime;
    SetNextScene(kSceneFight, kRoundStateFightShown);
    if (fightScreen_) {
        // AddCombo finds these two elements through their slots and shows nothing while a slot has
        // no live element.
        AddElement(kElementCombo1, std::make_unique<ComboElement>(*fightScreen_, *this, 1), kComboPriority);
        AddElement(kElementCombo2, std::make_unique<ComboElement>(*fightScreen_, *this, 2), kComboPriority);
    }
}

void FightScene::StepFightShown() {
    if (phaseTimer > 0) {
        --phaseTimer;
        return;
    }
    roundPhase = kRoundFighting;
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    for (Character* c : players) {
        c->ctrl = 1;
        c->nextStateNo = 0;
    }
    SetNextScene(kSceneFight, kRoundStateFighting);
}

// Handles the ordinary tick first: a running clock and life on both sides. What falls through is a
// round without a clock, an expired clock or a side at 0 life, and the order of the tests below
// separates these.
void FightScene::StepFighting() {
    if (fightTicks < INT32_MAX) ++fightTicks;
    const bool demoOver = GetGameType() == kGameDemo && fightTicks >= demoEndTick;
    if (roundTimer > 0 && SideTotal(1) != 0 && SideTotal(2) != 0) {
        RunClock();
        if (demoOver) SetNextScene(kSceneFight, kRoundStateDemoOver);
        return;
    }
    if (GetGameType() == kGameTraining) RefillTraining();
    if (demoOver) {
        SetNextScene(kSceneFight, kRoundStateDemoOver);
        return;
    }
    if (roundTimer > 0) {
        // A side's total is 0: a knock-out, unless NOKO lets the round go on; the clock
        // then runs on, so the round still ends by time over.
        if (CombinedAssertFlags() & kAssertNoKo) {
            RunClock();
            return;
        }
        KillElement(kElementFight);
        // An overHitTime of 0 skips the wait after the knock-out and goes straight to the
        // decision.
        phaseTimer = round.overHitTime;
        SetNextScene(kSceneFight, phaseTimer != 0 ? kRoundStateAfterKO : kRoundStateDecided);
    } else if (roundTimer == 0) {
        // RunClock takes the timer from 1 to 0 in one tick and this branch sees it in the next. A
        // side that is at 0 life by then is still handled as time over, because the clock is
        // tested first.
        KillElement(kElementFight);
        SetNextScene(kSceneFight, kRoundStateDecided);
    }
}

// Both calls come from code that has checked roundTimer > 0, so counting stops at 0 and never
// reaches the -1 that means no clock.
void FightScene::RunClock() {
    const bool frozen = (CombinedAssertFlags() & kAssertTimerFreeze) != 0;
    if (!frozen && GetGameType() != kGameTraining) --roundTimer;
}

void FightScene::RefillTraining() {
    for (int p = 0; p < 2; ++p) {
        Character* player = GetPlayer(p);
        // comboCounts is indexed by the attacking side, so 1 - p is the opponent's combo against
        // this player. Any running combo restarts the delay.
        if (comboCounts[1 - p] != 0) refillTimers[p] = 0;
        else if (refillTimers[p] < INT32_MAX) ++refillTimers[p];
        // The 60th tick in a row without a combo refills life, and every later one does so again
        // until a new combo resets the timer.
        if (player && refillTimers[p] >= kRefillDelayTicks) player->life = player->lifeMax;
    }
    for (int p = 0; p < 2; ++p) {
        // Power has no delay: it is full again on each training tick, even during a combo.
        if (Character* player = GetPlayer(p)) player->power = player->powerMax;
    }
}

void FightScene::StepAfterKO() {
    if (phaseTimer > 0) {
        --phaseTimer;
        return;
    }
    SetNextScene(kSceneFight, kRoundStateDecided);
}

void FightScene::StepDecided() {
    const int64_t t1 = SideTotal(1), t2 = SideTotal(2);
    if (fightScreen_) {
        FightScreen& screen = *fightScreen_;
        if (t1 > 0 || t2 > 0) {
            // The clock decides between the two announcements: at 0 or below it is time over,
            // otherwise a knock-out. Both sides at 0 life get the double knock-out below, whatever
            // the clock says.
            if (roundTimer <= 0) AddElement(kElementTO, std::make_unique<TOElement>(screen, *this), kAnnouncementPriority);
            else AddElement(kElementKO, std::make_unique<KOElement>(screen, *this), kAnnouncementPriority);
        } else {
            AddElement(kElementDKO, std::make_unique<DKOElement>(screen, *this), kAnnouncementPriority);
        }
        if (t1 == t2) {
            // Equal totals count as a draw game only above 0, since a double knock-out has its own
            // announcement.
            if (t1 > 0) AddElement(kElementDrawGame, std::make_unique<DrawGameElement>(screen, *this), kAnnouncementPriority);
        } else if (t1 > 0 || t2 > 0) {
            // Includes the knocked-out members of the winning side, so a team of two gets the team
            // announcement even if one of them is down.
            const std::vector<Character*> winners = SidePlayersOf(*this, t1 > t2 ? 1 : 2);
            if (winners.size() == 1)
                AddElement(kElementWin, std::make_unique<WinElement>(screen, *this, winners[0]), kAnnouncementPriority);
            else
                AddElement(kElementWin2, std::make_unique<Win2Element>(screen, *this, winners), kAnnouncementPriority);
        }
    }
    SetNextScene(kSceneFight, kRoundStateOver);
    // The timer and the phase must be set before StepOver runs below, as it counts up from 0 and
    // counts the result only while the phase is not yet kRoundCounted.
    phaseTimer = 0;
    roundPhase = kRoundDecided;
    StepOver();
}

void FightScene::StepOver() {
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    bool settled = true;
    for (Character* c : players) {
        c->ctrl = 0;
        // Settled means that the living stand idle and the knocked-out lie down; a single player
        // still in the air or in a move holds back the result.
        if (c->life > 0) settled = settled && c->moveType == 'I' && c->stateType == 'S';
        else settled = settled && c->stateType == 'L';
    }
    // The delay of 64 ms per tick makes the slow motion. It covers the first slowTime ticks unless
    // a player asserts the flag against it.
    if (phaseTimer < round.slowTime && !(CombinedAssertFlags() & kAssertNoKoSlow)) GetFrameClock().Delay(kSlowMotionMs);
    // The phase test lets this run once per round. With overWinTime 45 and overTime 210, players
    // who settle only at tick 300 are counted at 300, and the check below ends the round in that
    // same step.
    if (phaseTimer >= round.overWinTime && settled && roundPhase != kRoundCounted) {
        CountResult();
        SetWinPoses();
        roundPhase = kRoundCounted;
    }
    // The round ends only once its result is counted, so a knock-out always counts.
    if (phaseTimer >= round.overTime && roundPhase == kRoundCounted) SetNextScene(kSceneFight, kRoundStateEnd);
    if (phaseTimer < INT32_MAX) ++phaseTimer;
}

void FightScene::CountResult() {
    const int64_t t1 = SideTotal(1), t2 = SideTotal(2);
    if (t1 == t2 && t1 > 0) {
        ++drawCount;
        // drawCount is raised before the test. With maxDrawGames 2 the first draw (1 < 2) gives
        // each side a win and the second (2 < 2) gives none.
        if (drawCount >= 0 && drawCount < round.maxDrawGames) {
            ++sideWins[0];
            ++sideWins[1];
        }
        return;
    }
    // After a double knock-out both totals are 0 and WinningSide returns -1, so no side gains a
    // win and drawCount stays as it was.
    const int winner = WinningSide();
    if (winner == 1 || winner == 2) ++sideWins[winner - 1];
}

void FightScene::SetWinPoses() {
    const int64_t totals[2] = {SideTotal(1), SideTotal(2)};
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    for (Character* c : players) {
        // The knocked-out stay down. The pose follows the side's total, not the player's own life,
        // so a survivor of the losing side takes the losing pose.
        if (c->life <= 0) continue;
        const int own = c->teamSide == 2 ? 1 : 0;
        c->vel.x = c->vel.y = 0.0f;
        if (totals[own] > totals[1 - own]) c->nextStateNo = kStateWin;
        else if (totals[own] < totals[1 - own]) c->nextStateNo = kStateLose;
        else c->nextStateNo = kStateDraw;
    }
}

void FightScene::StepNextWait() {
    if (phaseTimer > 0) {
        --phaseTimer;
        return;
    }
    ReplaceTurnsMember();
    if (IsMatchOver()) {
        const int gameType = GetGameType();
        if (gameType == kGameArcade || gameType == kGameTeamArcade) {
            // Side 1 has won unless side 2 reached its winning count.
            if (!SideHasWon(2)) {
                // Raised before the ending event runs, so MatchNo already gives the next match's
                // number there.
                ++matchNo;
                SetNextScene(kSceneFight, kRoundStateEnding);
                OnEvent(kRoundStateEnding);
            } else {
                // A draw can bring both sides to the count at once: from 1-1 with matchWins 2, a
                // credited draw gives 2-2, and side 2's win then takes precedence.
                SetNextScene(kSceneFight, kRoundStateContinueFade);
                OnEvent(kRoundStateContinueFade);
            }
        } else {
            SetNextScene(kSceneFight, kRoundStateLeave);
            OnEvent(kRoundStateLeave);
        }
        return;
    }
    NextRound();
}

void FightScene::NextRound() {
    KillAnnouncers();
    for (int entry = 0; entry < kMaxPlayers; ++entry) {
        Character* player = GetPlayer(entry);
        if (!player) continue;
        // A player whose count was -1 reaches 0 here and skips the reset; from 1 on, animation,
        // height and speed are put back before StartRound sets the player up.
        ++player->roundsExisted;
        if (player->roundsExisted > 0) {
            player->ChangeAnim(0, 0);
            player->pos.y = 0.0f;
            player->vel.x = player->vel.y = 0.0f;
        }
    }
    StartRound();
    SetNextScene(kSceneFight, kRoundStateStartWait);
}

// ---- Combos

void FightScene::AddCombo(Character& attacker, int hits) {
    // Must come first, because the count shown below is read from comboCounts after this call.
    FightSceneCore::AddCombo(attacker, hits);
    const Character* root = attacker.RootCharacter();
    // Hits of an object with a root count for the root's side; without a root the attacker's own
    // side is used.
    const int side = (root ? root : &attacker)->teamSide;
    if (side != 1 && side != 2) return;
    const int count = comboCounts[side - 1];
    ComboElement* combo = LiveElement<ComboElement>(side == 1 ? kElementCombo1 : kElementCombo2);
    // A single hit is not shown as a combo.
    if (combo && count > 1) combo->SetCount(count);
}
