// SoundArchiveTest.cpp -- reading sound archives and playing their sounds on channel groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/platform/files/Archives.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"
#include "tests/support/ZipWriter.h"

namespace {

// Builds sound archives in memory or on disk, reads them with SoundArchive and plays their sounds,
// with a recording mixer in place of the real one. Reading walks a chain of subheaders, turns each
// into an entry and hands its WAV bytes to the mixer, resampled first where the rate calls for it.
// Playing finds an entry by group and number and picks a mixer channel from the owner's block of
// 16. The tests therefore look at both ends: the entries and return values, and the bytes,
// channels and volumes that arrived at the mixer.
WavSpec Spec(uint16_t channels, uint32_t rate) {
    WavSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    return spec;
}

// The marker fills all four samples, so sounds of equal length can still be told apart in what the
// mixer received.
std::string Wav(uint32_t rate, int16_t marker) { return WriteWav(Spec(1, rate), Pcm16({marker, marker, marker, marker})); }

// Reads an archive image from memory.
int ReadImage(SoundArchive& archive, const std::string& image) {
    // SDL reads straight from the string's memory without copying it, so `image` has to outlive
    // the read. The stream belongs to this function, which closes it once Read is done.
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    const int result = archive.Read(rw);
    SDL_RWclose(rw);
    return result;
}

// Archives are local to the tests and so are destroyed before these members. Their chunks are thus
// given back while the recording mixer is still installed.
class SoundArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineSettings(); }
    RecordingMixer mixer;
    ScopedMixer scoped{mixer};
};

}  // namespace

TEST_F(SoundArchiveTest, LoadsEverySoundAndConvertsOnlyOddRates) {
    TempDir dir;
    const std::string kept = Wav(22050, 7);
    // One sound for each way through the loader: 22050 Hz is passed on byte for byte, 8000 Hz is
    // resampled, and data that is no WAV goes on unchanged.
    const std::string path = dir.Write("fighter.snd", WriteSoundArchive({{0, 0, kept}, {5, 2, Wav(8000, 9)}, {9, 1, "not a wave"}}));
    {
        SoundArchive archive;
        ASSERT_EQ(archive.Load(path), 3);
        EXPECT_EQ(archive.Path(), path);
        const auto& e = archive.Entries();
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[1].group, 5u);
        EXPECT_EQ(e[1].number, 2u);
        // The entry keeps the length stored in the archive, not that of the resampled image.
        EXPECT_EQ(e[1].dataLength, Wav(8000, 9).size());
        ASSERT_EQ(mixer.loadedWavs.size(), 3u);
        EXPECT_EQ(mixer.loadedWavs[0], kept);
        uint32_t rate;
        // The sample rate is at byte 24 of a WAV: 20 bytes of headers, then the format tag and the
        // channel count. It is copied out because the string's bytes need not be aligned for a
        // uint32_t.
        std::memcpy(&rate, mixer.loadedWavs[1].data() + 24, 4);
        EXPECT_EQ(rate, 11025u);
        EXPECT_EQ(mixer.loadedWavs[2], "not a wave");  // the mixer decides on other data
        EXPECT_EQ(mixer.liveChunks, 3);
        archive.Clear();
        EXPECT_TRUE(archive.Entries().empty());
        EXPECT_TRUE(archive.Path().empty());
        // Clearing gives every chunk back to the mixer, including the one made from resampled
        // data.
        EXPECT_EQ(mixer.liveChunks, 0);
    }
    SoundArchive missing;
    EXPECT_EQ(missing.Load(dir.Path() + "nothing.snd"), -1);
}

