// Storyboard.cpp -- reading storyboard files: lines, sections, scene and layer keys.
#include "engine/match/storyboard/Storyboard.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "engine/match/stage/BgSource.h"
#include "engine/match/storyboard/StoryboardLexer.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/sound/Music.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Reads a storyboard file into scenes, builds their backgrounds and enters the first scene, all
// driven by Load. SplitLines strips comments and outer blanks and hands each line to ParseLine,
// which sends it to a key reader or the animation set according to the current mode. The mode and
// parsing_ carry the open section from line to line, so file order matters: the sprite file must
// be named before the actions for the storyboard's own animation set to be made. Backgrounds come
// after all lines because they use the sprites and actions.
const char kScenePrefix[] = "Scene ";                // 6 characters
const char kBeginActionPrefix[] = "Begin Action ";   // 13 characters
// No key takes more values than this; the rest of a line is not read.
constexpr size_t kMaxKeyValues = 4;

bool SameCaseless(char a, char b) {
    // The casts matter for bytes above 0x7F, as in Shift-JIS text: tolower is undefined for
    // negative values other than EOF.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool StartsWithCaseless(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || !SameCaseless(text[i], prefix[i])) return false;
    }
    return true;
}

bool EqualsCaseless(const std::string& text, const char* other) {
    return StartsWithCaseless(text, other) && text.size() == std::char_traits<char>::length(other);
}

// atoi with the result held to the int range (an overflowing text saturates).
int ToInt(const std::string& text) {
    // Text without a leading number gives 0, and "12abc" gives 12.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// A background name with ASCII letters folded: names that differ only so name one set.
std::string FoldedName(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

float ToFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Needs at least three values, which callers check. Each keeps its low byte only: 255, 128, 0
// gives 0xFF8000, and 256 becomes 0.
uint32_t PackColour(const std::vector<std::string>& v) {
    return (static_cast<uint32_t>(ToInt(v[0])) & 0xFF) << 16 | (static_cast<uint32_t>(ToInt(v[1])) & 0xFF) << 8 |
           (static_cast<uint32_t>(ToInt(v[2])) & 0xFF);
}

// Reads "key = value[, value...]" whose first token is `first`; false for a line of
// another form. Token texts are moved out: the next scan would overwrite them anyway.
bool SplitKeyLine(StoryboardLexer& lexer, LexToken& first, std::string& key, std::vector<std::string>& values) {
    if (first.kind != kLexWord) return false;
    key = std::move(first.text);
    if (lexer.NextToken().kind != kLexEquals) return false;
    while (values.size() < kMaxKeyValues) {
        LexToken& value = lexer.NextToken();
        // A gap ends the list but keeps what came before: "1,,3" yields just "1".
        if (value.kind != kLexWord) break;
        values.push_back(std::move(value.text));
        if (lexer.NextToken().kind != kLexComma) break;
    }
    // A true result promises at least one value, so the key readers use the first one unchecked.
    return !values.empty();
}

}  // namespace

Storyboard::Storyboard() {
    SetKind(kKindOther);
    SetLayer(0);
    SetPriority(256);
}

Storyboard::~Storyboard() {
    // Backgrounds and players refer to the archive and the animation set: free them first.
    scenes.clear();
    // The keys are addresses of sets the scenes shared, so they mean nothing once the scenes are
    // gone.
    backgroundState_.clear();
    backgroundAnimations_.reset();
    animations.reset();
    sprites.reset();
    StopMusic(0);
}

int Storyboard::Load(const std::string& filePath) {
    path = filePath;
    std::string data;
    const bool read = ReadWholeFile(filePath, data);
    // A partial read is dropped, so a failed load parses no scene from it; the later steps still
    // run on the empty text.
    if (!read) data.clear();
    SplitLines(data);
    CreateSceneBackgrounds(data);
    StartFirstScene();
    return read ? 0 : -1;
}

void Storyboard::SplitLines(const std::string& data) {
    mode_ = kModeNone;
    std::string line;
    bool comment = false;
    const auto flush = [&]() {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Empty lines are dropped here, including the one between the two characters of a "\r\n"
        // pair.
        if (!line.empty()) ParseLine(line);
        line.clear();
        comment = false;
    };
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            flush();
        } else if (IsShiftJisLead(static_cast<unsigned char>(c))) {
            // The trail byte goes with its lead, unless it is a line end: the line ends.
            if (!comment) line += c;
            if (i + 1 < data.size() && data[i + 1] != '\r' && data[i + 1] != '\n') {
                ++i;
                if (!comment) line += data[i];
            }
        } else if (comment) {
        } else if (c == ';') {
            // The rest of the line is skipped until flush resets the flag: "end.time = 60 ; wait"
            // is parsed as "end.time = 60".
            comment = true;
        } else if (!(line.empty() && (c == ' ' || c == '\t'))) {
            line += c;
        }
    }
    // The last line may lack a line end, so it is flushed by hand.
    flush();
    // This made-up header passes an end mark to the animation set, if there is one.
    ParseLine("[EOF]");
    parsing_ = nullptr;
}

