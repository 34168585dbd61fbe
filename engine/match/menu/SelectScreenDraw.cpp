// SelectScreenDraw.cpp -- drawing the select screen: the title, then the parts the flow's
// state shows (grid, cursors, portraits and names, team menus, stage label, network
// texts), then the fader.
#include "engine/match/menu/SelectScreen.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/ScreenNodeDraw.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/system/GameType.h"

#include <algorithm>

namespace {

// Puts one frame of the select screen together from state that is only read here: the slots, the
// team menus, the flow state and the layout. Draw calls DrawScreen on the screen's own layer, and
// DrawScreen looks up the game type's flow row and calls the part method it points to, such as
// DrawVersus. Those methods share a few helpers, which take positions from the layout or from
// nodes of the system definition's tree. Parts are painted in call order, so a later call lands on
// top of an earlier one.
constexpr const char* kTeamItemNames[] = {"Single", "Simul", "Turns"};
constexpr int kNameStep = 14;       // pixels between the names under a portrait
constexpr int kMaxTeamIcons = 4;    // icons on the Turns row, empty ones included
constexpr int kBlinkBit = 4;        // frame counter bit of the team menu and network blink

// Draws `sprite` at (x, y) scaled and, for a negative facing, mirrored; the entry is
// put back as it was.
void DrawScaled(SpriteEntry* sprite, float x, float y, float scaleX, float scaleY, bool mirrored) {
    // The scale and flip live in the sprite entry itself, which other draws of the same image also
    // use, so they are changed only around DrawAt and then restored. Mirroring inverts the entry's
    // own flip instead of setting it: an entry that is already flipped comes out unflipped.
    if (!sprite) return;
    const float oldX = sprite->scaleX, oldY = sprite->scaleY;
    const uint8_t oldFlip = sprite->flipH;
    sprite->scaleX = scaleX;
    sprite->scaleY = scaleY;
    if (mirrored) sprite->flipH = static_cast<uint8_t>(!oldFlip);
    sprite->DrawAt(x, y);
    sprite->scaleX = oldX;
    sprite->scaleY = oldY;
    sprite->flipH = oldFlip;
}

// The x that puts a node's 320-wide layout in the middle of the screen.
int LayoutLeft() { return (GetScreenWidth() - 320) / 2; }

}  // namespace

void SelectCell::Draw(SpriteArchive* sprites, int x, int y) const {
    // The background sprite is drawn for a visible cell of any kind, the portrait only for
    // character cells. A random cell therefore shows no portrait here, although UpdateRandomCell
    // gives it a character.
    if (!visible || !sprites) return;
    if (const SpriteEntry* sprite = sprites->Find(spriteGroup, spriteImage)) {
        sprite->DrawAt(static_cast<float>(x), static_cast<float>(y));
    }
    if (kind != kCharacter || !character || !character->sprites) return;
    DrawScaled(character->sprites->Find(9000, 0), static_cast<float>(x + portraitX), static_cast<float>(y + portraitY),
               portraitScaleX, portraitScaleY, false);
}

int SelectScreen::Draw(SDL_Surface* target, int pass) {
    // The screen's parts appear in one pass only, while the fader gets each pass and sorts it out
    // from the argument. DrawScreen and the helpers below use systemDef_ without testing it, so
    // this check has to stay in front of them.
    if (pass == GetLayer() && systemDef_) DrawScreen();
    fader_->Draw(target, pass);
    return 0;
}

void SelectScreen::DrawScreen() {
    RenderState saved;
    // The parts run under copy blending with masking on, whatever was set before; the restore at
    // the end keeps that from leaking into later drawing, so don't return between the two.
    SaveRenderState(saved);
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(true);
    // A game type without a flow row draws an empty title and no parts. In a demo the title is
    // empty too, but the parts are still drawn.
    const FlowRow* row = FindFlow(GetGameType());
    DrawFontRefText(layout_.title, demo_ || !row ? "" : row->title);
    if (row) (this->*row->draw)();
    RestoreRenderState(saved);
}

void SelectScreen::DrawGrid() const {
    const Layout& l = layout_;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            // The column is widened before the multiplication so that large layout values don't
            // overflow an int. With posX 10, cellW 27 and spacing 2, column 3 starts at 10 + 3 *
            // 29 = 97.
            const long long x = l.posX + static_cast<long long>(c) * (l.cellW + l.spacing);
            const long long y = l.posY + static_cast<long long>(r) * (l.cellH + l.spacing);
            cells_[static_cast<size_t>(CellAt(r, c))].Draw(systemDef_->sprites.get(), static_cast<int>(x),
                                                           static_cast<int>(y));
        }
    }
}

