// BundledContentTest.cpp -- the content that makecontent writes into data/ at build time:
// every file loads with the engine's own readers, every animation element finds its
// sprite, and every animation the bundled state files name exists.
#include "content/font/GlyphFont.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/platform/files/Archives.h"
#include "engine/script/CompiledScript.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/support/BundledGame.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The macro has to expand to a string literal, because it is joined to "/data/" by
// adjacent-literal concatenation. The trailing slash matters too: every path below is built by
// appending straight to this prefix.
const std::string kData = QM_SOURCE_DIR "/data/";

// The action numbers a state or command file names: statedef "anim = n", CHANGEANIM and
// CHANGEANIM2 values, projectile animations and the explod and superpause "anim" values
// (an "S" prefix dropped). Only literal numbers count.
std::set<int> NamedAnimations(const std::string& text) {
    std::set<int> out;
    std::istringstream lines(text);
    std::string line, type;
    while (std::getline(lines, line)) {
        // Cuts a trailing comment. Without a semicolon, find returns npos and substr keeps the
        // whole line.
        line = line.substr(0, line.find(';'));
        // Spaces, tabs and carriage returns go and letters are lowered, so "Anim = S200 ; jab"
        // ends up as "anim=s200" and the comparisons below need one spelling only. The cast to
        // unsigned char keeps tolower defined for bytes above 127.
        std::string lower;
        for (char c : line)
            if (c != ' ' && c != '\t' && c != '\r') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A new section forgets the previous controller's type; otherwise a "value" line in a
        // section without a type of its own could be taken for an animation. Within a section,
        // "value" counts only once the type line has been read.
        if (lower.rfind("[", 0) == 0) type.clear();
        if (lower.rfind("type=", 0) == 0) type = lower.substr(5);
        // Splits at the first equals sign, so a trigger such as "trigger1=time=0" gives the key
        // "trigger1" and is passed over.
        const size_t eq = lower.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = lower.substr(0, eq);
        std::string value = lower.substr(eq + 1);
        if (!value.empty() && value[0] == 's') value.erase(0, 1);
        const bool named = key == "anim" || key == "projanim" || key == "projhitanim" || key == "projremanim" ||
                           key == "projcancelanim" || (key == "value" && (type == "changeanim" || type == "changeanim2"));
        // Expressions such as "200+var(1)" and negative numbers contain a non-digit and are
        // skipped, which also keeps std::stoi from throwing on text. The empty check is needed
        // because find_first_not_of returns npos for an empty string as well.
        if (named && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
            out.insert(std::stoi(value));
    }
    return out;
}

// Every test starts from reset engine settings with a recording mixer in place. The mixer is
// declared before the scope object that refers to it, so it is destroyed after it.
class BundledContent : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineSettings(); }
    RecordingMixer mixer;
    ScopedMixer scoped{mixer};
};

}  // namespace

// Works through one fighter's files in order of dependence: sprites first, then the animations
// that point into them, then sounds and palettes. ASSERT guards whatever later lines dereference,
// while EXPECT lets the remaining entries be reported too.
TEST_F(BundledContent, FightersLoadWholeWithTheEngineReaders) {
    for (const char* name : BundledGame::kFighters) {
        SCOPED_TRACE(name);
        const std::string folder = kData + "chars/" + name + "/" + name;
        SpriteArchive sprites;
        ASSERT_GT(sprites.Load(folder + ".sff", true), 100);
        EXPECT_EQ(sprites.entries.size(), static_cast<size_t>(sprites.count));
        ASSERT_NE(sprites.Find(9000, 0), nullptr);
        ASSERT_NE(sprites.Find(9000, 1), nullptr);
        for (SpriteEntry& e : sprites.entries) {
            ASSERT_NE(e.surface, nullptr) << e.group << "," << e.image;
            EXPECT_EQ(e.paletteMode, 2) << "every picture takes the chosen palette: " << e.group << "," << e.image;
        }

        AnimationSet animations;
        // The archive is handed over before the file is loaded, and the loop below expects every
        // element to hold a sprite from it. As the archive is declared first, it also outlives the
        // set that keeps its address.
        animations.SetSpriteArchive(&sprites);
        animations.Load(folder + ".air");
        ASSERT_GT(animations.actions.size(), 50u);
        for (const auto& action : animations.actions)
            for (const auto& element : action->elements)
                EXPECT_NE(element->sprite, nullptr) << "action " << action->number << " shows " << element->group << ","
                                                    << element->image;
        // The check for action 0 must stay ahead of the next line, which dereferences what
        // FindAction(0) returns.
        for (int standing : {0, 20, 5000, 5110})
            ASSERT_TRUE(animations.HasAction(standing)) << standing;
        EXPECT_FALSE(animations.FindAction(0)->elements[0]->clsn2.empty()) << "a standing fighter can be hit";
        EXPECT_FALSE(animations.FindAction(200)->elements[1]->clsn1.empty()) << "the jab's extended frame hits";

        SoundArchive sounds;
        EXPECT_EQ(sounds.Load(folder + ".snd"), 17);
        for (const SoundEntry& e : sounds.Entries()) EXPECT_NE(e.chunk, nullptr) << e.group << "," << e.number;

        // A palette file is 256 colours of 3 bytes each, 768 bytes in all.
        for (const char* palette : {"1.act", "2.act"})
            EXPECT_EQ(ReadFileBytes(folder + palette).size(), 768u) << palette;
        EXPECT_NE(ReadFileBytes(folder + "1.act"), ReadFileBytes(folder + "2.act"));
    }
}

