// FightScreen.cpp -- reading fight.def: lines, sections, plain keys and key trees.
#include "engine/match/screen/FightScreen.h"

#include "compat/OsFile.h"
#include "compat/ShiftJis.h"
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/screen/FightScreenLexer.h"
#include "engine/platform/files/DataFiles.h"

#include <SDL.h>

#include <climits>

namespace {

// Turns fight.def into key trees, plain keys, animations, sprites, sounds and fonts. Load resets
// the object, SplitLines cuts the text into trimmed lines without comments, and ParseLine lets a
// header set sectionKind_, which decides where the following lines go. The files named in [Files]
// are loaded after the last line, except the sprites, which the animation sections already need
// while the text is being read. InitFromFightScreen hands out raw pointers, so a draw context must
// not be used after this object is reset, reloaded or destroyed.
constexpr char kBeginActionPrefix[] = "Begin Action ";  // 13 characters

// Folds only A to Z, independent of the locale, and leaves bytes of 128 and above as they are.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithCaseless(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
    }
    return true;
}

bool EqualsCaseless(const std::string& text, const char* other) {
    return StartsWithCaseless(text, other) && text.size() == std::char_traits<char>::length(other);
}

int TreeSectionOf(const std::string& header) {
    for (int kind = kFightFirstTreeSection; kind < kFightSectionCount; ++kind) {
        if (EqualsCaseless(header, kFightScreenSections[kind].header)) return kind;
    }
    // A header that matches no tree section is not an error: its keys are stored as plain keys
    // under the section's name.
    return kFightSectionPlain;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lexes one line held in memory.
class LineLexer {
public:
    // SDL reads the string in place without copying it, so the line must stay alive and unchanged
    // as long as the lexer is used.
    explicit LineLexer(const std::string& line)
        : stream_(SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()))) {
        lexer.Attach(stream_);
    }
    ~LineLexer() {
        if (stream_) SDL_RWclose(stream_);
    }
    LineLexer(const LineLexer&) = delete;
    LineLexer& operator=(const LineLexer&) = delete;

    FightScreenLexer lexer;

private:
    SDL_RWops* stream_;
};

}  // namespace

FightScreen::FightScreen() { Reset(); }

FightScreen::~FightScreen() {
    // The animation sets point into the sprite archives: free them first.
    animations.reset();
    fightFxAnimations.reset();
}

void FightScreen::Reset() {
    FreeSectionTrees();
    // Each tree kind gets an empty root, so Tree returns a usable node even for a section the file
    // does not have.
    for (auto& tree : trees_) tree = std::make_unique<KeyTreeNode>();
    // The same order as in the destructor, since Load also resets an object that is already
    // filled.
    animations.reset();
    fightFxAnimations.reset();
    sprites.reset();
    sounds.reset();
    commonSounds.reset();
    fightFxSprites.reset();
    fonts.clear();
    entries.clear();
    sectionKind_ = kFightSectionPlain;
    currentSection_.clear();
    currentKey_.clear();
    // Forgotten here so that the next Load tries the sprite file again, even under the same name.
    triedSpriteName_.clear();
}

void FightScreen::FreeSectionTrees() {
    for (auto& tree : trees_) tree.reset();
}

int FightScreen::Load(const std::string& filePath) {
    Reset();
    path = filePath;
    std::string data;
    // An unreadable file leaves the state made by Reset, with empty trees and no sprites, sounds
    // or fonts. The result is 0 either way.
    if (!ReadWholeFile(filePath, data)) return 0;
    SplitLines(data.data(), data.size());
    LoadFiles(filePath);
    return 0;
}

void FightScreen::SplitLines(const char* data, size_t length) {
    sectionKind_ = kFightSectionPlain;
    std::string line;
    bool comment = false;
    // Ends the current line. The pair "\r\n" calls this twice, and the second call finds an empty
    // line and parses nothing, as do blank and comment-only lines.
    const auto flush = [&]() {
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
        if (!line.empty()) ParseLine(line);
        line.clear();
        comment = false;
    };
    for (size_t i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            flush();
        } else if (comment) {
            // The rest of the line is a comment; a trail byte never ends it.
        } else if (c == ';' || c == '\0') {
            comment = true;
        } else if (IsShiftJisLead(static_cast<unsigned char>(c))) {
            // The pair stays whole, except that a line end or a NUL is never a trail byte.
            line += c;
            if (i + 1 < length && data[i + 1] != '\r' && data[i + 1] != '\n' && data[i + 1] != '\0') {
                line += data[++i];
            }
        } else if (!(line.empty() && IsBlank(c))) {
            // Leading blanks never get in, so flush has only the end of the line to trim.
            line += c;
        }
    }
    // The last line may lack a line end and is still parsed.
    flush();
}

int FightScreen::ParseLine(const std::string& line) {
    LineLexer lexed(line);
    // Only the first token is needed to tell a header from a key line; the whole line is passed on
    // and read again by whoever stores it.
    const LexToken& first = lexed.lexer.NextToken();
    if (first.kind == kLexSection) {
        SectionKindOf(first.text, line);
    } else {
        AddKeyLine(line);
    }
    return 0;
}

void FightScreen::SectionKindOf(const std::string& header, const std::string& line) {
    currentSection_ = header;
    if (!StartsWithCaseless(header, kBeginActionPrefix)) {
        sectionKind_ = TreeSectionOf(header);
        return;
    }
    sectionKind_ = kFightSectionAnimation;
    // The set is made at the first action section that finds the sprites loaded. The sff key must
    // therefore come before the actions: lines of an action read without a set are dropped.
    if (!animations && sprites) {
        animations = std::make_unique<AnimationSet>();
        animations->SetSpriteArchive(sprites.get());
    }
    if (animations) animations->ParseLine(line);
}

