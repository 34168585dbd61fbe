// PLAYSND, STOPSND, SNDPAN, PLAYMUSIC and STOPMUSIC through the recording mixer.
#include "engine/platform/sound/Music.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/actors/controllers/EffectsFixture.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kGroup = 2;  // side 1 plays on group side + 1

// Sound 5, 0 is in both archives and 1, 3 only in the character's own. A test playing 5, 0
// therefore needs the channel to tell where it went, while 1, 3 can be recognised by its wave
// data.
class SoundControllers : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The volumes expected below are worked out from the engine settings, so values changed by
        // another test must not leak in.
        ResetEngineSettings();
        common_ = TestSounds({{5, 0}});
        own_sounds_ = TestSounds({{5, 0}, {1, 3}});
        scene_.commonSounds = common_.get();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the recording mixer is still in place
        // while the music is reset.
        ResetMusic();
        common_.reset();
        own_sounds_.reset();
        EffectsTest::TearDown();
    }
    // A player of side 1 (team 2) with its own sounds, facing left: its channels are
    // those of group kGroup.
    Character& Player(float x) {
        Character& c = AddPlayer(2, x, 0, -1);
        c.sounds = own_sounds_.get();
        return c;
    }

    // Declared ahead of scoped_ so that it is built first and destroyed last.
    RecordingMixer mixer_;
    ScopedMixer scoped_{mixer_};
    std::unique_ptr<SoundArchive> common_;
    std::unique_ptr<SoundArchive> own_sounds_;
};

