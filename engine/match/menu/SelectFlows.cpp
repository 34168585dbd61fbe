// SelectFlows.cpp -- the select screen's flow per game type: which widget runs in which
// state, whose input it reads, and what the selection tables receive when a step ends.
#include "engine/match/menu/SelectScreen.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/StandardRandom.h"

#include <algorithm>

// Decides what is chosen next for each game type and what the match is given. RunFlow finds the
// game type's row here and calls its flow, which works the widget of the current step and returns
// 0 to stay, the title on a cancel, or the next mode when finished. The widgets answer 1 for
// cancel and 2 for confirm. Progress is kept in state_, teams_, slots_ and stage_, while the
// selection tables carry the result out of the screen. Side 0 owns the slots from 0 and side 1
// those from kSlotsPerSide. Rows must stand in game type order, because the type is the index.
const SelectScreen::FlowRow SelectScreen::kFlows[] = {
    {kGameArcade, kSelArcade, "Arcade", &SelectScreen::FlowArcade, &SelectScreen::DrawArcade},
    {kGameVersus, kSelVersus, "Versus Mode", &SelectScreen::FlowVersus, &SelectScreen::DrawVersus},
    {kGameTeamArcade, kSelTeamArcadeMenu, "Team Arcade", &SelectScreen::FlowTeamArcade, &SelectScreen::DrawTeamArcade},
    {kGameTeamVersus, kSelTeamVersus, "Team Versus", &SelectScreen::FlowTeamVersus, &SelectScreen::DrawTeamVersus},
    {kGameTeamCoop, kSelTeamCoopMembers, "Team Cooperative", &SelectScreen::FlowTeamCoop, &SelectScreen::DrawTeamCoop},
    {kGameSurvival, kSelSurvivalMenu, "Survival", &SelectScreen::FlowSurvival, &SelectScreen::DrawSurvival},
    {kGameSurvivalCoop, kSelSurvCoopMembers, "Survival Cooperative", &SelectScreen::FlowSurvivalCoop,
     &SelectScreen::DrawSurvivalCoop},
    {kGameTraining, kSelTrainingP1, "Training Mode", &SelectScreen::FlowTraining, &SelectScreen::DrawTraining},
    {kGameWatch, kSelWatchMenu1, "Watch Mode", &SelectScreen::FlowWatch, &SelectScreen::DrawWatch},
    {kGameNetwork, kSelNetChoice, "Network", &SelectScreen::FlowNetwork, &SelectScreen::DrawNetwork},
};

namespace {

constexpr int kFlowCount = 10;
static_assert(kGameNetwork + 1 == kFlowCount, "one flow per select game type");

// Takes the new seed from the standard generator. The flows below call it as they finish, on the
// way to the match, and not when they are cancelled.
void Seed() { SeedGameRandom(StandardRandom()); }

// Slots first..first + 3 of the selection all get `entry`.
void FillSide(int side, int entry) {
    for (int i = 0; i < kSlotsPerSide; ++i) SetSelectedCharacter(side * kSlotsPerSide + i, entry);
}

}  // namespace

const SelectScreen::FlowRow* SelectScreen::FindFlow(int gameType) {
    if (gameType < 0 || gameType >= kFlowCount) return nullptr;
    const FlowRow* row = &kFlows[gameType];
    // A row out of place gives null rather than another type's flow, and RunFlow then returns to
    // the title.
    return row->gameType == gameType ? row : nullptr;
}

int SelectScreen::RunFlow() {
    const FlowRow* row = FindFlow(GetGameType());
    // Only the select game types reach this screen; any other has nothing to choose.
    return row ? (this->*row->flow)() : kMenuTitle;
}

// Works on one member per call and returns true once the side is complete, including on the call
// that confirms the last one. `cancelled` is only ever set here, never cleared, so the caller must
// start it at false and may share it between sides.
bool SelectScreen::PickMembers(int side, int player, int soundSide, bool& cancelled) {
    SideMenu& team = teams_[side];
    team.memberCount = std::clamp(team.memberCount, 1, kSlotsPerSide);
    if (team.chosen >= team.memberCount) return true;
    // The number already chosen selects the slot: side 1 with two members chosen works on slot 4 +
    // 2 = 6.
    const int slot = side * kSlotsPerSide + team.chosen;
    const int result = MoveCursor(slot, player, soundSide);
    if (result == 1) cancelled = true;
    if (result != 2) return false;
    slots_[slot].chosen = true;
    ++team.chosen;
    // The next member starts where this one was chosen, while members remain.
    if (team.chosen < team.memberCount) slots_[slot + 1].cursor = slots_[slot].cursor;
    return team.chosen >= team.memberCount;
}

