// SelectScreen.h -- the character and stage select screen of menu modes 1 to 9 and 18: a
// grid of cells built from select.def, cursors, team menus, the stage choice, portraits
// and names, laid out by [Select Info] of system.def.
//
// Rules:
// - Each game type runs its own flow (SelectFlows.cpp): a small state machine driving the
//   widgets below in a fixed order and writing the selection tables (Selection.h) as its
//   steps complete. Update returns 0 while the screen runs, else the next menu mode: 12
//   back to the title, 13 selection complete, 14 network selection exchanged, 17 arcade
//   character with an intro storyboard. With [Select Info] fadeout.time the mode comes
//   after the fade-out.
// - Widgets return 0 (nothing yet), 1 (cancelled) or 2 (done).
// - The grid is rows x columns cells (each clamped to 1..256), entry j of select.def in
//   cell j; cells past the entries are empty. Every choice made by a modulo over a count
//   of cells guards a count of 0: nothing is chosen (the demo cursor then cancels).
// - A demo screen (loaded while a demo runs) moves its cursors by itself and picks a
//   random stage; any input of player 1 cancels it.
// - A cursor or team menu whose tree node (p1, p2, p1.teammenu, p2.teammenu) is missing
//   stays inert, but escape still cancels it, so such a screen pack never traps the
//   player on the screen.
// - Values a network peer sends are checked against the select definition before they
//   enter the tables; a bad value or a failed send or receive drops the peer's
//   connection and the screen keeps waiting (the host listening, the joining side
//   connecting again), never going on to a match.
// - Positions are in the 320x240 layout centred on the screen.
#pragma once

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/sprites/FontRef.h"
#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BackgroundSet;
class Character;
class SpriteArchive;
class SystemDef;

// One grid cell.
struct SelectCell {
    enum Kind : int { kEmpty = 0, kRandom = 1, kCharacter = 2 };

    Character* character = nullptr;  // not owned; for a random cell the one it shows
    int shownCell = -1;              // random cell: the character cell it shows
    int kind = kEmpty;
    int spriteGroup = 0, spriteImage = 0;
    int portraitX = 0, portraitY = 0;
    float portraitScaleX = 0.0f, portraitScaleY = 0.0f;
    bool visible = true;

    // The cell sprite of `sprites` at (x, y) when visible; a character cell adds its
    // character's portrait 9000,0 at the portrait offset and scale.
    void Draw(SpriteArchive* sprites, int x, int y) const;
};

// The states of the flows, by game type.
enum SelectState : int {
    kSelArcade = 3,
    kSelVersus = 4,
    kSelTeamArcadeMenu = 5, kSelTeamArcadeMembers = 6, kSelTeamArcadeEnemy = 7,
    kSelTeamVersus = 8,
    kSelTeamCoopMembers = 9, kSelTeamCoopEnemy = 10,
    kSelSurvivalMenu = 11, kSelSurvivalMembers = 12, kSelSurvivalEnemy = 13, kSelSurvivalStage = 14,
    kSelSurvCoopMembers = 15, kSelSurvCoopEnemy = 16, kSelSurvCoopStage = 17,
    kSelTrainingP1 = 18, kSelTrainingP2 = 19, kSelTrainingStage = 20,
    kSelWatchMenu1 = 21, kSelWatchMembers1 = 22, kSelWatchMenu2 = 23, kSelWatchMembers2 = 24, kSelWatchStage = 25,
    kSelNetChoice = 26, kSelNetCharacter = 27, kSelNetStage = 28, kSelNetWait = 29, kSelNetCancel = 30,
};

class SelectScreen : public GameObject {
public:
    static constexpr int kMaxGridSide = 256;  // rows and columns each
    static constexpr int kSlots = 8;
    static constexpr int kStageRandom = -1;
    // Stage choice owners.
    static constexpr int kOwnerNone = -1, kOwnerSide1 = 0, kOwnerSide2 = 1, kOwnerChosen = 2;
    static constexpr int kNetHost = 0, kNetJoin = 1;

