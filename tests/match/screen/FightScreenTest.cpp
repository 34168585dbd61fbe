// Reading fight.def: lines and comments, sections into trees, plain keys, animations,
// the [Files] resources with their font numbering, and the empty screen of a bad file.
#include "engine/match/screen/FightScreen.h"

#include "engine/match/elements/ElementDrawContext.h"
#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include "tests/match/stage/BackgroundTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* Str(const FightScreen& s, int kind, const char* path) {
    return KeyTreeNode::GetString(s.Tree(kind), path, 0, "<none>");
}

TEST(FightScreenTest, LinesCommentsSectionsAndPlainKeys) {
    FightScreenFolder folder;
    // The text mixes "\r\n", "\n", a lone "\r" and a last line with no line end, and it sets
    // p1.bg0.spr twice; the checks below depend on each of these.
    const std::string text =
        "  [lifebar]  \r\n"
        "p1.pos = 10 ,20   ; a comment\n"
        "\tp1.bg0.spr = 1, 0\n"
        "p1.bg0.spr = 2\n"
        "[Round]\n"
        "round.default.text = \"Round; %d\"\n"         // the comment cuts inside the quotes
        "match.wins = 3\r"
        "fight.text = Go, go\n"
        "[Unknown Part]\n"
        "title = \"two words\", plain words, \"x;y\"\n"
        "empty =\n"
        "noequals\n"
        "[Files]\n"
        "extra = 5\n"
        "[Combo]\n"
        "text.text = \x83\x3B" "after\n"               // a trail byte that is ';'
        "[Time]\n"
        "framespercount = 30";                          // no line end
    FightScreen s;
    // The result is 0 here and also for a missing file, so it does not tell whether anything was
    // read; only the contents do.
    EXPECT_EQ(s.Load(folder.Write(text)), 0);
    EXPECT_EQ(KeyTreeNode::GetInt(s.Tree(kFightSectionLifebar), "p1.pos", 1, -1), 20);
    EXPECT_STREQ(Str(s, kFightSectionLifebar, "p1.bg0.spr"), "2");
    // A repeated key replaces the whole value list: "1, 0" followed by "2" leaves one value, not
    // "2, 0".
    EXPECT_EQ(KeyTreeNode::FindPath(s.Tree(kFightSectionLifebar), "p1.bg0.spr")->values.size(), 1u);
    // Trees keep quotes as they are written, so the opening one stays in front of Round. The plain
    // store checked further down strips them.
    EXPECT_STREQ(Str(s, kFightSectionRound, "round.default.text"), "\"Round");
    EXPECT_EQ(s.TreeInt(kFightSectionRound, "match.wins", 2), 3);
    // This key is found only if the lone "\r" before it ended the match.wins line. Its comma does
    // not split the text.
    EXPECT_STREQ(Str(s, kFightSectionRound, "fight.text"), "Go, go");
    // 0x83 is the lead byte of a two-byte character, so the 0x3B after it must be skipped as its
    // second half and not taken as a comment start. The literal is split because the "a" of
    // "after" would otherwise join the hex escape.
    EXPECT_STREQ(Str(s, kFightSectionCombo, "text.text"), "\x83\x3B" "after");
    EXPECT_EQ(s.TreeInt(kFightSectionTime, "framespercount", 60), 30);
    EXPECT_EQ(s.TreeInt(kFightSectionTime, "missing", 60), 60);

    const TextParser::Values* title = s.Find("Unknown Part", "title");
    ASSERT_NE(title, nullptr);
    // The third entry, with the ';' inside its quotes, leaves no value.
    EXPECT_EQ(*title, (TextParser::Values{"two words", "plain"}));  // an unquoted value ends at a blank
    // A key with nothing after '=' is not stored at all, so callers get null and not an empty
    // list.
    EXPECT_EQ(s.Find("Unknown Part", "empty"), nullptr);
    // Section and key names match without regard to case: the file has "Files" and "extra".
    EXPECT_EQ(s.GetInt("files", "EXTRA", 0, 0), 5);
    // Tree sections keep their lines out of the plain store.
    EXPECT_EQ(s.Find("Round", "match.wins"), nullptr);
    // Trees of other sections stay empty; kinds outside 2..15 have none.
    EXPECT_TRUE(s.Tree(kFightSectionName)->children.empty());
    EXPECT_EQ(s.Tree(kFightSectionAnimation), nullptr);
    EXPECT_EQ(s.Tree(kFightSectionCount), nullptr);
}

