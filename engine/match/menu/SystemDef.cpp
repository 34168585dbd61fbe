// SystemDef.cpp -- reading system.def and loading the screen pack's resources.
#include "engine/match/menu/SystemDef.h"

#include "compat/ShiftJis.h"
#include "engine/actors/characters/DefLexer.h"
#include "engine/match/menu/MenuSelection.h"
#include "engine/platform/files/DataFiles.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// "%sセクションに%sが登録されていません。" (section, key): a required key is missing.
constexpr const char* kMissingKeySuffix1 = "セクションに";
constexpr const char* kMissingKeySuffix2 = "が登録されていません。\n";
// "\"=\"が無い": a key line without "=".
constexpr const char* kNoEquals = "\"=\"が無い\n";

struct RequiredKey {
    const char* section;
    const char* key;
};

// Tested in this order; each missing one is printed.
constexpr RequiredKey kRequiredKeys[] = {
    {"Info", "name"},
    {"Files", "spr"},
    {"Files", "select"},
    {"Files", "fight"},  // only tested for presence: the match reads "fight.def" itself
};

// Section headers whose lines go into a tree of their own. A line starting with the
// header text (compared without regard to case) starts a new, empty tree.
struct TreeSection {
    const char* header;
    SystemDef::SectionMode mode;
    // A pointer to member, so StartsTreeSection can replace whichever tree the row names. A new
    // row also needs its own mode and a case in ParseLine.
    std::unique_ptr<KeyTreeNode> SystemDef::*tree;
};

const TreeSection kTreeSections[] = {
    {"[Win Screen]", SystemDef::kSectionWin, &SystemDef::winTree},
    {"[Survival Results Screen]", SystemDef::kSectionSurvival, &SystemDef::survivalTree},
    {"[Continue Screen]", SystemDef::kSectionContinue, &SystemDef::continueTree},
};

constexpr const char* kBeginAction = "[Begin Action";

bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(prefix[i]);
        // Folds only A to Z, independent of the locale, so the bytes of Shift-JIS text are
        // compared unchanged.
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        if (fold(a) != fold(b)) return false;
    }
    return true;
}

std::unique_ptr<SystemDef> loadedSystemDef;

}  // namespace

SystemDef::SystemDef() = default;

SystemDef::~SystemDef() = default;

// Load fills the same object again, so whatever an earlier file left has to go first. The mode
// returns to plain keys because lines before the first header are read that way.
void SystemDef::Clear() {
    entries.clear();
    fonts.clear();
    sprites.reset();
    sounds.reset();
    winTree.reset();
    survivalTree.reset();
    continueTree.reset();
    selectTree.Clear();
    vsTree.Clear();
    sectionMode = kSectionKeys;
    currentSection.clear();
    currentKey.clear();
}

std::vector<Font*> SystemDef::FontList() const {
    std::vector<Font*> list;
    list.reserve(fonts.size());
    // The pointers are borrowed and end with the next Clear. A font that failed to load is a null
    // entry in the list.
    for (const auto& font : fonts) list.push_back(font.get());
    return list;
}

bool SystemDef::StartsTreeSection(const std::string& line) {
    for (const TreeSection& section : kTreeSections) {
        if (!StartsWithIgnoringCase(line, section.header)) continue;
        (this->*section.tree) = std::make_unique<KeyTreeNode>();
        sectionMode = section.mode;
        return true;
    }
    return false;
}

int SystemDef::ParseLine(const std::string& line) {
    // Tested before the general '[' case, because an animation header would otherwise count as a
    // key section. Its lines are dropped until the next header.
    if (StartsWithIgnoringCase(line, kBeginAction)) {
        sectionMode = kSectionSkipped;
        return 0;
    }
    if (!line.empty() && line[0] == '[') {
        if (StartsTreeSection(line)) return 0;
        // Any other header ends a tree or skipped section. It falls through to ParseKeyLine, which
        // records the new section name; the tree headers returned above and are not inserted as
        // lines.
        sectionMode = kSectionKeys;
    }
    switch (sectionMode) {
    case kSectionKeys: ParseKeyLine(line); break;
    case kSectionWin: KeyTreeNode::InsertLine(winTree.get(), line); break;
    case kSectionSurvival: KeyTreeNode::InsertLine(survivalTree.get(), line); break;
    case kSectionContinue: KeyTreeNode::InsertLine(continueTree.get(), line); break;
    default: break;
    }
    return 0;
}