    SelectScreen();  // kind 0, layer 2, priority 256
    // Stops the music at once.
    ~SelectScreen() override;

    // Reads the layout of `systemDef` (kept, not owned), builds the cells, resets the
    // slots, sets the first state of the current game type, starts the music and the
    // fade-in. `background` is the screen's background (not owned; may be null). 0.
    int Load(SystemDef& systemDef, BackgroundSet* background, bool demo);

    int Update(int arg) override;
    // The screen in its layer pass, the fader in its own pass. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    // The grid cursor of `slot` read from `player`'s input (0 or 1), with the sounds of
    // p1 (soundSide 0) or p2 (1).
    int MoveCursor(int slot, int player, int soundSide);
    // The team menu of `side` (0 or 1) read from `player`, laid out by p1.teammenu
    // (treeSide 0) or p2.teammenu (1).
    int UpdateTeamMenu(int side, int player, int treeSide);
    // The stage choice read from `player`.
    int UpdateStageSelect(int player);

    // A font reference: x, y from "<key>.offset", font, bank and alignment from
    // "<key>.font" (defaults -1, 0, 0); the font is system font n for 1 <= n <= fonts.
    void LoadFontRef(FontRef& ref, const std::string& key) const;

    // "Stage <n>: <name>" for the chosen stage, or "Stage: Random".
    std::string StageLabelText() const;

    // ---- State, read by tests and the drawing
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    const SelectCell& Cell(int index) const { return cells_[static_cast<size_t>(index)]; }
    int CursorCell(int slot) const { return slots_[slot].cursor; }
    int ResolvedEntry(int slot) const { return slots_[slot].resolved; }
    bool SlotChosen(int slot) const { return slots_[slot].chosen; }
    int State() const { return state_; }
    int StageIndex() const { return stage_.index; }
    bool StageDone() const { return stage_.done; }
    int StageOwner() const { return stage_.owner; }
    int TeamItem(int side) const { return teams_[side].item; }
    int MemberCount(int side) const { return teams_[side].memberCount; }
    int MembersChosen(int side) const { return teams_[side].chosen; }
    int NetworkChoice() const { return networkChoice_; }
    int FrameCounter() const { return frameCounter_; }

private:
    struct Slot {
        int cursor = 0;
        int resolved = -1;  // entry under the cursor (or shown by a random cell); -1 none
        bool chosen = false;
    };
    struct SideMenu {
        int item = 1;  // a TeamMode; starts at Simul
        int turns = 2, simul = 2;
        bool done = false;
        int chosen = 0;       // members chosen so far
        int memberCount = 1;  // fixed when the menu is done
    };
    struct StageChoice {
        int index = kStageRandom;
        bool done = false;
        int owner = kOwnerNone;
    };
    struct Layout {
        FontRef title, name[2];
        int faceX[2] = {18, 13}, faceY[2] = {13, 13};  // x relative to the screen centre
        float faceScaleX[2] = {1, 1}, faceScaleY[2] = {1, 1};
        int faceFacing[2] = {1, -1};
        bool wrapping = false, showEmpty = false, moveOverEmpty = false, teamWrapping = false;
        int posX = 0, posY = 120;  // x relative to the screen centre
        int cellW = 27, cellH = 27, spacing = 0;
        int bgGroup = 0, bgImage = 0, randomGroup = 0, randomImage = 0;
        int switchTime = 4;
        int startCell[2] = {0, 0};
        int portraitX = 0, portraitY = 0;
        float portraitScaleX = 0, portraitScaleY = 0;
        FontRef stageActive, stageActive2, stageDone;
        FontRef teamItem[2], teamActive[2], teamActive2[2];
        int fadeIn = 0, fadeOut = 0;
    };
    using FlowFn = int (SelectScreen::*)();
    using DrawFn = void (SelectScreen::*)();
    // One row per game type, row i describing game type i.
    struct FlowRow {
        int gameType;
        int firstState;
        const char* title;
        FlowFn flow;
        DrawFn draw;  // the parts the flow's state shows, after the title
    };
    static const FlowRow kFlows[];
    static const FlowRow* FindFlow(int gameType);

