// SelectDef.h -- the select definition ("select.def"): the characters of the select
// grid and the stages of the stage choice.
//
// Reading rules:
// - Lines are read without a lexer. "[Characters]", "[ExtraStages]" and "[Options]"
//   (at the start of a line, any case) choose the section; nothing else of such a line
//   is read. Leading blanks and tabs are skipped.
// - A character line names a character up to its first "," (blanks kept): "randomselect"
//   (exact case) is the random cell; a name with "." is a path, one without "." gets
//   "/<name>.def" (or just ".def" when it holds a slash), and "chars/" goes in front.
//   Each character's definition, compiled script and portraits are loaded once, here.
// - A stage line is the path up to its first blank or tab; its display name is the
//   stage's [Info] name, or its path.
// A missing file reads as empty: no entries and no stages.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/platform/files/TextParser.h"

#include <memory>
#include <string>
#include <vector>

enum SelectEntryKind : int {
    kSelectEntryCharacter = 1,  // loaded
    kSelectEntryRandom = 2,     // the random cell
    kSelectEntryFailed = 3,     // failed to load: an empty cell
};

enum SelectSection : int {
    kSelectSectionNone = 0,
    kSelectSectionCharacters = 1,
    kSelectSectionStages = 2,
    kSelectSectionOptions = 3,
};

struct SelectEntry {
    std::string path;  // the definition path built from the line
    std::string name;  // the loaded character's name; empty when the load failed
    std::unique_ptr<Character> character;  // null for random and failed entries
    bool hasEndingStoryboard = false;      // [Arcade] ending.storyboard is given
    std::string endingStoryboard;
    int kind = kSelectEntryFailed;
};

class SelectDef : public TextParser {
public:
    // One line of the file; always 0.
    int ParseLine(const std::string& line) override;
    // Clears, reads the file at `path`, then reads the stage names.
    void LoadFile(const std::string& path);
    // Releases every entry's character; empties entries, stage paths and names.
    void Clear();
    // Each stage's name: its [Info] name, else its path.
    void LoadStageNames();

    // The entry `index`, or null outside the entries.
    const SelectEntry* Entry(int index) const;
    // `index` names a loaded character (kind 1): the only entries a match loads.
    bool IsCharacterEntry(int index) const;
    // The entry's character; an entry without one gets one loaded from its path, which
    // it keeps. Null outside the entries or when that load fails.
    Character* GetCharacter(int index);
    // An entry index of kind 1 chosen with the standard generator (up to 16 draws), or -1.
    int PickRandomCharacter() const;
    int StageCount() const { return static_cast<int>(stagePaths.size()); }

    int section = kSelectSectionNone;
    std::vector<SelectEntry> characterEntries;  // grid cells in file order
    std::vector<std::string> stagePaths;  // selectedStage indexes these
    std::vector<std::string> stageNames;  // as long as stagePaths

private:
    void ParseCharacterLine(const std::string& rest);
    void ParseStageLine(const std::string& rest);
};

// The character definition path a select.def name gives (see the reading rules).
std::string SelectCharacterPath(const std::string& name);
// A character loaded for the select screens: its definition, compiled script and
// portraits, found against "chars\". Null for an empty path or a failed load.
std::unique_ptr<Character> LoadCharacterHeader(const std::string& path);

// The run's select definition (empty until it is loaded).
SelectDef& GetSelectDef();
// Empties it (for tests).
void ResetSelectDef();