// Turns the team menu's choice into the count that PickMembers and WriteBothTeamSetups read, so it
// must run before them. A Simul choice with simul = 3 and turns = 2 gives 3 members. Setting
// `chosen` to 0 makes picking start at the side's first slot.
void SelectScreen::FixMemberCount(int side) {
    SideMenu& team = teams_[side];
    team.memberCount = team.item == kTeamSingle ? 1 : team.item == kTeamSimul ? team.simul : team.turns;
    team.chosen = 0;
}

void SelectScreen::WriteSideSlots(int side) {
    // Copies the side's full range, not just memberCount slots; how many members count is told by
    // the team set-up, which is written separately.
    for (int i = 0; i < kSlotsPerSide; ++i) {
        const int slot = side * kSlotsPerSide + i;
        SetSelectedCharacter(slot, slots_[slot].resolved);
    }
}

void SelectScreen::WriteBothTeamSetups() const {
    for (int side = 0; side < 2; ++side) {
        // Team set-ups are numbered from 1 and teams_ from 0. The cast needs the menu's item
        // numbers to equal the TeamMode values.
        GetTeamSetup(side + 1) = TeamSetup{static_cast<TeamMode>(teams_[side].item), teams_[side].memberCount, 0};
    }
}

// Co-op has no team menu for side 0, so its choice is filled in here: Simul with two members, from
// slots 0 and 1, the other two emptied. The set-up itself reaches the tables only when the flow
// later calls WriteBothTeamSetups, so teams_[0] must stay as it is until then.
void SelectScreen::SetCoopSide1() {
    SideMenu& team = teams_[0];
    team.item = kTeamSimul;
    team.simul = team.turns = team.memberCount = 2;
    for (int slot = 0; slot < kSlotsPerSide; ++slot) SetSelectedCharacter(slot, slot < 2 ? slots_[slot].resolved : -1);
}

int SelectScreen::FlowArcade() {
    const int result = MoveCursor(0, 0, 0);
    if (result == 1) return kMenuTitle;
    if (result != 2) return 0;
    slots_[0].chosen = true;
    const int entry = slots_[0].resolved;
    // Both sides are emptied first, because the tables may still hold members of an earlier team
    // selection; then only the first slot of each side is filled.
    FillSide(0, -1);
    FillSide(1, -1);
    SetSelectedCharacter(0, entry);
    SetSelectedCharacter(kSlotsPerSide, entry);
    GetSelection().selectedStage = kStageRandom;
    ResetTeamSetup();
    Seed();
    const Character* character = cells_[static_cast<size_t>(entry)].character;
    // Only the key's presence is tested. The arcade intro mode looks the character up again
    // through slot 0, which is why the slot is written before returning, and goes on to the versus
    // screen if the storyboard cannot be loaded.
    const bool intro = character && character->GetString("Arcade", "intro.storyboard", 0, nullptr);
    return intro ? kMenuArcadeIntro : kMenuVersusScreen;
}

int SelectScreen::OwnedStageSelect(int side) {
    const int result = UpdateStageSelect(side);
    if (result == 2) {
        GetSelection().selectedStage = stage_.index;
        // The owner now equals neither side, so the stage choice stops running, and the versus
        // flows take this value as the sign that the stage is settled.
        stage_.owner = kOwnerChosen;
    }
    return result;
}

// Runs one side through its steps: the cursor until a character is confirmed, then the stage
// choice if this side owns it, otherwise nothing but waiting. The sides advance independently,
// each on its own player's input.
int SelectScreen::VersusSide(int side, bool& cancelled) {
    const int slot = side * kSlotsPerSide;
    int result = 0;
    if (!slots_[slot].chosen) {
        result = MoveCursor(slot, side, side);
        if (result == 2) {
            slots_[slot].chosen = true;
            GetTeamSetup(side + 1) = TeamSetup{};
            FillSide(side, -1);
            SetSelectedCharacter(slot, slots_[slot].resolved);
            // The first side to confirm gets the stage choice. If both confirm in the same pass,
            // side 0 gets it, because FlowVersus runs it first.
            if (stage_.owner == kOwnerNone) stage_.owner = side;
        }
    } else if (stage_.owner == side) {
        result = OwnedStageSelect(side);
    }
    if (result == 1) cancelled = true;
    return result;
}

