// ScreenPackTest.cpp -- the bundled screen pack (system.def, select.def, fight.def and the
// storyboards) read by the engine's own readers from a game folder laid out as the
// player gets it: nothing is printed, every sprite, sound, font and music file a screen
// names is there, and the parts the screens draw are visible for as long as they must be.
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/content/GameFolder.h"
#include "tests/support/RecordingMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fonts system.def and fight.def name: font1 to font3.
constexpr int kFontCount = 3;

// Calls `visit` for every node of the tree below `node`, with its dotted path.
void Walk(const KeyTreeNode& node, const std::string& path,
          const std::function<void(const KeyTreeNode&, const std::string&)>& visit) {
    for (const auto& child : node.children) {
        const std::string childPath = path.empty() ? child->name : path + "." + child->name;
        visit(*child, childPath);
        Walk(*child, childPath, visit);
    }
}

int IntValue(const KeyTreeNode& node, size_t index, int fallback) {
    return index < node.values.size() ? std::atoi(node.values[index].c_str()) : fallback;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The nodes of a screen tree: each "spr" must be in `sprites` (the fighters' own 9000
// portraits aside), each "snd" in `sounds`, each font a font the definition has with a
// bank the fonts hold and an alignment drawing knows, and each "pos" inside the
// 320x240 frame.
void ExpectTreeResourcesExist(const KeyTreeNode& root, SpriteArchive& sprites, const SoundArchive* sounds) {
    Walk(root, "", [&](const KeyTreeNode& node, const std::string& path) {
        if (KeyNameEquals(node.name, "spr")) {
            const int group = IntValue(node, 0, -1), image = IntValue(node, 1, -1);
            if (group != 9000) EXPECT_NE(sprites.Find(group, image), nullptr) << path << " " << group << "," << image;
        } else if (KeyNameEquals(node.name, "snd")) {
            ASSERT_NE(sounds, nullptr) << path;
            EXPECT_NE(sounds->Find(IntValue(node, 0, -1), IntValue(node, 1, -1)), nullptr) << path;
        } else if (KeyNameEquals(node.name, "font")) {
            EXPECT_GE(IntValue(node, 0, 0), 1) << path;
            EXPECT_LE(IntValue(node, 0, 0), kFontCount) << path;
            EXPECT_GE(IntValue(node, 1, 0), 0) << path;
            EXPECT_LE(IntValue(node, 1, 0), 5) << path << ": the glyph fonts hold six banks";
            EXPECT_GE(IntValue(node, 2, 0), -1) << path;
            EXPECT_LE(IntValue(node, 2, 0), 1) << path;
        } else if (KeyNameEquals(node.name, "pos")) {
            ASSERT_EQ(node.values.size(), 2u) << path;
            EXPECT_GE(IntValue(node, 0, -1), 0) << path;
            EXPECT_LE(IntValue(node, 0, -1), 320) << path;
            EXPECT_GE(IntValue(node, 1, -1), 0) << path;
            EXPECT_LE(IntValue(node, 1, -1), 240) << path;
        }
    });
}

class ScreenPack : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineSettings();
        ResetArchives();
        ASSERT_TRUE(game.Converted());
    }
    void TearDown() override { FreeArchives(); }

    RecordingMixer mixer;
    ScopedMixer scoped{mixer};
    GameFolder game;
};

}  // namespace

