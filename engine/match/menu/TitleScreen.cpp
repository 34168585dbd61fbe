// TitleScreen.cpp -- the title menu's settings, cursor, idle count and fades.
#include "engine/match/menu/TitleScreen.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/Music.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kSection = "Title Info";
constexpr int kScreenLayer = 2;
// Held inputs that count as activity: directions, buttons and start (not Escape or the
// screenshot key).
constexpr uint32_t kActivityMask = 0xFF1FFF;
constexpr uint32_t kMusicSettleMs = 100;  // the pause after the title music starts

struct TitleItem {
    const char* key;
    const char* defaultName;
    int mode;
};

// The index in this table is the item number used by names_, current_ and the kept memory, and it
// is also the order of the rows on screen. Reordering the entries changes all of these together;
// the mode is what Update returns when the entry is chosen.
constexpr TitleItem kTitleItems[TitleScreen::kItemCount] = {
    {"menu.itemname.arcade", "", kMenuArcade},
    {"menu.itemname.versus", "", kMenuVersus},
    {"menu.itemname.teamarcade", "", kMenuTeamArcade},
    {"menu.itemname.teamversus", "", kMenuTeamVersus},
    {"menu.itemname.teamcoop", "", kMenuTeamCoop},
    {"menu.itemname.survival", "", kMenuSurvival},
    {"menu.itemname.survivalcoop", "", kMenuSurvivalCoop},
    {"menu.itemname.training", "", kMenuTraining},
    {"menu.itemname.watch", "", kMenuWatch},
    {"menu.itemname.options", "", kMenuOptions},
    {"menu.itemname.exit", "EXIT", kMenuExit},
    {"menu.itemname.network", "NETWORK", kMenuNetwork},
};

// The item and scroll kept between visits of the title.
struct TitleMemory {
    int item = 0;
    int scroll = 0;
};
TitleMemory memory;

// Layout values come from the file and can be huge, so sums are made in long long and held to the
// int range here instead of overflowing.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

void ResetTitleScreenMemory() { memory = TitleMemory{}; }

TitleScreen::TitleScreen() : fader_(std::make_unique<Fader>()) { SetLayer(kScreenLayer); }

// The position is stored here and read back in Load, so the old title must be destroyed before the
// next one loads, or the next starts from an older position.
TitleScreen::~TitleScreen() {
    memory.item = current_;
    memory.scroll = scroll_;
    StopMusic(0);
}

// The order matters: ReadBox measures the names with the font ReadLayout found, RestoreCursor
// needs the names and the visible count, and the window is built from the margins and spacing.
int TitleScreen::Load(SystemDef& systemDef) {
    systemDef_ = &systemDef;
    const bool demoEnabled = systemDef.GetInt("Demo Mode", "enabled", 0, 0) != 0;
    // -1 switches the demo off, both when it is not enabled and when the wait time is missing. A
    // wait time of 0 is valid and starts the demo on the first idle frame.
    idleLimit_ = demoEnabled ? systemDef.GetInt("Demo Mode", "title.waittime", 0, -1) : -1;
    idleFrames_ = 0;
    ReadLayout();
    ReadBox();
    RestoreCursor();
    windowX_ = 0;
    windowY_ = ClampToInt(static_cast<long long>(menuY_) - marginTop_);
    windowW_ = GetScreenWidth();
    // With the defaults the window starts at 120 - 13 = 107 and is 13 * 5 + 13 = 78 high, so it
    // ends at 185, where the sixth row would begin.
    windowH_ = ClampToInt(static_cast<long long>(spacingY_) * visibleItems_ + marginBottom_);
    scrollOffset_ = static_cast<float>(scroll_) * static_cast<float>(spacingY_);
    // Makes the first Draw jump straight to the restored scroll instead of easing towards it.
    firstDraw_ = true;
    StartMusic();
    const int fadeIn = systemDef.GetInt(kSection, "fadein.time", 0, 0);
    if (fadeIn != 0) fader_->FadeIn(fadeIn);
    fadeOutTime_ = systemDef.GetInt(kSection, "fadeout.time", 0, 0);
    return 0;
}

