// SelectScreen.cpp -- the select screen's layout, cells, slots, music, fades and update.
#include "engine/match/menu/SelectScreen.h"

#include "engine/match/elements/ScreenNodeDraw.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/StandardRandom.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kSection = "Select Info";
constexpr int kScreenLayer = 2;

// An x of the 320-wide layout measured from the centre of the screen.
int FromCentre(int x) {
    // Widened to long long so that an extreme x from the layout file cannot overflow before the
    // clamp brings it back into int range.
    const long long w = GetScreenWidth();
    // The 320-wide layout is centred first and half the screen is then taken off, so the width
    // cancels out: at w = 640, x = 18 gives 18 + 160 - 320 = -142, and w = 320 gives the same.
    return static_cast<int>(std::clamp<long long>(x + (w - 320) / 2 - w / 2, INT_MIN, INT_MAX));
}

}  // namespace

// The fader is created here because Update and FadeRunning dereference it without a null check.
SelectScreen::SelectScreen() : fader_(std::make_unique<Fader>()) { SetLayer(kScreenLayer); }

SelectScreen::~SelectScreen() { StopMusic(0); }

// The order of the steps matters: ReadLayout sets the grid size and start cells, BuildCells needs
// that size and the sprite numbers, and ResetSlots puts the cursors on the start cells. systemDef
// is kept as a pointer and read again later, for instance by Tree and PlaySound, so it must
// outlive the screen's use of it.
int SelectScreen::Load(SystemDef& systemDef, BackgroundSet* background, bool demo) {
    systemDef_ = &systemDef;
    background_ = background;
    demo_ = demo;
    frameCounter_ = 0;
    // The modulo binds before the multiplication, so a non-negative draw gives 180 to 357 frames
    // in steps of 3; a draw of 125 gives 5 * 3 + 180 = 195.
    demoCountdown_ = StandardRandom() % 60 * 3 + 180;
    ReadLayout();
    BuildCells();
    ResetSlots();
    stage_ = StageChoice{};
    // This reset puts memberCount back to 1, so it has to come before the cooperative flows set
    // theirs to 2.
    for (SideMenu& team : teams_) team = SideMenu{};
    networkChoice_ = kNetHost;
    // A game type without a row leaves the state at 0, which is no SelectState value.
    const FlowRow* flow = FindFlow(GetGameType());
    state_ = flow ? flow->firstState : 0;
    // The cooperative flows pick two members for side 1 without a menu.
    if (state_ == kSelTeamCoopMembers || state_ == kSelSurvCoopMembers) teams_[0].memberCount = 2;
    StartMusic();
    if (layout_.fadeIn != 0) fader_->FadeIn(layout_.fadeIn);
    return 0;
}

// Font numbers count from 1, so font 1 is element 0 of the list. A missing number reads as -1 and,
// like 0 or one past the end of the list, leaves ref.font null while the position and the other
// values are still filled in.
void SelectScreen::LoadFontRef(FontRef& ref, const std::string& key) const {
    const std::string offset = key + ".offset", font = key + ".font";
    ref.x = systemDef_->GetInt(kSection, offset, 0, 0);
    ref.y = systemDef_->GetInt(kSection, offset, 1, 0);
    ref.fontNumber = systemDef_->GetInt(kSection, font, 0, -1);
    ref.bank = systemDef_->GetInt(kSection, font, 1, 0);
    ref.alignment = systemDef_->GetInt(kSection, font, 2, 0);
    const std::vector<Font*> fonts = systemDef_->FontList();
    ref.font = ref.fontNumber >= 1 && static_cast<size_t>(ref.fontNumber) <= fonts.size()
                   ? fonts[static_cast<size_t>(ref.fontNumber - 1)]
                   : nullptr;
}

