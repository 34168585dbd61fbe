// The versus screen: its timing with the fade-out, leaving early by input (not during a
// fade), the mode Escape goes back to by game type, the portraits and names of each side
// by team mode, and the passes their layer numbers choose.
#include "engine/match/menu/VersusScreen.h"

#include "converter/ScriptFormat.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/GameType.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/HeldInput.h"
#include "tests/support/ScriptImageBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the versus screen frame by frame with faked input and checks what each update returns and
// what each draw pass puts on a small test screen. Tests set up global state first (game type,
// team setups, selected characters), then Load builds a fresh screen from a written system.def.
// Frame feeds one input state through the input manager into Update, where 0 means carry on and
// another value is the next menu mode. Because that state is global, it is reset both before and
// after each test.
class VersusScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputManager();
        ResetSelection();
        ResetSelectDef();
        ResetGameType();
        // The device gets the address of input_, so Frame changes what is held just by writing to
        // that field.
        GetInputManager().SetInputDevice(0, std::make_unique<HeldInput>(&input_));
    }
    void TearDown() override {
        // The screen goes first, while the music, select data and selection it worked with are
        // still there.
        versus_.reset();
        ResetMusic();
        ResetSelectDef();
        ResetSelection();
        ResetGameType();
        ResetInputManager();
    }
    // A versus screen over [VS Screen] `vs`; `demo` as the menu passes it.
    VersusScreen& Load(const std::string& vs, bool demo = false) {
        // The previous screen was loaded from the current definition, so it is destroyed before
        // that definition is reset and rewritten.
        versus_.reset();
        ResetSystemDef();
        pack_.WriteSystemDef("[VS Screen]\n" + vs);
        SystemDef* def = GetSystemDef();
        EXPECT_NE(def, nullptr);
        versus_ = std::make_unique<VersusScreen>();
        versus_->Load(def, nullptr, demo);
        return *versus_;
    }
    int Frame(uint32_t raw = 0) {
        input_ = raw;
        // Polling has to come between setting the bits and updating, otherwise the screen would
        // see the input of the frame before.
        GetInputManager().Poll();
        return versus_->Update(0);
    }
    // Updates without input until a result; the update that gave it (1 first), or -1.
    int FramesToResult(int& result, int cap = 1000) {
        // Counting starts at this call, so updates a test has already run are not included. The
        // cap turns a screen that never ends into a -1 instead of an endless loop.
        for (int n = 1; n <= cap; ++n) {
            result = Frame();
            if (result != 0) return n;
        }
        return -1;
    }
    // Three characters displayed as "AAA", "BBB" and "CCC" in select.def entries 0 to 2,
    // each with a 4x4 portrait 9000,1 of palette index 3.
    void WriteCharacters() {
        for (const char* name : {"a", "b", "c"}) {
            const std::string n(name);
            // The letter is raised to upper case and repeated three times: 'b' - 'a' + 'A' is 'B',
            // giving "BBB".
            const std::string upper(3, static_cast<char>(n[0] - 'a' + 'A'));
            pack_.Write("chars/" + n + "/" + n + ".def",
                        "[Files]\nsprite = " + n + ".sff\n");
            pack_.Write("chars/" + n + "/" + n + ".sff", SolidSpriteArchive({{9000, 1, 4, 4, 0, 0, 3}}));
            // The display name comes from the compiled script.
            DecodedScript script;
            // The script holds a single string, and both the name and the display name refer to it
            // by index 0.
            script.strings = {upper};
            script.info = {{kInfoName, {0}}, {kInfoDisplayName, {0}}};
            pack_.Write("chars/" + n + "/" + n + ".bin", BuildScriptImage(script));
        }
        // The order of these lines fixes the entry numbers the tests select by: a is 0, b is 1, c
        // is 2.
        const std::string path = pack_.Write("data/select.def", "[Characters]\na\nb\nc\n[ExtraStages]\n");
        GetSelectDef().LoadFile(path);
        ASSERT_TRUE(GetSelectDef().IsCharacterEntry(2));
    }

    ScreenPackFolder pack_;
    // Keeps its value until the next Frame, whose default of 0 releases everything.
    uint32_t input_ = 0;
    std::unique_ptr<VersusScreen> versus_;
};