TEST(FightScreenTest, EveryTreeSectionNameReachesItsTree) {
    FightScreenFolder folder;
    std::string text;
    for (int kind = kFightFirstTreeSection; kind < kFightSectionCount; ++kind) {
        // Each section stores its own number, so two headers leading to each other's trees would
        // show up as well as one that leads nowhere, which reads as -1.
        text += "[" + std::string(kFightScreenSections[kind].header) + "]\nk = " + std::to_string(kind) + "\n";
    }
    const auto s = LoadScreen(folder, text);
    for (int kind = kFightFirstTreeSection; kind < kFightSectionCount; ++kind) {
        EXPECT_EQ(s->TreeInt(kind, "k", -1), kind) << kFightScreenSections[kind].header;
    }
}

TEST(FightScreenTest, BeginActionSectionsNeedTheSpriteFileFirst) {
    FightScreenFolder folder;
    const std::string early = "[Begin Action 5]\n3,0, 0,0, 4\n";
    const std::string late = "[begin action 6]\n3,0, 0,0, 2\n1,0, 0,0, 2\n";
    FightScreen s;
    // Sections take effect in file order. Action 5 stands before [Files], when no sprites are
    // loaded, and is dropped; action 6 comes after it and is kept.
    s.Load(folder.Write(early + FightScreenFolder::DefaultFiles() + late, ""));
    ASSERT_NE(s.animations, nullptr);
    EXPECT_EQ(s.animations->FindAction(5), nullptr);
    const AnimAction* six = s.animations->FindAction(6);
    ASSERT_NE(six, nullptr);
    ASSERT_EQ(six->elements.size(), 2u);
    EXPECT_NE(six->elements[0]->sprite, nullptr);
    // The animation set only points at the sprites, which the screen owns.
    EXPECT_EQ(s.animations->sprites, s.sprites.get());

    // Without a sprite file there is no animation set at all.
    FightScreen none;
    none.Load(folder.Write(late, "[Files]\nsff = missing.sff\n"));
    EXPECT_EQ(none.sprites, nullptr);
    EXPECT_EQ(none.animations, nullptr);
}

TEST(FightScreenTest, FontsKeepTheirNumbersAndResourcesLoad) {
    // Declared before both screens, so the mixer is in place when their sounds load and is
    // destroyed after them.
    RecordingMixer mixer;
    ScopedMixer installed(mixer);
    FightScreenFolder folder;
    const std::string wav = WriteWav(WavSpec{}, Pcm16({1, 2, 3}));
    // One entry here and two in common.snd, so the counts below tell the two archives apart.
    folder.Dir().Write("screen.snd", WriteSoundArchive({{1, 0, wav}}));
    folder.Dir().Write("common.snd", WriteSoundArchive({{5, 0, wav}, {5, 1, wav}}));
    folder.Dir().Write("fx.sff", SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 1}}));
    folder.Dir().Write("fx.air", AirWriter().Action(0).Element(0, 0, 0, 0, 3).Text());
    {
        FightScreen s;
        s.Load(folder.Write("", "[Files]\nsff = screen.sff\nsnd = screen.snd\ncommon.snd = common.snd\n"
                                "fightfx.sff = fx.sff\nfightfx.air = fx.air\n"
                                "font1 = digits.fnt\nfont3 = digits.fnt\nfont4 = missing.fnt\n"
                                "font15 = digits.fnt\nfont16 = digits.fnt\nfont20 = digits.fnt\n"));
        // The list has its full size however few fonts load; gaps are null entries, which keeps
        // number n at index n - 1.
        ASSERT_EQ(s.fonts.size(), static_cast<size_t>(kFightScreenFontCount));
        EXPECT_NE(s.FontNumber(1), nullptr);
        EXPECT_EQ(s.FontNumber(2), nullptr);
        EXPECT_EQ(s.FontNumber(3), s.fonts[2].get());
        // The comparison above would also hold for two nulls; this rules that out.
        EXPECT_NE(s.FontNumber(3), nullptr);
        EXPECT_EQ(s.FontNumber(4), nullptr);  // named but not found
        EXPECT_NE(s.FontNumber(16), nullptr);
        EXPECT_EQ(s.FontNumber(0), nullptr);
        // Numbers outside the list give null, even though the file names a font20.
        EXPECT_EQ(s.FontNumber(20), nullptr);
        ASSERT_NE(s.sounds, nullptr);
        EXPECT_EQ(s.sounds->Entries().size(), 1u);
        ASSERT_NE(s.commonSounds, nullptr);
        EXPECT_EQ(s.commonSounds->Entries().size(), 2u);
        ASSERT_NE(s.fightFxSprites, nullptr);
        ASSERT_NE(s.fightFxAnimations, nullptr);
        ASSERT_NE(s.fightFxAnimations->FindAction(0), nullptr);
        EXPECT_NE(s.fightFxAnimations->FindAction(0)->elements[0]->sprite, nullptr);

        // The draw context takes fonts 1 to 15 by number, the sprites, animations and sounds.
        ElementDrawContext context;
        context.InitFromFightScreen(s);
        EXPECT_EQ(context.fonts[0], s.FontNumber(1));
        // The gap at number 2 is carried over and not closed up, so font 3 stays at index 2.
        EXPECT_EQ(context.fonts[1], nullptr);
        EXPECT_EQ(context.fonts[2], s.FontNumber(3));
        EXPECT_EQ(context.fonts[14], s.FontNumber(15));
        EXPECT_EQ(context.sprites, s.sprites.get());
        EXPECT_EQ(context.animations, s.animations.get());
        EXPECT_EQ(context.sounds, s.sounds.get());
    }
    // Effect animations need effect sprites; missing sound files give empty archives.
    FightScreen partial;
    partial.Load(folder.Write("", "[Files]\nsnd = none.snd\nfightfx.sff = none.sff\nfightfx.air = fx.air\n"));
    // fx.air exists in the folder from the first half of the test; only the sprite file is
    // missing.
    EXPECT_EQ(partial.fightFxSprites, nullptr);
    EXPECT_EQ(partial.fightFxAnimations, nullptr);
    ASSERT_NE(partial.sounds, nullptr);
    EXPECT_TRUE(partial.sounds->Entries().empty());
    // No common.snd key was given at all, and that too gives an empty archive and not null.
    ASSERT_NE(partial.commonSounds, nullptr);
    EXPECT_TRUE(partial.commonSounds->Entries().empty());
    EXPECT_EQ(partial.FontNumber(1), nullptr);
}