TEST_F(BundledContent, EveryAnimationTheStatesNameExists) {
    // Both fighters run the shared states, so the animations named there must exist in each
    // fighter's own file as well.
    const std::string shared = ReadFileBytes(kData + "core.cns") + ReadFileBytes(kData + "common.st");
    for (const char* name : BundledGame::kFighters) {
        SCOPED_TRACE(name);
        const std::string folder = kData + "chars/" + name + "/" + name;
        // No sprite archive is set here, since only the action numbers are looked up.
        AnimationSet animations;
        animations.Load(folder + ".air");
        const std::set<int> named = NamedAnimations(shared + ReadFileBytes(folder + ".st") + ReadFileBytes(folder + ".cmd"));
        // Keeps the loop below from passing emptily if the scan finds few or no names.
        EXPECT_GT(named.size(), 40u);
        for (int action : named) EXPECT_TRUE(animations.HasAction(action)) << "action " << action;
        // The actions the engine shows on its own: the round's reset, the win screen and
        // the continue screen.
        for (int action : {0, 180, 5300}) EXPECT_TRUE(animations.HasAction(action)) << "action " << action;
    }
}

TEST_F(BundledContent, FontsLoadAndMeasureTheirGlyphs) {
    const struct {
        const char* file;
        int advance;
    } fonts[] = {{"font/small.fnt", 7}, {"font/large.fnt", 13}};
    // Both fonts have a fixed advance, and the space counts like a letter: the five characters of
    // "KO 99" measure 35 pixels in the small font and 65 in the large one.
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.file);
        Font font;
        ASSERT_EQ(font.Load(kData + f.file), 1);
        EXPECT_EQ(font.TextWidth("KO 99"), 5 * f.advance);
        EXPECT_EQ(font.TextWidth("Harrier"), font.TextWidth("HARRIER")) << "lower case is drawn as the capitals";
    }
    const std::string music = ReadFileBytes(kData + "sound/theme.wav");
    // A plain WAV header takes 44 bytes, so a larger file has samples after it. "RIFF" stands at
    // offset 0 and "WAVE" at 8, after the four-byte size.
    ASSERT_GT(music.size(), 44u);
    EXPECT_EQ(music.substr(0, 4), "RIFF");
    EXPECT_EQ(music.substr(8, 4), "WAVE");
}

// The glyph source's reader refuses what it cannot draw, naming the line.
TEST(GlyphSource, MalformedLinesAreRefusedByNumber) {
    const struct {
        const char* text;
        size_t glyphs;
        const char* error;
    } cases[] = {
        {"; comment\nA ##### ..... ..... ..... ..... ..... .....\n0x21 ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..\n", 2, ""},
        {"A ##### ..... .....\n", 0, "glyph line 1 is malformed"},
        {"A #####\nB ##x## ..... ..... ..... ..... ..... .....\n", 0, "glyph line 1 is malformed"},
        {"\nAB ..... ..... ..... ..... ..... ..... .....\n", 0, "glyph line 2 is malformed"},
        {"0x1FF ..... ..... ..... ..... ..... ..... .....\n", 0, "glyph line 1 is malformed"},
        {"C ..... ..... ..... ..... ..... ..... ..... .....\n", 0, "glyph line 1 is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(ReadGlyphs(c.text, error).size(), c.glyphs);
        EXPECT_EQ(error, c.error);
    }
}

// A bundled fighter, compiled by ravelbind, loads whole for a match: sprites with the
// chosen palette, animations and their player, sounds, commands and states.
TEST_F(BundledContent, FightersLoadForAMatch) {
    ResetArchives();
    for (const char* name : BundledGame::kFighters) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string folder = std::string("chars/") + name + "/";
        // The compiled ".bin" is not among the copies, because the converter run below has to
        // produce it.
        for (const char* ext : {".def", ".cns", ".st", ".cmd", ".sff", ".air", ".snd", "1.act", "2.act"})
            dir.Write(folder + name + ext, ReadFileBytes(kData + folder + name + ext));
        // The shared files lie directly in the source data folder but go into a "data" subfolder
        // here, beside "chars".
        for (const char* shared : {"core.cns", "common.st"})
            dir.Write(std::string("data/") + shared, ReadFileBytes(kData + shared));
        const ConverterRunResult run =
            RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {name, folder + name + ".bin"});
        ASSERT_EQ(run.exitCode, 0) << run.output;

        Character c;
        // Chosen before loading; the last check in the loop confirms that Load leaves the choice
        // alone.
        c.paletteNo = 2;
        ASSERT_EQ(c.Load(dir.Path() + folder + name + ".def", kLoadForMatch), 0);
        ASSERT_NE(c.sprites, nullptr);
        EXPECT_GT(c.sprites->count, 100);
        ASSERT_NE(c.animations, nullptr);
        EXPECT_TRUE(c.animations->HasAction(5150));
        ASSERT_NE(c.animPlayer, nullptr);
        ASSERT_NE(c.sounds, nullptr);
        EXPECT_NE(c.sounds->Find(6, 1), nullptr);
        ASSERT_NE(c.commands, nullptr);
        EXPECT_EQ(c.commands->commandList.size(), 12u);
        ASSERT_NE(c.script, nullptr);
        EXPECT_TRUE(c.script->IsLoaded());
        EXPECT_GE(c.lifeMax, 900);
        EXPECT_EQ(c.powerMax, 3000);
        EXPECT_EQ(c.power, 0) << "the power bar starts empty and fills in the fight";
        EXPECT_EQ(c.paletteNo, 2);
    }
    // Runs after the loop, when each Character has already been destroyed at the end of its own
    // pass.
    FreeArchives();
}
