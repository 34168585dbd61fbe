// VersusScreen.h -- the versus screen (mode 13): both sides' big portraits and names over
// the VersusBG background for a fixed time before the match.
//
// Rules:
// - Layout from [VS Screen] of system.def, read from the VS tree, except fadein.time and
//   fadeout.time, which come from the key map. Positions are in the 320x240 layout
//   centred on the screen.
// - The portrait is sprite 9000,1 of the first member of each side; the names are the
//   display names of the side's members, 14 pixels apart (a Turns side shows only its
//   first member's). layerno 0 draws in pass 2, any other value in pass 3.
// - After `time` frames the screen returns 14 (the fight), with the fade-out ending on
//   it. A direction or button of player 1 (once no fade runs) leaves early with 14;
//   Escape goes back to the select mode of the game type. In a demo both return 12.
// - Without a system definition the screen ends at once with 14.
#pragma once

#include "engine/platform/render/Fader.h"
#include "engine/platform/sprites/FontRef.h"
#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <memory>

class BackgroundSet;
class Character;
class KeyTreeNode;
class SystemDef;

class VersusScreen : public GameObject {
public:
    static constexpr int kSlots = 16;  // 0..3 side 1, 4..7 side 2
    static constexpr int kNameSpacing = 14;  // pixels between two names of a side

    struct Side {
        float x = 0.0f, y = 0.0f;  // portrait position; x from the screen centre
        float scaleX = 1.0f, scaleY = 1.0f;
        int facing = 0;            // mirrored when negative
        int portraitLayer = 0;     // p<n>.layerno
        FontRef name;              // p<n>.name font reference
        int nameLayer = 0;         // p<n>.name.layerno
    };

    // Fills the character slots from the selection tables (kind 0, layer 2, priority 256).
    VersusScreen();
    // Stops the music at once.
    ~VersusScreen() override;

    // Reads the [VS Screen] layout of `systemDef` (kept, not owned; null ends the screen
    // at once), starts the music and the fade-in. `background` is the VersusBG set,
    // which the scene owns. Returns 0.
    int Load(SystemDef* systemDef, BackgroundSet* background, bool demo);
    // Fills `ref` from "<key>.pos" (x, y; default 0, 0) and "<key>.font" (number, bank,
    // alignment; default -1, 0, 0) of the VS tree; the font is the system definition's
    // font of that number, none outside 1..number of fonts.
    void LoadFontRef(FontRef& ref, const char* key) const;

    // 0 while the screen runs, else the next menu mode.
    int Update(int arg) override;
    // The portraits and names in their passes, the fader above them. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    Character* SlotCharacter(int slot) const { return slot >= 0 && slot < kSlots ? characters_[slot] : nullptr; }
    const Side& SideLayout(int side) const { return sides_[side == 2 ? 1 : 0]; }
    int Time() const { return time_; }
    int FrameCount() const { return frames_; }
    bool Leaving() const { return leaving_; }
    const Fader& GetFader() const { return *fader_; }
    BackgroundSet* Background() const { return background_; }  // the scene's VersusBG set

private:
    void ReadSide(Side& side, const char* prefix);
    void StartMusic() const;
    bool FaderFinished() const { return fader_->tick > fader_->length; }
    // The mode Escape returns to.
    int EscapeMode() const;
    void DrawPortrait(const Side& side, const Character* character) const;
    void DrawNames(const Side& side, int firstSlot, bool turns) const;

    SystemDef* systemDef_ = nullptr;
    BackgroundSet* background_ = nullptr;
    bool demo_ = false;
    Character* characters_[kSlots] = {};  // the select definition's; not owned
    Side sides_[2];
    int time_ = 150;    // frames before the match starts
    int frames_ = 0;    // frames since the start
    bool leaving_ = false;
    int storedResult_ = 0;
    std::unique_ptr<Fader> fader_;
    int fadeOutTime_ = 0;  // frames
};