TEST_F(ScreenPack, SystemDefinitionLoadsSilentlyWithFontsFightersAndStages) {
    testing::internal::CaptureStdout();
    SystemDef* def = GetSystemDef();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->GetString("Info", "name", 0, ""), "Quellmoth Night");
    ASSERT_EQ(def->fonts.size(), static_cast<size_t>(kFontCount));
    for (const auto& font : def->fonts) EXPECT_NE(font, nullptr);

    // The title shows all twelve items, in capitals (the names are quoted to keep them).
    int items = 0;
    for (const auto& [key, values] : def->entries)
        if (key.rfind("Title Info@menu.itemname.", 0) == 0) {
            ++items;
            ASSERT_FALSE(values.empty()) << key;
            EXPECT_EQ(values[0].find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << key;
        }
    EXPECT_EQ(items, 12);

    SelectDef& select = GetSelectDef();
    ASSERT_EQ(select.characterEntries.size(), 3u);
    const int kinds[] = {kSelectEntryCharacter, kSelectEntryRandom, kSelectEntryCharacter};
    const char* names[] = {"Harrier", "", "Kestrel"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(select.characterEntries[i].kind, kinds[i]);
        EXPECT_EQ(select.characterEntries[i].name, names[i]);
    }
    // The grid holds every entry.
    EXPECT_GE(KeyTreeNode::GetInt(&def->selectTree, "rows", 0, 0) * KeyTreeNode::GetInt(&def->selectTree, "columns", 0, 0),
              static_cast<int>(select.characterEntries.size()));
    EXPECT_EQ(select.stagePaths, (std::vector<std::string>{"stages/dune.def", "stages/quay.def"}));
    // Each stage is found and named by its own [Info] (a stage not found shows its path).
    ASSERT_EQ(select.stageNames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NE(select.stageNames[i], select.stagePaths[i]) << select.stagePaths[i];
}

// The fighters' portraits fit the places the screens give them: the small one inside a
// grid cell and a fight-screen face frame, the big one inside the select screen's frame.
TEST_F(ScreenPack, PortraitsFitTheirFrames) {
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    KeyTreeNode* layout = &def->selectTree;
    const int cellW = KeyTreeNode::GetInt(layout, "cell.size", 0, 0), cellH = KeyTreeNode::GetInt(layout, "cell.size", 1, 0);
    const int insetX = KeyTreeNode::GetInt(layout, "portrait.offset", 0, 0);
    const int insetY = KeyTreeNode::GetInt(layout, "portrait.offset", 1, 0);
    SpriteEntry* frame = def->sprites->Find(192, 0);
    ASSERT_NE(frame, nullptr);
    for (const SelectEntry& entry : GetSelectDef().characterEntries) {
        if (!entry.character) continue;
        SCOPED_TRACE(entry.name);
        SpriteArchive* sprites = entry.character->sprites;
        ASSERT_NE(sprites, nullptr);
        SpriteEntry* small = sprites->Find(9000, 0);
        SpriteEntry* big = sprites->Find(9000, 1);
        ASSERT_NE(small, nullptr);
        ASSERT_NE(big, nullptr);
        EXPECT_LE(insetX + small->Width(), cellW);
        EXPECT_LE(insetY + small->Height(), cellH);
        EXPECT_LE(small->Width(), 25) << "the face frame of the fight screen is 25 pixels inside";
        EXPECT_LE(big->Width(), frame->Width() - 4);
        EXPECT_LE(big->Height(), frame->Height() - 4);
    }
}

// The network screen's captions sit inside their plates, clear of the edges.
TEST_F(ScreenPack, NetworkCaptionsFitTheirPlates) {
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    const std::vector<Font*> fonts = def->FontList();
    for (const char* part : {"network.select.host", "network.select.client", "network.select.wait"}) {
        SCOPED_TRACE(part);
        KeyTreeNode* node = KeyTreeNode::FindPath(&def->selectTree, part);
        ASSERT_NE(node, nullptr);
        SpriteEntry* plate = def->sprites->Find(KeyTreeNode::GetInt(node, "bg.spr", 0, -1), KeyTreeNode::GetInt(node, "bg.spr", 1, -1));
        ASSERT_NE(plate, nullptr);
        const int font = KeyTreeNode::GetInt(node, "font", 0, 0);
        ASSERT_TRUE(font >= 1 && static_cast<size_t>(font) <= fonts.size() && fonts[font - 1]);
        EXPECT_LE(fonts[font - 1]->TextWidth(KeyTreeNode::GetString(node, "text", 0, "")), plate->Width() - 8);
    }
}

// The count icons of the team menu stand on the row they count (Simul, Turns): each
// reaches into its row's letters and starts below the row above.
TEST_F(ScreenPack, TeamMenuIconsStandOnTheirRows) {
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    const int letters = 7;  // the small font's height
    for (const char* side : {"p1.teammenu", "p2.teammenu"}) {
        SCOPED_TRACE(side);
        KeyTreeNode* menu = KeyTreeNode::FindPath(&def->selectTree, side);
        ASSERT_NE(menu, nullptr);
        const int baseline = KeyTreeNode::GetInt(menu, "item.offset", 1, 0);
        const int step = KeyTreeNode::GetInt(menu, "item.spacing", 1, 0);
        for (const char* icon : {"value.icon", "value.empty.icon"}) {
            SpriteEntry* sprite = def->sprites->Find(KeyTreeNode::GetInt(menu, (std::string(icon) + ".spr").c_str(), 0, -1),
                                                     KeyTreeNode::GetInt(menu, (std::string(icon) + ".spr").c_str(), 1, -1));
            ASSERT_NE(sprite, nullptr) << icon;
            const int top = KeyTreeNode::GetInt(menu, (std::string(icon) + ".offset").c_str(), 1, 0);
            EXPECT_LE(top, baseline) << icon;
            EXPECT_GT(top + sprite->Height(), baseline - letters) << icon;
            EXPECT_GT(top, baseline - step) << icon;
        }
    }
}

TEST_F(ScreenPack, EveryResourceTheMenuScreensNameExists) {
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    ASSERT_NE(def->continueTree, nullptr);
    ASSERT_NE(def->winTree, nullptr);
    EXPECT_EQ(KeyTreeNode::GetInt(def->continueTree.get(), "enabled", 0, 0), 1);
    EXPECT_EQ(KeyTreeNode::GetInt(def->winTree.get(), "enabled", 0, 0), 1);
    for (KeyTreeNode* tree : {&def->selectTree, &def->vsTree, def->continueTree.get(), def->winTree.get()})
        ExpectTreeResourcesExist(*tree, *def->sprites, def->sounds.get());

    // Keys read from the map: the title's sounds and fonts, the select screen's fonts.
    for (const auto& [key, values] : def->entries) {
        SCOPED_TRACE(key);
        if (key.rfind("Title Info@", 0) == 0 && EndsWith(key, ".snd")) {
            ASSERT_EQ(values.size(), 2u);
            EXPECT_NE(def->sounds->Find(std::atoi(values[0].c_str()), std::atoi(values[1].c_str())), nullptr);
        }
        if (EndsWith(key, ".font")) {
            EXPECT_GE(std::atoi(values[0].c_str()), 1);
            EXPECT_LE(std::atoi(values[0].c_str()), kFontCount);
        }
    }
    // Music and storyboards are found as the screens look for them.
    for (const char* key : {"title.bgm", "select.bgm"})
        EXPECT_TRUE(GameFolder::Finds("", def->GetString("Music", key, 0, ""))) << key;
    for (const char* key : {"logo.storyboard", "intro.storyboard"})
        EXPECT_TRUE(GameFolder::Finds("", def->GetString("Files", key, 0, ""))) << key;
    for (const char* section : {"Game Over Screen", "End Credits"}) {
        EXPECT_EQ(def->GetInt(section, "enabled", 0, 0), 1) << section;
        EXPECT_TRUE(GameFolder::Finds("", def->GetString(section, "storyboard", 0, ""))) << section;
    }
    for (const SelectEntry& entry : GetSelectDef().characterEntries) {
        if (entry.kind != kSelectEntryCharacter) continue;
        EXPECT_TRUE(entry.hasEndingStoryboard) << entry.name;
        // Found against the fighter's definition, as the arcade intro and win look them up.
        EXPECT_TRUE(GameFolder::Finds(entry.character->path, entry.endingStoryboard)) << entry.name;
        const char* intro = entry.character->GetString("Arcade", "intro.storyboard", 0, "");
        EXPECT_TRUE(GameFolder::Finds(entry.character->path, intro)) << entry.name;
    }
}

TEST_F(ScreenPack, ScreenBackgroundsBuildFromTheSystemSprites) {
    SystemDef* def = GetSystemDef();
    ASSERT_NE(def, nullptr);
    for (const char* prefix : {"TitleBG", "SelectBG", "VersusBG", "OptionBG"}) {
        SCOPED_TRACE(prefix);
        BackgroundSet background;
        testing::internal::CaptureStdout();
        const int built = background.Load(game.Data("system.def"), prefix, def->sprites.get(), nullptr, kBgBuildAll);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(built, 0);
        ASSERT_GE(background.elements.size(), 2u);
        for (const BgElement& e : background.elements)
            EXPECT_NE(e.sprite, nullptr) << e.spriteGroup << "," << e.spriteImage;
        EXPECT_TRUE(background.clearEnabled);
    }
}

TEST_F(ScreenPack, FightScreenLoadsEveryPartItDraws) {
    FightScreen screen;
    testing::internal::CaptureStdout();
    screen.Load(game.Data("fight.def"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(screen.sprites, nullptr);
    ASSERT_NE(screen.sounds, nullptr);
    ASSERT_NE(screen.commonSounds, nullptr);
    EXPECT_FALSE(screen.commonSounds->Entries().empty());
    for (int n = 1; n <= kFontCount; ++n) EXPECT_NE(screen.FontNumber(n), nullptr) << n;

    // Every section the elements read is there; WinIcon is left out (nothing draws it).
    for (int kind = kFightSectionLifebar; kind < kFightSectionWinIcon; ++kind) {
        SCOPED_TRACE(kFightScreenSections[kind].header);
        ASSERT_NE(screen.Tree(kind), nullptr);
        EXPECT_FALSE(screen.Tree(kind)->children.empty());
        ExpectTreeResourcesExist(*screen.Tree(kind), *screen.sprites, screen.sounds.get());
    }

    // A bar fills exactly its picture: the range is as wide as the bar sprites.
    const struct {
        int kind;
        const char* member;
    } bars[] = {{kFightSectionLifebar, "p1"},      {kFightSectionLifebar, "p2"},      {kFightSectionSimulLifebar, "p3"},
                {kFightSectionSimulLifebar, "p4"}, {kFightSectionTurnsLifebar, "p2"}, {kFightSectionPowerbar, "p1"},
                {kFightSectionPowerbar, "p2"}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(std::string(kFightScreenSections[bar.kind].header) + " " + bar.member);
        KeyTreeNode* member = KeyTreeNode::FindPath(screen.Tree(bar.kind), bar.member);
        ASSERT_NE(member, nullptr);
        const int span = std::abs(KeyTreeNode::GetInt(member, "range.x", 1, 0) - KeyTreeNode::GetInt(member, "range.x", 0, 0));
        for (const char* part : {"front", "mid", "bg1"}) {
            const std::string key = std::string(part) + ".spr";
            SpriteEntry* s = screen.sprites->Find(KeyTreeNode::GetInt(member, key.c_str(), 0, -1),
                                                  KeyTreeNode::GetInt(member, key.c_str(), 1, -1));
            ASSERT_NE(s, nullptr) << part;
            EXPECT_EQ(s->Width(), span) << part;
        }
    }

    // An announcement without displaytime would show for two ticks only.
    KeyTreeNode* round = screen.Tree(kFightSectionRound);
    for (const char* node : {"round.default", "round3", "fight", "KO", "DKO", "TO", "win", "win2", "draw"})
        EXPECT_GT(KeyTreeNode::GetInt(round, (std::string(node) + ".displaytime").c_str(), 0, 0), 0) << node;
    EXPECT_EQ(screen.TreeInt(kFightSectionRound, "match.wins", 0), 2);
    // KO, DKO and TO share the win text's place and start with it: the win and draw texts
    // wait until they have gone, and still show for a while after.
    const int winTime = KeyTreeNode::GetInt(round, "win.time", 0, 0);
    for (const char* node : {"KO", "DKO", "TO"})
        EXPECT_GE(winTime, KeyTreeNode::GetInt(round, (std::string(node) + ".displaytime").c_str(), 0, 0)) << node;
    for (const char* node : {"win", "win2", "draw"})
        EXPECT_GE(KeyTreeNode::GetInt(round, (std::string(node) + ".displaytime").c_str(), 0, 0), winTime + 60) << node;

    // The shared sparks play whole.
    ASSERT_NE(screen.fightFxAnimations, nullptr);
    for (int action : {0, 1}) {
        AnimAction* a = screen.fightFxAnimations->FindAction(action);
        ASSERT_NE(a, nullptr) << action;
        for (const auto& element : a->elements) EXPECT_NE(element->sprite, nullptr) << action;
    }
}

TEST_F(ScreenPack, StoryboardsLoadWithEveryLayerDrawable) {
    const char* const files[] = {"logo.def",
                                 "intro.def",
                                 "gameover.def",
                                 "credits.def",
                                 "chars/harrier/intro.def",
                                 "chars/harrier/ending.def",
                                 "chars/kestrel/intro.def",
                                 "chars/kestrel/ending.def"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Storyboard board;
        testing::internal::CaptureStdout();
        ASSERT_EQ(board.Load(BackslashSeparated(game.Data(file))), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_NE(board.sprites, nullptr);
        ASSERT_NE(board.animations, nullptr);
        ASSERT_FALSE(board.scenes.empty());
        int layers = 0;
        for (const auto& scene : board.scenes) {
            EXPECT_GT(scene->endTime, scene->fadeInTime + scene->fadeOutTime);
            if (!scene->music.empty()) EXPECT_TRUE(GameFolder::Finds(board.path, scene->music)) << scene->music;
            if (!scene->backgroundName.empty()) {
                ASSERT_NE(scene->background, nullptr) << scene->backgroundName;
                ASSERT_FALSE(scene->background->elements.empty()) << scene->backgroundName;
                for (const BgElement& e : scene->background->elements) EXPECT_NE(e.sprite, nullptr);
            }
            for (const StoryboardLayer& layer : scene->layers) {
                if (!layer.used) continue;
                ++layers;
                AnimAction* action = board.animations->FindAction(layer.action);
                ASSERT_NE(action, nullptr) << "action " << layer.action;
                for (const auto& element : action->elements) EXPECT_NE(element->sprite, nullptr) << layer.action;
                EXPECT_LT(layer.startTime, scene->endTime);
            }
        }
        EXPECT_GT(layers, 0);
    }
}