int SelectScreen::FlowVersus() {
    bool cancelled = false;
    VersusSide(0, cancelled);
    VersusSide(1, cancelled);
    // The owner can settle the stage while the other side is still moving its cursor, so both
    // characters are checked as well.
    if (stage_.owner == kOwnerChosen && slots_[0].chosen && slots_[kSlotsPerSide].chosen) {
        Seed();
        return kMenuVersusScreen;
    }
    return cancelled ? kMenuTitle : 0;
}

int SelectScreen::FlowTeamArcade() {
    bool cancelled = false;
    int result = 0;
    switch (state_) {
    case kSelTeamArcadeMenu:
        // One player goes through the whole flow: own team menu, own members, then the enemy's
        // team menu. A cancel at any step leads to the title, not to the step before.
        result = UpdateTeamMenu(0, 0, 0);
        if (result == 2) {
            FixMemberCount(0);
            state_ = kSelTeamArcadeMembers;
        }
        break;
    case kSelTeamArcadeMembers:
        if (PickMembers(0, 0, 0, cancelled)) {
            WriteSideSlots(0);
            state_ = kSelTeamArcadeEnemy;
        }
        break;
    default:
        result = UpdateTeamMenu(1, 0, 1);
        if (result == 2) {
            GetSelection().selectedStage = kStageRandom;
            Seed();
            FixMemberCount(1);
            // The enemy slots are all filled with the first member's entry; the count fixed just
            // above goes into the team set-up and says how many members side 1 has.
            FillSide(1, slots_[0].resolved);
            WriteBothTeamSetups();
            return kMenuVersusScreen;
        }
    }
    return result == 1 || cancelled ? kMenuTitle : 0;
}

// Like VersusSide, with a team menu in front and several members to pick. Each call runs one step
// only, so the confirm that ends a step cannot also act on the next.
int SelectScreen::TeamVersusSide(int side, bool& cancelled) {
    SideMenu& team = teams_[side];
    int result = 0;
    if (!team.done) {
        result = UpdateTeamMenu(side, side, side);
        if (result == 2) FixMemberCount(side);
    } else if (team.chosen < team.memberCount) {
        // This branch is entered only while members are missing, so true comes back just once, on
        // the last pick, and the slots are written a single time.
        if (PickMembers(side, side, side, cancelled)) {
            WriteSideSlots(side);
            if (stage_.owner == kOwnerNone) stage_.owner = side;
        }
    } else if (stage_.owner == side) {
        result = OwnedStageSelect(side);
    }
    if (result == 1) cancelled = true;
    return result;
}

int SelectScreen::FlowTeamVersus() {
    bool cancelled = false;
    TeamVersusSide(0, cancelled);
    TeamVersusSide(1, cancelled);
    const bool complete = teams_[0].done && teams_[1].done && teams_[0].chosen >= teams_[0].memberCount &&
                          teams_[1].chosen >= teams_[1].memberCount;
    if (stage_.owner == kOwnerChosen && complete) {
        GetSelection().selectedStage = stage_.index;
        Seed();
        WriteBothTeamSetups();
        return kMenuVersusScreen;
    }
    return cancelled ? kMenuTitle : 0;
}

int SelectScreen::FlowTeamCoop() {
    bool cancelled = false;
    if (state_ == kSelTeamCoopMembers) {
        if (PickMembers(0, 0, 0, cancelled)) {
            // Must come before the enemy step, whose end writes both team set-ups and so needs
            // side 0 already set to a pair.
            SetCoopSide1();
            state_ = kSelTeamCoopEnemy;
        }
        return cancelled ? kMenuTitle : 0;
    }
    const int result = UpdateTeamMenu(1, 0, 1);
    if (result == 1) return kMenuTitle;
    if (result != 2) return 0;
    // Comes first because WriteBothTeamSetups copies memberCount, which still lacks the enemy
    // menu's choice until this call.
    FixMemberCount(1);
    WriteBothTeamSetups();
    FillSide(1, slots_[0].resolved);
    Seed();
    return kMenuVersusScreen;
}