    // SelectScreen.cpp
    void ReadLayout();
    void BuildCells();
    void ResetSlots();
    void StartMusic() const;
    int CellAt(int row, int column) const;
    int CountCharacterCells() const;
    int NthCharacterCell(int n) const;  // -1 when there are fewer
    bool FadeRunning() const { return fader_->tick <= fader_->length; }
    KeyTreeNode* Tree(const char* path) const;
    void PlaySound(KeyTreeNode* node, const char* path) const;
    uint32_t Pressed(int player) const;
    uint32_t Held(int player) const;

    // SelectScreenWidgets.cpp
    // A widget without its tree node does nothing but let the player leave: 1 on escape
    // (on a demo screen, on any input of player 1), else 0.
    int InertWidget(int player) const;
    int DemoCursor(int slot, KeyTreeNode* sideNode);
    int MoveAxis(int cell, bool row, int step) const;
    int StepAxis(int pos, int step, int size) const;
    void UpdateRandomCell(int slot);
    int ChooseCell(int slot, uint32_t pressed, uint32_t held, KeyTreeNode* sideNode);

    // SelectFlows.cpp
    int RunFlow();
    int FlowArcade();
    int FlowVersus();
    int FlowTeamArcade();
    int FlowTeamVersus();
    int FlowTeamCoop();
    int FlowSurvival();
    int FlowSurvivalCoop();
    int FlowTraining();
    int FlowWatch();
    // Picks the members of `side` with `player` and the sounds of soundSide; true once
    // all are chosen. Sets `cancelled` on a widget's 1.
    bool PickMembers(int side, int player, int soundSide, bool& cancelled);
    void FixMemberCount(int side);
    void WriteSideSlots(int side);
    void WriteBothTeamSetups() const;
    void SetCoopSide1();
    // The stage choice of the side that owns it (versus, team versus): when done, the
    // stage is kept in the selection tables and the owner becomes "chosen".
    int OwnedStageSelect(int side);
    int VersusSide(int side, bool& cancelled);
    int TeamVersusSide(int side, bool& cancelled);

    // SelectNetworkFlow.cpp
    int FlowNetwork();
    int NetworkChoose();
    int NetworkCharacter();
    int NetworkStage();
    int NetworkWait();
    int ExchangeAsJoiner();
    int ExchangeAsHost();
    int NetworkFailed();

    // SelectScreenDraw.cpp
    void DrawScreen();
    void DrawArcade();
    void DrawVersus();
    void DrawTeamArcade();
    void DrawTeamVersus();
    void DrawTeamCoop();
    void DrawSurvival();
    void DrawSurvivalCoop();
    void DrawTraining();
    void DrawWatch();
    void DrawNetwork();
    void DrawGrid() const;
    void DrawCursor(int slot, int side) const;
    void DrawCursors(int firstSlot, int lastSlot, int side) const;
    void DrawPortrait(int slot);
    void DrawTeamMenu(int side, int treeSide, bool enemy) const;
    void DrawStageLabel() const;
    void DrawNetworkChoice() const;
    void DrawNetworkWait() const;

    SystemDef* systemDef_ = nullptr;
    BackgroundSet* background_ = nullptr;
    bool demo_ = false;
    Layout layout_;
    int rows_ = 2, columns_ = 5;
    std::vector<SelectCell> cells_;
    Slot slots_[kSlots];
    SideMenu teams_[2];
    StageChoice stage_;
    int state_ = 0;
    int networkChoice_ = kNetHost;
    int frameCounter_ = 0;
    int demoCountdown_ = 0;  // frames
    std::unique_ptr<Fader> fader_;
    int pendingResult_ = 0;
};
