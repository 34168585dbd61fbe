// The continue and win screens: the continue screen's default layout, its answer (which
// never changes the result), its show time and fade-out; the win screen's pose time and
// fade-out; both screens when not enabled, and the pass their texts draw in.
#include "engine/match/menu/ContinueScreen.h"
#include "engine/match/menu/WinScreen.h"

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/HeldInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds one screen at a time, built on a freshly written system definition. The input device is
// given the address of input_, so Frame changes the variable and polls before it updates the
// screen.
class EndScreensTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputManager();
        GetInputManager().SetInputDevice(0, std::make_unique<HeldInput>(&input_));
    }
    void TearDown() override {
        screen_.reset();
        // Drops the device while input_, which it was given the address of, still exists.
        ResetInputManager();
    }
    // The system definition with `sections` after [Files] (font 2 is the test font too).
    SystemDef& Def(const std::string& sections) {
        // The old screen goes first because it was built on the old definition and its key tree,
        // which the reset takes away. The new file must be written before GetSystemDef is asked
        // for it.
        screen_.reset();
        ResetSystemDef();
        pack_.WriteSystemDef(sections, "font2 = font.fnt\n");
        SystemDef* def = GetSystemDef();
        EXPECT_NE(def, nullptr);
        return *def;
    }
    ContinueScreen& Continue(const std::string& keys) {
        SystemDef& def = Def("[Continue Screen]\n" + keys);
        auto screen = std::make_unique<ContinueScreen>(&def, def.continueTree.get());
        // The reference is taken before the pointer moves; the object stays where it is. It is
        // valid until the next call of Continue or Win, which replaces the screen.
        ContinueScreen& made = *screen;
        screen_ = std::move(screen);
        return made;
    }
    WinScreen& Win(const std::string& keys) {
        SystemDef& def = Def("[Win Screen]\n" + keys);
        auto screen = std::make_unique<WinScreen>(&def, def.winTree.get());
        WinScreen& made = *screen;
        screen_ = std::move(screen);
        return made;
    }
    int Frame(uint32_t raw = 0) {
        input_ = raw;
        GetInputManager().Poll();
        // A result of 0 means that the screen is still running; its own code comes back on the
        // update that ends it.
        return screen_->Update(0);
    }
    // Updates without input until a result: the update that gave it (1 first), or -1.
    int FramesToResult(int& result) {
        // The limit turns a screen that never ends into -1 instead of an endless loop. It has to
        // stay well above the longest case, 301 updates.
        for (int n = 1; n <= 1000; ++n) {
            result = Frame();
            if (result != 0) return n;
        }
        return -1;
    }
    KeyTreeNode* ContinueTree() const { return GetSystemDef()->continueTree.get(); }

    ScreenPackFolder pack_;
    uint32_t input_ = 0;
    std::unique_ptr<GameObject> screen_;
};

// The file holds only the enabled key, so the texts, offsets and fonts found in the tree are
// defaults that the screen's code supplies.
TEST_F(EndScreensTest, AnEnabledContinueScreenAloneAsksInFontTwoWithYesChosen) {
    ContinueScreen& screen = Continue("enabled = 1\n");
    KeyTreeNode* tree = ContinueTree();
    EXPECT_STREQ(KeyTreeNode::GetString(tree, "continue.text", 0, ""), "Continue?");
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.text.offset", 0, 0), 160);
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.text.offset", 1, 0), 40);
    EXPECT_STREQ(KeyTreeNode::GetString(tree, "continue.yes.text", 0, ""), "Yes");
    EXPECT_STREQ(KeyTreeNode::GetString(tree, "continue.no.text", 0, ""), "No");
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.yes.text.offset", 0, 0), 144);
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.no.text.offset", 0, 0), 175);
    for (const char* node : {"continue.text", "continue.yes.text", "continue.no.text"}) {
        const std::string n(node);
        EXPECT_EQ(KeyTreeNode::GetInt(tree, (n + ".font").c_str(), 0, 0), 2) << node;
        EXPECT_EQ(KeyTreeNode::GetInt(tree, (n + ".layerno").c_str(), 0, 0), 2) << node;
        EXPECT_EQ(KeyTreeNode::GetInt(tree, (n + ".displaytime").c_str(), 0, 0), -1) << node;
    }
    // The chosen answer is active: drawn in its active font, bank 0; the other in bank 1.
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.yes.text.active", 0, -1), 1);
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.no.text.active", 0, -1), 0);
    // Value 1 of a font key is the bank, as value 0 is the font number.
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.no.text.font", 1, -1), 1);
    EXPECT_TRUE(screen.AnswerYes());
    EXPECT_EQ(screen.GetFader().length, 30) << "the default fade-in";
    EXPECT_EQ(screen.ShowTime(), -1);

    // The very first update takes the press, although the fade-in of 30 has only just begun.
    Frame(kInputRight);
    EXPECT_FALSE(screen.AnswerYes());
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.yes.text.active", 0, -1), 0);
    EXPECT_EQ(KeyTreeNode::GetInt(tree, "continue.no.text.active", 0, -1), 1);
}

