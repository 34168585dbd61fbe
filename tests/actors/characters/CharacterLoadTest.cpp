// CharacterLoadTest.cpp -- characters loaded from folders and zip archives built here,
// with a compiled script written by the real converter.
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/StageSettingsReader.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/script/CompiledScript.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Builds character files at run time, loads them through Character::Load and checks which parts,
// constants and palettes result. CharacterFiles makes the contents as a map of names to bytes,
// running the converter for the script; WriteFolder or WriteZip then puts the map on disk and
// returns the path to load. The fixture clears the shared archive registry around each of its
// tests, so a mount count of 0 in a test speaks for that test's loads. Later tests continue from a
// loaded character to round set-up, helpers and the draw transform, and the last two use a bare
// Character with no files.
const char* kConstants =
    "[Data]\nlife = 900\npower = 1000\nairjuggle = 15\n"
    "[Size]\nxscale = 2\nyscale = 1.5\nground.back = 14\nground.front = 16\nair.back = 11\nair.front = 13\n"
    "height = 60\nhead.pos = -5, -90\nmid.pos = 3, -60\nshadowoffset = 4\ndraw.offset = 7, -3\n"
    "proj.doscale = 1\n"
    "[Movement]\nstand.friction = .85\ncrouch.friction = .82\n";

// State -10 sets type A and ctrl 0, the two values the round set-up test looks for to see that
// this state's statedef was applied.
const char* kStates =
    "[Statedef -10]\ntype = A\nphysics = N\nctrl = 0\n"
    "[Statedef 0]\n";

// Palette file whose colour i is (i, 2i, 3i), each modulo 256.
std::string PaletteFile(size_t bytes = kPaletteFileBytes) {
    // Built as raw bytes, three to a colour, with no header before them.
    std::string out;
    for (int i = 0; i < 256; ++i) {
        out += static_cast<char>(i);
        out += static_cast<char>(2 * i);
        // The cast keeps the low eight bits: for i = 100 the blue value 300 is stored as 44.
        out += static_cast<char>(3 * i);
    }
    // Cutting the text gives a short file: 6 bytes keep just colours 0 and 1, that is (0, 0, 0)
    // and (1, 2, 3).
    return out.substr(0, bytes);
}

// The files of character "foo": name to bytes. The compiled script is converted from
// `constants` and kStates unless `withScript` is false.
std::map<std::string, std::string> CharacterFiles(const std::string& defExtra, const std::string& constants,
                                                  bool withScript = true) {
    // Keys are bare file names; the write helpers add the folder or the archive around them.
    std::map<std::string, std::string> files;
    // defExtra goes in last, so its lines fall under [Files], and each must end with its own line
    // break. The sprite file is named in upper case here, while the def reader lower-cases
    // unquoted words, so the loads also cover a name whose case differs from that of the file.
    files["foo.def"] = "[Info]\nname = \"Foo\"\ndisplayname = \"Foo the Test\"\nauthor = \"Us\"\n"
                       "[Files]\ncns = foo.cns\nst = foo.st\nstcommon = common.cns\ncmd = foo.cmd\n"
                       "sprite = FOO.SFF\nanim = foo.air\nsound = foo.snd\n" + defExtra;
    // Two sprites, one in group 0 and a portrait in group 9000. The tests count both, and
    // PaletteEntry reads the palette from entry 0.
    SffArchive sff;
    SffSprite first;
    first.group = 0;
    first.pcx = WritePcx(MakeTestPicture(4, 4, 1));
    SffSprite portrait;
    portrait.group = 9000;
    portrait.pcx = WritePcx(MakeTestPicture(2, 2, 2));
    sff.sprites = {first, portrait};
    files["FOO.SFF"] = WriteSpriteArchive(sff);
    // The offset (10, 5) of action 0's element is what the draw transform test adds up; action 1
    // exists for the HasAction check.
    files["foo.air"] = AirWriter().Action(0).Element(0, 0, 10, 5, 4).Action(1).Element(9000, 0, 0, 0, -1).Text();
    files["foo.snd"] = WriteSoundArchive({{1, 0, WriteWav(WavSpec{}, Pcm16({0, 100, -100, 0}))}});
    // A single command, so the loaded command list must have size 1.
    files["foo.cmd"] = "[Command]\nname = \"hold_a\"\ncommand = /a\n";
    files["foo.cns"] = constants;
    files["foo.st"] = kStates;
    files["common.cns"] = "; common\n";
    if (withScript) {
        // The conversion runs in a directory of its own, and only the bytes of foo.bin leave this
        // block. A test's own folder therefore holds a script only if the returned map does.
        TempDir work;
        // The map has no foo.bin yet, so the converter sees the sources alone.
        for (const auto& f : files) work.Write("chars/foo/" + f.first, f.second);
        work.Write("data/core.cns", "; shared\n");
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, work.Path(), {"foo", "foo.bin"});
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning
        // void. After a failed conversion the map is still returned, and the tests that need the
        // script fail in turn.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        files["foo.bin"] = ReadFileBytes(work.Path() + "foo.bin");
        EXPECT_FALSE(files["foo.bin"].empty());
    }
    return files;
}

