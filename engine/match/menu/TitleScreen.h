// TitleScreen.h -- the title menu (mode 12): a scrolling list of twelve items laid out by
// [Title Info] of system.def.
//
// Rules:
// - Items and their modes: arcade 1, versus 2, teamarcade 3, teamversus 4, teamcoop 5,
//   survival 6, survivalcoop 7, training 8, watch 9, options 10, exit 11, network 18,
//   named by menu.itemname.<item>; only exit ("EXIT") and network ("NETWORK") have a name
//   by default. An item with an empty name is hidden and skipped by the cursor.
// - Player 1 moves with up and down (wrapping), chooses with button b only, and leaves
//   with Escape (mode 11). After [Demo Mode] title.waittime frames without any direction,
//   button or start held (when [Demo Mode] enabled is set) the title returns 19 (demo).
// - While a fade runs the title takes no input; with [Title Info] fadeout.time the chosen
//   mode comes after the fade-out.
// - The item chosen last and the scroll are kept for the next visit of the title.
// - Positions are in the 320x240 layout centred on the screen; menu.pos defaults to its
//   centre (160, 120).
#pragma once

#include "engine/platform/render/Fader.h"
#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

class Font;
class SystemDef;

class TitleScreen : public GameObject {
public:
    static constexpr int kItemCount = 12;
    static constexpr int kNameSlots = 16;  // slots 12 to 15 are always empty

    struct ItemFont {
        Font* font = nullptr;  // null: the text is not drawn
        int bank = 0;
        int alignment = 0;  // -1 right, 0 centre, other values left
    };
    struct Box {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // relative to the item's text position
    };
    struct Sound {
        bool given = false;  // the key has a group and a number; else nothing is played
        int group = -1, number = -1;
    };

    TitleScreen();  // kind 0, layer 2, priority 256
    // Keeps the current item and scroll for the next title and stops the music at once.
    ~TitleScreen() override;

    // Reads the settings of `systemDef` (kept, not owned) and starts the title music and
    // fade-in. Returns 0.
    int Load(SystemDef& systemDef);

    // One frame of player 1's input: 0 while the title runs, else the next menu mode.
    int Update(int arg) override;
    // The list in pass 2 (the screen's layer), the fader in pass 3. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    int CurrentItem() const { return current_; }
    int Scroll() const { return scroll_; }  // first visible item, counted among the named ones
    float ScrollOffset() const { return scrollOffset_; }
    uint32_t BoxColour() const { return boxColour_; }  // 0xRRGGBB grey of the box cursor
    int IdleFrames() const { return idleFrames_; }
    const std::string& ItemName(int item) const { return names_[item]; }
    const Box& BoxCursor() const { return box_; }
    bool BoxVisible() const { return boxVisible_; }

private:
    void ReadLayout();
    void ReadBox();
    void RestoreCursor();
    void StartMusic() const;
    ItemFont ReadFont(const char* key) const;
    Sound ReadSound(const char* key) const;
    void PlaySound(const Sound& sound) const;
    // The next (step 1) or previous (-1) item with a name; the same item when none.
    int NextNamedItem(int from, int step) const;
    void MoveCursor(int step);
    void KeepCursorVisible();
    void PulseBox();
    bool FadeRunning() const { return fader_->tick <= fader_->length; }
    void DrawList();
    void DrawItemText(const ItemFont& font, int y, int item) const;

    SystemDef* systemDef_ = nullptr;
    std::string names_[kNameSlots];
    int current_ = 0;
    int scroll_ = 0;
    float scrollOffset_ = 0.0f;
    bool firstDraw_ = true;
    int menuX_ = 160, menuY_ = 120;
    int spacingX_ = 0, spacingY_ = 13;
    int visibleItems_ = 5;
    int marginTop_ = 13, marginBottom_ = 13;
    int windowX_ = 0, windowY_ = 0, windowW_ = 0, windowH_ = 0;
    ItemFont itemFont_, activeFont_;
    bool boxVisible_ = true;
    Box box_;
    uint32_t boxColour_ = 0;
    int pulseTick_ = 0;
    Sound moveSound_, doneSound_, cancelSound_;
    int idleLimit_ = -1;  // frames; below 0 the demo never starts
    int idleFrames_ = 0;
    std::unique_ptr<Fader> fader_;
    int fadeOutTime_ = 0;  // frames
    int pendingResult_ = 0;
};

// The item and scroll the next title starts with back to 0 (for tests).
void ResetTitleScreenMemory();
