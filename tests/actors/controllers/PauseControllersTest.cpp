// PAUSE, SUPERPAUSE, ENVSHAKE, ENVCOLOR and BGPALFX, from converted state lines.
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "tests/actors/controllers/EffectsFixture.h"
#include "tests/support/RecordingMixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PauseControllers = EffectsTest;

// Each row becomes one state block, and the row index is the state number handed to Run, so a new
// row has to keep both in step. When no pause runs, the stored move time is MOVETIME capped by
// TIME: 10 against 5 gives 5, while 3 against 5 stays 3. Without TIME there is no cap, so 10 stays
// 10 and the request is 0. Without MOVETIME the old 9 becomes 0. While a pause or super pause
// runs, the old 7 survives, yet the new request is still recorded.
TEST_F(PauseControllers, PauseSetsTheMoveTimeOnlyWhileNoPauseRuns) {
    const struct {
        const char* lines;
        PauseType running;
        int moveTimeBefore;
        int moveTime;
        int requestTime;
        bool requestBg;
    } rows[] = {
        {"movetime = 10\ntime = 5", kPauseNone, 0, 5, 5, true},
        {"movetime = 10", kPauseNone, 0, 10, 0, true},
        {"movetime = 3\ntime = 5\npausebg = 0", kPauseNone, 0, 3, 5, false},
        {"movetime = 10\ntime = 5", kPauseSuperPause, 7, 7, 5, true},
        {"movetime = 10\ntime = 5", kPausePause, 7, 7, 5, true},
        {"time = 8", kPauseNone, 9, 0, 8, true},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = Pause\n") + r.lines);
    // The rows are converted together before the first run, so a line that fails to convert ends
    // the test here and not halfway through the rows.
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].lines);
        scene_.pauseType = rows[i].running;
        // Cleared per row, since the flag set by an earlier row would otherwise satisfy the check
        // below.
        scene_.pausePending = false;
        self.pauseMoveTime = rows[i].moveTimeBefore;
        // Seeded with 1 so that the 0 expected afterwards can come only from the controller.
        self.runOnce = 1;
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        EXPECT_EQ(self.pauseMoveTime, rows[i].moveTime);
        EXPECT_EQ(self.runOnce, 0);
        EXPECT_TRUE(scene_.pausePending);
        EXPECT_EQ(scene_.pauseRequestTime, rows[i].requestTime);
        EXPECT_EQ(scene_.pauseRequestBg, rows[i].requestBg);
    }
    scene_.pauseType = kPauseNone;
}

// Adds a recording mixer and two sound archives. Sound 5, 2 is in both, so its wave data cannot
// tell which archive was used and the tests look at the channel as well. Sound 6, 0 is only in the
// character's archive, which makes it a miss when it is looked up among the common sounds.
class SuperPause : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        common_ = TestSounds({{5, 2}});
        own_sounds_ = TestSounds({{5, 2}, {6, 0}});
        // The scene gets a plain pointer while common_ keeps the ownership, so the archive has to
        // live as long as states are run.
        scene_.commonSounds = common_.get();
    }
    void TearDown() override {
        common_.reset();
        own_sounds_.reset();
        EffectsTest::TearDown();
    }
    // Has to stay declared before scoped_: members are built in order and destroyed in reverse, so
    // the mixer exists before scoped_ takes it and is still there when scoped_ goes.
    RecordingMixer mixer_;
    ScopedMixer scoped_{mixer_};
    std::unique_ptr<SoundArchive> common_;
    std::unique_ptr<SoundArchive> own_sounds_;
};

// A block with no parameters shows each default at once. The flash is a pending explod that takes
// its place, facing and shadow from the character and is drawn one priority above it, 151 over
// 150. The character's own fields are seeded with values that differ from the expected ones, so an
// untouched field fails.
TEST_F(SuperPause, DefaultsFlashFromTheFightEffectsAndRequestThirtyTicks) {
    ConvertedStates states({"type = SuperPause"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 40, -8, -1);
    self.SetPriority(150);
    // Leaving out MOVETIME writes 0 and does not keep the earlier 4.
    self.superMoveTime = 4;
    self.runOnce = 1;
    self.shadowOffset = 2.0f;
    scene_.Stage().shadow.color = 0x101010;
    ASSERT_TRUE(states.Run(self, 0));
    const Explod* e = LastPendingExplod();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animations, fx_.get());
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 30);
    EXPECT_EQ(e->explodId, kHitSparkExplodId);
    EXPECT_EQ(e->parent.Address(), &self);
    EXPECT_EQ(e->pos.x, 40.0f);
    EXPECT_EQ(e->pos.y, -8.0f);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->GetPriority(), 151);
    EXPECT_EQ(e->removeTime, kExplodRemoveAtAnimEnd);
    EXPECT_EQ(e->superMoveTime, kEffectSuperMoveTime);
    EXPECT_EQ(e->ignoreHitPause, 1);
    EXPECT_EQ(e->shadowOffset, 2.0f);
    EXPECT_EQ(e->shadowSettings.color, 0x101010);
    EXPECT_TRUE(scene_.superPausePending);
    EXPECT_EQ(scene_.superPauseRequestTime, 30);
    EXPECT_TRUE(scene_.superPauseRequestBg);
    EXPECT_EQ(scene_.superPauseRequestOwner.Address(), &self);
    EXPECT_EQ(self.superPauseUnhittable, 1);
    EXPECT_EQ(self.superMoveTime, 0);
    EXPECT_EQ(self.runOnce, 0);
    EXPECT_TRUE(mixer_.plays.empty()) << "no SOUND, no sound";
}

