// SystemDef.h -- the screen pack ("system.def"): the menus' sprites, sounds and fonts,
// the settings of every menu screen, and the select definition it names.
//
// Reading rules:
// - Key lines are tokenized as character definition lines (DefLexer): unquoted words are
//   lower-cased, quoted text keeps its case. Each "key = value, value" line is stored
//   under "section@key" (section as written), replacing an earlier line of that key; a
//   key line without "=" prints a message and stores nothing.
// - Lines of "[Select Info]" and "[VS Screen]" (exactly that case) also go into the select
//   and VS trees; "[Win Screen]", "[Survival Results Screen]" and "[Continue Screen]" (any
//   case) go into their own trees only, so their keys are not in the map.
// - "[Begin Action" sections are skipped.
// - Required: [Info] name, [Files] spr, select and fight. The sprite file, the sound file
//   ([Files] snd) and every font named in [Files] font1 to font19 must load, or the load
//   fails. A gap in the font numbers moves the later fonts down one number each.
// - [Files] select is found against the base directory (and its "data\" folder), not
//   against system.def's folder; a missing select.def leaves the select definition empty.
// The background sections (TitleBG, SelectBG, VersusBG, OptionBG) are read again from the
// file by each screen's BackgroundSet.
#pragma once

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <memory>
#include <string>
#include <vector>

class SystemDef : public TextParser {
public:
    // Fonts [Files] can name: font1 to font19.
    static constexpr int kMaxFonts = 19;

    // How the lines of the current section are read.
    enum SectionMode : int {
        kSectionSkipped = 0,   // [Begin Action
        kSectionKeys = 1,      // key lines into the map
        kSectionWin = 2,       // [Win Screen] tree
        kSectionSurvival = 3,  // [Survival Results Screen] tree
        kSectionContinue = 4,  // [Continue Screen] tree
    };

    SystemDef();
    ~SystemDef() override;
    SystemDef(const SystemDef&) = delete;
    SystemDef& operator=(const SystemDef&) = delete;

    // Reads system.def at `path`, then its sprite, sound and font files and the select
    // definition. Returns 0, or -1 when a required key is missing (each one printed), or
    // the sprite file, sound file or a named font cannot be found or loaded.
    int Load(const std::string& path);
    // One line of the file; always 0.
    int ParseLine(const std::string& line) override;
    // Frees the map, the archives, the fonts and every tree; back to the start.
    void Clear();

    // The fonts in number order (font number n is entry n - 1; null: a font that failed).
    std::vector<Font*> FontList() const;

    std::unique_ptr<SpriteArchive> sprites;  // [Files] spr, all images; null until loaded
    std::unique_ptr<SoundArchive> sounds;    // [Files] snd; null until loaded
    AnimationSet animations;                 // always empty: the screen elements' set
    std::vector<std::unique_ptr<Font>> fonts;
    KeyTreeNode selectTree;   // [Select Info]
    KeyTreeNode vsTree;       // [VS Screen]
    std::unique_ptr<KeyTreeNode> winTree;       // [Win Screen]; null without one
    std::unique_ptr<KeyTreeNode> survivalTree;  // [Survival Results Screen]; nothing reads it
    std::unique_ptr<KeyTreeNode> continueTree;  // [Continue Screen]; null without one

    int sectionMode = kSectionKeys;
    std::string currentSection;  // the key-line section, as written
    std::string currentKey;      // the key of the line being read

private:
    bool StartsTreeSection(const std::string& line);
    void ParseKeyLine(const std::string& line);
    bool RequiredKeysPresent() const;
    int LoadArchives();
    bool LoadFonts();
    void LoadSelectDefinition() const;
};

// The run's system definition, loaded from "system.def" (found against the base
// directory) on the first call. Null when the file is missing or fails to load; the next
// call then tries again. Once loaded it stays for the rest of the run.
SystemDef* GetSystemDef();
// The system definition if one is loaded, else null; never loads.
SystemDef* LoadedSystemDef();
// Frees the loaded one (for tests).
void ResetSystemDef();