// Plays the presses one per update and then idles until the screen returns its code. The answer is
// kept to be read afterwards, but the code returned is the same for yes and no.
TEST_F(EndScreensTest, TheContinueScreenEndsWithGameOverWhateverTheAnswer) {
    const struct {
        const char* keys;
        std::vector<uint32_t> presses;  // one update each, then updates without input
        bool yes;                       // the answer at the end
        int updates;                    // the update that returns 450
    } rows[] = {
        {"enabled = 1\nfadeout.time = 0\n", {kInputB}, true, 1},
        {"enabled = 1\nfadeout.time = 1\n", {kInputRight, 0, kInputA}, false, 3},
        {"enabled = 1\n", {kInputRight, kInputLeft, kInputStart}, true, 3 + 31},
        {"enabled = 1\nfadeout.time = 10\n", {kInputRight, 0, kInputC}, false, 3 + 11},
        {"enabled = 1\nshow.time = 300\nfadeout.time = 0\n", {}, true, 301},
        {"enabled = 1\nshow.time = 300\nfadeout.time = 0\n", {kInputRight}, false, 301},
    };
    // A fade-out of 0 or 1 ends on the update of the press itself. A longer one takes its length
    // plus one more: 10 adds 11, and the default of 30 adds 31. A show.time of 300 runs out on
    // update 301, and moving the choice does not extend it.
    for (const auto& row : rows) {
        ContinueScreen& screen = Continue(row.keys);
        int result = 0, updates = 0;
        for (uint32_t press : row.presses) {
            ++updates;
            // Leaves the loop with the count at the update that ended the screen, so presses not
            // yet made are not counted.
            if ((result = Frame(press)) != 0) break;
        }
        if (result == 0) {
            const int more = FramesToResult(result);
            // The -1 of a screen that never ended is passed on as it is; adding it to the presses
            // would give a plausible number.
            updates = more < 0 ? -1 : updates + more;
        }
        EXPECT_EQ(result, ContinueScreen::kResult) << row.keys;
        EXPECT_EQ(updates, row.updates) << row.keys;
        EXPECT_EQ(screen.AnswerYes(), row.yes) << row.keys;
        EXPECT_TRUE(screen.IsDead()) << row.keys;
    }
}

// Moving and confirming have their own sounds. The move sound must follow a change of the answer,
// not the key as such.
TEST_F(EndScreensTest, TheContinueSoundsAnswerThePressesWhenTheyCome) {
    Continue("enabled = 1\nfadeout.time = 0\ncontinue.move.snd = 0,0\ncontinue.done.snd = 0,1\n"
             "continue.no.done.snd = 1,0\n");
    const auto plays = [&](int group, int number) {
        // Sounds are told apart by their wav data, since that is what the recorded play calls are
        // compared on.
        const std::string wav = ScreenPackFolder::SoundWav(group, number);
        return std::count_if(pack_.mixer.plays.begin(), pack_.mixer.plays.end(),
                             [&](const RecordingMixer::PlayCall& play) { return play.wav == wav; });
    };
    // Idle frames first, so that a sound played at the start, or one tied to the first update,
    // would show up.
    for (int n = 0; n < 10; ++n) Frame();
    EXPECT_EQ(plays(0, 0), 0);
    Frame(kInputRight);
    EXPECT_EQ(plays(0, 0), 1) << "the move sound on the change, long after the first frame";
    Frame(kInputRight);
    EXPECT_EQ(plays(0, 0), 1) << "no change, no sound";
    // No is the chosen answer by now, so the press plays both the general done sound and the one
    // set for No. With a fade-out of 0 the screen ends in the same update.
    EXPECT_EQ(Frame(kInputB), ContinueScreen::kResult);
    EXPECT_EQ(plays(0, 1), 1) << "the done sound";
    EXPECT_EQ(plays(1, 0), 1) << "and the chosen answer's";
}