void SystemDef::ParseKeyLine(const std::string& line) {
    // The stream reads the string's own bytes without copying, so `line` must outlive it. SDL
    // returns null for a size of 0, which is how empty lines end here.
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return;
    DefLexer lexer;
    lexer.Attach(stream);
    const LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        currentSection = first.text;
    } else if (first.kind == kLexWord) {
        // Copied before the next token is asked for, because NextToken returns a reference and may
        // reuse what it refers to.
        currentKey = first.text;
        const LexToken& equals = lexer.NextToken();
        if (equals.kind == kLexEquals) {
            Values values = ReadValueList(lexer);
            // A key with nothing after "=" stores nothing, so an earlier value for it remains.
            if (!values.empty()) StoreReplace(StoreKey(currentSection, currentKey), std::move(values));
        } else {
            // The file's own bytes go out as they are; only the fixed text is converted.
            const std::string message = path + "(" + std::to_string(lineCount) + "):" +
                                        std::to_string(equals.position) + ":[" + line + "]" +
                                        Utf8ToShiftJis(kNoEquals);
            std::fputs(message.c_str(), stdout);
        }
        // Only these two exact spellings feed the screens' trees.
        if (currentSection == "Select Info") KeyTreeNode::InsertLine(&selectTree, line);
        else if (currentSection == "VS Screen") KeyTreeNode::InsertLine(&vsTree, line);
    }
    SDL_RWclose(stream);
}

bool SystemDef::RequiredKeysPresent() const {
    bool all = true;
    for (const RequiredKey& required : kRequiredKeys) {
        // Goes on after a miss, so one run prints all the missing keys.
        if (Has(required.section, required.key, 0)) continue;
        const std::string message = std::string(required.section) + Utf8ToShiftJis(kMissingKeySuffix1) +
                                    required.key + Utf8ToShiftJis(kMissingKeySuffix2);
        std::fputs(message.c_str(), stdout);
        all = false;
    }
    return all;
}

int SystemDef::LoadArchives() {
    std::string found;
    // Sprites come first and a failure there ends the load before the sounds are looked up.
    // Negative results pass unchanged through Load to its caller.
    if (!FindDataFile(found, path, GetString("Files", "spr", 0, ""))) return -1;
    sprites = std::make_unique<SpriteArchive>();
    int result = sprites->Load(found, true);
    if (result < 0) return result;
    // An absent snd key names nothing, which is never found: the pack needs a sound file.
    if (!FindDataFile(found, path, GetString("Files", "snd", 0, ""))) return -1;
    sounds = std::make_unique<SoundArchive>();
    result = sounds->Load(found);
    if (result < 0) {
        sounds.reset();
        return result;
    }
    return 0;
}

bool SystemDef::LoadFonts() {
    bool allLoaded = true;
    for (int n = 1; n <= kMaxFonts; ++n) {
        const std::string key = "font" + std::to_string(n);
        // An absent key or a file that isn't found adds no entry, so list positions can differ
        // from the numbers: with font1 and font3 only, font3 is at index 1. A file that is found
        // but fails to load adds a null and keeps its place.
        if (!Has("Files", key, 0)) continue;
        std::string found;
        if (!FindDataFile(found, path, GetString("Files", key, 0, ""))) {
            allLoaded = false;
            continue;
        }
        auto font = std::make_unique<Font>();
        if (font->Load(found) < 0) {
            font.reset();
            allLoaded = false;
        }
        fonts.push_back(std::move(font));
    }
    return allLoaded;
}

void SystemDef::LoadSelectDefinition() const {
    std::string found;
    FindDataFile(found, "", GetString("Files", "select", 0, ""));
    LoadMenuSelectDef(found);  // a file that is not found reads as empty
}

int SystemDef::Load(const std::string& filePath) {
    Clear();
    TextParser::Load(filePath);
    // The parser's own result isn't looked at; a file that yielded no keys is caught here by the
    // missing ones.
    if (!RequiredKeysPresent()) return -1;
    const int archives = LoadArchives();
    if (archives < 0) return archives;
    const bool fontsLoaded = LoadFonts();
    LoadSelectDefinition();
    // A font failure is reported only now, after the select definition has been read. GetSystemDef
    // treats any result but 0 as failure and discards the object.
    return fontsLoaded ? 0 : -1;
}

SystemDef* GetSystemDef() {
    // Loads on first use and keeps only a complete definition. A failure isn't remembered, so each
    // later call searches and parses again.
    if (loadedSystemDef) return loadedSystemDef.get();
    std::string found;
    if (!FindDataFile(found, "", "system.def")) return nullptr;
    auto def = std::make_unique<SystemDef>();
    if (def->Load(found) != 0) return nullptr;
    loadedSystemDef = std::move(def);
    return loadedSystemDef.get();
}

// Never starts a load: null until GetSystemDef has succeeded, and again after a reset.
SystemDef* LoadedSystemDef() { return loadedSystemDef.get(); }

// Destroys the definition with its sprites, sounds, fonts and trees, so pointers taken from it
// must not be used afterwards.
void ResetSystemDef() { loadedSystemDef.reset(); }