// Returns the path of the def file, which is what Load takes for a character in a folder. The
// files must outlast each load made from that path, so dir has to stay in scope.
std::string WriteFolder(const TempDir& dir, const std::map<std::string, std::string>& files) {
    for (const auto& f : files) dir.Write("chars/foo/" + f.first, f.second);
    return dir.Path() + "chars/foo/foo.def";
}

// The files lie at the top level of the archive, without a chars/foo folder, and the archive's own
// path is what Load is given.
std::string WriteZip(const TempDir& dir, const std::string& name, const std::map<std::string, std::string>& files) {
    ZipWriter zip;
    for (const auto& f : files) zip.Add(f.first, f.second, ZipWriter::Method::kDeflated);
    return dir.Write("chars/" + name + ".zip", zip.Bytes());
}

// Call it only after a load that left sprites, since nothing here is checked for null. The surface
// must be a paletted one: in SDL the palette pointer is null for other formats.
SDL_Color PaletteEntry(const Character& c, int index) {
    SpriteEntry* entry = c.sprites->EntryAt(0);
    return entry->surface->format->palette->colors[index];
}

// The archive registry is shared by the whole program, so it is reset before each test and freed
// after it. gtest runs TearDown before it destroys the fixture's members, so the archives are
// freed while dir_ still exists.
class CharacterLoad : public ::testing::Test {
protected:
    void SetUp() override { ResetArchives(); }
    void TearDown() override { FreeArchives(); }
    TempDir dir_;
};

}  // namespace

