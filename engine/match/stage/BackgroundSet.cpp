// BackgroundSet.cpp -- loading and parsing background definition files.
#include "engine/match/stage/BackgroundSet.h"

#include "engine/match/stage/BackgroundSet_local.h"
#include "engine/match/stage/BgDefLexer.h"
#include "engine/platform/files/DataFiles.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>

namespace {

// Reads a background definition line by line into controllers, animations and "section@key"
// values, and keeps track of which sprites and animations it owns. Each load clears the set, takes
// its flags and prefix, feeds the lines to ParseLine and loads the last pending sprite file before
// any Build. ParseLine gives section headers to ParseSection, which chooses mode_; the lines that
// follow go where mode_ says until another header changes it.
const char kBeginAction[] = "Begin Action ";  // 13 characters

// Splits a line whose first token is `first` into a key and its comma-separated values
// (words or quoted texts). False for a line that is not "key = value[, value...]".
// Token texts are moved out: the next scan would overwrite them anyway.
bool SplitKeyLine(BgDefLexer& lexer, LexToken& first, std::string& key, TextParser::Values& values) {
    if (first.kind != kLexWord) return false;
    key = std::move(first.text);
    if (lexer.NextToken().kind != kLexEquals) return false;
    values = ReadValueList(lexer);
    return !values.empty();
}

// Fills `ids` from the first slot on with the values (at most kBgCtrlIdCount).
void FillIds(int* ids, const TextParser::Values& values) {
    // Slots past the last value keep what they held: "ctrlid = 7" on a controller changes ids[0]
    // and leaves the others as copied from its definition.
    for (size_t i = 0; i < values.size() && i < static_cast<size_t>(kBgCtrlIdCount); ++i) {
        ids[i] = std::atoi(values[i].c_str());
    }
}

float ValueFloat(const TextParser::Values& values, size_t index, float fallback) {
    return index < values.size() ? static_cast<float>(std::atof(values[index].c_str())) : fallback;
}

// The first snprintf only measures, the second writes; size + 1 lets the terminator land on the
// string's own closing null. The format must take a string and then an int: "%s%03d" with "BG "
// and 5 gives "BG 005".
std::string Numbered(const char* format, const std::string& text, int n) {
    int size = std::snprintf(nullptr, 0, format, text.c_str(), n);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(&out[0], out.size() + 1, format, text.c_str(), n);
    return out;
}

}  // namespace

BackgroundSet::BackgroundSet() {
    SetKind(kKindOther);
    SetLayer(1);
    SetPriority(64);
    SetPrefix("BG");
}

BackgroundSet::~BackgroundSet() { Clear(); }

// Puts the set back to its defaults, except for buildFlags, the prefix strings, palFx, darken and
// match, which keep their values.
void BackgroundSet::Clear() {
    // Elements hold sprite pointers and players set to actions of the animation set, so they go
    // before either of those is deleted.
    elements.clear();
    ctrlDefs.clear();
    if (ownsAnimations) delete animations;
    animations = nullptr;
    ownsAnimations = false;
    if (ownsSprites) delete sprites;
    sprites = nullptr;
    ownsSprites = false;
    entries.clear();
    path.clear();
    elementSectionCount = 0;
    shadowYScale = 0.4f;
    shadowColor = 0;
    shadowIntensity = 128;
    shadowHasFadeRange = false;
    shadowFadeRange[0] = 100;
    shadowFadeRange[1] = 200;
    clearEnabled = false;
    clearColor = 0;
    fromPeer = false;
    spriteFilesRead = 0;
    pendingSprites_.clear();
    mode_ = kModeKeys;
    section_.clear();
    currentDef_ = nullptr;
    currentCtrl_ = nullptr;
    ctrlTotal_ = 0;
}

void BackgroundSet::SetPrefix(const std::string& prefix) {
    // The closing blank keeps "BGdef" and "BGCtrl 1" from being taken for elements.
    elementPrefix = prefix + " ";
    defSection = prefix + "def";
    ctrlDefSection = prefix + "CtrlDef";
    ctrlSection = prefix + "Ctrl";
}