void SelectScreen::DrawCursor(int slot, int side) const {
    // `side` picks only the cursor's look; the slot alone decides the position. DrawWatch relies
    // on this to draw side 2's slots with the p1 cursor.
    KeyTreeNode* node = Tree(side == 0 ? "p1.cursor" : "p2.cursor");
    if (!node || !systemDef_->sprites || slot < 0 || slot >= kSlots) return;
    // Written this way round: done.spr until the slot has chosen, active.spr after.
    const char* key = slots_[slot].chosen ? "active.spr" : "done.spr";
    // A missing key reads as group or image -1, and nothing is drawn if the archive has no such
    // sprite.
    const SpriteEntry* sprite =
        systemDef_->sprites->Find(KeyTreeNode::GetInt(node, key, 0, -1), KeyTreeNode::GetInt(node, key, 1, -1));
    if (!sprite) return;
    const int cell = slots_[slot].cursor;
    const Layout& l = layout_;
    // Turns the cell index back into column and row: in a grid of 5 columns, cell 7 is column 2,
    // row 1. The formula must match DrawGrid's, or the cursor leaves its cell.
    const long long x = l.posX + static_cast<long long>(cell % columns_) * (l.cellW + l.spacing);
    const long long y = l.posY + static_cast<long long>(cell / columns_) * (l.cellH + l.spacing);
    sprite->DrawAt(static_cast<float>(x), static_cast<float>(y));
}

void SelectScreen::DrawCursors(int firstSlot, int lastSlot, int side) const {
    // Keeps the loop inside the side of firstSlot: from slot 4 the last is (4 / 4 + 1) * 4 - 1 =
    // 7, however large lastSlot is. A lastSlot below firstSlot draws nothing. Callers pass
    // min(chosen, memberCount - 1), which covers the members already chosen plus the one now
    // choosing: with 1 of 3 chosen, slots 0 and 1.
    const int sideLast = (firstSlot / kSlotsPerSide + 1) * kSlotsPerSide - 1;
    for (int slot = firstSlot; slot <= std::min(lastSlot, sideLast); ++slot) DrawCursor(slot, side);
}

void SelectScreen::DrawPortrait(int slot) {
    const int side = slot / kSlotsPerSide;
    auto characterOf = [this](int s) -> Character* {
        // `resolved` is the cell whose character is shown, which on a random cell differs from the
        // cursor's cell. It can be -1, so the sign is tested before the cast to size_t.
        const int entry = slots_[s].resolved;
        return entry >= 0 && static_cast<size_t>(entry) < cells_.size() ? cells_[static_cast<size_t>(entry)].character
                                                                          : nullptr;
    };
    Character* character = characterOf(slot);
    // Without a character in the leading slot the later members' names are left out as well.
    if (!character) return;
    const Layout& l = layout_;
    if (character->sprites) {
        DrawScaled(character->sprites->Find(9000, 1), static_cast<float>(l.faceX[side]),
                   static_cast<float>(l.faceY[side]), l.faceScaleX[side], l.faceScaleY[side], l.faceFacing[side] < 0);
    }
    // A copy, because y moves down below and the layout's own position has to survive for the next
    // frame.
    FontRef name = l.name[side];
    DrawFontRefText(name, character->displayName.c_str());
    for (int next = slot + 1; next < (side + 1) * kSlotsPerSide; ++next) {
        Character* member = characterOf(next);
        // A slot without a character takes no line, so the names close up: if only slots 0 and 2
        // have one, slot 2's name sits 14 pixels under slot 0's.
        if (!member) continue;
        name.y += kNameStep;
        DrawFontRefText(name, member->displayName.c_str());
    }
}

