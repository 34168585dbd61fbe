// MusicTest.cpp -- the music stream: start, replace, fade, stop and volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/sound/MixerWaveCheck.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

namespace {

// The internal (backslash-separated) path of an operating-system path.
std::string Internal(std::string path) {
    // Changes the by-value copy, so the caller's path stays as it was. "/a/sound/x.ogg" becomes
    // "\a\sound\x.ogg", and the tests expect the mixer to receive the form with slashes again.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Runs the music functions against a recording mixer, which notes calls instead of playing. The
// loaded music is state shared by the whole process, so ResetMusic in TearDown drops it while the
// mixer is still installed: the members are destroyed only afterwards, `scoped` before the `mixer`
// it refers to.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The music volume is part of the global settings and would otherwise carry over from
        // another test.
        ResetEngineSettings();
        // The content is no real Ogg stream. It is enough because music that is not a WAV goes to
        // the mixer without being examined.
        first = dir.Write("sound/Title.ogg", "music");
        second = dir.Write("sound/round.ogg", "music");
    }
    void TearDown() override { ResetMusic(); }

    TempDir dir;
    std::string first, second;
    RecordingMixer mixer;
    ScopedMixer scoped{mixer};
};

}  // namespace

TEST_F(MusicTest, PlaysFromTheFileSystemAtTheMusicVolume) {
    GetEngineSettings().midiVolume = 0.25f;
    mixer.musicVolume = 0;  // left silent by an earlier match
    // The folder and the file are written in a different case than on disk. The lookup ignores
    // case, and the mixer gets the name as it is on disk.
    PlayMusic(Internal(dir.Path()) + "SOUND\\title.ogg", -1, 0);
    ASSERT_TRUE(IsMusicLoaded());
    EXPECT_EQ(mixer.musicPaths, (std::vector<std::string>{first}));
    EXPECT_EQ(mixer.musicCalls, (std::vector<std::string>{"play -1"}));
    // A quarter of the mixer's full volume of 128.
    EXPECT_EQ(mixer.musicVolume, 32);
    // Starting music includes a wait. It is read from the mixer's own count, not from a clock.
    EXPECT_GE(mixer.delayedMs, 532u);
    EXPECT_TRUE(UpdateMusic());

    PlayMusic(Internal(second), 2, 300);
    // The old music is halted before the new one starts. A fade time above 0 selects the fade-in
    // call, which gets the loop count and the milliseconds. One live music afterwards means that
    // the old one was freed.
    EXPECT_EQ(mixer.musicCalls, (std::vector<std::string>{"play -1", "halt", "fadein 2 300"}));
    EXPECT_EQ(mixer.liveMusic, 1);
}

TEST_F(MusicTest, MissingFilePlaysNothing) {
    PlayMusic(Internal(first), -1, 0);
    // A failed start still ends the music that was playing, which accounts for the single "halt"
    // below. The folder and the later StopMusic find nothing loaded and add no call.
    PlayMusic(Internal(dir.Path()) + "nothing.ogg", -1, 0);
    PlayMusic(Internal(dir.Path()) + "sound", -1, 0);  // a folder
    EXPECT_FALSE(IsMusicLoaded());
    // The one path is that of the first file: the mixer is not asked to open a missing file or a
    // folder.
    EXPECT_EQ(mixer.musicPaths.size(), 1u);
    EXPECT_EQ(mixer.liveMusic, 0);
    EXPECT_FALSE(UpdateMusic());
    StopMusic(0);  // without music: nothing
    EXPECT_EQ(mixer.musicCalls, (std::vector<std::string>{"play -1", "halt"}));
}

TEST_F(MusicTest, StopAtOnceOrAfterTheFade) {
    PlayMusic(Internal(first), -1, 0);
    StopMusic(0);
    EXPECT_FALSE(IsMusicLoaded());
    EXPECT_EQ(mixer.liveMusic, 0);
    EXPECT_EQ(mixer.musicCalls.back(), "halt");

    PlayMusic(Internal(first), -1, 0);
    StopMusic(1000);
    EXPECT_EQ(mixer.musicCalls.back(), "fadeout 1000");
    // During the fade the music stays loaded and UpdateMusic reports it as active. The music is
    // freed by the UpdateMusic call that finds the fade finished, so that function has to be
    // called regularly.
    EXPECT_TRUE(UpdateMusic());
    EXPECT_TRUE(IsMusicLoaded());
    mixer.musicFading = false;  // the fade has ended
    EXPECT_FALSE(UpdateMusic());
    EXPECT_FALSE(IsMusicLoaded());
    EXPECT_EQ(mixer.liveMusic, 0);

    // Music that simply ended is kept until it is stopped or replaced.
    PlayMusic(Internal(first), 0, 0);
    mixer.musicPlaying = false;
    EXPECT_FALSE(UpdateMusic());
    EXPECT_TRUE(IsMusicLoaded());
}

