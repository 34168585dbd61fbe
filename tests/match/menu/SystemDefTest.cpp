// The system definition: the map and tree sections with their case rules, the messages
// of a key without "=" and of missing required keys, the resources that must load, the
// font numbering, loading once through GetSystemDef, and the element helpers over it.
#include "engine/match/menu/SystemDef.h"

#include "compat/ShiftJis.h"
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/ScreenNodeDraw.h"
#include "engine/platform/render/Renderer.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each load writes a real system.def into a folder of its own and reads it with a fresh SystemDef,
// so a test may load several times and nothing from an earlier load can satisfy a later check.
class SystemDefTest : public testing::Test {
protected:
    // Loads `text` as data/system.def; returns Load's result.
    int Load(const std::string& text) {
        // The path is kept because the message for a key without "=" starts with it, and a test
        // rebuilds that message from path_.
        path_ = pack_.Write("data/system.def", text);
        def_ = std::make_unique<SystemDef>();
        return def_->Load(BackslashPath(path_));
    }
    // A complete head: [Info] and [Files] with every required key, then `rest`.
    int LoadPack(const std::string& rest, const std::string& extraFiles = "") {
        path_ = pack_.WriteSystemDef(rest, extraFiles);
        def_ = std::make_unique<SystemDef>();
        return def_->Load(BackslashPath(path_));
    }
    // Turns every "/" into "\", so ".../data/system.def" is loaded as "...\data\system.def".
    // Expected messages must use the same form, or the text comparison fails.
    static std::string BackslashPath(const std::string& path) {
        std::string out = path;
        for (char& c : out) {
            if (c == '/') c = '\\';
        }
        return out;
    }
    // Gives null when the tree has no such path; the tests use that to show that a key did not
    // land in a tree.
    KeyTreeNode* Node(KeyTreeNode* tree, const char* path) const { return KeyTreeNode::FindPath(tree, path); }

    // Declared before def_, so it is destroyed after it: the definition goes first, then the
    // folder its files came from.
    ScreenPackFolder pack_;
    std::string path_;
    std::unique_ptr<SystemDef> def_;
};

TEST_F(SystemDefTest, MapSectionsKeepCaseOnlyWhenQuoted) {
    ASSERT_EQ(LoadPack("[Title Info]\n"
                       "menu.itemname.arcade = Arcade\n"
                       "menu.itemname.versus = \"Versus Mode\"\n"
                       "menu.pos = 10, 20 ,\"Third\"\n"
                       "fadein.time = 5\nfadein.time = 9\n"   // the last line wins
                       "fadeout.time =\n"),                     // nothing stored
              0);
    // Unquoted text is stored in lower case, so "Arcade" comes back as "arcade"; the quotes on the
    // next key keep "Versus Mode" as written.
    EXPECT_STREQ(def_->GetString("Title Info", "menu.itemname.arcade", 0, ""), "arcade");
    EXPECT_STREQ(def_->GetString("Title Info", "menu.itemname.versus", 0, ""), "Versus Mode");
    // Value indices count from 0, and the blank before the second comma is not part of the value:
    // 10, 20 and Third are values 0, 1 and 2.
    EXPECT_EQ(def_->GetInt("Title Info", "menu.pos", 1, 0), 20);
    EXPECT_STREQ(def_->GetString("Title Info", "menu.pos", 2, ""), "Third");
    EXPECT_EQ(def_->GetInt("Title Info", "fadein.time", 0, 0), 9);
    EXPECT_FALSE(def_->Has("Title Info", "fadeout.time", 0));
    EXPECT_STREQ(def_->GetString("Info", "name", 0, ""), "Test Pack");
}