int BackgroundSet::Load(const std::string& filePath, const std::string& prefix,
                        SpriteArchive* givenSprites, AnimationSet* givenAnimations, int flags) {
    Clear();
    buildFlags = flags;
    // Assigned after Clear, which would null them. The owns flags stay false, so a later Clear
    // does not delete the caller's objects.
    sprites = givenSprites;
    animations = givenAnimations;
    SetPrefix(prefix);
    TextParser::Load(filePath);
    // No header follows the last section to trigger this, so its "spr" values are loaded here,
    // before Build looks sprites up.
    LoadPendingSprites();
    mode_ = kModeKeys;
    return flags != 0 ? Build() : 0;
}

int BackgroundSet::LoadFromSource(const BgSource& source, const std::string& prefix,
                                  SpriteArchive* givenSprites, AnimationSet* givenAnimations, int flags) {
    Clear();
    buildFlags = flags & ~kBgReadAnimations;
    sprites = givenSprites;
    animations = givenAnimations;
    SetPrefix(prefix);
    path = source.path;
    size_t next = 0;
    for (size_t section : source.SectionsFor(prefix)) {
        // Sections lying between two of this set's own can still affect the mode. With own
        // sections 2 and 5, the gaps gone through are [0, 2) and [3, 5).
        SkipSourceSections(source, next, section);
        ReadSourceLines(source, section);
        next = section + 1;
    }
    LoadPendingSprites();
    mode_ = kModeKeys;
    return flags != 0 ? Build() : 0;
}

void BackgroundSet::ReadSourceLines(const BgSource& source, size_t section) {
    const BgSource::Section& s = source.Sections()[section];
    for (size_t i = s.firstLine; i < s.endLine; ++i) ParseLine(source.Lines()[i]);
}

// Sections [from, to) are not this set's. An action section that is not read leaves the
// mode as it was, so one right after a controller section still hands its key lines to
// that controller; any other section ends the controller's lines.
void BackgroundSet::SkipSourceSections(const BgSource& source, size_t from, size_t to) {
    for (; from < to && source.IsActionSection(from); ++from) {
        // Outside a controller section these lines would be stored as plain values, so the loop
        // ends.
        if (mode_ != kModeCtrl && mode_ != kModeCtrlDef) break;
        ReadSourceLines(source, from);
    }
    if (source.HasOtherSection(from, to)) mode_ = kModeKeys;
}

int BackgroundSet::LoadStage(const std::string& filePath, int flags) {
    return Load(filePath, "BG", nullptr, nullptr, flags);
}

int BackgroundSet::LoadStageFromStreams(SDL_RWops* definitionStream, SDL_RWops* spriteStream,
                                        int flags) {
    Clear();
    buildFlags = flags;
    // Set after Clear, which resets it, and before any line is read, because LoadSpriteFile
    // restricts names by it.
    fromPeer = true;
    if (spriteStream) {
        auto archive = std::make_unique<SpriteArchive>();
        // An archive that yields nothing is freed at the end of this block and sprites stays null.
        if (archive->Read(spriteStream, true) > 0) AdoptSprites(std::move(archive));
    }
    SetPrefix("BG");
    ReadLines(definitionStream);
    LoadPendingSprites();
    mode_ = kModeKeys;
    return Build();
}

// Wraps the line in a memory stream for the lexer, then routes it by its first token and by mode_.
// The stream only points at the line's bytes, so the line must stay alive until the close. A line
// that is not a section, an action line or a key with values is dropped.
int BackgroundSet::ParseLine(const std::string& line) {
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    // SDL gives no stream for a size of 0, so an empty line ends here.
    if (!stream) return 0;
    BgDefLexer lexer;
    lexer.Attach(stream);
    LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        ParseSection(first.text, line);
    } else if (mode_ == kModeAnimation) {
        if (animations && (buildFlags & kBgReadAnimations)) animations->ParseLine(line);
    } else {
        std::string key;
        Values values;
        if (SplitKeyLine(lexer, first, key, values)) {
            if (mode_ == kModeKeys) ParseKeyLine(key, std::move(values));
            else if (mode_ == kModeCtrlDef) ParseCtrlDefLine(key, values);
            else ParseCtrlLine(key, values);
        }
    }
    SDL_RWclose(stream);
    return 0;
}