TEST_F(SoundArchiveTest, BrokenArchivesReadWhatIsThere) {
    const std::string w = Wav(22050, 1);
    // The count of 1000 is deliberately too high, so the count cannot be what ends the walk round
    // the loop.
    std::string selfLoop = WriteSoundArchive({{1, 1, w}}, 1000);
    // The first subheader starts at 512, right after the file header, and its first field is the
    // offset of the next one. The bytes 00 02 00 00 are 512 in little-endian order. The explicit
    // length is needed because the literal contains zeros.
    selfLoop.replace(512, 4, std::string("\0\x02\0\0", 4));  // the subheader names itself
    std::string hugeLength = WriteSoundArchive({{1, 1, w}});
    // The length field follows the next-offset field, at 512 + 4.
    hugeLength.replace(516, 4, "\xFF\xFF\xFF\xFF");
    std::string loopBack = WriteSoundArchive({{1, 1, w}, {1, 2, w}, {1, 3, w}}, 1000);
    // Each sound takes a 16-byte subheader and its data. With the 52-byte WAV the third subheader
    // is at 512 + 2 * 68 = 648.
    loopBack.replace(512 + 2 * (16 + w.size()), 4, std::string("\0\x02\0\0", 4));  // names the first
    std::string cut = WriteSoundArchive({{1, 1, w}, {1, 2, w}});
    // Ten bytes are more than the eight bytes of samples, so the cut reaches into the last WAV's
    // header.
    cut.resize(cut.size() - 10);
    // `result` is what Read returns, the number of entries or -1, and `chunks` is how many of them
    // were decoded. They differ where a subheader could be read but its sound could not: such an
    // entry stays in the list without a chunk.
    struct Case {
        const char* name;
        std::string image;
        int result;
        int chunks;
    } cases[] = {
        {"empty", "", -1, 0},
        {"header shorter than 512 bytes", std::string(300, '\0'), -1, 0},
        {"count 0", WriteSoundArchive({}), -1, 0},
        {"claims 5, holds 3", WriteSoundArchive({{1, 0, w}, {1, 1, w}, {1, 2, w}}, 5), 3, 3},
        {"claims 0xFFFFFFFF, holds 1", WriteSoundArchive({{1, 0, w}}, 0xFFFFFFFFu), 1, 1},
        {"subheader naming itself", selfLoop, 1, 1},
        {"subheader naming an earlier one", loopBack, 3, 3},
        {"length 0xFFFFFFFF", hugeLength, 1, 0},
        {"last sound cut short", cut, 2, 1},
        {"refused WAV header", WriteSoundArchive({{1, 0, WriteWav(Spec(0, 8000), "xxxx")}, {1, 1, w}}), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mixer.loadedWavs.clear();
        SoundArchive archive;
        EXPECT_EQ(ReadImage(archive, c.image), c.result);
        int chunks = 0;
        // The comparison adds 1 for an entry with a chunk and 0 for one without.
        for (const SoundEntry& e : archive.Entries()) chunks += e.chunk != nullptr;
        EXPECT_EQ(chunks, c.chunks);
        // Each sound is decoded once at most.
        EXPECT_LE(mixer.loadedWavs.size(), archive.Entries().size());
    }
    SoundArchive none;
    EXPECT_EQ(none.Read(nullptr), -1);
}

// Adds up what the mixer was given, to be held against the size of the archive.
size_t TotalBytes(const std::vector<std::string>& images) {
    size_t total = 0;
    for (const std::string& image : images) total += image.size();
    return total;
}

// Every subheader claims the data of all the sounds after it: each sound decodes only
// the bytes up to the next subheader, so the mixer sees no more than the file holds.
TEST_F(SoundArchiveTest, OverlappingSoundsDecodeOnlyTheBytesTheyOwn) {
    // 44 bytes of header and 400 of samples make 444, so the subheaders below are 460 bytes apart.
    const std::string w = WriteWav(Spec(1, 22050), std::string(400, '\x10'));
    std::vector<SoundArchiveItem> items;
    for (uint32_t i = 0; i < 40; ++i) items.push_back({1, i, w});
    std::string image = WriteSoundArchive(items);
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t at = 512 + i * (16 + w.size());
        // Claims everything from this sound's data to the end of the file. The image is 512 + 40 *
        // 460 = 18912 bytes long, so the first sound claims 18384 instead of 444.
        image.replace(at + 4, 4, Le32(static_cast<uint32_t>(image.size() - at - 16)));
    }
    SoundArchive archive;
    ASSERT_EQ(ReadImage(archive, image), 40);
    EXPECT_EQ(mixer.loadedWavs.size(), 40u);
    // 40 * 444 = 17760 bytes, below the 18912 of the file. Decoding the claimed lengths would have
    // grown with the square of the number of sounds.
    EXPECT_LE(TotalBytes(mixer.loadedWavs), image.size());
    for (const std::string& loaded : mixer.loadedWavs) EXPECT_EQ(loaded, w);
    // The entry still shows the length the file claims. The limit applies to what is decoded.
    EXPECT_EQ(archive.Entries()[0].dataLength, image.size() - 528);
}