void TitleScreen::ReadLayout() {
    const SystemDef& def = *systemDef_;
    menuX_ = def.GetInt(kSection, "menu.pos", 0, 160);
    menuY_ = def.GetInt(kSection, "menu.pos", 1, 120);
    spacingX_ = def.GetInt(kSection, "menu.item.spacing", 0, 0);
    spacingY_ = def.GetInt(kSection, "menu.item.spacing", 1, 13);
    for (int i = 0; i < kItemCount; ++i) names_[i] = def.GetString(kSection, kTitleItems[i].key, 0, kTitleItems[i].defaultName);
    visibleItems_ = def.GetInt(kSection, "menu.window.visibleitems", 0, 5);
    // Both margins fall back to the row spacing, so spacingY_ must already be read.
    marginTop_ = def.GetInt(kSection, "menu.window.margins.y", 0, spacingY_);
    marginBottom_ = def.GetInt(kSection, "menu.window.margins.y", 1, spacingY_);
    moveSound_ = ReadSound("cursor.move.snd");
    doneSound_ = ReadSound("cursor.done.snd");
    cancelSound_ = ReadSound("cancel.snd");
    itemFont_ = ReadFont("menu.item.font");
    activeFont_ = ReadFont("menu.item.active.font");
}

// Font numbers count from 1 and the list from 0: "3, 0, 1" takes fonts[2], bank 0, left aligned. A
// missing key gives number 0, which like any number past the list leaves the font null.
TitleScreen::ItemFont TitleScreen::ReadFont(const char* key) const {
    ItemFont font;
    const int number = systemDef_->GetInt(kSection, key, 0, 0);
    const std::vector<Font*> fonts = systemDef_->FontList();
    if (number >= 1 && static_cast<size_t>(number) <= fonts.size()) font.font = fonts[static_cast<size_t>(number - 1)];
    font.bank = systemDef_->GetInt(kSection, key, 1, 0);
    font.alignment = systemDef_->GetInt(kSection, key, 2, 0);
    return font;
}

TitleScreen::Sound TitleScreen::ReadSound(const char* key) const {
    return {systemDef_->Has(kSection, key, 1), systemDef_->GetInt(kSection, key, 0, -1),
            systemDef_->GetInt(kSection, key, 1, -1)};
}

// Relies on itemFont_, names_ and spacingY_ from ReadLayout. A hidden box returns early and keeps
// its old coordinates, which DrawList does not use then.
void TitleScreen::ReadBox() {
    const SystemDef& def = *systemDef_;
    boxVisible_ = def.GetInt(kSection, "menu.boxcursor.visible", 0, 1) != 0;
    if (!boxVisible_) return;
    // Having the first coordinate is enough to use the key; each of the other three falls back to
    // its own default when absent.
    if (def.Has(kSection, "menu.boxcursor.coords", 0)) {
        box_ = {def.GetInt(kSection, "menu.boxcursor.coords", 0, 0), def.GetInt(kSection, "menu.boxcursor.coords", 1, -10),
                def.GetInt(kSection, "menu.boxcursor.coords", 2, GetScreenWidth()),
                def.GetInt(kSection, "menu.boxcursor.coords", 3, 2)};
    } else if (itemFont_.font) {
        // Without coordinates the box is fitted to the widest name, centred on the text position.
        // A widest name of 81 with spacing 13 gives x from 1 - 40 = -39 to 40 and y from -13 to 2.
        int widest = 0;
        for (const std::string& name : names_) widest = std::max(widest, itemFont_.font->TextWidth(name.c_str()));
        box_ = {1 - widest / 2, ClampToInt(-static_cast<long long>(spacingY_)), widest / 2, 2};
    }
}

// The kept item may have no name under these settings, as item 0 on a first visit may not, so the
// cursor then moves on to the next named one. The kept scroll is corrected last, against the final
// item.
void TitleScreen::RestoreCursor() {
    current_ = std::clamp(memory.item, 0, kItemCount - 1);
    scroll_ = memory.scroll;
    if (names_[current_].empty()) current_ = NextNamedItem(current_, 1);
    KeepCursorVisible();
}

// Music that is not named or not found just leaves the title without it; Load still succeeds.
void TitleScreen::StartMusic() const {
    const std::string music = systemDef_->GetString("Music", "title.bgm", 0, "");
    if (music.empty()) return;
    std::string found;
    if (!FindDataFile(found, "", music)) return;
    const bool loop = systemDef_->GetInt("Music", "title.bgm.loop", 1, 1) != 0;
    PlayMusic(found, loop ? -1 : 1, 0);
    GetMixer().Delay(kMusicSettleMs);
}