int Storyboard::ParseLine(const std::string& line) {
    // The stream reads the line's own memory without copying it, so the line must outlive the
    // stream.
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return 0;
    StoryboardLexer lexer;
    lexer.Attach(stream);
    LexToken& first = lexer.NextToken();
    // Headers are tested before the mode, so a new section can begin from any of them.
    if (first.kind == kLexSection) {
        ParseSection(first.text, line);
    } else if (mode_ == kModeAnimation) {
        // The whole line goes on, not the token already scanned; without a set it is dropped.
        if (animations) animations->ParseLine(line);
    } else if (mode_ == kModeSceneDef || mode_ == kModeScene) {
        std::string key;
        std::vector<std::string> values;
        if (SplitKeyLine(lexer, first, key, values)) {
            if (mode_ == kModeSceneDef) ParseSceneDefKey(key, values);
            else if (parsing_) ParseSceneKey(*parsing_, key, values);
        }
    }
    SDL_RWclose(stream);
    return 0;
}

void Storyboard::ParseSection(const std::string& name, const std::string& line) {
    if (EqualsCaseless(name, "SceneDef")) {
        mode_ = kModeSceneDef;
    } else if (StartsWithCaseless(name, kScenePrefix)) {
        // Both are reset before the limit test, so the keys under an ignored scene header do not
        // land in the previous scene.
        mode_ = kModeNone;
        parsing_ = nullptr;
        if (scenes.size() >= static_cast<size_t>(kStoryboardMaxScenes)) return;
        scenes.push_back(std::make_unique<StoryboardScene>());
        // The vector holds pointers to the scenes, so this address stays valid when the vector
        // grows.
        parsing_ = scenes.back().get();
        // sizeof counts the closing zero, hence the minus 1: "Scene 12" leaves "12".
        parsing_->number = ToInt(name.substr(sizeof kScenePrefix - 1));
        mode_ = kModeScene;
    } else if (StartsWithCaseless(name, kBeginActionPrefix)) {
        mode_ = kModeAnimation;
        // The set is made at the first action header that finds sprites loaded; earlier actions
        // are not kept here, and BackgroundAnimations covers the case where no set was made at
        // all.
        if (!animations && sprites) {
            animations = std::make_unique<AnimationSet>();
            animations->SetSpriteArchive(sprites.get());
        }
        if (animations) animations->ParseLine(line);
    } else if (EqualsCaseless(name, "EOF")) {
        if (animations) animations->ParseLine(line);
    } else {
        mode_ = kModeNone;
    }
}

void Storyboard::ParseSceneDefKey(const std::string& key, const std::vector<std::string>& values) {
    if (EqualsCaseless(key, "spr")) {
        std::string found;
        // The first archive that loads wins, and later spr keys are ignored.
        if (sprites || !FindDataFile(found, path, values[0])) return;
        auto archive = std::make_unique<SpriteArchive>();
        // The archive is adopted only when its load result is above 0; otherwise sprites stays
        // null and a later spr key may try again.
        if (archive->Load(found, true) > 0) sprites = std::move(archive);
    } else if (EqualsCaseless(key, "startscene")) {
        startScene = ToInt(values[0]);
    }
}

