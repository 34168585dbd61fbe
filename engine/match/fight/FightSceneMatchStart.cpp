// FightSceneMatchStart.cpp -- the match start: the stage, the colour overlay, the players
// from the selection tables and the bars; the people's slots; the Turns replacement.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/screen/FaceElement.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/LifebarElement.h"
#include "engine/match/screen/NameElement.h"
#include "engine/match/screen/PowerbarElement.h"
#include "engine/match/screen/ScreenColorOverlay.h"
#include "engine/match/screen/TimeElement.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/GameType.h"

#include <memory>

namespace {

constexpr int kOverlayPriority = 0x1FFFF;
constexpr int kBarPriority = 64;
constexpr int kSideElementPriority = 65;
constexpr float kMemberSpacing = 26.0f;  // pixels between a side's members at the start

// How many members side `side` places at the match start: a Turns side only its first.
int MembersToPlace(int side) {
    const int members = SideMemberCount(side);
    return GetTeamSetup(side).mode == kTeamTurns && members > 1 ? 1 : members;
}

// A new match player: computer-controlled until its slot is given to a person, its own
// root, with the given id.
std::unique_ptr<Character> NewMatchPlayer(int id) {
    auto player = std::make_unique<Character>();
    player->aiFlag = 1;
    player->id = id;
    return player;
}

}  // namespace

void FightScene::StartMatch() {
    LoadStage();
    auto overlay = std::make_unique<ScreenColorOverlay>();
    overlay->SetPriority(kOverlayPriority);
    colorOverlay_ = ObjectHandle(AddObject(std::move(overlay)));
    CreatePlayers();
    ClearAiFlags(HumanSlots(GetGameType()));
    CreateBars();
}

void FightScene::CreatePlayers() {
    ClearPlayers();
    const int count = CountMatchPlayers();
    for (int i = 0; i < count; ++i) {
        Character* player = static_cast<Character*>(AddObject(NewMatchPlayer(nextPlayerId++)));
        player->root = ObjectHandle(player);
        SetPlayer(i, player);
    }
    // Side 1 and side 2 take turns at the next entry while they have members to place.
    int placed[2] = {0, 0};
    const int toPlace[2] = {MembersToPlace(1), MembersToPlace(2)};
    int entry = 0;
    for (int attempt = 0; entry < count && attempt < 2 * kMaxPlayers; ++attempt) {
        const int side = attempt % 2 + 1;
        if (placed[side - 1] >= toPlace[side - 1]) continue;
        PlaceMember(*GetPlayer(entry++), side, placed[side - 1]++);
    }
}

void FightScene::PlaceMember(Character& player, int side, int placedBefore) {
    TeamSetup& team = GetTeamSetup(side);
    const int member = team.nextMember++;
    // A member index past the side's slots names no selection: the player stays unloaded.
    const int slot = member >= 0 && member < kSlotsPerSide ? (side - 1) * kSlotsPerSide + member : -1;
    LoadMember(player, slot, side - 1, kMemberSpacing * static_cast<float>(placedBefore));
}

void FightScene::LoadMember(Character& player, int slot, int sideIndex, float xOffset) {
    player.paletteNo = GetSelectedPalette(slot);
    const int entry = GetSelectedCharacter(slot);
    const SelectDef& select = GetSelectDef();
    // Only a loaded entry of the select definition is loaded; any other value (a random
    // cell, a failed one, an index a peer made up) is a character that failed to load.
    if (select.IsCharacterEntry(entry)) {
        std::string path;
        FindDataFile(path, BaseDirectory(), select.Entry(entry)->path);
        player.Load(path, kLoadForMatch);
    } else {
        player.Unload();
    }
    player.playerType = kPlayerMatch;
    player.SetupForRound(&stageSettings, sideIndex, xOffset);
}

void FightScene::CreateBars() {
    if (!fightScreen_) return;
    FightScreen& screen = *fightScreen_;
    const int mode1 = GetTeamSetup(1).mode, mode2 = GetTeamSetup(2).mode;
    AddElement(kElementLifebar1, std::make_unique<LifebarElement>(screen, *this, 1, mode1), kBarPriority);
    AddElement(kElementLifebar2, std::make_unique<LifebarElement>(screen, *this, 2, mode2), kBarPriority);
    AddElement(kElementPowerbar, std::make_unique<PowerbarElement>(screen, *this), kBarPriority);
    AddElement(kElementFace1, std::make_unique<FaceElement>(screen, *this, 1, mode1), kSideElementPriority);
    AddElement(kElementFace2, std::make_unique<FaceElement>(screen, *this, 2, mode2), kSideElementPriority);
    AddElement(kElementName1, std::make_unique<NameElement>(screen, *this, 1, mode1), kSideElementPriority);
    AddElement(kElementName2, std::make_unique<NameElement>(screen, *this, 2, mode2), kSideElementPriority);
    ResetTimer();
    AddElement(kElementTime, std::make_unique<TimeElement>(screen, *this), kSideElementPriority);
}

void FightScene::ClearAiFlags(int slots) {
    const int gameType = GetGameType();
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        if (!(slots & (1 << slot))) continue;
        Character* player = GetPlayer(slot);
        if (!player) continue;
        player->aiFlag = 0;
        // The third slot of a cooperative team reads the second player's input.
        if (slot == 2 && (gameType == kGameTeamCoop || gameType == kGameSurvivalCoop)) player->inputIndex = 1;
    }
}

void FightScene::ReplaceTurnsMember() {
    const int side = LosingSide();
    if (side != 1 && side != 2) return;
    TeamSetup& team = GetTeamSetup(side);
    const int member = team.nextMember;
    if (team.mode != kTeamTurns || member < 0 || member >= SideMemberCount(side)) return;
    team.nextMember = member + 1;
    const int slot = (side - 1) * kSlotsPerSide + member;
    int replaced = 0;
    for (int entry = 0; entry < kMaxPlayers; ++entry) {
        Character* old = GetPlayer(entry);
        if (!old || old->teamSide != side) continue;
        old->Kill();
        Character* player = static_cast<Character*>(AddObject(NewMatchPlayer(old->id)));
        player->root = ObjectHandle(player);
        SetPlayer(entry, player);
        LoadMember(*player, slot, side - 1, 0.0f);
        player->roundsExisted = -1;
        replaced |= 1 << entry;
    }
    ClearAiFlags(replaced & HumanReplacementSlots(GetGameType()));
}