void TitleScreen::PlaySound(const Sound& sound) const {
    if (!sound.given || !systemDef_ || !systemDef_->sounds) return;
    systemDef_->sounds->Play(0, sound.group, sound.number, -1, 0, 0.0f);
}

// Adding kItemCount before the remainder keeps the index from going negative: from 0 with step -1
// it is (0 - 1 + 12) % 12 = 11. The twelfth try is `from` itself, so a single named item finds
// itself.
int TitleScreen::NextNamedItem(int from, int step) const {
    int item = from;
    for (int n = 0; n < kItemCount; ++n) {
        item = (item + step + kItemCount) % kItemCount;
        if (!names_[item].empty()) return item;
    }
    return from;  // no item has a name
}

// Works in rows of named items, not item numbers, because hidden items take up no row. With 5
// visible rows and scroll 0, a cursor with 5 named items before it is just outside, so the scroll
// becomes 5 - 5 + 1 = 1.
void TitleScreen::KeepCursorVisible() {
    int before = 0;
    for (int i = 0; i < current_; ++i) before += names_[i].empty() ? 0 : 1;
    if (before < scroll_) scroll_ = before;
    if (static_cast<long long>(before) >= static_cast<long long>(scroll_) + visibleItems_) {
        scroll_ = ClampToInt(static_cast<long long>(before) - visibleItems_ + 1);
    }
}

// The move sound plays even if the only named item leaves the cursor where it was.
void TitleScreen::MoveCursor(int step) {
    current_ = NextNamedItem(current_, step);
    KeepCursorVisible();
    PlaySound(moveSound_);
}

// The brightness is a triangle wave over 64 frames: p climbs from 0 to 31, then bit 32 mirrors it
// back to 0, so the grey level runs between 16 and 47. Tick 40 gives 63 - 40 = 23, level 39,
// colour 0x272727.
void TitleScreen::PulseBox() {
    int p = pulseTick_ & 63;
    if (pulseTick_ & 32) p = 63 - p;
    const uint32_t level = static_cast<uint32_t>(p + 16);
    boxColour_ = level << 16 | level << 8 | level;
    pulseTick_ = (pulseTick_ + 1) & INT_MAX;
}

int TitleScreen::Update(int) {
    fader_->Update(0);
    if (FadeRunning()) return 0;
    // Reached only when no fade is running, so a stored result is returned after its fade-out has
    // ended and before new input can change it.
    if (pendingResult_ != 0) return pendingResult_;
    const InputState& input = GetInputManager().State(0);
    const uint32_t held = input.RemapFacingBits(input.current);
    const uint32_t pressed = input.RemapFacingBits(input.pressed);
    // Uses the held bits, not the newly pressed ones, so keeping a button down holds the demo off.
    if (held & kActivityMask) idleFrames_ = 0;
    else if (idleFrames_ < INT_MAX) ++idleFrames_;
    // The demo is only the starting value; the checks below can replace it. Escape does not count
    // as activity, so it can arrive on the very frame the demo is due, and then it wins.
    int result = idleLimit_ >= 0 && idleFrames_ > idleLimit_ ? kMenuDemo : 0;
    // Movement comes before the choice, so pressing down and b in the same frame picks the item
    // just moved to.
    if (pressed & kInputDown) MoveCursor(1);
    if (pressed & kInputUp) MoveCursor(-1);
    // With every name empty nothing is offered: only Escape leaves.
    if ((pressed & kInputB) && !names_[current_].empty()) {
        PlaySound(doneSound_);
        result = kTitleItems[current_].mode;
    }
    // Tested last so that Escape overrides an item chosen in the same frame.
    if (pressed & kInputEscape) {
        PlaySound(cancelSound_);
        result = kMenuExit;
    }
    PulseBox();
    // The result is parked until the fade-out is over; with no fade time it is returned at once.
    if (result != 0 && fadeOutTime_ != 0) {
        fader_->FadeOut(fadeOutTime_);
        pendingResult_ = result;
        return 0;
    }
    return result;
}
