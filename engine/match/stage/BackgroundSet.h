// BackgroundSet.h -- a layered background read from a definition file: a match's stage,
// and the backgrounds of the menu screens and storyboard scenes.
//
// Sections whose name begins with the element prefix are elements ("BG" for a stage,
// also "bg 5"; named "BG 000", "BG 001" in file order); "<prefix>def" holds the sprite
// file, "<prefix>CtrlDef" and "<prefix>Ctrl" the background controllers, and
// "[Begin Action n]" the animations of anim elements. Every other key line is kept as a
// "section@key" value for the other readers of a stage (Info, Camera, PlayerInfo,
// StageInfo, Shadow, Reflection, Music, Script). The sprite file of a def section is
// loaded when the section ends: the last of its "spr" values that loads.
//
// Files from a network peer: a stage read by LoadStageFromStreams looks its sprite file
// and music up only by relative names without "..", inside the base directory.
#pragma once

#include "engine/actors/effects/PalFX.h"
#include "engine/match/stage/BackgroundMatch.h"
#include "engine/match/stage/BgSource.h"
#include "engine/match/stage/BgElement.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/files/TextParser.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

// Build flags.
constexpr int kBgReadAnimations = 1;
constexpr int kBgReadControllers = 2;
constexpr int kBgLoadSprites = 4;
constexpr int kBgBuildAll = 7;

// Bounds on what one file can make (a real stage uses a few dozen of each).
constexpr int kBgMaxElements = 1024;
constexpr int kBgMaxCtrlDefs = 256;
constexpr int kBgMaxCtrls = 4096;

class BackgroundSet : public GameObject, public TextParser {
public:
    // Kind 0, layer 1, priority 64.
    BackgroundSet();
    ~BackgroundSet() override;

    // Clears the set and reads `path` with `prefix` choosing the element sections.
    // `sprites` and `animations` are used, not owned (either may be null). Returns Build
    // when `flags` is non-zero, else 0 (only the values are read).
    int Load(const std::string& path, const std::string& prefix, SpriteArchive* sprites,
             AnimationSet* animations, int flags);
    // Load from a text already split: only the sections of `prefix` are read (its
    // elements, controllers and def section), so several sets can be built from one
    // source at the cost of what each uses. The values of other sections are not kept,
    // and "Begin Action" sections are not read: anim elements play `animations`.
    int LoadFromSource(const BgSource& source, const std::string& prefix, SpriteArchive* sprites,
                       AnimationSet* animations, int flags);
    // Load with the prefix "BG" and no archive or animation set.
    int LoadStage(const std::string& path, int flags);
    // Clears, reads the sprite archive (all images, owned) from `spriteStream` and the
    // definition lines from `definitionStream` (either may be null) with the prefix
    // "BG", and returns Build. Neither stream is closed. For stages a peer sent.
    int LoadStageFromStreams(SDL_RWops* definitionStream, SDL_RWops* spriteStream, int flags);

    // Builds elements, shadow and clear colour from the values read. Returns 0, or -1
    // (with a message) when the def section has no "spr" and no sprite archive is set.
    int Build();

    // One tick: the palette effect, the controllers, the elements. Returns 0.
    int Update(int arg) override;
    // Pass 0 the clear colour, pass 1 the back elements, pass 3 the front ones. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;
    int ParseLine(const std::string& line) override;

    // The stage camera follow, once per match tick (the Camera position).
    void UpdateCamera();
    // Camera position := Camera startx, starty.
    void ResetCamera();
    // StageInfo zoffset, plus the y of the element that zoffsetlink names, plus
    // (screen height - 240) / 2.
    float GetZOffset() const;
    // Plays Music bgmusic, looping for ever, when it is given and found.
    void PlayStageMusic() const;

    // Frees elements, controllers, and the archive and animation set when owned; forgets
    // every value.
    void Clear();

    // True for a name a peer may give: not empty, relative (no leading separator, no
    // drive letter) and without a ".." component.
    static bool IsSafePeerName(const std::string& name);

    SpriteArchive* sprites = nullptr;
    bool ownsSprites = false;
    AnimationSet* animations = nullptr;
    bool ownsAnimations = false;
    int buildFlags = kBgBuildAll;

    std::string elementPrefix;      // prefix and a blank
    std::string defSection;         // prefix and "def"
    std::string ctrlDefSection;     // prefix and "CtrlDef"
    std::string ctrlSection;        // prefix and "Ctrl"
    int elementSectionCount = 0;

    std::vector<BgElement> elements;  // in section order
    std::vector<BgCtrlDef> ctrlDefs;

    float shadowYScale = 0.4f;
    int shadowColor = 0;  // 0xRRGGBB
    int shadowIntensity = 128;
    bool shadowHasFadeRange = false;
    int shadowFadeRange[2] = {100, 200};

    bool clearEnabled = false;
    int clearColor = 0;  // 0xRRGGBB

    PalFX palFx;          // the stage's palette effect (BGPALFX, ALLPALFX)
    bool darken = false;  // the continue or win screen shows

    bool fromPeer = false;             // read from streams a network peer sent
    int spriteFilesRead = 0;           // sprite files loaded for "spr" values since Clear
    BackgroundMatch* match = nullptr;  // the running match of this stage; not owned

private:
    enum ParseMode { kModeKeys = 0, kModeAnimation = 1, kModeCtrlDef = 2, kModeCtrl = 3 };

    void SetPrefix(const std::string& prefix);
    void ReadSourceLines(const BgSource& source, size_t section);
    void SkipSourceSections(const BgSource& source, size_t from, size_t to);
    void ParseSection(const std::string& name, const std::string& line);
    void ParseBeginAction(const std::string& name, const std::string& line);
    void ParseKeyLine(const std::string& key, Values values);
    void ParseCtrlDefLine(const std::string& key, const Values& values);
    void ParseCtrlLine(const std::string& key, const Values& values);
    bool LoadSpriteFile(const std::string& name);
    void LoadPendingSprites();
    void AdoptSprites(std::unique_ptr<SpriteArchive> archive);
    void ApplyCtrl(const BgCtrl& ctrl);
    void UpdateElement(BgElement& element);
    void DrawElement(BgElement& element);
    void DrawByType(BgElement& element);
    SpriteEntry* RecolourSprite(const BgElement& element) const;

    int mode_ = kModeKeys;
    std::string section_;
    BgCtrlDef* currentDef_ = nullptr;
    BgCtrl* currentCtrl_ = nullptr;
    int ctrlTotal_ = 0;
    // The "spr" values of the def section being read, in file order; loaded when the
    // section ends.
    std::vector<std::string> pendingSprites_;
};
