// VersusScreen.cpp -- the versus screen's layout, timing, input and drawing.
#include "engine/match/menu/VersusScreen.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/elements/KeyTreeNode.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/sprites/SpriteEntry.h"
#include "engine/platform/system/GameType.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr const char* kSection = "VS Screen";
constexpr int kScreenLayer = 2;
constexpr int kPassLayer0 = 2;      // layerno 0
constexpr int kPassOtherLayer = 3;  // any other layerno
constexpr uint32_t kLeaveEarlyMask = 0x3FF;  // directions and buttons
constexpr int kPortraitGroup = 9000;
constexpr int kPortraitImage = 1;

// Negative layer numbers also land in the later pass, since only 0 is told apart.
int PassOf(int layerNo) { return layerNo == 0 ? kPassLayer0 : kPassOtherLayer; }

// `a` - `b` held to the int range (both come from the file).
int Difference(int a, int b) {
    // The subtraction is done in long long because, for example, INT_MIN - 1 would overflow an int
    // before it could be clamped.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, INT_MIN, INT_MAX));
}

}  // namespace

// Looks up the selected characters once, so the selection and team setups must be final before
// this screen is made. Side 1 starts at slot kSlotsPerSide; a negative selection is skipped and
// leaves its slot untouched.
VersusScreen::VersusScreen() : fader_(std::make_unique<Fader>()) {
    SetLayer(kScreenLayer);
    SelectDef& select = GetSelectDef();
    for (int side = 0; side < 2; ++side) {
        const TeamSetup& team = GetTeamSetup(side + 1);
        // A turns team shows only its first member here, which matches the single name DrawNames
        // writes for it.
        const int members = team.mode == kTeamTurns ? 1 : SideMemberCount(side + 1);
        for (int i = 0; i < members; ++i) {
            const int slot = side * kSlotsPerSide + i;
            const int entry = GetSelectedCharacter(slot);
            if (entry >= 0) characters_[slot] = select.GetCharacter(entry);
        }
    }
}

VersusScreen::~VersusScreen() { StopMusic(0); }

// A null `systemDef` is accepted: nothing is read, Draw shows nothing and Update goes on to the
// fight at once. Layout and time come from the VS tree, the fade times from the key map; lines of
// this section are stored in both.
int VersusScreen::Load(SystemDef* systemDef, BackgroundSet* background, bool demo) {
    systemDef_ = systemDef;
    background_ = background;
    demo_ = demo;
    if (!systemDef_) return 0;
    ReadSide(sides_[0], "p1");
    ReadSide(sides_[1], "p2");
    time_ = KeyTreeNode::GetInt(&systemDef_->vsTree, "time", 0, 150);
    StartMusic();
    const int fadeIn = systemDef_->GetInt(kSection, "fadein.time", 0, 0);
    if (fadeIn != 0) fader_->FadeIn(fadeIn);
    fadeOutTime_ = systemDef_->GetInt(kSection, "fadeout.time", 0, 0);
    return 0;
}

void VersusScreen::ReadSide(Side& side, const char* prefix) {
    KeyTreeNode* tree = &systemDef_->vsTree;
    const std::string p(prefix);
    // At width 640 the shift added to x is 160 - 320 = -160, so an x of 160 in the file becomes 0,
    // the centre.
    const int w = GetScreenWidth();
    // x from the screen centre: value + (w - 320) / 2 - w / 2.
    side.x = KeyTreeNode::GetFloat(tree, (p + ".pos").c_str(), 0, 0.0f) + static_cast<float>((w - 320) / 2 - w / 2);
    // Unlike x, y is kept as written in the file.
    side.y = KeyTreeNode::GetFloat(tree, (p + ".pos").c_str(), 1, 0.0f);
    side.scaleX = KeyTreeNode::GetFloat(tree, (p + ".scale").c_str(), 0, 1.0f);
    side.scaleY = KeyTreeNode::GetFloat(tree, (p + ".scale").c_str(), 1, 1.0f);
    side.facing = KeyTreeNode::GetInt(tree, (p + ".facing").c_str(), 0, 0);
    side.portraitLayer = KeyTreeNode::GetInt(tree, (p + ".layerno").c_str(), 0, 0);
    LoadFontRef(side.name, (p + ".name").c_str());
    side.nameLayer = KeyTreeNode::GetInt(tree, (p + ".name.layerno").c_str(), 0, 0);
}

// Starts from a fresh FontRef so nothing of an earlier layout stays. Font numbers count from 1; a
// missing number reads as -1, and it or any number past the list leaves the font at its default.
void VersusScreen::LoadFontRef(FontRef& ref, const char* key) const {
    ref = FontRef{};
    if (!systemDef_) return;
    KeyTreeNode* tree = &systemDef_->vsTree;
    const std::string k(key);
    ref.x = KeyTreeNode::GetInt(tree, (k + ".pos").c_str(), 0, 0);
    ref.y = KeyTreeNode::GetInt(tree, (k + ".pos").c_str(), 1, 0);
    ref.fontNumber = KeyTreeNode::GetInt(tree, (k + ".font").c_str(), 0, -1);
    ref.bank = KeyTreeNode::GetInt(tree, (k + ".font").c_str(), 1, 0);
    ref.alignment = KeyTreeNode::GetInt(tree, (k + ".font").c_str(), 2, 0);
    const std::vector<Font*> fonts = systemDef_->FontList();
    if (ref.fontNumber >= 1 && static_cast<size_t>(ref.fontNumber) <= fonts.size()) {
        ref.font = fonts[static_cast<size_t>(ref.fontNumber - 1)];
    }
}