// The runs share one mixer, so the expected number of plays rises from test step to test step, and
// the new play is found at the last index.
TEST_F(SoundControllers, PlaySndPlaysOwnOrCommonSoundsOnTheCharactersChannels) {
    ConvertedStates states({
        "type = PlaySnd\nvalue = 1, 3\nchannel = 2\nloop = 1\nvolume = 50",
        "type = PlaySnd\nvalue = F5, 0\nchannel = 3",
        "type = PlaySnd\nvalue = S5, 0",
        "type = PlaySnd\nvalue = 9, 9\nabspan = 0",
        "type = PlaySnd\nchannel = 1",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = Player(0);
    ASSERT_TRUE(states.Run(self, 0));
    ASSERT_EQ(mixer_.plays.size(), 1u);
    EXPECT_EQ(mixer_.plays[0].channel, MixerChannelFor(kGroup, 2));
    // LOOP = 1 reaches the mixer as -1 loops, and a missing LOOP as 0.
    EXPECT_EQ(mixer_.plays[0].loops, -1);
    EXPECT_EQ(mixer_.plays[0].wav, TestWav(1, 3));
    EXPECT_EQ(mixer_.plays[0].volume, 128) << "50 percent over the sound volume of one half";

    // The F prefix changes the archive but not the channel group, so the sound still belongs to
    // the character and stops with its group.
    ASSERT_TRUE(states.Run(self, 1));
    ASSERT_EQ(mixer_.plays.size(), 2u);
    EXPECT_EQ(mixer_.plays[1].channel, MixerChannelFor(kGroup, 3)) << "a common sound on the character's group";
    EXPECT_EQ(mixer_.plays[1].wav, TestWav(5, 0));
    EXPECT_EQ(mixer_.plays[1].loops, 0);

    ASSERT_TRUE(states.Run(self, 2));
    ASSERT_EQ(mixer_.plays.size(), 3u);
    // Dividing a channel number by the group size gives its group, and group 0 is the system's.
    EXPECT_EQ(mixer_.plays[2].channel / kChannelsPerGroup, 0) << "CHANNEL -1 takes a free system channel";

    // A sound the archive lacks plays and pans nothing, and is no failure.
    EXPECT_TRUE(states.Run(self, 3));
    EXPECT_EQ(mixer_.plays.size(), 3u);
    // The list has not been cleared since the start, so this also shows that the earlier plays
    // without a pan parameter recorded none.
    EXPECT_TRUE(mixer_.pans.empty());
    EXPECT_FALSE(states.Run(self, 4)) << "VALUE is required";
}

// The order of runs matters: low priority plays on the free channel, the normal sound then
// replaces it on the same channel, and the second low priority attempt finds that channel busy and
// is dropped.
TEST_F(SoundControllers, LowPriorityLeavesABusyChannelAlone) {
    ConvertedStates states({
        "type = PlaySnd\nvalue = 1, 3\nchannel = 0",
        "type = PlaySnd\nvalue = 5, 0\nchannel = 0\nlowpriority = 1",
        "type = PlaySnd\nvalue = 5, 0\nlowpriority = 1",
    });
    ASSERT_TRUE(states.Ok());
    Character& self = Player(0);
    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(mixer_.plays.size(), 1u) << "a free channel plays";
    ASSERT_TRUE(states.Run(self, 0));
    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(mixer_.plays.size(), 2u);
    // The count alone could hide a replaced sound, so the last wave is checked to be the normal
    // one.
    EXPECT_EQ(mixer_.plays.back().wav, TestWav(1, 3));
    ASSERT_TRUE(states.Run(self, 2));
    EXPECT_EQ(mixer_.plays.size(), 3u) << "without a channel the flag does nothing";
}

// The left value is 127 plus the offset, clamped to 0..255, and the right one is 255 minus it.
// ABSPAN is the offset itself: -200 gives 0, 300 gives 255, and 10.7 gives 137 once the fraction
// is cut. PAN starts from the character's place relative to the camera and is mirrored by its
// facing, so 10 gives 117. With both present PAN wins, as ABSPAN = 90 would give 217.
TEST_F(SoundControllers, PanningFollowsThePlaceOfTheSound) {
    const struct {
        const char* lines;
        float x;
        int left;
    } rows[] = {
        {"abspan = -200", 0, 0},
        {"abspan = 300", 0, 255},
        {"pan = 0", 30, 127},
        {"pan = 10", 30, 117},  // facing left: 10 to the character's front is left of it
        {"pan = 10\nabspan = 90", 30, 117},
        {"abspan = 10.7", 0, 137},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = PlaySnd\nvalue = 1, 3\nchannel = 4\n") + r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    // The ABSPAN rows leave the character at 0, 30 away from the camera. If its place counted
    // there, 10.7 would end at 107 and not at 137.
    GetCamera().x = 30.0f;
    Character& self = Player(0);
    const int channel = MixerChannelFor(kGroup, 4);
    for (size_t i = 0; i < std::size(rows); ++i) {
        self.pos.x = rows[i].x;
        mixer_.pans.clear();
        ASSERT_TRUE(states.Run(self, static_cast<int>(i)));
        // Checked before the lookups below, because indexing a map with a missing key would add an
        // empty entry.
        ASSERT_EQ(mixer_.pans.count(channel), 1u) << rows[i].lines;
        EXPECT_EQ(mixer_.pans[channel].first, rows[i].left) << rows[i].lines;
        EXPECT_EQ(mixer_.pans[channel].second, 255 - rows[i].left) << rows[i].lines;
    }
}

TEST_F(SoundControllers, StopSndAndSndPan) {
    ConvertedStates states({
        "type = StopSnd",
        "type = StopSnd\nchannel = 3",
        "type = SndPan\nchannel = 2\npan = 0",
        "type = SndPan\nchannel = 2\nabspan = 1.5",
        "type = SndPan\nchannel = -1\npan = 0",
        "type = SndPan\npan = 0",
        "type = SndPan\nchannel = 2",
    });
    ASSERT_TRUE(states.Ok());
    GetCamera().x = 30.0f;
    Character& self = Player(30);
    ASSERT_TRUE(states.Run(self, 0));
    // StopSnd without CHANNEL halts the character's whole group in one call, while a given channel
    // halts just that one.
    EXPECT_EQ(mixer_.haltedGroups, (std::vector<int>{kGroup}));
    ASSERT_TRUE(states.Run(self, 1));
    EXPECT_EQ(mixer_.haltedChannels, (std::vector<int>{MixerChannelFor(kGroup, 3)}));

    ASSERT_TRUE(states.Run(self, 2));
    EXPECT_EQ(mixer_.pans[MixerChannelFor(kGroup, 2)], std::make_pair(127, 128)) << "at the camera: the middle";
    ASSERT_TRUE(states.Run(self, 3));
    EXPECT_EQ(mixer_.pans[MixerChannelFor(kGroup, 2)], std::make_pair(128, 127)) << "SNDPAN reads floats";
    // The two runs above did record pans, so the list is emptied before the states that must add
    // none.
    mixer_.pans.clear();
    for (int state = 4; state < 7; ++state) EXPECT_TRUE(states.Run(self, state));
    EXPECT_TRUE(mixer_.pans.empty()) << "no channel, a negative one, or no pan: nothing";
}

// The files are opened by relative name, so the test moves into a temporary directory. A numeric
// VALUE is used as a file name too, which is why one file is called 5.
TEST_F(SoundControllers, PlayMusicAndStopMusic) {
    TempDir dir;
    dir.Write("5", "music");
    dir.Write("bgm.ogg", "music");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    ConvertedStates states({
        "type = PlayMusic\nvalue = \"bgm.ogg\"\nloop = 1\nfadetime = 60",
        "type = PlayMusic\nvalue = 5\nvolume = 500",
        "type = PlayMusic\nvalue = \"bgm.ogg\"\nvolume = -128",
        "type = PlayMusic\nvalue = \"bgm.ogg\"",
        "type = StopMusic\nfadetime = 30",
        "type = StopMusic",
        "type = PlayMusic\nvolume = 10",
    });
    // Kept in a variable and not asserted here: a failed ASSERT returns at once and would leave
    // the whole process in the temporary directory. The same holds for further ASSERTs before the
    // directory is restored.
    const bool converted = states.Ok();
    Character& self = Player(0);
    std::vector<int> volumes;
    for (int state = 0; converted && state < 4; ++state) {
        states.Run(self, state);
        volumes.push_back(mixer_.musicVolume);
    }
    if (converted) {
        states.Run(self, 4);
        states.Run(self, 5);
        const size_t calls = mixer_.musicCalls.size();
        EXPECT_TRUE(states.Run(self, 6));
        EXPECT_EQ(mixer_.musicCalls.size(), calls) << "without VALUE nothing";
    }
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(converted) << states.Ok();
    EXPECT_EQ(mixer_.musicPaths, (std::vector<std::string>{"bgm.ogg", "5", "bgm.ogg", "bgm.ogg"}));
    // Fade times are ticks at 60 a second, so 60 becomes 1000 ms and 30 becomes 500 ms. The later
    // plays halt the running music first, while the very first has nothing to halt.
    EXPECT_EQ(mixer_.musicCalls, (std::vector<std::string>{"fadein -1 1000", "halt", "play 0", "halt", "play 0",
                                                           "halt", "play 0", "fadeout 500", "halt"}));
    // The music volume (half of the mixer's 128 here) scaled by (VOLUME + 128) / 255.
    EXPECT_EQ(volumes, (std::vector<int>{32, 64, 0, 32}));
}

}  // namespace