TEST_F(CharacterLoad, MatchFlagsLoadEveryPartAndTheConstants) {
    // The extra line makes pal1 the one palette key of this character.
    const std::string def = WriteFolder(dir_, CharacterFiles("pal1 = foo.act\n", kConstants));
    // The def only names the palette, so its file has to be added beside it before the load.
    dir_.Write("chars/foo/foo.act", PaletteFile());
    Character c;
    ASSERT_EQ(c.Load(def, kLoadForMatch), 0);
    // The pointer checks here are ASSERTs because the lines after them dereference the parts; a
    // missing part ends the test instead of crashing it.
    ASSERT_NE(c.sprites, nullptr);
    EXPECT_EQ(c.sprites->count, 2);
    ASSERT_NE(c.animations, nullptr);
    EXPECT_TRUE(c.animations->HasAction(1));
    ASSERT_NE(c.sounds, nullptr);
    EXPECT_NE(c.sounds->Find(1, 0), nullptr);
    ASSERT_NE(c.animPlayer, nullptr);
    EXPECT_EQ(c.animPlayer->ActionNumber(), 0);
    ASSERT_NE(c.commands, nullptr);
    EXPECT_EQ(c.commands->commandList.size(), 1u);
    ASSERT_NE(c.script, nullptr);
    EXPECT_TRUE(c.script->IsLoaded());
    EXPECT_EQ(c.lifeMax, 900);
    EXPECT_EQ(c.powerMax, 1000);
    // The character starts with full power: the constant 1000 sets both the maximum and the
    // current value.
    EXPECT_EQ(c.power, 1000);
    EXPECT_EQ(c.name, "Foo");
    EXPECT_EQ(c.displayName, "Foo the Test");
    EXPECT_EQ(c.authorName, "Us");
    EXPECT_EQ(c.height, 60.0f);
    EXPECT_EQ(c.projDoScale, 1);
    // Unload's state: the first tick enters 190.
    EXPECT_EQ(c.nextStateNo, 190);
    EXPECT_EQ(c.physics, 'N');
    // Colour i of the file is palette entry 255 - i.
    for (int i : {0, 1, 100, 255}) {
        // File colour 100 is (100, 200, 44) and must turn up at entry 155; colours 0 and 255 check
        // the two ends of the reversal.
        const SDL_Color e = PaletteEntry(c, 255 - i);
        EXPECT_EQ(e.r, static_cast<uint8_t>(i)) << i;
        EXPECT_EQ(e.g, static_cast<uint8_t>(2 * i)) << i;
        EXPECT_EQ(e.b, static_cast<uint8_t>(3 * i)) << i;
    }
}

// Loads one object three times with different flags. Each load replaces the last, so a part whose
// flag is absent must be null again afterwards.
TEST_F(CharacterLoad, FlagsChooseWhatIsLoaded) {
    const std::string def = WriteFolder(dir_, CharacterFiles("", kConstants));
    Character c;
    ASSERT_EQ(c.Load(def, kLoadScript), 0);
    // Sprites are there although no sprite flag was given; the flags decide only about the other
    // parts checked here.
    EXPECT_NE(c.sprites, nullptr);
    EXPECT_EQ(c.animations, nullptr);
    EXPECT_EQ(c.sounds, nullptr);
    EXPECT_EQ(c.animPlayer, nullptr);
    EXPECT_EQ(c.commands, nullptr);
    EXPECT_EQ(c.name, "Foo");
    // Without the portrait flag the sprites stop after the portraits; the def is read.
    ASSERT_EQ(c.Load(def, 0), 0);
    EXPECT_EQ(c.script, nullptr);
    EXPECT_EQ(c.name, "Foo") << "unloading keeps the names of the last script";
    // The def wrote FOO.SFF without quotes, so the stored value is in lower case.
    EXPECT_STREQ(c.GetString("Files", "sprite", 0, ""), "foo.sff");
    // An animation player without animations is not made.
    ASSERT_EQ(c.Load(def, kLoadAnimPlayer), 0);
    EXPECT_EQ(c.animPlayer, nullptr);
}

// Checks how the [Data] constants become the maximum and starting values, with zero and missing
// entries included.
TEST_F(CharacterLoad, PowerAndLifeConstants) {
    struct Case {
        const char* constants;
        int lifeMax, powerMax, power;
    };
    // A power of 0 sets the current power to 0 but leaves the maximum at 3000, while 1000 or 1500
    // sets both. Without a life line the maximum life is 0, not a default such as 1000.
    const Case cases[] = {
        {"[Data]\nlife = 1000\npower = 0\n", 1000, 3000, 0},
        {"[Data]\nlife = 1000\npower = 1000\n", 1000, 1000, 1000},
        {"[Data]\npower = 1500\n", 0, 1500, 1500},
    };
    for (const Case& k : cases) {
        // Each case has its own directory, so no file of the case before can be picked up.
        TempDir dir;
        const std::string def = WriteFolder(dir, CharacterFiles("", k.constants));
        Character c;
        ASSERT_EQ(c.Load(def, kLoadScript), 0) << k.constants;
        EXPECT_EQ(c.lifeMax, k.lifeMax) << k.constants;
        EXPECT_EQ(c.powerMax, k.powerMax) << k.constants;
        EXPECT_EQ(c.power, k.power) << k.constants;
    }
}