// The four states run in order on one character, and the later checks build on what the earlier
// runs left behind: power goes 1000 + 5000 = 6000, then 6000 - 4000 = 2000, and the list of plays
// keeps growing.
TEST_F(SuperPause, ReadsItsParameters) {
    ConvertedStates states({
        "type = SuperPause\nanim = S10\npos = 5, -3\ntime = 12\npausebg = 0\nmovetime = 7\nunhittable = 0\n"
        "poweradd = 5000\ndarken = 0\np2defmul = 2",
        "type = SuperPause\nanim = -1\npoweradd = -4000\nsound = S5, 2\nchannel = 3\nvolume = 20",
        "type = SuperPause\nsound = 5, 2\nchannel = 3",
        "type = SuperPause\nsound = 6",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 40, -8, -1);
    self.sounds = own_sounds_.get();
    self.power = 1000;
    // Lower than the 6000 reached below, so a clamp to the maximum would show up as 3000.
    self.powerMax = 3000;

    ASSERT_TRUE(states.Run(self, 0));
    const Explod* e = LastPendingExplod();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animations, own_.get()) << "S takes the character's own animations";
    EXPECT_EQ(e->GetAnimPlayer()->ActionNumber(), 10);
    // POS is relative to the character and mirrored by its facing: 40 + 5 * -1 = 35. The vertical
    // part is simply added: -8 - 3 = -11.
    EXPECT_EQ(e->pos.x, 35.0f);
    EXPECT_EQ(e->pos.y, -11.0f);
    EXPECT_EQ(scene_.superPauseRequestTime, 12);
    EXPECT_FALSE(scene_.superPauseRequestBg);
    EXPECT_EQ(self.superMoveTime, 7);
    EXPECT_EQ(self.superPauseUnhittable, 0);
    EXPECT_EQ(self.power, 6000) << "no power limit";

    // ANIM -1: no flash, but the pause, the sound and the power still happen.
    const size_t explods = PendingExplods().size();
    // The first run left this set, so it is cleared to show that the second run requests a pause
    // of its own.
    scene_.superPausePending = false;
    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(PendingExplods().size(), explods);
    EXPECT_TRUE(scene_.superPausePending);
    EXPECT_EQ(self.power, 2000);
    ASSERT_EQ(mixer_.plays.size(), 1u);
    EXPECT_EQ(mixer_.plays[0].channel, MixerChannelFor(self.side + 1, 3)) << "the root's own channels";
    EXPECT_EQ(mixer_.plays[0].wav, TestWav(5, 2));

    // The same sound numbers as before but without the S, which moves the lookup to the common
    // archive and the channel to group 0.
    ASSERT_TRUE(states.Run(self, 2));
    ASSERT_EQ(mixer_.plays.size(), 2u);
    EXPECT_EQ(mixer_.plays[1].channel, MixerChannelFor(0, 3)) << "common sounds on the system channels";
    EXPECT_EQ(mixer_.plays[1].wav, TestWav(5, 2));

    // A common sound the archive lacks, or no common archive at all, plays nothing.
    ASSERT_TRUE(states.Run(self, 3));
    scene_.commonSounds = nullptr;
    // State 2 did play a moment ago, so an unchanged count of 2 can only be due to the archive
    // being gone.
    ASSERT_TRUE(states.Run(self, 2));
    EXPECT_EQ(mixer_.plays.size(), 2u);
}

// Covers the defaults and the conversions: a negative TIME becomes 0, and AMPL loses its fraction
// towards zero, -6.5 to -6. When PHASE is left out it depends on the frequency, 0 at 60 and 90 at
// 120. The row with frequency 90 gives its own phase, so it does not pin where the default
// changes.
TEST_F(PauseControllers, EnvShakeSetsTheCameraShake) {
    const struct {
        const char* lines;
        int time;
        float frequency, amplitude, phase;
    } rows[] = {
        {"", 1, 60, -4, 0},
        {"freq = 120", 1, 120, -4, 90},
        {"freq = 60\ntime = 20\nampl = -6.5", 20, 60, -6, 0},
        {"freq = 90\nphase = 10", 1, 90, -4, 10},
        {"time = 0", 0, 60, -4, 0},
        {"time = -5", 0, 60, -4, 0},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = EnvShake\n") + r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Camera& camera = GetCamera();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].lines);
        // Leftovers of an earlier shake. The tick has to restart at 0, and the time has to be
        // replaced even when the new one is 0.
        camera.shakeTick = 9;
        camera.shakeTime = 30;
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        EXPECT_EQ(camera.shakeTick, 0);
        EXPECT_EQ(camera.shakeTime, rows[i].time);
        EXPECT_EQ(camera.shakeFrequency, rows[i].frequency);
        EXPECT_EQ(camera.shakeAmplitude, rows[i].amplitude);
        EXPECT_EQ(camera.shakePhase, rows[i].phase);
    }
}

