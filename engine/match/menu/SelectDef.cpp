// SelectDef.cpp -- reading select.def, loading its characters' headers and its stage names.
#include "engine/match/menu/SelectDef.h"

#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/StandardRandom.h"

#include <cctype>
#include <cstring>

namespace {

// Turns the select file into grid entries and stage lists, then serves them by index. Each line
// goes through ParseLine, which remembers the current section and hands other lines to the
// character or stage reader. Stage names are read in a second pass, once the paths are complete.
// The menu shares one definition object, so loading a new file replaces what earlier indexes
// referred to.
constexpr int kRandomPickTries = 16;

bool StartsWithIgnoringCase(const std::string& line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (line.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the casts.
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The section a header line chooses, or -1 for any other line.
int SectionOf(const std::string& line) {
    if (StartsWithIgnoringCase(line, "[ExtraStages]")) return kSelectSectionStages;
    if (StartsWithIgnoringCase(line, "[Options]")) return kSelectSectionOptions;
    if (StartsWithIgnoringCase(line, "[Characters]")) return kSelectSectionCharacters;
    return -1;
}

SelectDef selectDef;

}  // namespace

// "abc" gives chars/abc/abc.def, "a/b" gives chars/a/b.def, and "a/b.def" is kept and gives the
// same chars/a/b.def.
std::string SelectCharacterPath(const std::string& name) {
    std::string path;
    if (name.find('.') != std::string::npos) path = name;
    else if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos) path = name + "/" + name + ".def";
    else path = name + ".def";
    return "chars/" + path;
}

std::unique_ptr<Character> LoadCharacterHeader(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string found;
    FindDataFile(found, "chars\\", path);
    auto character = std::make_unique<Character>();
    if (character->Load(found, kLoadScript) != 0) return nullptr;
    return character;
}

int SelectDef::ParseLine(const std::string& line) {
    // Tested before blanks are skipped, so an indented header does not change the section and is
    // read as an ordinary line of the current one.
    const int chosen = SectionOf(line);
    if (chosen >= 0) {
        section = chosen;
        return 0;
    }
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start == line.size()) return 0;
    const std::string rest = line.substr(start);
    // Lines before the first header and lines under [Options] match neither branch and are
    // dropped.
    if (section == kSelectSectionCharacters) ParseCharacterLine(rest);
    else if (section == kSelectSectionStages) ParseStageLine(rest);
    return 0;
}

void SelectDef::ParseCharacterLine(const std::string& rest) {
    // Without a comma, find gives npos and substr takes the whole rest, so a line end may still
    // have to be stripped.
    std::string name = rest.substr(0, rest.find(','));
    while (!name.empty() && IsLineEnd(name.back())) name.pop_back();
    SelectEntry entry;
    if (name == "randomselect") {
        entry.kind = kSelectEntryRandom;
        entry.path = name;
        characterEntries.push_back(std::move(entry));
        return;
    }
    entry.path = SelectCharacterPath(name);
    entry.character = LoadCharacterHeader(entry.path);
    if (entry.character) {
        entry.kind = kSelectEntryCharacter;
        entry.name = entry.character->name;
        const char* ending = entry.character->GetString("Arcade", "ending.storyboard", 0, nullptr);
        entry.hasEndingStoryboard = ending != nullptr;
        if (ending) entry.endingStoryboard = ending;
    }
    // A character that failed to load is still appended, with its kind left at failed, so later
    // cells keep their place in the grid.
    characterEntries.push_back(std::move(entry));
}

void SelectDef::ParseStageLine(const std::string& rest) {
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]) && !IsLineEnd(rest[end])) ++end;
    stagePaths.push_back(rest.substr(0, end));
    // The path stands in as the name, which keeps both lists equally long until LoadStageNames
    // runs.
    stageNames.push_back(stagePaths.back());
}

void SelectDef::LoadFile(const std::string& filePath) {
    // Also resets the section; otherwise lines ahead of the new file's first header would be read
    // under the last section of the previous file.
    Clear();
    TextParser::Load(filePath);
    LoadStageNames();
}

void SelectDef::Clear() {
    characterEntries.clear();
    stagePaths.clear();
    stageNames.clear();
    entries.clear();
    section = kSelectSectionNone;
}

void SelectDef::LoadStageNames() {
    stageNames = stagePaths;
    for (size_t i = 0; i < stagePaths.size(); ++i) {
        std::string found;
        FindDataFile(found, "", stagePaths[i]);
        BackgroundSet stage;
        stage.LoadStage(found, 0);
        // The name is copied into the list here, before `stage` is destroyed at the end of the
        // round.
        if (const char* name = stage.GetString("Info", "name", 0, nullptr)) stageNames[i] = name;
    }
}

const SelectEntry* SelectDef::Entry(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= characterEntries.size()) return nullptr;
    // Points into the vector, so it must not be kept across a Clear or a further append.
    return &characterEntries[index];
}

bool SelectDef::IsCharacterEntry(int index) const {
    const SelectEntry* entry = Entry(index);
    return entry && entry->kind == kSelectEntryCharacter;
}

// A late load fills in the character but leaves `kind` alone, so an entry that failed at reading
// still does not count for IsCharacterEntry or the random pick. After a failed load, the next call
// tries again.
Character* SelectDef::GetCharacter(int index) {
    if (!Entry(index)) return nullptr;
    SelectEntry& entry = characterEntries[index];
    if (!entry.character) entry.character = LoadCharacterHeader(entry.path);
    return entry.character.get();
}

int SelectDef::PickRandomCharacter() const {
    if (characterEntries.empty()) return -1;
    // The limit ends the search when no cell holds a loaded character. It also means -1 can come
    // back when one does: with one loaded cell in four and even draws, about once in a hundred
    // calls.
    for (int i = 0; i < kRandomPickTries; ++i) {
        const int pick = static_cast<int>(static_cast<unsigned>(StandardRandom()) % characterEntries.size());
        if (characterEntries[pick].kind == kSelectEntryCharacter) return pick;
    }
    return -1;
}

SelectDef& GetSelectDef() { return selectDef; }

void ResetSelectDef() { selectDef.Clear(); }