// Ends the previous section by loading its sprites, then tests the name in a fixed order. The
// CtrlDef test has to come before the Ctrl test, since "BGCtrlDef 1" also begins with "BGCtrl".
void BackgroundSet::ParseSection(const std::string& name, const std::string& line) {
    LoadPendingSprites();
    const bool readCtrls = (buildFlags & kBgReadControllers) != 0;
    if (bgtext::StartsWith(name, elementPrefix) || bgtext::StartsWith(name + " ", elementPrefix)) {
        // Elements are named by their count, not by the file's text, so two "[BG 5]" sections at
        // the top become "BG 000" and "BG 001" and do not overwrite each other. Build forms the
        // same names to find them.
        section_ = Numbered("%s%03d", elementPrefix, elementSectionCount);
        ++elementSectionCount;
        mode_ = kModeKeys;
    } else if (bgtext::StartsWith(name, kBeginAction)) {
        ParseBeginAction(name, line);
    } else if (bgtext::StartsWith(name, ctrlDefSection)) {
        section_ = name;
        mode_ = kModeCtrlDef;
        // Cleared first, so that over the limit, or without kBgReadControllers, the controllers
        // that follow are ignored instead of joining the previous definition.
        currentDef_ = nullptr;
        currentCtrl_ = nullptr;
        if (readCtrls && static_cast<int>(ctrlDefs.size()) < kBgMaxCtrlDefs) {
            ctrlDefs.emplace_back();
            // Points into the vector, whose items may move when it grows. That holds because each
            // new definition takes a fresh pointer here.
            currentDef_ = &ctrlDefs.back();
        }
    } else if (bgtext::StartsWith(name, ctrlSection)) {
        section_ = name;
        mode_ = kModeCtrl;
        currentCtrl_ = nullptr;
        // ctrlTotal_ runs over the whole file, so the limit is shared by all definitions.
        if (readCtrls && currentDef_ && ctrlTotal_ < kBgMaxCtrls) {
            currentDef_->ctrls.emplace_back();
            currentCtrl_ = &currentDef_->ctrls.back();
            for (int i = 0; i < kBgCtrlIdCount; ++i) currentCtrl_->ids[i] = currentDef_->ids[i];
            ++ctrlTotal_;
        }
    } else {
        section_ = name;
        mode_ = kModeKeys;
    }
}

void BackgroundSet::ParseBeginAction(const std::string& name, const std::string& line) {
    // sizeof counts the closing null, so the offset is 14 - 1 = 13, where the number starts.
    // "Begin Action 200" gives 200 and the section name "Action 00200".
    const int number = std::atoi(name.c_str() + sizeof kBeginAction - 1);
    section_ = Numbered("%sAction %05d", std::string(), number);
    // Returning here leaves mode_ as it was; in kModeKeys the action's key lines are then stored
    // under the Action name.
    if (!(buildFlags & kBgReadAnimations)) return;
    // An owned set is made at the first action that finds sprites present. ParseSection has just
    // loaded those of a def section before it, so the def section must come first in the file;
    // with no set and no sprites the action is skipped.
    if (!animations && sprites) {
        animations = new AnimationSet();
        ownsAnimations = true;
        animations->SetSpriteArchive(sprites);
    }
    if (!animations) return;
    animations->ParseLine(line);
    mode_ = kModeAnimation;
}

// values is never empty here or in the two controller parsers, since SplitKeyLine refuses an empty
// list; that is what makes values[0] valid.
void BackgroundSet::ParseKeyLine(const std::string& key, Values values) {
    std::string storeKey = StoreKey(section_, key);
    // The name is only noted, to be loaded when the section ends. It is copied before values is
    // moved into the store, where Build later checks that "spr" was given.
    if ((buildFlags & kBgLoadSprites) && bgtext::Equals(storeKey, defSection + "@spr")) {
        pendingSprites_.push_back(values[0]);
    }
    StoreReplace(storeKey, std::move(values));
}

void BackgroundSet::ParseCtrlDefLine(const std::string& key, const Values& values) {
    if (!currentDef_) return;
    if (bgtext::StartsWith(key, "looptime")) {
        currentDef_->loopTime = std::atoi(values[0].c_str());
    } else if (bgtext::StartsWith(key, "ctrlid")) {
        FillIds(currentDef_->ids, values);
    }
}