// A character without a usable compiled script still loads, with a script object that reports
// itself as not loaded.
TEST_F(CharacterLoad, MissingOrBrokenScriptStillLoads) {
    // The three inputs are no script file at all, a short file with wrong leading bytes, and 200
    // zero bytes.
    for (const std::string& bin : {std::string(), std::string("\xAA\xAA short file"), std::string(200, '\0')}) {
        TempDir dir;
        auto files = CharacterFiles("", kConstants, false);
        // The empty string stands for the missing file. The string of 200 zero bytes is not empty,
        // since std::string counts its zeros, so it does get written.
        if (!bin.empty()) files["foo.bin"] = bin;
        const std::string def = WriteFolder(dir, files);
        Character c;
        ASSERT_EQ(c.Load(def, kLoadForMatch), 0);
        ASSERT_NE(c.script, nullptr);
        EXPECT_FALSE(c.script->IsLoaded());
        // With no constants to read, life is 0, power keeps the maximum of 3000 and the name stays
        // empty.
        EXPECT_EQ(c.lifeMax, 0);
        EXPECT_EQ(c.powerMax, 3000);
        EXPECT_EQ(c.name, "");
        // Round set-up also succeeds without the script's state -10 and without stage settings.
        EXPECT_EQ(c.SetupForRound(nullptr, 0, 0.0f), 0);
    }
}

// The converted bytes are moved to other.bin and foo.bin is removed, so the script can be found
// only through the bin key.
TEST_F(CharacterLoad, BinKeyNamesTheScriptFile) {
    auto files = CharacterFiles("bin = other.bin\n", kConstants);
    files["other.bin"] = files["foo.bin"];
    files.erase("foo.bin");
    Character c;
    ASSERT_EQ(c.Load(WriteFolder(dir_, files), kLoadScript), 0);
    EXPECT_TRUE(c.script->IsLoaded());
}

// A character without its sprite file fails to load, and that failure must leave neither a mounted
// archive nor anything that disturbs later loads.
TEST_F(CharacterLoad, MissingSpritesFailAndUnmount) {
    auto files = CharacterFiles("", kConstants, false);
    files.erase("FOO.SFF");
    const std::string broken = WriteZip(dir_, "bad", files);
    Character c;
    EXPECT_EQ(c.Load(broken, kLoadForMatch), -1);
    EXPECT_EQ(c.sprites, nullptr);
    EXPECT_EQ(ArchiveRegistryCount(), 0) << "the failed load unmounts its archive";
    // The next character from an archive loads.
    const std::string good = WriteZip(dir_, "foo", CharacterFiles("", kConstants));
    // A second object, so the good load does not profit from anything left in the first.
    Character d;
    ASSERT_EQ(d.Load(good, kLoadForMatch), 0);
    EXPECT_EQ(d.name, "Foo");
    EXPECT_NE(d.animPlayer, nullptr);
    // The registry is empty after a successful load too: the archive is mounted only while
    // loading.
    EXPECT_EQ(ArchiveRegistryCount(), 0);
    // Loading again from the same archive works as well.
    ASSERT_EQ(d.Load(good, kLoadForMatch), 0);
    EXPECT_TRUE(d.script->IsLoaded());
    // The broken archive fails in the same way after good loads, so the first failure did not
    // depend on a fresh registry.
    EXPECT_EQ(c.Load(broken, kLoadForMatch), -1);
}

