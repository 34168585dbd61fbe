// SoundPlaybackTest.cpp -- a sound from an archive reaches SDL's audio output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

namespace {

// Opens the mixer as the engine does: 44100 Hz stereo, 80 channels in five groups.
bool OpenEngineMixer() {
    if (SDL_Init(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) return false;
    Mix_AllocateChannels(kMixerChannelCount);
    for (int group = 0; group < kSoundGroupCount; ++group) {
        // The last channel is inclusive, hence the minus one: with 16 channels per group, group 1
        // gets channels 16 to 31.
        Mix_GroupChannels(group * kChannelsPerGroup, group * kChannelsPerGroup + kChannelsPerGroup - 1, group);
    }
    return true;
}

bool HasLoudSample(const std::string& raw) {
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Each byte goes through uint8_t so that a low byte of 0x80 or more is not sign-extended
        // over the high one.
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        if (s > 1000 || s < -1000) return true;
    }
    return false;
}

}  // namespace

TEST(SoundPlayback, ConvertedSoundIsHeardOnTheDiskDriver) {
    TempDir dir;
    const std::string output = dir.Path() + "mix.raw";
    // SDL reads these variables when audio starts, so they must be set before OpenEngineMixer
    // runs.
    const ScopedEnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnvironmentVariable file("SDL_DISKAUDIOFILE", output);
    const ScopedEnvironmentVariable delay("SDL_DISKAUDIODELAY", "20");
    ASSERT_TRUE(OpenEngineMixer()) << SDL_GetError();
    {
        SoundArchive archive;
        WavSpec spec;
        spec.rate = 8000;
        const std::string tone = WriteWav(spec, Sine16(8000, 1, 2000, 440, 12000));
        const std::string path = dir.Write("common.snd", WriteSoundArchive({{1, 0, "junk"}, {2, 7, tone}}));
        // The junk entry still counts towards the 2 that Load returns; it just has a null chunk.
        ASSERT_EQ(archive.Load(path), 2);
        EXPECT_EQ(archive.Entries()[0].chunk, nullptr);
        ASSERT_NE(archive.Entries()[1].chunk, nullptr) << Mix_GetError();
        // Group 1 starts at channel 16, so its channel 3 is mixer channel 16 + 3 = 19.
        ASSERT_EQ(archive.Play(1, 2, 7, 3, 0, 50.0f), 19);
        EXPECT_TRUE(IsSoundPlaying(1, 3));
        // The wait is capped at about five seconds, so a sound that never ends fails the next
        // check instead of hanging the test.
        for (int waited = 0; IsSoundPlaying(1, 3) && waited < 5000; waited += 10) SDL_Delay(10);
        EXPECT_FALSE(IsSoundPlaying(1, 3));
        SDL_Delay(100);  // let the driver write the last buffer
        StopAllSounds();
    }
    // The disk driver closes its file here, so the output is read back only afterwards.
    Mix_CloseAudio();
    SDL_Quit();
    EXPECT_TRUE(HasLoudSample(ReadFileBytes(output)));
}