TEST_F(SystemDefTest, TreeSectionsFollowTheirHeaders) {
    ASSERT_EQ(LoadPack("[Select Info]\n"
                       "p1.face.offset = 18, 13\n"
                       "rows = 2\n"
                       "[select info]\n"               // another case: the map only
                       "columns = 5\n"
                       "[VS Screen]\n"
                       "p1.name.font = 1, 0, 1\n"
                       "[win screen]\n"                // any case starts the win tree
                       "enabled = 1\n"
                       "wintext.text = You Win, Again\n"
                       "[Survival Results Screen]\n"
                       "enabled = 1\n"
                       "[Continue Screen]\n"
                       "enabled = 1\n"
                       "[Begin Action 120]\n"          // skipped up to the next header
                       "0,0, 0,0, 5\n"
                       "hidden = 1\n"
                       "[Demo Mode]\n"
                       "enabled = 1\n"),
              0);
    EXPECT_EQ(KeyTreeNode::GetInt(Node(&def_->selectTree, "p1.face.offset"), nullptr, 1, 0), 13);
    EXPECT_EQ(KeyTreeNode::GetInt(&def_->selectTree, "rows", 0, 0), 2);
    EXPECT_EQ(def_->GetInt("Select Info", "rows", 0, 0), 2);                   // and the map
    // The header in another case must not continue the select tree, although the key is still
    // found in the map under the section name exactly as written.
    EXPECT_EQ(Node(&def_->selectTree, "columns"), nullptr);
    EXPECT_EQ(def_->GetInt("select info", "columns", 0, 0), 5);
    EXPECT_EQ(KeyTreeNode::GetInt(&def_->vsTree, "p1.name.font", 2, 0), 1);
    // These three trees are held by pointer and dereferenced below, so the test has to stop here
    // if one was not created.
    ASSERT_TRUE(def_->winTree && def_->survivalTree && def_->continueTree);
    // Unlike the map, the tree keeps the case of unquoted text, and the comma does not split it:
    // the whole phrase is value 0.
    EXPECT_STREQ(KeyTreeNode::GetString(def_->winTree.get(), "wintext.text", 0, ""), "You Win, Again");
    EXPECT_EQ(KeyTreeNode::GetInt(def_->continueTree.get(), "enabled", 0, 0), 1);
    // "hidden" stands inside the action block that follows [Continue Screen]. Without the skip it
    // would be added to the section read last.
    EXPECT_EQ(Node(def_->continueTree.get(), "hidden"), nullptr);
    // Tree sections are not in the map; the section before them was Select Info/VS.
    EXPECT_FALSE(def_->Has("Continue Screen", "enabled", 0));
    // The keys of the win, survival and continue sections must not spill into the map section that
    // was open before them.
    EXPECT_FALSE(def_->Has("VS Screen", "enabled", 0));
    EXPECT_FALSE(def_->Has("Demo Mode", "hidden", 0));
    EXPECT_FALSE(def_->Has("Continue Screen", "hidden", 0));
    EXPECT_EQ(def_->GetInt("Demo Mode", "enabled", 0, 0), 1);
}