void BackgroundSet::ParseCtrlLine(const std::string& key, const Values& values) {
    if (!currentCtrl_) return;
    BgCtrl& ctrl = *currentCtrl_;
    if (bgtext::StartsWith(key, "type")) {
        ctrl.type = BgCtrlTypeOf(values[0].c_str());
        ctrl.hasType = true;
    } else if (bgtext::Equals(key, "time")) {
        ctrl.startTime = std::atoi(values[0].c_str());
        // "time = 10" gives start 10, end 10 and loop -1, while "time = 10, 20, 60" sets all
        // three.
        ctrl.endTime = values.size() > 1 ? std::atoi(values[1].c_str()) : ctrl.startTime;
        ctrl.loopTime = values.size() > 2 ? std::atoi(values[2].c_str()) : -1;
    } else if (bgtext::StartsWith(key, "ctrlid")) {
        FillIds(ctrl.ids, values);
    } else if (bgtext::Equals(key, "x")) {
        ctrl.x = ValueFloat(values, 0, 0.0f);
    } else if (bgtext::Equals(key, "y")) {
        ctrl.y = ValueFloat(values, 0, 0.0f);
    } else if (bgtext::Equals(key, "value")) {
        // How the value is read depends on the type, so a value line that comes before the type
        // line is ignored.
        if (!ctrl.hasType) return;
        if (ctrl.type == kBgCtrlVisible || ctrl.type == kBgCtrlEnabled || ctrl.type == kBgCtrlAnim) {
            ctrl.value = std::atoi(values[0].c_str());
        } else if (ctrl.type == kBgCtrlSinX || ctrl.type == kBgCtrlSinY) {
            for (size_t i = 0; i < 3; ++i) ctrl.values[i] = ValueFloat(values, i, 0.0f);
        }
    }
}

// Loading each "spr" line as it comes would read the sprite file once per line. Lines
// of one section replace each other with nothing read in between, so the outcome is that
// of the last value that loads: the values are tried from the last back, each distinct
// one once, until one loads.
void BackgroundSet::LoadPendingSprites() {
    std::unordered_set<std::string> tried;
    // With the values a, b, a and no file that loads, a is tried, then b, and the first a is
    // skipped.
    for (auto it = pendingSprites_.rbegin(); it != pendingSprites_.rend(); ++it) {
        if (tried.insert(*it).second && LoadSpriteFile(*it)) break;
    }
    pendingSprites_.clear();
}

// Tries the name as given and then under "stages/". The current archive is replaced only after the
// new one has loaded, so a failure leaves it in use.
bool BackgroundSet::LoadSpriteFile(const std::string& name) {
    if (fromPeer && !IsSafePeerName(name)) return false;
    // A peer's names are looked up against the base directory only.
    const std::string reference = fromPeer ? BaseDirectory() : path;
    std::string found;
    if (!FindDataFile(found, reference, name) && !FindDataFile(found, reference, "stages/" + name)) {
        return false;
    }
    auto archive = std::make_unique<SpriteArchive>();
    // Counted before the load, so a file that is found but does not load is included.
    ++spriteFilesRead;
    if (archive->Load(found, true) <= 0) return false;
    AdoptSprites(std::move(archive));
    return true;
}

void BackgroundSet::AdoptSprites(std::unique_ptr<SpriteArchive> archive) {
    // A later sprite file replaces an earlier one; an animation set made for the old
    // archive looks its sprites up in the new one before the old one is freed.
    SpriteArchive* old = ownsSprites ? sprites : nullptr;
    sprites = archive.release();
    ownsSprites = true;
    if (animations && ownsAnimations) animations->SetSpriteArchive(sprites);
    // old is null when the previous archive was borrowed, so the caller's archive is not freed.
    delete old;
}

bool BackgroundSet::IsSafePeerName(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    const std::string normal = BackslashSeparated(name);
    size_t start = 0;
    // Compares whole components, so "a\..\b" is refused at its second part while "a..b" passes.
    // With <= a trailing separator gives one last empty component, which is harmless to compare.
    while (start <= normal.size()) {
        size_t end = normal.find('\\', start);
        if (end == std::string::npos) end = normal.size();
        if (normal.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