// Rates far below the usual ones are resampled like any other, while the archive's
// resampled images together stay within a fixed multiple of its size.
TEST_F(SoundArchiveTest, SlowRatesConvertWithinTheArchivesAllowance) {
    // Eight 16-bit frames at 1 Hz become 88200 frames at 11025 Hz: a 176444-byte image.
    const std::string slow = WriteWav(Spec(1, 1), std::string(16, '\x10'));
    std::vector<SoundArchiveItem> items;
    for (uint32_t i = 0; i < 30; ++i) items.push_back({2, i, slow});
    const std::string image = WriteSoundArchive(items);
    SoundArchive archive;
    // Every sound gets its entry, even those whose conversion no longer fits the allowance.
    ASSERT_EQ(ReadImage(archive, image), 30);
    ASSERT_FALSE(mixer.loadedWavs.empty());
    uint32_t rate;
    std::memcpy(&rate, mixer.loadedWavs[0].data() + 24, 4);
    EXPECT_EQ(rate, 11025u);
    EXPECT_EQ(mixer.loadedWavs[0].size(), 176444u);
    EXPECT_LT(mixer.loadedWavs.size(), 30u);
    // The archive has 512 + 30 * 76 = 2792 bytes, so the limit is 16 * 2792 + 1048576 = 1093248.
    // Six images of 176444 bytes fit and a seventh does not, so fewer than 30 sounds reach the
    // mixer.
    EXPECT_LE(TotalBytes(mixer.loadedWavs), 16 * image.size() + (1u << 20));
}

// A zip member too large to read whole would be inflated again from its start for every
// sound it holds; it is refused before anything is inflated.
TEST_F(SoundArchiveTest, RefusesZipMembersTooLargeToReadWhole) {
    TempDir dir;
    ZipWriter zip;
    // The archive at the front is valid and the zeros only add length. The refusal can therefore
    // come from the size alone, one byte above the limit.
    zip.AddZeroPadded("big.snd", WriteSoundArchive({{1, 0, Wav(22050, 1)}}),
                      SoundArchive::kMemoryReadLimit + 1);
    const std::string zipPath = dir.Write("big.zip", zip.Bytes());
    ASSERT_EQ(MountArchive("ARC:", zipPath.c_str()), 0);
    SoundArchive archive;
    EXPECT_EQ(archive.Load("big.snd"), -1);
    EXPECT_TRUE(mixer.loadedWavs.empty());
    // Mounted archives are global. The zip is let go before TempDir goes out of scope, and later
    // tests find nothing mounted.
    UnmountArchive("ARC:");
    ResetArchives();
}

TEST_F(SoundArchiveTest, PlaysFirstMatchOnTheOwnersChannel) {
    SoundArchive archive;
    // Two sounds share group 3, number 4 and differ in their marker, so the recorded bytes reveal
    // which one was chosen.
    ASSERT_EQ(ReadImage(archive, WriteSoundArchive({{3, 4, Wav(22050, 1)}, {3, 4, Wav(22050, 2)}, {0, 1, Wav(22050, 3)}})), 3);
    struct Case {
        int owner, channel;
        int expected;
    } cases[] = {
        {2, 15, 47}, {0, 0, 0}, {1, 0, 16}, {4, 15, 79},
        {1, 16, -1}, {0, 99, -1}, {5, 0, -1}, {-1, 0, -1}, {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archive.Play(c.owner, 3, 4, c.channel, 0, 0.0f), c.expected) << c.owner << " " << c.channel;
    }
    ASSERT_FALSE(mixer.plays.empty());
    EXPECT_EQ(mixer.plays[0].wav, Wav(22050, 1));
    // The group exists but the number does not, and both have to match.
    EXPECT_EQ(archive.Play(0, 3, 5, 0, 0, 0.0f), -1);

    // Channel -1 takes free channels of group 0 in turn, then the oldest one.
    mixer.playing.clear();
    mixer.plays.clear();
    // The owner is 3, but the channels come from group 0. The recording mixer keeps them busy, so
    // the next call finds none free and takes back channel 0, where the oldest sound plays.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(archive.Play(3, 0, 1, -1, -1, 0.0f), i);
    EXPECT_EQ(archive.Play(3, 0, 1, -1, 0, 0.0f), 0);
    EXPECT_EQ(mixer.plays[0].loops, -1);
}