// Predicts the palette number by making the same draws as the load, then seeds again and compares
// both the number and the state of the generator.
TEST_F(CharacterLoad, MissingPaletteKeyDrawsUntilOneExists) {
    const std::string def = WriteFolder(dir_, CharacterFiles("pal1 = one.act\npal5 = five.act\n", kConstants, false));
    dir_.Write("chars/foo/one.act", PaletteFile());
    dir_.Write("chars/foo/five.act", PaletteFile(6));  // two colours only
    SeedGameRandom(12345);
    // Number 2 has no key in this def, so the loop below runs at least once.
    int expected = 2;
    int draws = 0;
    while (expected != 1 && expected != 5) {
        // The remainder gives a number from 1 to 12: a draw of 16 gives 16 % 12 + 1 = 5, which has
        // a key and ends the search.
        expected = GameRandom() % 12 + 1;
        ++draws;
    }
    // The value that follows the last draw. If the load took one number too many or too few, the
    // comparison after it would see another value.
    const int nextAfter = GameRandom();
    ASSERT_GT(draws, 0);
    // Seeding again rewinds the sequence, so the load starts from the same draw as the prediction.
    SeedGameRandom(12345);
    Character c;
    // Must be set before the load, which starts from this number and overwrites it when it has no
    // key.
    c.paletteNo = 2;
    ASSERT_EQ(c.Load(def, kLoadPalette), 0);
    EXPECT_EQ(c.paletteNo, expected);
    EXPECT_EQ(GameRandom(), nextAfter) << "exactly the draws until a key exists";
    // Which of the two keys wins depends on the seed, so the short file is checked only when it
    // was the one chosen.
    if (expected == 5) {
        // Entry 254 holds file colour 1, the second and last colour in the file. Entry 100 would
        // hold colour 155, which the file lacks.
        EXPECT_EQ(PaletteEntry(c, 254).r, 1);
        EXPECT_EQ(PaletteEntry(c, 100).r, 0) << "a short file leaves the other entries at zero";
    }
}

// Drawing until a key exists would never end when there is no palette key, so here the number must
// stay as it is and the generator untouched.
TEST_F(CharacterLoad, NoPaletteKeysDrawNothing) {
    const std::string def = WriteFolder(dir_, CharacterFiles("", kConstants, false));
    SeedGameRandom(777);
    const int first = GameRandom();
    SeedGameRandom(777);
    Character c;
    c.paletteNo = 3;
    ASSERT_EQ(c.Load(def, kLoadPalette), 0);
    EXPECT_EQ(c.paletteNo, 3);
    EXPECT_EQ(GameRandom(), first);
}