TEST_F(VersusScreenTest, TheFadeOutEndsOnTheScreensTime) {
    VersusScreen& versus = Load("time = 150\nfadeout.time = 30\n");
    EXPECT_EQ(versus.Time(), 150);
    // The first update handles frame 0, so these 120 updates cover frames 0 to 119.
    for (int n = 1; n <= 120; ++n) ASSERT_EQ(Frame(), 0) << n;
    EXPECT_EQ(versus.GetFader().length, 0) << "no fade before frame 120";
    // The 121st update handles frame 120, which is the time of 150 less the fade-out of 30.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(versus.GetFader().length, 30) << "the fade-out starts on frame 120";
    EXPECT_EQ(versus.GetFader().toAlpha, 255);
    int result = 0;
    EXPECT_EQ(FramesToResult(result), 31) << "the 152nd update, once frame 150 has passed";
    EXPECT_EQ(result, kMenuFight);
    // The default time.
    EXPECT_EQ(Load("").Time(), 150);
}

TEST_F(VersusScreenTest, InputLeavesEarlyOnlyOnceNoFadeRuns) {
    // No time is given, so the default of 150 applies. The whole sequence takes about 20 updates,
    // so only the input can have ended the screen.
    VersusScreen& versus = Load("fadein.time = 10\nfadeout.time = 5\n");
    EXPECT_EQ(Frame(kInputB), 0);
    EXPECT_FALSE(versus.Leaving()) << "a button during the fade-in is ignored";
    // Twelve idle updates outlast the fade-in of 10 and release the button, making the next one a
    // new press.
    for (int n = 0; n < 12; ++n) Frame();
    EXPECT_EQ(Frame(kInputB), 0);
    EXPECT_TRUE(versus.Leaving());
    EXPECT_EQ(versus.GetFader().length, 5);
    int result = 0;
    EXPECT_EQ(FramesToResult(result), 6) << "the result comes once the fade-out has run";
    EXPECT_EQ(result, kMenuFight);
    // A direction leaves as well, without a fade on the next update.
    Load("");
    EXPECT_EQ(Frame(kInputRight), 0);
    EXPECT_EQ(Frame(), kMenuFight);
}

TEST_F(VersusScreenTest, EscapeGoesBackToTheSelectModeOfTheGameType) {
    // The demo flag outranks the game type: kGameVersus normally goes back to kMenuVersus, but
    // with the flag both Escape and a button lead to the title.
    const struct {
        int gameType;
        bool demo;
        int escape;  // the mode Escape gives
        int button;  // the mode a button gives
    } rows[] = {
        {kGameArcade, false, kMenuTitle, kMenuFight},     {kGameVersus, false, kMenuVersus, kMenuFight},
        {kGameTeamArcade, false, kMenuTitle, kMenuFight}, {kGameTeamVersus, false, kMenuTeamVersus, kMenuFight},
        {kGameTraining, false, kMenuTraining, kMenuFight}, {kGameWatch, false, kMenuWatch, kMenuFight},
        {kGameNetwork, false, kMenuNetwork, kMenuFight},  {kGameSurvival, false, kMenuTitle, kMenuFight},
        {kGameDemo, true, kMenuTitle, kMenuTitle},        {kGameVersus, true, kMenuTitle, kMenuTitle},
    };
    for (const auto& row : rows) {
        SetGameType(row.gameType);
        Load("", row.demo);
        Frame();
        EXPECT_EQ(Frame(kInputEscape), 0);
        EXPECT_EQ(Frame(), row.escape) << "game type " << row.gameType << " demo " << row.demo;
        // The first screen is already leaving, so the button is tried on a new one.
        Load("", row.demo);
        Frame();
        EXPECT_EQ(Frame(kInputA), 0);
        EXPECT_EQ(Frame(), row.button) << "game type " << row.gameType << " demo " << row.demo;
    }
}

TEST_F(VersusScreenTest, WithoutASystemDefinitionItEndsAtOnce) {
    // Uses a local screen because the fixture's Load always supplies a definition.
    VersusScreen versus;
    versus.Load(nullptr, nullptr, false);
    EXPECT_EQ(versus.Update(0), kMenuFight);
}