TEST(FightScreenTest, MissingOrOddFilesGiveAnEmptyScreen) {
    FightScreenFolder folder;
    FightScreen s;
    s.Load(folder.Write("[Round]\nmatch.wins = 4\n"));
    // 4 differs from the fallback 2, so reading 2 after the second load proves the old tree is
    // gone.
    ASSERT_EQ(s.TreeInt(kFightSectionRound, "match.wins", 2), 4);
    // Loading again forgets everything; a missing file leaves fourteen empty trees.
    EXPECT_EQ(s.Load(folder.Dir().Path() + "nothing.def"), 0);
    for (int kind = kFightFirstTreeSection; kind < kFightSectionCount; ++kind) {
        ASSERT_NE(s.Tree(kind), nullptr);
        EXPECT_TRUE(s.Tree(kind)->children.empty());
    }
    EXPECT_EQ(s.TreeInt(kFightSectionRound, "match.wins", 2), 2);
    EXPECT_EQ(s.sprites, nullptr);
    EXPECT_EQ(s.sounds, nullptr);
    // When fight.def itself is missing the archives stay null, unlike a readable file that names
    // missing sounds.
    EXPECT_EQ(s.commonSounds, nullptr);
    EXPECT_TRUE(s.fonts.empty());
    EXPECT_TRUE(s.entries.empty());
    // A folder in place of the file reads as missing.
    folder.Dir().MakeFolder("dir.def");
    EXPECT_EQ(s.Load(folder.Dir().Path() + "dir.def"), 0);

    // Binary junk, NUL bytes and a lead byte as the very last byte never go past the data.
    static const char kHead[] = "[Round]\nx = 1\0 y = 2\nz = \x81";
    // The explicit length keeps the NUL inside the text, where a plain conversion would stop, and
    // drops only the terminator. The last byte, 0x82, is a lead byte with nothing after it.
    const std::string junk = std::string(kHead, sizeof kHead - 1) + "\n[\n=\n,,\n\"\n[Files\nsff\x82";
    s.Load(folder.Write(junk, ""));
    EXPECT_EQ(s.TreeInt(kFightSectionRound, "x", 0), 1);
    // The text after the NUL does not become a key of its own, so y falls back to 0 and not 2.
    EXPECT_EQ(s.TreeInt(kFightSectionRound, "y", 0), 0);
    // A lead byte right before the line end stays alone in the value and does not take the "\n" as
    // its second half.
    EXPECT_STREQ(Str(s, kFightSectionRound, "z"), "\x81");
}

}  // namespace