// Sets up player 1 on a stage with its own settings, then player 0 with none, and checks position,
// side, state -10 and the copied constants.
TEST_F(CharacterLoad, RoundSetUpPlacesRunsStateMinusTenAndCopiesConstants) {
    const std::string def = WriteFolder(dir_, CharacterFiles("", kConstants));
    BackgroundSet stage;
    const std::string text = "[PlayerInfo]\np2startx = 70\np2facing = -1\nleftbound = -500\n[StageInfo]\nautoturn = 0\n"
                             "[Shadow]\nintensity = 99\n";
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    stage.ReadLines(stream);
    SDL_RWclose(stream);
    // Set directly, so the check for 99 below does not depend on the reader filling this field.
    stage.shadowIntensity = 99;
    Character c;
    ASSERT_EQ(c.Load(def, kLoadForMatch), 0);
    // Keys present in the text override the defaults: leftbound is given and rightbound is not.
    const StageSettings settings = ReadStageSettings(stage);
    EXPECT_EQ(settings.leftBound, -500.0f);
    EXPECT_EQ(settings.rightBound, 1000.0f);  // the default
    ASSERT_EQ(c.SetupForRound(&settings, 1, 26.0f), 0);
    // The stage's start of 70 plus the offset of 26 passed in gives 96.
    EXPECT_EQ(c.startX, 96.0f);
    EXPECT_EQ(c.pos.x, 96.0f);
    EXPECT_EQ(c.facing, -1);
    // Player index 1 is side 1 but team 2: side counts from 0 and teamSide from 1.
    EXPECT_EQ(c.teamSide, 2);
    EXPECT_EQ(c.side, 1);
    EXPECT_EQ(c.inputIndex, 1);
    EXPECT_EQ(c.commands->playerIndex, 1);
    EXPECT_EQ(c.autoTurn, 0);
    EXPECT_EQ(c.shadowParams.intensity, 99);
    // State -10's statedef was applied.
    EXPECT_EQ(c.stateType, 'A');
    EXPECT_EQ(c.ctrl, 0);
    // Constants.
    EXPECT_EQ(c.scaleX, 2.0f);
    EXPECT_EQ(c.boxScaleX, 2.0f);
    EXPECT_EQ(c.scaleY, 1.5f);
    EXPECT_EQ(c.groundFrontWidth, 16.0f);
    EXPECT_EQ(c.groundBackWidth, 14.0f);
    // The current widths come from the ground values, 16 and 14, although state -10 has put the
    // character into an air state whose own widths are 13 and 11.
    EXPECT_EQ(c.frontWidth, 16.0f);
    EXPECT_EQ(c.edgeBack, 14.0f);
    EXPECT_EQ(c.airFrontWidth, 13.0f);
    EXPECT_EQ(c.airBackWidth, 11.0f);
    EXPECT_EQ(c.drawOffsetX, 7.0f);
    EXPECT_EQ(c.drawOffsetY, -3.0f);
    EXPECT_EQ(c.shadowOffset, 4.0f);
    EXPECT_EQ(c.headPos[1], -90.0f);
    EXPECT_EQ(c.midPos[0], 3.0f);
    EXPECT_EQ(c.combat.jugglePoints, 15);
    // Compared with a tolerance, since .85 has no exact float form; the values above are whole
    // numbers or halves and compare exactly.
    EXPECT_FLOAT_EQ(c.standFriction, 0.85f);
    EXPECT_FLOAT_EQ(c.crouchFriction, 0.82f);
    EXPECT_EQ(c.recoverTick, -1);
    EXPECT_EQ(c.context.stack, nullptr) << "the temporary stack is not left behind";

    // Player 0 on a stage without the keys.
    Character d;
    ASSERT_EQ(d.Load(def, kLoadForMatch), 0);
    d.SetupForRound(nullptr, 0, 10.0f);
    // With no settings passed, the start, facing and auto turn come from defaults.
    EXPECT_EQ(d.startX, -80.0f);
    EXPECT_EQ(d.facing, 1);
    EXPECT_EQ(d.teamSide, 1);
    EXPECT_EQ(d.autoTurn, 1);
}