// Uses systemDef_ unchecked, so it may only be called once Load has made sure there is one. Music
// that is not named or not found is skipped without failing the load.
void VersusScreen::StartMusic() const {
    const std::string music = systemDef_->GetString("Music", "vs.bgm", 0, "");
    if (music.empty()) return;
    std::string found;
    if (!FindDataFile(found, "", music)) return;
    const bool loop = systemDef_->GetInt("Music", "vs.bgm.loop", 1, 1) != 0;
    PlayMusic(found, loop ? -1 : 1, 0);
}

int VersusScreen::EscapeMode() const { return demo_ ? kMenuTitle : ReturnModeFor(GetGameType()); }

// The screen ends in one of two ways: the time runs out and the fight follows, or player 1 leaves
// early and the stored mode is returned after a fade-out. The fader advances first, so the checks
// below see its state for this frame.
int VersusScreen::Update(int) {
    fader_->Update(0);
    if (!systemDef_) return kMenuFight;
    // The timed fade-out begins early enough to fit into the screen's time: with time 150 and a
    // fade of 20 it starts at frame 130, and the fight follows once the count is past 150.
    const int fadeOutStart = Difference(time_, fadeOutTime_);
    if (frames_ == fadeOutStart) fader_->FadeOut(fadeOutTime_);
    if (leaving_ && FaderFinished()) return storedResult_;
    // Input counts only between the fades; a press during the fade-in or from the start of the
    // timed fade-out is ignored.
    if (!leaving_ && FaderFinished() && frames_ < fadeOutStart) {
        const InputState& input = GetInputManager().State(0);
        const uint32_t pressed = input.RemapFacingBits(input.pressed);
        int result = 0;
        if (pressed & kLeaveEarlyMask) result = demo_ ? kMenuTitle : kMenuFight;
        // Comes after the button test so that Escape wins when both are pressed in one frame.
        if (pressed & kInputEscape) result = EscapeMode();
        if (result != 0) {
            // The mode is kept for a later call, because the check that returns it has already
            // been passed in this one.
            storedResult_ = result;
            fader_->FadeOut(fadeOutTime_);
            leaving_ = true;
        }
    } else if (frames_ > time_) {
        return kMenuFight;
    }
    // Stops at INT_MAX so the count cannot overflow.
    if (frames_ < INT_MAX) ++frames_;
    return 0;
}

// Runs for each pass and draws only the parts whose layer belongs to it. Portraits come before
// names, so a name in the same pass lies over them, and the fader comes last to cover both.
int VersusScreen::Draw(SDL_Surface* target, int pass) {
    if (!systemDef_) return 0;
    RenderState saved;
    SaveRenderState(saved);
    SetMaskMode(true);
    SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
    SetBlendMode(kBlendCopy, 0, 0);
    const TeamSetup& team1 = GetTeamSetup(1);
    const TeamSetup& team2 = GetTeamSetup(2);
    if (pass == PassOf(sides_[0].portraitLayer)) DrawPortrait(sides_[0], characters_[0]);
    if (pass == PassOf(sides_[1].portraitLayer)) DrawPortrait(sides_[1], characters_[kSlotsPerSide]);
    if (pass == PassOf(sides_[0].nameLayer)) DrawNames(sides_[0], 0, team1.mode == kTeamTurns);
    if (pass == PassOf(sides_[1].nameLayer)) DrawNames(sides_[1], kSlotsPerSide, team2.mode == kTeamTurns);
    RestoreRenderState(saved);
    fader_->Draw(target, pass);
    return 0;
}

// A slot without a character, or a character without sprites or this portrait, is simply left
// blank.
void VersusScreen::DrawPortrait(const Side& side, const Character* character) const {
    if (!character || !character->sprites) return;
    SpriteEntry* portrait = character->sprites->Find(kPortraitGroup, kPortraitImage);
    if (!portrait) return;
    // The scale and flip are written into the character's own sprite entry, so they are saved here
    // and put back after drawing; otherwise other uses of that sprite would inherit this screen's
    // layout.
    const float scaleX = portrait->scaleX, scaleY = portrait->scaleY;
    const uint8_t flipH = portrait->flipH;
    portrait->scaleX = side.scaleX;
    portrait->scaleY = side.scaleY;
    // Only a negative facing mirrors the portrait; the default 0 leaves it unflipped.
    portrait->flipH = side.facing < 0 ? 1 : 0;
    portrait->DrawAt(side.x, side.y);
    portrait->scaleX = scaleX;
    portrait->scaleY = scaleY;
    portrait->flipH = flipH;
}

// Empty slots are skipped without moving the text down, so names in the first and third slots
// appear directly below each other, one kNameSpacing apart.
void VersusScreen::DrawNames(const Side& side, int firstSlot, bool turns) const {
    FontRef ref = side.name;  // moved down per name; the layout keeps its own
    const int slots = turns ? 1 : kSlotsPerSide;
    for (int i = 0; i < slots; ++i) {
        const Character* character = characters_[firstSlot + i];
        if (!character) continue;
        DrawFontRefText(ref, character->displayName.c_str());
        // Added in long long and capped, because the starting y comes from the file and may
        // already be near INT_MAX.
        ref.y = static_cast<int>(std::min<long long>(static_cast<long long>(ref.y) + kNameSpacing, INT_MAX));
    }
}