void FightScreen::AddKeyLine(const std::string& line) {
    if (sectionKind_ == kFightSectionAnimation) {
        if (animations) animations->ParseLine(line);
    } else if (KeyTreeNode* tree = Tree(sectionKind_)) {
        KeyTreeNode::InsertLine(tree, line);
    } else {
        AddPlainKey(line);
        // Tried after each plain key, so the sprites are there as soon as the sff line has been
        // read and before a following action section.
        LoadSpritesOnce();
    }
}

void FightScreen::AddPlainKey(const std::string& line) {
    LineLexer lexed(line);
    FightScreenLexer& lexer = lexed.lexer;
    const LexToken& key = lexer.NextToken();
    if (key.kind != kLexWord) return;
    // Copied before the next NextToken call, because the lexer hands out a reference to its token.
    currentKey_ = key.text;
    if (lexer.NextToken().kind != kLexEquals) return;
    Values values;
    for (;;) {
        const LexToken& value = lexer.NextToken();
        if (value.kind != kLexWord) break;
        values.push_back(value.text);
        // Reading ends at the first token that is not a comma: "a, b c" gives the values a and b.
        if (lexer.NextToken().kind != kLexComma) break;
    }
    // A key without a value stores nothing, so an earlier entry of the same key stays.
    if (values.empty()) return;
    StoreReplace(StoreKey(currentSection_, currentKey_), std::move(values));
}

void FightScreen::LoadSpritesOnce() {
    const char* name = GetString("Files", "sff", 0, nullptr);
    // Called after each plain key, so a name that was not found is not searched again until it
    // changes. Once an archive exists, a later sff line has no effect.
    if (sprites || !name || triedSpriteName_ == name) return;
    triedSpriteName_ = name;
    std::string found;
    if (!FindDataFile(found, path, name)) return;
    sprites = std::make_unique<SpriteArchive>();
    sprites->Load(found, true);
}

bool FightScreen::FindFile(const std::string& filePath, const char* key, std::string& found) const {
    const char* name = GetString("Files", key, 0, nullptr);
    return name && FindDataFile(found, filePath, name);
}

void FightScreen::LoadFiles(const std::string& filePath) {
    std::string soundPath, commonPath;
    const bool haveSounds = FindFile(filePath, "snd", soundPath);
    const bool haveCommon = FindFile(filePath, "common.snd", commonPath);
    LoadFightFx(filePath);
    // Both archives are made even when their file is not named or not found, so after reading a
    // fight.def they are empty rather than null.
    sounds = std::make_unique<SoundArchive>();
    if (haveSounds) sounds->Load(soundPath);
    commonSounds = std::make_unique<SoundArchive>();
    if (haveCommon) commonSounds->Load(commonPath);
    LoadFonts(filePath);
}

void FightScreen::LoadFightFx(const std::string& filePath) {
    std::string found;
    if (!FindFile(filePath, "fightfx.sff", found)) return;
    auto fx = std::make_unique<SpriteArchive>();
    // The archive is kept only when loading reports more than 0. Otherwise both fight effect
    // members stay null, because the animations need these sprites to point to.
    if (fx->Load(found, true) <= 0) return;
    fightFxSprites = std::move(fx);
    if (!FindFile(filePath, "fightfx.air", found)) return;
    fightFxAnimations = std::make_unique<AnimationSet>();
    fightFxAnimations->SetSpriteArchive(fightFxSprites.get());
    fightFxAnimations->Load(found);
}

void FightScreen::LoadFonts(const std::string& filePath) {
    fonts.clear();
    for (int n = 1; n <= kFightScreenFontCount; ++n) {
        std::string found;
        if (!FindFile(filePath, ("font" + std::to_string(n)).c_str(), found)) {
            // The empty place keeps the numbering: without font2, font3 is still at index 2 and
            // FontNumber(3) finds it.
            fonts.push_back(nullptr);
            continue;
        }
        // A font whose file fails to load keeps its place (it draws nothing).
        fonts.push_back(std::make_unique<Font>());
        fonts.back()->Load(found);
    }
}

KeyTreeNode* FightScreen::Tree(int kind) const {
    // AddKeyLine relies on this null: it sends the lines of a plain section to AddPlainKey.
    if (kind < kFightFirstTreeSection || kind >= kFightSectionCount) return nullptr;
    return trees_[static_cast<size_t>(kind - kFightFirstTreeSection)].get();
}

int FightScreen::TreeInt(int kind, const char* keyPath, int fallback) const {
    return KeyTreeNode::GetInt(Tree(kind), keyPath, 0, fallback);
}

Font* FightScreen::FontNumber(int n) const {
    // Numbers start at 1. The result is also null for a number in range whose font file was not
    // found.
    if (n < 1 || static_cast<size_t>(n) > fonts.size()) return nullptr;
    return fonts[static_cast<size_t>(n - 1)].get();
}

void ElementDrawContext::InitFromFightScreen(const FightScreen& screen) {
    std::vector<Font*> fontList;
    fontList.reserve(screen.fonts.size());
    // Null fonts are passed on as well, so the positions in the list still match the font numbers.
    for (const auto& font : screen.fonts) fontList.push_back(font.get());
    Init(screen.sprites.get(), screen.animations.get(), fontList, screen.sounds.get());
}
