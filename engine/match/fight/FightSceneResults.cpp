// FightSceneResults.cpp -- who is winning, who has won, and what the match triggers read
// of the match's progress. Every answer computes the side totals afresh.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/system/GameType.h"

namespace {

int Other(int side) { return side == 1 ? 2 : 1; }

// `wins` of side `side` reach the match's round wins, or, against a Turns side, that
// side's member count (with `orOneLess`, one win short of either).
bool Reaches(int wins, int side, int matchWins, bool orOneLess) {
    const int less = orOneLess ? 1 : 0;
    if (wins >= matchWins - less) return true;
    const int other = Other(side);
    return GetTeamSetup(other).mode == kTeamTurns && wins >= SideMemberCount(other) - less;
}

}  // namespace

int64_t FightScene::SideTotal(int side) const {
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    int64_t total = 0;
    for (const Character* c : players)
        if (c->teamSide == side) total += c->life;
    return total;
}

int FightScene::LosingSide() const {
    std::vector<Character*> players;
    FightSceneCore::CollectSidePlayers(players);
    if (players.empty()) return -1;
    const int64_t t1 = SideTotal(1), t2 = SideTotal(2);
    return t1 < t2 ? 1 : t1 > t2 ? 2 : -1;
}

int FightScene::WinningSide() const {
    const int losing = LosingSide();
    return losing == -1 ? -1 : Other(losing);
}

bool FightScene::IsKO() const { return (SideTotal(1) == 0) != (SideTotal(2) == 0); }

bool FightScene::IsDrawGame() const {
    const int64_t t1 = SideTotal(1);
    return t1 > 0 && t1 == SideTotal(2);
}

bool FightScene::SideHasWon(int side) const {
    return Reaches(sideWins[side == 2 ? 1 : 0], side, round.matchWins, false);
}

bool FightScene::IsMatchOver() const {
    if (roundPhase != kRoundCounted) return false;
    if (SideHasWon(1) || SideHasWon(2)) return true;
    return GetGameType() == kGameSurvivalCoop && LosingSide() == 1;
}

int FightScene::IsFinalRound() const {
    const int gameType = GetGameType();
    if (gameType == kGameSurvival || gameType == kGameSurvivalCoop) return 1;
    if (gameType == kGameTraining) return 0;
    const bool near1 = Reaches(sideWins[0], 1, round.matchWins, true);
    const bool near2 = Reaches(sideWins[1], 2, round.matchWins, true);
    return near1 && near2 ? 1 : 0;
}

int FightScene::MatchNo() const {
    const int gameType = GetGameType();
    return gameType == kGameArcade || gameType == kGameTeamArcade ? matchNo : 1;
}

int FightScene::TeamModeOfSide(int side) const { return GetTeamSetup(side).mode; }