TEST_F(VersusScreenTest, PortraitsAndNamesOfEachSideByTeamMode) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    WriteCharacters();
    // The third font value is the alignment. With 1 the text starts at its x, so column 20 or 200
    // shows whether a name was drawn.
    const std::string layout =
        "p1.pos = 40,100\np2.pos = 260,100\np2.facing = -1\n"
        "p1.name.pos = 20,50\np1.name.font = 1,0,1\np2.name.pos = 200,50\np2.name.font = 1,0,1\n";
    const struct {
        TeamMode mode1;
        int count1;
        TeamMode mode2;
        int count2;
        int names1;  // name rows drawn for side 1
        int names2;
    } rows[] = {
        {kTeamSingle, 1, kTeamSingle, 1, 1, 1},
        {kTeamSimul, 3, kTeamTurns, 2, 3, 1},
        {kTeamTurns, 3, kTeamSimul, 2, 1, 2},
    };
    for (const auto& row : rows) {
        TeamSetup& team1 = GetTeamSetup(1);
        TeamSetup& team2 = GetTeamSetup(2);
        team1 = {row.mode1, row.count1, 0};
        team2 = {row.mode2, row.count2, 0};
        for (int i = 0; i < 4; ++i) {
            // Slots 0 to 3 belong to side 1 and 4 to 7 to side 2. Writing -1 past the count clears
            // what an earlier row left. With counts 3 and 2, side 1 gets 0, 1, 2 and side 2 gets
            // 1, 2.
            SetSelectedCharacter(i, i < row.count1 ? i % 3 : -1);
            SetSelectedCharacter(4 + i, i < row.count2 ? (i + 1) % 3 : -1);
        }
        VersusScreen& versus = Load(layout);
        ASSERT_NE(versus.SlotCharacter(0), nullptr);
        EXPECT_EQ(versus.SlotCharacter(0)->displayName, "AAA");
        EXPECT_NE(versus.SideLayout(1).name.font, nullptr);
        EXPECT_EQ(versus.SideLayout(1).name.alignment, 1);
        // In turns mode only the first member is shown: the last row selects three characters for
        // side 1, yet slot 1 stays empty.
        EXPECT_EQ(versus.SlotCharacter(1) != nullptr, row.mode1 != kTeamTurns && row.count1 > 1);
        screen.Clear();
        versus.Draw(nullptr, 2);
        // Portraits at their positions, 4x4 (side 2 mirrored to the left of its x).
        EXPECT_EQ(screen.Row(101, 38, 45), "..####..");
        // Mirroring puts the portrait in columns 256 to 259, left of x 260; unmirrored it would
        // start at 260.
        EXPECT_EQ(screen.Row(101, 254, 261), "..####..");
        // Names are 4 rows high above their y, 14 rows apart: "AAA" is 15 columns wide.
        for (int k = 0; k < 3; ++k) {
            // Samples rows 48, 62 and 76, each inside the letters of one name.
            const int y = 50 + 14 * k - 2;
            EXPECT_EQ(screen.Row(y, 20, 20), k < row.names1 ? "#" : ".") << "side 1 name " << k;
            EXPECT_EQ(screen.Row(y, 200, 200), k < row.names2 ? "#" : ".") << "side 2 name " << k;
        }
    }
}

TEST_F(VersusScreenTest, NamesBelowTheLastLineOfTheIntRangeStayThere) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    WriteCharacters();
    // Three names are needed so that the step down is taken more than once.
    GetTeamSetup(1) = {kTeamSimul, 3, 0};
    for (int i = 0; i < 3; ++i) SetSelectedCharacter(i, i);
    // The largest int is 2147483647, only 7 above this y, so adding 14 for the second name would
    // overflow without the limit.
    VersusScreen& versus = Load("p1.name.pos = 20,2147483640\np1.name.font = 1,0,1\n");
    screen.Clear();
    versus.Draw(nullptr, 2);  // each next name is 14 lower, held at the int range
    // Row 239 is the bottom of the screen, where a name pulled back into view would show.
    EXPECT_EQ(screen.Row(239, 0, 319).find('#'), std::string::npos);
}

TEST_F(VersusScreenTest, LayerNumbersChooseThePasses) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    WriteCharacters();
    SetSelectedCharacter(0, 0);
    SetSelectedCharacter(4, 1);
    // Side 1 names no layer and appears in pass 2, while layer 1 moves side 2 to pass 3. Side 2 is
    // not mirrored here, so its portrait covers columns 260 to 263 and 261 lies inside it.
    VersusScreen& versus = Load("p1.pos = 40,100\np2.pos = 260,100\np2.layerno = 1\n");
    EXPECT_EQ(versus.SideLayout(2).portraitLayer, 1);
    for (int pass = 0; pass < 4; ++pass) {
        // Clearing before each pass keeps the pixels of one pass from being counted in the next.
        screen.Clear();
        versus.Draw(nullptr, pass);
        EXPECT_EQ(screen.Row(101, 41, 41), pass == 2 ? "#" : ".") << "side 1 in pass " << pass;
        EXPECT_EQ(screen.Row(101, 261, 261), pass == 3 ? "#" : ".") << "side 2 in pass " << pass;
    }
}

}  // namespace