TEST_F(SoundArchiveTest, VolumeIsAnOffsetOnTheSoundVolume) {
    // The offset is in hundredths and is added to the sound volume. The sum is held between 0 and
    // 1 and multiplied by 128: 25 on 0.5 gives 0.75 and so 96, and 1 on 0.0 gives 1.28 and so 1.
    // NaN gives silence.
    struct Case {
        float volume, wavVolume;
        int expected;
    } cases[] = {
        {-100, 0.5f, 0}, {-100, 1.0f, 0}, {100, 0.0f, 128}, {0, 0.5f, 64},
        {25, 0.5f, 96}, {-25, 0.5f, 32}, {1, 0.0f, 1}, {1000, 1.0f, 128}, {NAN, 0.5f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ChannelVolumeFor(c.volume, c.wavVolume), c.expected) << c.volume;

    SoundArchive archive;
    ASSERT_EQ(ReadImage(archive, WriteSoundArchive({{0, 0, Wav(22050, 1)}})), 1);
    GetEngineSettings().wavVolume = 0.5f;
    // Channel 2 of owner 1 is 16 + 2 = 18.
    ASSERT_EQ(archive.Play(1, 0, 0, 2, 0, 25.0f), 18);
    EXPECT_EQ(mixer.plays.back().volume, 96);  // set before the sound starts
}

TEST_F(SoundArchiveTest, SoundsTheMixerCannotDecodePlayAsNotFound) {
    mixer.refuseWav = true;
    SoundArchive archive;
    ASSERT_EQ(ReadImage(archive, WriteSoundArchive({{0, 0, Wav(22050, 1)}})), 1);
    // Read still counts the sound. Play has to check for the empty chunk and reports -1 without
    // calling the mixer.
    EXPECT_EQ(archive.Entries()[0].chunk, nullptr);
    EXPECT_EQ(archive.Play(0, 0, 0, 0, 0, 0.0f), -1);
    EXPECT_TRUE(mixer.plays.empty());
}

TEST_F(SoundArchiveTest, StopPanAndQueryStayInsideTheGroup) {
    // 35 is channel 3 of group 2 (2 * 16 + 3), and 20 is channel 4 of group 1.
    mixer.playing = {35, 20};
    EXPECT_TRUE(IsSoundPlaying(2, 3));
    EXPECT_FALSE(IsSoundPlaying(2, 4));
    EXPECT_FALSE(IsSoundPlaying(1, 16));
    EXPECT_FALSE(IsSoundPlaying(1, -1));  // not channel 15 of the system group
    EXPECT_FALSE(IsSoundPlaying(0, -1));  // not "any channel"
    EXPECT_FALSE(IsSoundPlaying(5, 0));
    // Only the two valid questions got to the mixer. The others were answered beforehand, since -1
    // in group 1 would have meant 15 and 16 would have meant 32, both in a neighbouring group.
    EXPECT_EQ(mixer.playingQueries, (std::vector<int>{35, 36}));

    SetSoundPanning(1, 4, 200, 40);
    SetSoundPanning(0, -1, 0, 255);  // would pan the whole mix
    SetSoundPanning(1, 16, 0, 255);
    SetSoundPanning(-2, 0, 0, 255);
    ASSERT_EQ(mixer.pans.size(), 1u);
    EXPECT_EQ(mixer.pans[20], std::make_pair(200, 40));

    StopSound(2, 3);
    // For stopping, -1 means the whole group, unlike in the query and panning calls above. The
    // group itself must still exist, so the call for group 7 does nothing.
    StopSound(1, -1);
    StopSound(1, 16);
    StopSound(7, -1);
    EXPECT_EQ(mixer.haltedChannels, (std::vector<int>{35}));
    EXPECT_EQ(mixer.haltedGroups, (std::vector<int>{1}));
    StopAllSounds();
    // The first 1 is left from the StopSound call above. StopAllSounds then halts the five groups
    // one after the other.
    EXPECT_EQ(mixer.haltedGroups, (std::vector<int>{1, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(mixer.playing.empty());
}