TEST_F(SystemDefTest, AKeyWithoutEqualsIsReportedWithItsLine) {
    testing::internal::CaptureStdout();
    // The result is still 0: a key without "=" is reported and passed over, and the line after it
    // is read as usual.
    ASSERT_EQ(LoadPack("[Title Info]\nlonely value\nkept = 1\n"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Line 11 of the file; the lexer stands at 7, past the key and the blank after it.
    EXPECT_EQ(out, BackslashPath(path_) + "(11):7:[lonely value]\"=\"" + Utf8ToShiftJis("が無い") + "\n");
    // The expected message above is built with the same conversion, so an error in it would cancel
    // out there. This pins the bytes themselves: three characters of two bytes each.
    EXPECT_EQ(Utf8ToShiftJis("が無い"), "\x82\xaa\x96\xb3\x82\xa2");
    EXPECT_FALSE(def_->Has("Title Info", "lonely", 0));
    EXPECT_TRUE(def_->Has("Title Info", "kept", 0));
}

TEST_F(SystemDefTest, EveryMissingRequiredKeyIsPrintedInOrder) {
    testing::internal::CaptureStdout();
    // Only snd is given, so four keys are missing. Checking does not stop at the first: one
    // message each is printed, Info before Files, and then the load fails.
    EXPECT_EQ(Load("[Files]\nsnd = system.snd\n"), -1);
    const std::string line = Utf8ToShiftJis("セクションに");
    const std::string tail = Utf8ToShiftJis("が登録されていません。") + "\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Info" + line + "name" + tail + "Files" + line + "spr" + tail +
                                                          "Files" + line + "select" + tail + "Files" + line +
                                                          "fight" + tail);
    // With everything but fight present, exactly one message is left, so keys that are there are
    // not reported.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Load("[Info]\nname = x\n[Files]\nspr = system.sff\nsnd = system.snd\nselect = s.def\n"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Files" + line + "fight" + tail);
}

TEST_F(SystemDefTest, ResourcesThatMustLoad) {
    // An archive that can be read but holds no sprites, to tell an empty file from a missing one.
    pack_.Write("data/empty.sff", SolidSpriteArchive({}));
    pack_.Write("data/broken.fnt", std::string(70, 'x'));
    const struct {
        const char* files;
        int expected;
    } cases[] = {
        {"spr = system.sff\nsnd = system.snd\n", 0},
        {"spr = missing.sff\nsnd = system.snd\n", -1},
        {"spr = empty.sff\nsnd = system.snd\n", -1},    // a count of 0
        {"spr = system.sff\n", -1},                      // no snd key: nothing is found
        {"spr = system.sff\nsnd = missing.snd\n", -1},
        {"spr = system.sff\nsnd = system.snd\nfont2 = missing.fnt\n", -1},
        {"spr = system.sff\nsnd = system.snd\nfont2 = broken.fnt\n", -1},
        {"spr = system.sff\nsnd = system.snd\nselect = nothing.def\n", 0},  // an empty select list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        // The head supplies the other required keys, so the result depends on the lines of the
        // case alone. The last case names select a second time, and the later line wins.
        EXPECT_EQ(Load(std::string("[Info]\nname = x\n[Files]\nselect = select.def\nfight = f.def\n") + c.files),
                  c.expected);
    }
    ASSERT_EQ(Load("[Info]\nname = x\n[Files]\nselect = s.def\nfight = f.def\nspr = system.sff\nsnd = system.snd\n"), 0);
    ASSERT_TRUE(def_->sprites && def_->sounds);
    EXPECT_NE(def_->sprites->Find(1, 0), nullptr);
    EXPECT_EQ(def_->sounds->Entries().size(), 3u);
}

TEST_F(SystemDefTest, AGapInTheFontKeysMovesLaterFontsDown) {
    pack_.Write("data/digits.fnt", SolidGlyphFont("0123456789"));
    pack_.Write("data/letters.fnt", SolidGlyphFont("XYZ"));
    ASSERT_EQ(LoadPack("", "font2 = digits.fnt\nfont4 = letters.fnt\n"), 0);
    // Font number n is at index n - 1. Keys 2 and 4 are set and key 3 is not, so the file of key 4
    // moves to index 2.
    const std::vector<Font*> fonts = def_->FontList();
    ASSERT_EQ(fonts.size(), 3u);  // font number 3 is the file of key 4; number 4 is none
    // The two fonts have no glyph in common, so finding one glyph and missing another shows which
    // file is in which place.
    EXPECT_NE(fonts[1]->FindGlyph('0'), nullptr);
    EXPECT_NE(fonts[2]->FindGlyph('X'), nullptr);
    EXPECT_EQ(fonts[2]->FindGlyph('0'), nullptr);
}

TEST_F(SystemDefTest, ElementHelpersUseTheDefinitionsResources) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    // font3 without font2 leaves a gap again: the file becomes font number 2, which is why
    // fonts[1] is set and fonts[2] is null below.
    ASSERT_EQ(LoadPack("[Select Info]\np1.pos = 10, 20\np1.spr = 1, 0\n", "font3 = font.fnt\n"), 0);
    ElementDrawContext context;
    context.InitFromScreenDef(*def_);
    // The context points at the definition's own objects instead of copies, so the definition must
    // outlive it.
    EXPECT_EQ(context.sprites, def_->sprites.get());
    EXPECT_EQ(context.animations, &def_->animations);
    EXPECT_EQ(context.sounds, def_->sounds.get());
    EXPECT_EQ(context.fonts[0], def_->fonts[0].get());
    EXPECT_EQ(context.fonts[1], def_->fonts[1].get());
    EXPECT_EQ(context.fonts[2], nullptr);
    // x from the left edge, y in the 240 lines: sprite 1,0 (2x2) at (10 + 3, 20 + 4).
    ResetRenderer();
    DrawNodeSprite(KeyTreeNode::FindPath(&def_->selectTree, "p1"), *def_, 3, 4);
    EXPECT_EQ(screen.Row(24, 11, 16), "..##..");
    EXPECT_EQ(screen.Row(26, 11, 16), "......");
}

TEST(GetSystemDef, LoadsOnceAndRetriesAfterAFailure) {
    ScreenPackFolder pack;
    EXPECT_EQ(GetSystemDef(), nullptr);  // no system.def yet
    pack.Write("data/system.def", "[Info]\nname = x\n");
    EXPECT_EQ(GetSystemDef(), nullptr);  // incomplete
    // A definition that failed to load is not kept, which is what lets the next call try again.
    EXPECT_EQ(LoadedSystemDef(), nullptr);
    pack.WriteSystemDef("");
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(LoadedSystemDef(), def);
    // This file lacks the [Files] keys, so reading it again would give null, or at least another
    // name; the same pointer and the old name rule out both.
    pack.Write("data/system.def", "[Info]\nname = changed\n");
    EXPECT_EQ(GetSystemDef(), def);  // never read again
    EXPECT_STREQ(def->GetString("Info", "name", 0, ""), "Test Pack");
}

}  // namespace