int SelectScreen::FlowSurvival() {
    bool cancelled = false;
    int result = 0;
    switch (state_) {
    case kSelSurvivalMenu:
        result = UpdateTeamMenu(0, 0, 0);
        if (result == 2) {
            // Survival brings two members on Simul whatever the count shows.
            SideMenu& team = teams_[0];
            team.memberCount = team.item == kTeamSingle ? 1 : team.item == kTeamSimul ? 2 : team.turns;
            team.chosen = 0;
            state_ = kSelSurvivalMembers;
        }
        break;
    case kSelSurvivalMembers:
        if (PickMembers(0, 0, 0, cancelled)) state_ = kSelSurvivalEnemy;
        break;
    case kSelSurvivalEnemy:
        result = UpdateTeamMenu(1, 0, 1);
        if (result == 2) state_ = kSelSurvivalStage;
        break;
    default:
        // With a single chooser, state_ alone tells when the stage step runs, so the stage widget
        // is called directly and no stage owner is involved.
        result = UpdateStageSelect(0);
        if (result == 2) {
            GetSelection().selectedStage = stage_.index;
            Seed();
            return kMenuVersusScreen;
        }
    }
    return result == 1 || cancelled ? kMenuTitle : 0;
}

int SelectScreen::FlowSurvivalCoop() {
    bool cancelled = false;
    int result = 0;
    switch (state_) {
    case kSelSurvCoopMembers:
        if (PickMembers(0, 0, 0, cancelled)) {
            SetCoopSide1();
            state_ = kSelSurvCoopEnemy;
        }
        break;
    case kSelSurvCoopEnemy:
        result = UpdateTeamMenu(1, 0, 1);
        if (result == 2) state_ = kSelSurvCoopStage;
        break;
    default:
        result = UpdateStageSelect(0);
        if (result == 2) {
            GetSelection().selectedStage = stage_.index;
            // The enemy menu was confirmed one state earlier, but its choice stays in teams_[1]
            // until now; it has to become a count before the set-ups are written.
            FixMemberCount(1);
            WriteBothTeamSetups();
            FillSide(1, slots_[0].resolved);
            Seed();
            return kMenuVersusScreen;
        }
    }
    return result == 1 || cancelled ? kMenuTitle : 0;
}

int SelectScreen::FlowTraining() {
    int result = 0;
    switch (state_) {
    case kSelTrainingP1:
        result = MoveCursor(0, 0, 0);
        if (result == 2) {
            slots_[0].chosen = true;
            state_ = kSelTrainingP2;
        }
        break;
    case kSelTrainingP2:
        // Player 1 also chooses the opponent: slot 4's cursor with player 0's input and side 1's
        // sounds.
        result = MoveCursor(kSlotsPerSide, 0, 1);
        if (result == 2) {
            slots_[kSlotsPerSide].chosen = true;
            state_ = kSelTrainingStage;
        }
        break;
    default:
        result = UpdateStageSelect(0);
        if (result == 2) {
            GetSelection().selectedStage = stage_.index;
            // The tables are written only now, so a cancel in an earlier step leaves them
            // untouched. The resets come before the two characters, because FillSide would
            // otherwise wipe them.
            ResetTeamSetup();
            FillSide(0, -1);
            FillSide(1, -1);
            SetSelectedCharacter(0, slots_[0].resolved);
            SetSelectedCharacter(kSlotsPerSide, slots_[kSlotsPerSide].resolved);
            Seed();
            return kMenuVersusScreen;
        }
    }
    // No separate cancel flag is needed, since these steps report a cancel directly in `result`,
    // unlike PickMembers.
    return result == 1 ? kMenuTitle : 0;
}

int SelectScreen::FlowWatch() {
    bool cancelled = false;
    int result = 0;
    switch (state_) {
    case kSelWatchMenu1:
    case kSelWatchMenu2: {
        // The two menu states share this code, as the two member states do below, and the side
        // comes from the state. The order is menu 1, members 1, menu 2, members 2, stage, so side
        // 0 is complete before side 1 begins.
        const int side = state_ == kSelWatchMenu1 ? 0 : 1;
        result = UpdateTeamMenu(side, 0, side);
        if (result == 2) {
            FixMemberCount(side);
            state_ = side == 0 ? kSelWatchMembers1 : kSelWatchMembers2;
        }
        break;
    }
    case kSelWatchMembers1:
    case kSelWatchMembers2: {
        const int side = state_ == kSelWatchMembers1 ? 0 : 1;
        // Player 1 picks both sides, with the p1 sounds.
        if (PickMembers(side, 0, 0, cancelled)) {
            WriteSideSlots(side);
            state_ = side == 0 ? kSelWatchMenu2 : kSelWatchStage;
        }
        break;
    }
    default:
        result = UpdateStageSelect(0);
        if (result == 2) {
            GetSelection().selectedStage = stage_.index;
            Seed();
            // Both set-ups wait until the stage is confirmed, while each side's slots were already
            // written when its last member was picked.
            WriteBothTeamSetups();
            return kMenuVersusScreen;
        }
    }
    return result == 1 || cancelled ? kMenuTitle : 0;
}