TEST_F(MusicTest, VolumeScalesTheMusicVolumeWhilePlaying) {
    GetEngineSettings().midiVolume = 0.5f;
    SetMusicVolume(1.0f);
    // The -1 shows that the recording mixer was given no volume at all, which 0 could not tell
    // apart from silence.
    EXPECT_EQ(mixer.musicVolume, -1);  // no music: nothing
    PlayMusic(Internal(first), -1, 0);
    const struct {
        float scale;
        int expected;
    } cases[] = {{1.0f, 64}, {0.0f, 0}, {0.5f, 32}, {-3.0f, 0}, {10.0f, 128}, {NAN, 0}};
    for (const auto& c : cases) {
        SetMusicVolume(c.scale);
        EXPECT_EQ(mixer.musicVolume, c.expected) << c.scale;
    }
    // The NaN case has just left the volume at 0. Scale 1.0 would raise it to 64 if music were
    // playing, so the unchanged 0 proves that the call did nothing.
    mixer.musicPlaying = false;
    SetMusicVolume(1.0f);
    EXPECT_EQ(mixer.musicVolume, 0);
}

// The mixer's WAV music reader allocates, hangs or crashes on these files; they never
// reach it. Music of other kinds goes to the mixer unread.
TEST_F(MusicTest, WaveMusicTheMixerCannotReadIsNotLoaded) {
    const std::string samples = Pcm16({0, 100, -100, 0});
    // The 16 format bytes start at offset 20 of a WAV, after the 12-byte file header and the
    // 8-byte chunk header.
    const std::string format = RiffChunk("fmt ", WriteWav(WavSpec{}, "").substr(20, 16));
    const std::string data = RiffChunk("data", samples);
    const auto riff = [](const std::string& body) { return "RIFF" + Le32(4 + body.size()) + "WAVE" + body; };
    WavSpec noChannels;
    noChannels.channels = 0;
    WavSpec slow;
    slow.rate = kMinMixerWaveRate - 1;
    WavSpec slowest;
    slowest.rate = kMinMixerWaveRate;
    WavSpec fastest;
    fastest.rate = kMaxMixerWaveRate;
    WavSpec fast;
    fast.rate = kMaxMixerWaveRate + 1;
    WavSpec six;
    six.channels = 6;
    WavSpec eight;
    eight.channels = 8;
    WavSpec shortFormat;
    shortFormat.fmtSize = 14;
    // The rules differ from those for sounds: a data chunk longer than the file is accepted here,
    // up to a size of 0x7FFFFFFF. Chunks are expected to follow each other without padding. With a
    // pad byte after "abc", the next name would be read as a zero and "dat", and the size as the
    // bytes 61 08 00 00, which is 2145 and past the end.
    const struct {
        const char* name;
        std::string file;
        bool loaded;
    } cases[] = {
        {"plain", WriteWav(WavSpec{}, samples), true},
        {"slowest rate", WriteWav(slowest, samples), true},
        {"fastest rate", WriteWav(fastest, samples), true},
        {"six channels", WriteWav(six, samples), true},
        {"odd chunk, no pad byte", riff(format + RiffChunk("note", "abc") + data), true},
        {"list and fact before fmt", riff(RiffChunk("LIST", "info") + RiffChunk("fact", "abcd") + format + data), true},
        {"other chunk before fmt", riff(RiffChunk("note", "abcd") + format + data), false},
        {"data cut short", riff(format + "data" + Le32(0x7FFFFFFF) + samples), true},
        {"data size past 2^31 - 1", riff(format + "data" + Le32(0x80000000u) + samples), false},
        {"odd chunk with its pad byte", riff(format + RiffChunk("note", "abc") + std::string(1, '\0') + data), false},
        {"chunk past the end", riff(format + "note" + Le32(0x7FFFFFF0) + "abcd" + data), false},
        {"list past the end", riff("LIST" + Le32(0x7FFFFFF0) + "abcd" + format + data), false},
        {"data before fmt", riff(data + format), false},
        {"no data", riff(format), false},
        {"no fmt", riff(data), false},
        {"short fmt", WriteWav(shortFormat, samples), false},
        {"no channels", WriteWav(noChannels, samples), false},
        {"rate too low", WriteWav(slow, samples), false},
        {"rate too high", WriteWav(fast, samples), false},
        {"eight channels", WriteWav(eight, samples), false},
        {"header only", "RIFF" + Le32(4) + "WAVE", false},
        {"not a WAV", "MThd" + samples, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unloads the music of the previous case, so that a refused file cannot look loaded, and
        // the cleared list counts this case's paths alone.
        ResetMusic();
        mixer.musicPaths.clear();
        // The name ends in .wav in every case, even for the "MThd" file, so the verdict has to
        // come from the content.
        PlayMusic(Internal(dir.Write("sound/music.wav", c.file)), 0, 0);
        // Both checks are needed: a refused file must not be loaded, and the mixer must not have
        // been asked for it either.
        EXPECT_EQ(mixer.musicPaths.size(), c.loaded ? 1u : 0u);
        EXPECT_EQ(IsMusicLoaded(), c.loaded);
    }
}