void SelectScreen::DrawTeamMenu(int side, int treeSide, bool enemy) const {
    // `side` selects the team values shown, `treeSide` the node and fonts they are shown with, and
    // `enemy` which of the two titles appears.
    KeyTreeNode* node = Tree(treeSide == 0 ? "p1.teammenu" : "p2.teammenu");
    if (!node) return;
    const std::vector<Font*> fonts = systemDef_->FontList();
    const int left = LayoutLeft();
    DrawNodeSprite(KeyTreeNode::FindChild(node, "bg"), *systemDef_, left, 0);
    DrawNodeText(KeyTreeNode::FindChild(node, enemy ? "enemytitle" : "selftitle"), fonts, nullptr);
    KeyTreeNode* item = KeyTreeNode::FindChild(node, "item");
    int x = 0, y = 0;
    ElementPosition(item, x, y);
    const int stepY = KeyTreeNode::GetInt(item, "spacing", 1, 0);
    const int gameType = GetGameType();
    // Side 2 in the survival modes has no Turns row. UpdateTeamMenu applies the same condition;
    // the two must agree, or the highlight could sit on a row that isn't drawn.
    const int items = side == 1 && (gameType == kGameSurvival || gameType == kGameSurvivalCoop) ? 2 : 3;
    const SideMenu& team = teams_[side];
    const int iconStep = KeyTreeNode::GetInt(node, "value.spacing", 0, 0);
    for (int i = 0; i < items; ++i) {
        const int rowY = y + i * stepY;
        const FontRef* font = &layout_.teamItem[treeSide];
        if (i == team.item) {
            // The blink needs a second active font; without one the chosen row stays in
            // teamActive. With one, counter values 4 to 7 use the second font and 0 to 3 the
            // first.
            const bool blink = (frameCounter_ & kBlinkBit) && layout_.teamActive2[treeSide].font;
            font = blink ? &layout_.teamActive2[treeSide] : &layout_.teamActive[treeSide];
        }
        // Only the font's look comes from the layout; the position is replaced by the row's, in a
        // copy.
        FontRef ref = *font;
        ref.x = x;
        ref.y = rowY;
        DrawFontRefText(ref, kTeamItemNames[i]);
        if (i == kTeamSingle) continue;
        const int filled = i == kTeamSimul ? team.simul : team.turns;
        // Simul shows just its filled icons, while Turns fills up to four with empty ones: a Turns
        // count of 2 gives two filled and two empty icons, a Simul count of 2 gives two icons.
        const int icons = i == kTeamTurns ? kMaxTeamIcons : filled;
        for (int n = 0; n < icons; ++n) {
            KeyTreeNode* icon = KeyTreeNode::FindPath(node, n < filled ? "value.icon" : "value.empty.icon");
            // If the lookup hands back the menu node itself, it is skipped, so the menu node is
            // not drawn as an icon.
            if (icon != node) DrawNodeSprite(icon, *systemDef_, left + n * iconStep, i * stepY);
        }
    }
}

void SelectScreen::DrawStageLabel() const {
    const Layout& l = layout_;
    // The done font wins over the blink. Until then the two active fonts swap on each step of the
    // frame counter, much faster than the team menu's blink, and a missing second font leaves the
    // first one steady.
    const FontRef& font = stage_.done ? l.stageDone
                          : (frameCounter_ & 1) && l.stageActive2.font ? l.stageActive2
                                                                       : l.stageActive;
    DrawFontRefText(font, StageLabelText().c_str());
}

void SelectScreen::DrawNetworkChoice() const {
    const std::vector<Font*> fonts = systemDef_->FontList();
    const char* paths[2] = {"network.select.host", "network.select.client"};
    for (int choice = 0; choice < 2; ++choice) {
        KeyTreeNode* node = Tree(paths[choice]);
        if (!node) continue;
        DrawNodeSprite(KeyTreeNode::FindChild(node, "bg"), *systemDef_, LayoutLeft(), 0);
        // Both choices are drawn; only the highlighted one alternates between its active fonts,
        // the other keeps "font".
        const char* key = choice != networkChoice_ ? "font" : (frameCounter_ & kBlinkBit) ? "active.font" : "active2.font";
        DrawNodeFontText(node, fonts, key, nullptr);
    }
}

void SelectScreen::DrawNetworkWait() const {
    KeyTreeNode* node = Tree("network.select.wait");
    if (!node) return;
    DrawNodeSprite(KeyTreeNode::FindChild(node, "bg"), *systemDef_, LayoutLeft(), 0);
    DrawNodeText(node, systemDef_->FontList(), nullptr);
}

// ---- The parts each game type shows

void SelectScreen::DrawArcade() {
    DrawGrid();
    DrawCursor(0, 0);
    DrawPortrait(0);
}

void SelectScreen::DrawVersus() {
    DrawGrid();
    DrawCursor(0, 0);
    DrawCursor(kSlotsPerSide, 1);
    DrawPortrait(0);
    DrawPortrait(kSlotsPerSide);
    // The stage label appears as soon as either player has chosen, so it can be up while the other
    // is still on the grid.
    if (slots_[0].chosen || slots_[kSlotsPerSide].chosen) DrawStageLabel();
}

void SelectScreen::DrawTeamArcade() {
    DrawGrid();
    // During the team menu the member count is still open, so cursors and portrait wait. In the
    // enemy state the player's picks stay up beside side 2's menu.
    if (state_ != kSelTeamArcadeMenu) {
        DrawCursors(0, std::min(teams_[0].chosen, teams_[0].memberCount - 1), 0);
        DrawPortrait(0);
    }
    if (state_ == kSelTeamArcadeMenu) DrawTeamMenu(0, 0, false);
    if (state_ == kSelTeamArcadeEnemy) DrawTeamMenu(1, 1, true);
}