// Helpers borrow the root's loaded parts and own only what changes for each of them, such as the
// animation player. The test checks that sharing, the parent and root links, and that unloading or
// deleting a helper leaves the root whole.
TEST_F(CharacterLoad, HelpersShareTheRootsResources) {
    const std::string def = WriteZip(dir_, "foo", CharacterFiles("", kConstants));
    FightScene scene;
    // CreateHelper needs a current scene to put the helper in and returns null without one.
    scene.MakeCurrent();
    auto owned = std::make_unique<Character>();
    ASSERT_EQ(owned->Load(def, kLoadForMatch), 0);
    owned->SetupForRound(nullptr, 1, 0.0f);
    // The scene takes ownership here, so root is a plain pointer that is valid only while the
    // scene keeps the object.
    Character* root = static_cast<Character*>(scene.AddObject(std::move(owned)));
    Character* helper = root->CreateHelper();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(scene.PendingObjects().size(), 1u) << "a helper waits in the pending list";
    EXPECT_EQ(scene.PendingObjects()[0].get(), helper);
    EXPECT_EQ(helper->GetKind(), kKindHelper);
    EXPECT_EQ(helper->sprites, root->sprites);
    EXPECT_EQ(helper->animations, root->animations);
    EXPECT_EQ(helper->sounds, root->sounds);
    EXPECT_EQ(helper->commands, root->commands);
    EXPECT_EQ(helper->script, root->script);
    // The shared sprites are reached through the plain pointer; the owning one stays empty, so the
    // helper has nothing to free.
    EXPECT_EQ(helper->ownedSprites, nullptr);
    EXPECT_TRUE(helper->parent.Names(root));
    EXPECT_TRUE(helper->root.Names(root));
    EXPECT_EQ(helper->RootCharacter(), root);
    EXPECT_EQ(helper->ParentCharacter(), root);
    EXPECT_EQ(helper->context.self, helper);
    // The helper's context points at itself, but its strings are those of the root's script.
    EXPECT_EQ(helper->context.strings, &root->script->stringPool);
    EXPECT_EQ(helper->teamSide, 2);
    EXPECT_EQ(helper->side, 1);
    EXPECT_STREQ(helper->GetString("Files", "anim", 0, ""), "foo.air");
    ASSERT_NE(helper->animPlayer, nullptr);
    EXPECT_NE(helper->animPlayer.get(), root->animPlayer.get());
    EXPECT_EQ(helper->scaleX, 2.0f);
    EXPECT_EQ(helper->drawOffsetX, 7.0f);
    EXPECT_EQ(helper->frontWidth, 16.0f);
    EXPECT_EQ(helper->combat.jugglePoints, 15);
    // A helper's helper has the same root.
    Character* second = helper->CreateHelper();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RootCharacter(), root);
    EXPECT_EQ(second->ParentCharacter(), helper);
    // Unloading or deleting a helper frees nothing shared.
    helper->Unload();
    EXPECT_TRUE(root->script->IsLoaded());
    EXPECT_NE(root->sprites->EntryAt(0), nullptr);
    second->Kill();
    // The killed helper still waits in the pending list, so it is merged into the scene before the
    // dead objects are deleted.
    scene.MergePendingObjects();
    scene.DeleteDeadObjects();
    EXPECT_TRUE(root->script->IsLoaded());
    // The first helper was unloaded but not killed, so its link to the root still resolves.
    EXPECT_EQ(helper->RootCharacter(), root);
    scene.Finish();
    EXPECT_EQ(GetFightScene(), nullptr);
}

// Loading works without a scene, but CreateHelper has nowhere to add its object and returns null.
// MakeHelper hands the new object to the caller instead.
TEST_F(CharacterLoad, NoHelperOutsideAMatch) {
    const std::string def = WriteFolder(dir_, CharacterFiles("", kConstants));
    Character c;
    ASSERT_EQ(c.Load(def, kLoadForMatch), 0);
    EXPECT_EQ(c.CreateHelper(), nullptr);
    std::unique_ptr<Character> made = c.MakeHelper();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RootCharacter(), nullptr) << "a helper's root resolves only inside a match";
}

TEST_F(CharacterLoad, DrawTransformFollowsFacingScaleAndElementOffset) {
    const std::string def = WriteFolder(dir_, CharacterFiles("", kConstants));
    Character c;
    ASSERT_EQ(c.Load(def, kLoadForMatch), 0);
    c.pos.Set(100.0f, 50.0f, 0.0f);
    c.facing = -1;
    c.scaleX = 2.0f;
    c.drawOffsetX = 3.0f;
    c.drawOffsetY = 1.0f;
    c.ComputeDrawTransform();
    // Element 0 of action 0 has offset (10, 5): x scaled by facing and scale.
    EXPECT_EQ(c.drawMatrix.m[2], 100.0f - 3.0f - 20.0f);
    EXPECT_EQ(c.drawMatrix.m[5], 50.0f + 1.0f + 5.0f);
    // Facing -1 times scale 2: the negative factor is what mirrors the sprite.
    EXPECT_EQ(c.drawMatrix.m[0], -2.0f);
    // Only the draw offset is applied: 100 - 3 = 97 across and 50 + 1 = 51 down.
    EXPECT_EQ(c.boxMatrix.m[2], 97.0f) << "boxes ignore the element offset";
    EXPECT_EQ(c.boxMatrix.m[5], 51.0f);
    c.angleDrawOn = 1;
    c.drawAngle = 1.0f;
    c.ComputeDrawTransform();
    EXPECT_NE(c.drawMatrix.m[1], 0.0f) << "the sprite rotates";
    EXPECT_EQ(c.boxMatrix.m[1], 0.0f) << "the boxes do not";
}