// Everything starts again from a default Layout, so nothing from an earlier load remains.
// Horizontal positions of the faces and the grid go through FromCentre, while vertical ones are
// kept as read.
void SelectScreen::ReadLayout() {
    const SystemDef& def = *systemDef_;
    KeyTreeNode* tree = &systemDef_->selectTree;
    Layout& l = layout_;
    l = Layout{};
    LoadFontRef(l.title, "title");
    const char* sides[2] = {"p1", "p2"};
    const int defaultFacing[2] = {1, -1};
    for (int s = 0; s < 2; ++s) {
        const std::string p = sides[s];
        l.faceX[s] = FromCentre(def.GetInt(kSection, p + ".face.offset", 0, 18));
        l.faceY[s] = def.GetInt(kSection, p + ".face.offset", 1, 13);
        l.faceScaleX[s] = def.GetFloat(kSection, p + ".face.scale", 0, 1.0f);
        l.faceScaleY[s] = def.GetFloat(kSection, p + ".face.scale", 1, 1.0f);
        l.faceFacing[s] = def.GetInt(kSection, p + ".face.facing", 0, defaultFacing[s]);
        LoadFontRef(l.name[s], p + ".name");
        l.startCell[s] = -1;  // placed once the grid size is known
        LoadFontRef(l.teamItem[s], p + ".teammenu.item");
        LoadFontRef(l.teamActive[s], p + ".teammenu.item.active");
        LoadFontRef(l.teamActive2[s], p + ".teammenu.item.active2");
    }
    // Negative sizes become 1, as do 0 and anything past the largest grid side.
    rows_ = std::clamp(KeyTreeNode::GetInt(tree, "rows", 0, 2), 1, kMaxGridSide);
    columns_ = std::clamp(KeyTreeNode::GetInt(tree, "columns", 0, 5), 1, kMaxGridSide);
    l.wrapping = KeyTreeNode::GetInt(tree, "wrapping", 0, 0) != 0;
    l.showEmpty = KeyTreeNode::GetInt(tree, "showemptyboxes", 0, 0) != 0;
    l.moveOverEmpty = KeyTreeNode::GetInt(tree, "moveoveremptyboxes", 0, 0) != 0;
    l.teamWrapping = KeyTreeNode::GetInt(tree, "teammenu.move.wrapping", 0, 0) != 0;
    l.posX = FromCentre(def.GetInt(kSection, "pos", 0, 160));
    l.posY = def.GetInt(kSection, "pos", 1, 120);
    l.cellW = def.GetInt(kSection, "cell.size", 0, 27);
    l.cellH = def.GetInt(kSection, "cell.size", 1, 27);
    l.spacing = def.GetInt(kSection, "cell.spacing", 0, 0);
    l.bgGroup = def.GetInt(kSection, "cell.bg.spr", 0, 0);
    l.bgImage = def.GetInt(kSection, "cell.bg.spr", 1, 0);
    l.randomGroup = def.GetInt(kSection, "cell.random.spr", 0, 0);
    l.randomImage = def.GetInt(kSection, "cell.random.spr", 1, 0);
    // A switch time of 0 or less becomes 1.
    l.switchTime = std::max(1, def.GetInt(kSection, "cell.random.switchtime", 0, 4));
    for (int s = 0; s < 2; ++s) {
        const std::string key = std::string(sides[s]) + ".cursor.startcell";
        // The key holds the row first, then the column, both counted from 0 and limited to the
        // grid. In a grid of 2 rows and 5 columns, "4,2" becomes row 1, column 2, and so cell 2 +
        // 1 * 5 = 7.
        const int row = std::min(std::max(def.GetInt(kSection, key, 0, 0), 0), rows_ - 1);
        const int column = std::min(std::max(def.GetInt(kSection, key, 1, 0), 0), columns_ - 1);
        l.startCell[s] = column + row * columns_;
    }
    l.portraitX = KeyTreeNode::GetInt(tree, "portrait.offset", 0, 0);
    l.portraitY = KeyTreeNode::GetInt(tree, "portrait.offset", 1, 0);
    l.portraitScaleX = KeyTreeNode::GetFloat(tree, "portrait.scale", 0, 0.0f);
    l.portraitScaleY = KeyTreeNode::GetFloat(tree, "portrait.scale", 1, 0.0f);
    LoadFontRef(l.stageActive, "stage.active");
    LoadFontRef(l.stageActive2, "stage.active2");
    LoadFontRef(l.stageDone, "stage.done");
    const int stageX = def.GetInt(kSection, "stage.pos", 0, 160), stageY = def.GetInt(kSection, "stage.pos", 1, 120);
    // The three stage fonts share stage.pos, which replaces whatever offsets LoadFontRef has just
    // read for them.
    for (FontRef* ref : {&l.stageActive, &l.stageActive2, &l.stageDone}) {
        ref->x = stageX;
        ref->y = stageY;
    }
    l.fadeIn = KeyTreeNode::GetInt(tree, "fadein.time", 0, 0);
    l.fadeOut = KeyTreeNode::GetInt(tree, "fadeout.time", 0, 0);
}

// Every cell first gets the common background sprite and portrait placement, then the entries are
// laid over them from the top left, row by row. Entries beyond the last cell are left out of the
// grid.
void SelectScreen::BuildCells() {
    const Layout& l = layout_;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), SelectCell{});
    for (SelectCell& cell : cells_) {
        cell.spriteGroup = l.bgGroup;
        cell.spriteImage = l.bgImage;
        cell.portraitX = l.portraitX;
        cell.portraitY = l.portraitY;
        cell.portraitScaleX = l.portraitScaleX;
        cell.portraitScaleY = l.portraitScaleY;
    }
    const std::vector<SelectEntry>& entries = GetSelectDef().characterEntries;
    const size_t used = std::min(entries.size(), cells_.size());
    for (size_t j = 0; j < used; ++j) {
        SelectCell& cell = cells_[j];
        if (entries[j].kind == kSelectEntryRandom) {
            cell.kind = SelectCell::kRandom;
            cell.spriteGroup = l.randomGroup;
            cell.spriteImage = l.randomImage;
        } else if (entries[j].kind == kSelectEntryCharacter && entries[j].character) {
            cell.kind = SelectCell::kCharacter;
            // The cell only borrows the character; the select definition's entry must keep it
            // alive as long as the cell is used.
            cell.character = entries[j].character.get();
        } else {
            // Reached by an entry that is neither random nor a loaded character. It still takes up
            // its cell, so later entries keep their places.
            cell.visible = l.showEmpty;
        }
    }
}