void SelectScreen::DrawTeamVersus() {
    DrawGrid();
    for (int side = 0; side < 2; ++side) {
        const SideMenu& team = teams_[side];
        // The sides advance independently: one may still be in its team menu while the other
        // already picks members. UpdateTeamMenu sets `done`.
        if (!team.done) {
            DrawTeamMenu(side, side, false);
            continue;
        }
        const int first = side * kSlotsPerSide;
        DrawCursors(first, first + std::min(team.chosen, team.memberCount - 1), side);
        DrawPortrait(first);
    }
    // `done` is needed in the test because before that memberCount doesn't yet belong to the
    // menu's choice.
    const bool anyComplete = (teams_[0].done && teams_[0].chosen >= teams_[0].memberCount) ||
                             (teams_[1].done && teams_[1].chosen >= teams_[1].memberCount);
    if (anyComplete) DrawStageLabel();
}

void SelectScreen::DrawTeamCoop() {
    DrawGrid();
    DrawCursors(0, std::min(teams_[0].chosen, teams_[0].memberCount - 1), 0);
    DrawPortrait(0);
    if (state_ == kSelTeamCoopEnemy) DrawTeamMenu(1, 1, true);
}

void SelectScreen::DrawSurvival() {
    DrawGrid();
    if (state_ != kSelSurvivalMenu) {
        DrawCursors(0, std::min(teams_[0].chosen, teams_[0].memberCount - 1), 0);
        DrawPortrait(0);
    }
    // The menu belongs to side 1 before its members are picked, and to side 2 in the enemy state,
    // where UpdateTeamMenu offers only two rows.
    if (state_ == kSelSurvivalMenu) DrawTeamMenu(0, 0, false);
    if (state_ == kSelSurvivalEnemy) DrawTeamMenu(1, 1, true);
    if (state_ == kSelSurvivalStage) DrawStageLabel();
}

void SelectScreen::DrawSurvivalCoop() {
    DrawGrid();
    DrawCursors(0, std::min(teams_[0].chosen, teams_[0].memberCount - 1), 0);
    DrawPortrait(0);
    if (state_ == kSelSurvCoopEnemy) DrawTeamMenu(1, 1, true);
    if (state_ == kSelSurvCoopStage) DrawStageLabel();
}

void SelectScreen::DrawTraining() {
    DrawGrid();
    DrawCursor(0, 0);
    if (state_ != kSelTrainingP1) {
        DrawCursor(kSlotsPerSide, 1);
        DrawPortrait(kSlotsPerSide);
    }
    // Drawn after side 2's portrait, so side 1's lies on top where they overlap.
    DrawPortrait(0);
    if (state_ == kSelTrainingStage) DrawStageLabel();
}

void SelectScreen::DrawWatch() {
    if (state_ == kSelWatchMenu1) DrawTeamMenu(0, 0, false);
    if (state_ == kSelWatchMenu2) DrawTeamMenu(1, 1, false);
    DrawGrid();
    const SideMenu& one = teams_[0];
    const SideMenu& two = teams_[1];
    if (state_ == kSelWatchMembers1) DrawCursors(0, std::min(one.chosen, one.memberCount - 1), 0);
    // This and the other >= tests depend on the order of the watch states: menu 1, members 1, menu
    // 2, members 2, stage. A state inserted elsewhere changes what is shown. From menu 2 on, side
    // 1 is complete and all its cursors stay.
    if (state_ >= kSelWatchMenu2) DrawCursors(0, one.memberCount - 1, 0);
    if (state_ == kSelWatchMembers2) {
        DrawCursors(kSlotsPerSide, kSlotsPerSide + std::min(two.chosen, two.memberCount - 1), 0);
    }
    if (state_ == kSelWatchStage) DrawCursors(kSlotsPerSide, kSlotsPerSide + two.memberCount - 1, 0);
    if (state_ != kSelWatchMenu1) DrawPortrait(0);
    if (state_ >= kSelWatchMembers2) DrawPortrait(kSlotsPerSide);
    if (state_ == kSelWatchStage) DrawStageLabel();
}

void SelectScreen::DrawNetwork() {
    if (state_ == kSelNetChoice) {
        DrawNetworkChoice();
        DrawGrid();
        return;
    }
    DrawGrid();
    DrawCursor(0, 0);
    DrawPortrait(0);
    const bool host = networkChoice_ == kNetHost;
    // Only the host sees the stage label, both while choosing the stage and while waiting.
    if (host && (state_ == kSelNetStage || state_ == kSelNetWait)) DrawStageLabel();
    if (state_ == kSelNetWait) DrawNetworkWait();
}