// A parameter written as 1 / 0 yields no value. UNDER then counts as false, and a colour channel
// as 0.
TEST_F(PauseControllers, EnvColorHandsTheOverlayItsColourTimeAndPlace) {
    ConvertedStates states({
        "type = EnvColor",
        "type = EnvColor\nvalue = 300, -5, 128\ntime = 20\nunder = 1",
        "type = EnvColor\ntime = -1",
        "type = EnvColor\ntime = -30\nunder = 1 / 0",
        "type = EnvColor\nvalue = 1 / 0, 2, 3",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    // One call is recorded per run, so the index into envColors below is the state number.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(states.Run(self, i));
    ASSERT_EQ(scene_.envColors.size(), 5u);
    const std::vector<EnvColorCall>& c = scene_.envColors;
    EXPECT_EQ(c[0].colour, 0xFFFFFFu);
    EXPECT_EQ(c[0].time, 1);
    EXPECT_FALSE(c[0].under);
    // Channels are clamped to 0..255 and packed with red highest: 300, -5, 128 becomes FF, 00, 80.
    EXPECT_EQ(c[1].colour, 0xFF0080u);
    EXPECT_EQ(c[1].time, 20);
    EXPECT_TRUE(c[1].under);
    EXPECT_EQ(c[2].time, -1) << "for ever";
    // Negative times collapse to -1, so -30 means the same as -1.
    EXPECT_EQ(c[3].time, -1);
    EXPECT_FALSE(c[3].under);
    EXPECT_EQ(c[4].colour, 0x000203u) << "a channel of none reads 0";
}

// The three states write to the same effect in turn, which shows that a run replaces the previous
// settings and does not merge with them.
TEST_F(PauseControllers, BgPalFxSetsTheStagesPaletteEffect) {
    ConvertedStates states({
        "type = BGPalFX",
        "type = BGPalFX\ntime = 40\nadd = 10, 20, 30\nmul = 100, 200, 300\nsinadd = 1, 2, 3, 0\ninvertall = 1\n"
        "color = 128",
        "type = BGPalFX\nsinadd = 4, 5, 6, 12.5\ncolor = 1 / 0\ntime = 1 / 0",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    PalFX& fx = scene_.stagePalFx;
    // Traces of a running effect: a new one has to start its clock at 0 and drop the colour
    // already worked out.
    fx.elapsed = 50;
    fx.effectiveAdd[0] = 9.0f;
    ASSERT_TRUE(states.Run(self, 0));
    EXPECT_EQ(fx.time, 1);
    EXPECT_EQ(fx.mul[0], 256.0f);
    EXPECT_EQ(fx.mul[2], 256.0f);
    EXPECT_EQ(fx.add[1], 0.0f);
    EXPECT_EQ(fx.color, 256);
    EXPECT_EQ(fx.sinPeriod, 1.0f);
    EXPECT_EQ(fx.elapsed, 0);
    EXPECT_EQ(fx.effectiveAdd[0], 0.0f);

    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(fx.time, 40);
    EXPECT_EQ(fx.add[0], 10.0f);
    EXPECT_EQ(fx.add[2], 30.0f);
    EXPECT_EQ(fx.mul[1], 200.0f);
    // MUL names three channels, and the fourth is left at 0, not at the default of 256.
    EXPECT_EQ(fx.mul[3], 0.0f);
    EXPECT_EQ(fx.sinAdd[2], 3.0f);
    EXPECT_EQ(fx.sinPeriod, 1.0f) << "a period of 0 is 1";
    EXPECT_EQ(fx.invertAll, 1);
    EXPECT_EQ(fx.color, 128);

    // SINADD's fourth number is the period. COLOR and TIME yield no value here and fall back to
    // 256 and 1, and INVERTALL, absent now, returns from 1 to 0.
    ASSERT_TRUE(states.Run(self, 2));
    EXPECT_EQ(fx.sinPeriod, 12.5f);
    EXPECT_EQ(fx.color, 256);
    EXPECT_EQ(fx.time, 1);
    EXPECT_EQ(fx.invertAll, 0);

    scene_.hasStage = false;
    EXPECT_TRUE(states.Run(self, 1)) << "without a stage nothing changes";
}

}  // namespace