void Storyboard::ParseSceneKey(StoryboardScene& scene, const std::string& key,
                               const std::vector<std::string>& v) {
    // A colour with fewer than three values is ignored and the scene keeps its old one.
    const bool three = v.size() >= 3;
    if (EqualsCaseless(key, "bgm")) {
        scene.music = v[0];
    } else if (EqualsCaseless(key, "bgm.loop")) {
        scene.musicLoop = ToInt(v[0]);
    } else if (EqualsCaseless(key, "fadein.time")) {
        scene.fadeInTime = ToInt(v[0]);
    } else if (EqualsCaseless(key, "fadeout.time")) {
        scene.fadeOutTime = ToInt(v[0]);
    } else if (EqualsCaseless(key, "end.time")) {
        scene.endTime = ToInt(v[0]);
    } else if (EqualsCaseless(key, "fadein.col")) {
        if (three) scene.fadeInColour = PackColour(v);
    } else if (EqualsCaseless(key, "fadeout.col")) {
        if (three) scene.fadeOutColour = PackColour(v);
    } else if (EqualsCaseless(key, "clearcolor")) {
        if (three) {
            scene.clearColour = PackColour(v);
            scene.hasClearColour = true;
        }
    } else if (EqualsCaseless(key, "bg.name")) {
        scene.backgroundName = v[0];
    } else if (EqualsCaseless(key, "layerall.pos")) {
        scene.originX = ToFloat(v[0]);
        // A single value sets only the x origin and does not mark the scene as having an origin.
        if (v.size() < 2) return;
        scene.originY = ToFloat(v[1]);
        scene.hasLayerOrigin = true;
    } else if (EqualsCaseless(key, "window")) {
        int* fields[4] = {&scene.window.x1, &scene.window.y1, &scene.window.x2, &scene.window.y2};
        for (size_t i = 0; i < v.size() && i < 4; ++i) *fields[i] = ToInt(v[i]);
        // Partial values are stored, but the window takes effect as given only with all four:
        // "window = 10, 20" sets x1 and y1 and leaves hasWindow unchanged.
        if (v.size() >= 4) scene.hasWindow = true;
    } else if (StartsWithCaseless(key, "layer") && key.size() > 7 &&
               std::isdigit(static_cast<unsigned char>(key[5])) && key[6] == '.') {
        // Just one digit fits before the dot, which keeps the index within the ten layers.
        // "layer3.anim" gives layer 3 and field "anim", while "layer12.anim" fails the test.
        ParseLayerKey(scene.layers[key[5] - '0'], key.substr(7), v);
    }
}

void Storyboard::ParseLayerKey(StoryboardLayer& layer, const std::string& field,
                               const std::vector<std::string>& v) {
    if (EqualsCaseless(field, "anim")) {
        layer.action = ToInt(v[0]);
        // Only this key marks the layer as used; an offset or start time alone does not.
        layer.used = true;
    } else if (EqualsCaseless(field, "offset")) {
        layer.offsetX = ToFloat(v[0]);
        if (v.size() >= 2) layer.offsetY = ToFloat(v[1]);
    } else if (EqualsCaseless(field, "starttime")) {
        layer.startTime = ToInt(v[0]);
    }
}

void Storyboard::CreateSceneBackgrounds(const std::string& data) {
    bool any = false;
    for (const auto& scene : scenes) any = any || !scene->backgroundName.empty();
    // Without a named background the text is not split a second time.
    if (!any) return;
    // The file is split once; each distinct background reads only its own sections.
    BgSource source;
    source.Read(path, data);
    AnimationSet* actions = BackgroundAnimations(source);
    std::unordered_map<std::string, std::shared_ptr<BackgroundSet>> byName;
    for (auto& scene : scenes) {
        if (scene->backgroundName.empty()) continue;
        // The lookup makes an empty entry for a new name, and the reference lets the code below
        // fill it. "Title" and "TITLE" share one entry, loaded under the spelling met first.
        std::shared_ptr<BackgroundSet>& shared = byName[FoldedName(scene->backgroundName)];
        if (!shared) {
            shared = std::make_shared<BackgroundSet>();
            const int result = shared->LoadFromSource(source, scene->backgroundName, sprites.get(), actions, kBgBuildAll);
            // A set that failed to load is still given to its scenes; this flag records the
            // outcome.
            backgroundState_[shared.get()].built = result == 0;
        }
        scene->background = shared;
    }
}

AnimationSet* Storyboard::BackgroundAnimations(const BgSource& source) {
    // The storyboard's own set is preferred; without sprites and without that set the result is
    // null.
    if (animations || !sprites) return animations.get();
    // Each background would have made its own set of the file's actions, bound to the
    // storyboard's sprites; one set read the same way serves them all.
    for (size_t i = 0; i < source.Sections().size(); ++i) {
        if (!source.IsActionSection(i)) continue;
        // Made only once an action section turns up, so a file without actions also gives null.
        if (!backgroundAnimations_) {
            backgroundAnimations_ = std::make_unique<AnimationSet>();
            backgroundAnimations_->SetSpriteArchive(sprites.get());
        }
        const BgSource::Section& s = source.Sections()[i];
        // The range starts at the header line, so the set receives it before the lines beneath, as
        // it does in ParseSection.
        for (size_t line = s.firstLine; line < s.endLine; ++line) backgroundAnimations_->ParseLine(source.Lines()[line]);
    }
    return backgroundAnimations_.get();
}
