// FightScreen.h -- the fight screen definition ("fight.def"): its section trees and the
// resources the fight screen and the match draw and play.
//
// Reading rules:
// - The file is read whole from the file system (not from a character's archive), cut
//   into lines (';' starts a comment, also inside quotes; blanks at both ends of a line
//   are not part of it; CR or LF ends a line; a Shift-JIS pair stays whole) and each line
//   is routed by the section it stands in (FightScreenSection).
// - Sections of kinds 2 to 15 are key trees (KeyTreeNode): their lines keep their dotted
//   keys, `text` keys keep the whole rest of the line. Every other section keeps plain
//   "key = value, value" lines under "section@key" (a value with a blank inside must be
//   quoted). "Begin Action" sections go to the animation set, which exists only once
//   [Files] sff has been read.
// - [Files] names the resources (looked up against the path of the definition): sff (read
//   as soon as the key is read), snd, common.snd, fightfx.sff, fightfx.air and font1 to
//   font19. A resource that is not found is empty or null.
// - A missing or unreadable file gives an empty fight screen: empty trees, no resources.
//   Nothing is reported.
#pragma once

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// What a section header of fight.def selects; the tree of kind k is tree k - 2.
enum FightScreenSection : int {
    kFightSectionPlain = 0,       // any other section, [Files] among them
    kFightSectionAnimation = 1,   // "Begin Action n"
    kFightSectionLifebar = 2,
    kFightSectionSimulLifebar = 3,
    kFightSectionTurnsLifebar = 4,
    kFightSectionPowerbar = 5,
    kFightSectionFace = 6,
    kFightSectionSimulFace = 7,
    kFightSectionTurnsFace = 8,
    kFightSectionName = 9,
    kFightSectionSimulName = 10,
    kFightSectionTurnsName = 11,
    kFightSectionTime = 12,
    kFightSectionCombo = 13,
    kFightSectionRound = 14,
    kFightSectionWinIcon = 15,   // read into its tree; nothing draws it
    kFightSectionCount = 16,
};

inline constexpr int kFightFirstTreeSection = kFightSectionLifebar;
inline constexpr int kFightTreeCount = kFightSectionCount - kFightFirstTreeSection;  // 14

struct FightScreenSectionInfo {
    int kind;
    const char* header;  // compared without regard to case; null: not chosen by name
};

// One row per kind, row i describing kind i.
inline constexpr FightScreenSectionInfo kFightScreenSections[] = {
    {kFightSectionPlain, nullptr},
    {kFightSectionAnimation, nullptr},
    {kFightSectionLifebar, "Lifebar"},
    {kFightSectionSimulLifebar, "Simul Lifebar"},
    {kFightSectionTurnsLifebar, "Turns Lifebar"},
    {kFightSectionPowerbar, "Powerbar"},
    {kFightSectionFace, "Face"},
    {kFightSectionSimulFace, "Simul Face"},
    {kFightSectionTurnsFace, "Turns Face"},
    {kFightSectionName, "Name"},
    {kFightSectionSimulName, "Simul Name"},
    {kFightSectionTurnsName, "Turns Name"},
    {kFightSectionTime, "Time"},
    {kFightSectionCombo, "Combo"},
    {kFightSectionRound, "Round"},
    {kFightSectionWinIcon, "WinIcon"},
};

constexpr bool FightScreenSectionsInOrder() {
    for (int i = 0; i < kFightSectionCount; ++i) {
        if (kFightScreenSections[i].kind != i) return false;
    }
    return sizeof kFightScreenSections / sizeof kFightScreenSections[0] == kFightSectionCount;
}
static_assert(FightScreenSectionsInOrder(), "kFightScreenSections: row i must describe kind i");

// Font numbers of [Files]: font1 to font19.
inline constexpr int kFightScreenFontCount = 19;

class FightScreen : public TextParser {
public:
    // An empty fight screen: fourteen empty trees and no resources.
    FightScreen();
    ~FightScreen() override;
    FightScreen(const FightScreen&) = delete;
    FightScreen& operator=(const FightScreen&) = delete;

    // Forgets what was read before, then reads and parses the file at `filePath` and loads
    // its [Files] resources. Always 0; a file that cannot be read leaves the screen empty.
    int Load(const std::string& filePath);
    // Cuts `length` bytes of text into lines and hands each non-empty one to ParseLine.
    void SplitLines(const char* data, size_t length);
    // A section header selects the section kind; any other line goes to AddKeyLine.
    // Always 0.
    int ParseLine(const std::string& line) override;
    // Loads the [Files] resources, looked up against `filePath`.
    void LoadFiles(const std::string& filePath);
    // Deletes the fourteen trees (Tree then gives null until the next Load).
    void FreeSectionTrees();

    // The tree of section kind `kind` (2 to 15); null for any other kind. Trees live as
    // long as the fight screen; elements add lines to them.
    KeyTreeNode* Tree(int kind) const;
    // Value `index` of the key at `path` in the tree of `kind`, read as atoi does, or
    // `fallback` (the [Round] and [Time] keys the match reads).
    int TreeInt(int kind, const char* path, int fallback) const;
    // Font number n (1 to 19); null for a number outside that range, a font the file does
    // not name or whose file is not found.
    Font* FontNumber(int n) const;

    // The section kind of the lines being read.
    int SectionKind() const { return sectionKind_; }

    std::unique_ptr<SpriteArchive> sprites;             // [Files] sff
    std::unique_ptr<AnimationSet> animations;           // the Begin Action sections, over `sprites`
    std::unique_ptr<SoundArchive> sounds;               // [Files] snd
    std::unique_ptr<SoundArchive> commonSounds;         // [Files] common.snd
    std::unique_ptr<SpriteArchive> fightFxSprites;      // [Files] fightfx.sff
    std::unique_ptr<AnimationSet> fightFxAnimations;    // [Files] fightfx.air, over fightFxSprites
    std::vector<std::unique_ptr<Font>> fonts;           // entry i is font number i + 1

private:
    void Reset();
    void SectionKindOf(const std::string& header, const std::string& line);
    void AddKeyLine(const std::string& line);
    void AddPlainKey(const std::string& line);
    void LoadSpritesOnce();
    std::unique_ptr<SoundArchive> LoadSounds(const std::string& filePath, const char* key) const;
    void LoadFightFx(const std::string& filePath);
    void LoadFonts(const std::string& filePath);
    // The file [Files] `key` names, found against `filePath`; false when the key is
    // missing or the file is not found.
    bool FindFile(const std::string& filePath, const char* key, std::string& found) const;

    std::array<std::unique_ptr<KeyTreeNode>, kFightTreeCount> trees_;
    int sectionKind_ = kFightSectionPlain;
    std::string currentSection_;
    std::string currentKey_;
    std::string triedSpriteName_;  // the [Files] sff value already looked up
};