TEST(Character, CountersAndFreezing) {
    Character c;
    struct Case {
        int shake, time, expectShake, expectTime;
    };
    // A positive shake time counts down first and holds the hit time still, as in (2, 5) to (1,
    // 5). Once it is 0 or below the hit time counts, going through 0 to -1 and staying there; a
    // negative shake time is left as it is.
    const Case cases[] = {{2, 5, 1, 5}, {0, 5, 0, 4}, {0, 0, 0, -1}, {0, -1, 0, -1}, {-3, 1, -3, 0}};
    for (const Case& k : cases) {
        c.combat.getHit.hitShakeTime = k.shake;
        c.combat.getHit.hitTime = k.time;
        c.TickCounters();
        EXPECT_EQ(c.combat.getHit.hitShakeTime, k.expectShake) << k.shake << "," << k.time;
        EXPECT_EQ(c.combat.getHit.hitTime, k.expectTime) << k.shake << "," << k.time;
    }
    // A contact counter at 0 stays at 0, while one already started goes up by one each tick.
    c.combat.getHit.moveContact = 0;
    c.combat.getHit.moveHit = 3;
    c.combat.getHit.lieDownMarker = 1;
    c.combat.getHit.lieDownTimer = 2;
    c.stateType = 'L';
    c.moveType = 'H';
    c.combat.getHit.hitTicks = 0;
    c.TickCounters();
    EXPECT_EQ(c.combat.getHit.moveContact, 0);
    EXPECT_EQ(c.combat.getHit.moveHit, 4);
    EXPECT_EQ(c.combat.getHit.lieDownTimer, 1);
    EXPECT_EQ(c.combat.getHit.hitTicks, 1);

    EXPECT_FALSE(c.IsFrozen());
    c.hitPause = 2;
    EXPECT_TRUE(c.IsFrozen());
    c.PostFrame(0);
    EXPECT_EQ(c.hitPause, 1);
    c.activeThisTick = 0;
    c.PostFrame(0);
    EXPECT_EQ(c.hitPause, 1) << "hit pause counts only on active ticks";
    c.assertFlags = kAssertInvisible;
    EXPECT_FALSE(c.IsVisible());
}

// Values a new character has before any load; the power maximum of 3000 is also what remains when
// a script gives none.
TEST(Character, ConstructionDefaults) {
    Character c;
    EXPECT_EQ(c.GetKind(), kKindPlayer);
    EXPECT_EQ(c.GetLayer(), 2);
    EXPECT_EQ(c.GetPriority(), 128);
    EXPECT_TRUE(c.paletteOwner.Names(&c));
    EXPECT_EQ(c.life, 1000);
    EXPECT_EQ(c.powerMax, 3000);
    EXPECT_EQ(c.recoverTick, -1);
    EXPECT_EQ(c.height, 32.0f);
    EXPECT_EQ(c.castsShadow, 1);
    EXPECT_EQ(c.physics, 'S');
    EXPECT_TRUE(c.vars[0].IsNone());
    // Giving up its own palette makes the character look to its parent for one, and here there is
    // none to name.
    c.SetOwnPalette(false);
    EXPECT_TRUE(c.paletteOwner.IsEmpty()) << "no parent";
    c.SetClipboardText(std::string(5000, 'x'));
    // Longer text is cut to one character less than the capacity.
    EXPECT_EQ(c.clipboardText.size(), kClipboardCapacity - 1);
}