// Only the first slot of each side, 0 and kSlotsPerSide, starts on a cell; the other slots keep
// resolved at -1. The shared selection table is cleared too, so no character from an earlier
// selection carries over.
void SelectScreen::ResetSlots() {
    for (Slot& slot : slots_) slot = Slot{};
    for (int s = 0; s < kSlots; ++s) SetSelectedCharacter(s, -1);
    slots_[0].cursor = slots_[0].resolved = layout_.startCell[0];
    slots_[kSlotsPerSide].cursor = slots_[kSlotsPerSide].resolved = layout_.startCell[1];
}

// A missing key or a file that cannot be found leaves the screen without starting any music, and
// loading goes on.
void SelectScreen::StartMusic() const {
    const std::string music = systemDef_->GetString("Music", "select.bgm", 0, "");
    if (music.empty()) return;
    std::string found;
    if (!FindDataFile(found, "", music)) return;
    // The second value decides: a single value leaves the default, looping.
    const bool loop = systemDef_->GetInt("Music", "select.bgm.loop", 1, 1) != 0;
    PlayMusic(found, loop ? -1 : 1, 0);
}

// While a fade runs the flow is not called, so the player cannot act during it. A flow result is
// held in pendingResult_ during the fade-out and returned once the fade has ended; with no
// fade-out time it is returned in the same frame.
int SelectScreen::Update(int) {
    fader_->Update(0);
    if (FadeRunning()) return 0;
    // Tested after FadeRunning, so the held result cannot cut the fade-out short, and before
    // RunFlow, so a finished flow does not run again.
    if (pendingResult_ != 0) return pendingResult_;
    StandardRandom();  // stirs the standard generator every frame
    const int result = RunFlow();
    frameCounter_ = (frameCounter_ + 1) & INT_MAX;
    if (result != 0 && layout_.fadeOut != 0) {
        fader_->FadeOut(layout_.fadeOut);
        pendingResult_ = result;
        return 0;
    }
    return result;
}

// Cells are stored row by row, the same order BuildCells uses for the entries.
int SelectScreen::CellAt(int row, int column) const { return row * columns_ + column; }

int SelectScreen::CountCharacterCells() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                          [](const SelectCell& c) { return c.kind == SelectCell::kCharacter; }));
}

int SelectScreen::NthCharacterCell(int n) const {
    for (size_t i = 0; i < cells_.size(); ++i) {
        // n counts from 0 and drops only at character cells, because the kind is tested first.
        // With cells random, character, empty, character, n = 1 passes cell 1 and returns 3.
        if (cells_[i].kind == SelectCell::kCharacter && n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

KeyTreeNode* SelectScreen::Tree(const char* path) const {
    return KeyTreeNode::FindPath(&systemDef_->selectTree, path);
}

void SelectScreen::PlaySound(KeyTreeNode* node, const char* path) const {
    // FindPath gives the node itself for an empty path, which here means the node's own.
    KeyTreeNode* sound = *path ? KeyTreeNode::FindPath(node, path) : node;
    // For a non-empty path, getting the starting node back does not count as a find, so its own
    // sound is not played in place of the one asked for. A null node is silently skipped.
    if (sound && (sound != node || !*path)) PlaySndKey(sound, systemDef_->sounds.get());
}

// Gives the input state's pressed bits where Held gives its current bits; both go through the same
// remapping, so one button mask can be tested against either result.
uint32_t SelectScreen::Pressed(int player) const {
    const InputState& input = GetInputManager().State(player);
    return input.RemapFacingBits(input.pressed);
}

uint32_t SelectScreen::Held(int player) const {
    const InputState& input = GetInputManager().State(player);
    return input.RemapFacingBits(input.current);
}

std::string SelectScreen::StageLabelText() const {
    const SelectDef& select = GetSelectDef();
    // kStageRandom is -1 and falls under this test, as does an index past the stage list. Valid
    // indices count from 0 but are shown from 1, so index 0 reads "Stage 1: " and its name.
    if (stage_.index < 0 || stage_.index >= select.StageCount()) return "Stage: Random";
    return "Stage " + std::to_string(stage_.index + 1) + ": " + select.stageNames[static_cast<size_t>(stage_.index)];
}