// Neither definition sets enabled, and the times given must then have no effect: both screens
// return their code at once.
TEST_F(EndScreensTest, ScreensThatAreNotEnabledEndOnTheirFirstUpdate) {
    ContinueScreen& asked = Continue("show.time = 5\n");
    EXPECT_EQ(Frame(), ContinueScreen::kResult) << "never left waiting: the match waits for it";
    EXPECT_TRUE(asked.IsDead());
    WinScreen& won = Win("pose.time = 50\n");
    EXPECT_EQ(Frame(), WinScreen::kResult);
    EXPECT_TRUE(won.IsDead());
}

// A pose.time of 5 ends on update 6, and a press cuts the wait short on its own update. The
// fade-out comes after that: 4 adds 5 updates and 30 adds 31, while 0 and 1 add none.
TEST_F(EndScreensTest, TheWinScreenWaitsForItsPoseTimeAndItsFadeOut) {
    const struct {
        const char* keys;
        uint32_t press;  // on the first update
        int updates;     // the update that returns 500
    } rows[] = {
        {"enabled = 1\n", 0, 1},
        {"enabled = 1\nfadeout.time = 0\n", 0, 1},
        {"enabled = 1\nfadeout.time = 1\n", 0, 1},
        {"enabled = 1\nfadeout.time = 30\n", 0, 1 + 31},
        {"enabled = 1\npose.time = 5\n", 0, 6},
        {"enabled = 1\npose.time = 5\n", kInputLeft, 1},
        {"enabled = 1\npose.time = 5\nfadeout.time = 4\n", kInputX, 1 + 5},
    };
    for (const auto& row : rows) {
        WinScreen& screen = Win(row.keys);
        // The first update is made by hand because it carries the press; it counts as update 1,
        // and the idle ones are added to it.
        int result = Frame(row.press), updates = 1;
        if (result == 0) {
            const int more = FramesToResult(result);
            updates = more < 0 ? -1 : 1 + more;
        }
        EXPECT_EQ(result, WinScreen::kResult) << row.keys;
        EXPECT_EQ(updates, row.updates) << row.keys;
        EXPECT_TRUE(screen.IsDead()) << row.keys;
    }
}

// Rows 36 to 39 hold the question (font glyphs 4 high above y 40); '#' for each pass in
// which something was drawn there.
std::string PassesDrawingRows(GameObject& screen, ScreenFixture& target, int y) {
    std::string passes;
    for (int pass = 0; pass < 4; ++pass) {
        // Cleared before each pass, so a mark stands for that pass alone. The position in the
        // string is the pass number: "..#." means pass 2.
        target.Clear();
        screen.Draw(nullptr, pass);
        passes += target.Row(y, 0, 319).find('#') != std::string::npos ? '#' : '.';
    }
    return passes;
}

TEST_F(EndScreensTest, TextsDrawInPassThreeUnlessTheyNameTheirLayer) {
    ScreenFixture target(320, 240);
    ASSERT_TRUE(target.ok());
    ContinueScreen& asked = Continue("enabled = 1\nfadein.time = 0\n");
    // The default question has layerno 2 in its key tree and lands in pass 3.
    EXPECT_EQ(PassesDrawingRows(asked, target, 38), "...#");
    // The same place and size of text, but with layerno 0 in the file, which puts it in pass 2.
    Continue("enabled = 1\nfadein.time = 0\ncontinue.text = \"CONTINUE\"\ncontinue.text.font = 1,0,0\n"
             "continue.text.offset = 160,40\ncontinue.text.layerno = 0\n");
    EXPECT_EQ(PassesDrawingRows(*screen_, target, 38), "..#.") << "its own layer number holds";
    Win("enabled = 1\nwintext.text = \"WINNER\"\nwintext.font = 1,0,0\nwintext.offset = 160,40\n");
    EXPECT_EQ(PassesDrawingRows(*screen_, target, 38), "...#");
    // The pose time of 2 keeps the screen alive through the Frame below; without it the first
    // update would already return the result.
    WinScreen& plain = Win("enabled = 1\npose.time = 2\n");
    EXPECT_EQ(PassesDrawingRows(plain, target, 38), "....") << "no wintext: no text, the screen still runs";
    EXPECT_EQ(Frame(), 0);
}

}  // namespace
