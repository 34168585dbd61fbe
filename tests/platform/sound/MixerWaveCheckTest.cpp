// MixerWaveCheckTest.cpp -- the WAV images the mixer's sound reader is never given, and
// the reader itself on an open mixer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/MixerWaveCheck.h"
#include "tests/support/WavWriter.h"

namespace {

// Builds WAV images byte by byte and checks which of them MixerCanReadSound lets through to the
// mixer. The helpers assemble a RIFF file from separate chunks, so a case can reorder, cut or
// falsify one part and leave the others intact. The table test asks for the verdict alone and
// needs no audio. The last test opens SDL_mixer through OpenMixer and sends one accepted and one
// refused image through GetMixer().LoadWav, which shows that loading obeys the same verdict.
bool CanRead(const std::string& image) {
    return MixerCanReadSound(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

// Four 16-bit samples, eight bytes in all. That is far less than an ADPCM block, which the "cut
// block" case relies on.
const std::string kSamples = Pcm16({0, 100, -100, 0});

// Cuts the format fields out of a whole WAV: 12 bytes of "RIFF", size and "WAVE" plus 8 bytes of
// chunk name and size put them at offset 20, and the PCM fields are 16 bytes long. Wrapping them
// again gives a chunk that can be placed anywhere.
std::string FormatChunk(const WavSpec& spec = WavSpec{}) { return RiffChunk("fmt ", WriteWav(spec, "").substr(20, 16)); }

// The size counts the four bytes of "WAVE" and the body, but not "RIFF" or the size field itself.
// A 24-byte format chunk with a 16-byte data chunk gives 44.
std::string Riff(const std::string& body) { return "RIFF" + Le32(4 + body.size()) + "WAVE" + body; }

// The mixer open on the driver the environment names, closed again however the test ends.
class OpenMixer {
public:
    // The && keeps Mix_OpenAudio from being tried when SDL audio did not start. A constructor
    // returns nothing, so the outcome is kept in open_ and the test has to ask IsOpen() before it
    // uses the mixer.
    OpenMixer() : open_(SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) == 0) {}
    ~OpenMixer() {
        // The mixer is closed only if it was opened, and before SDL_Quit takes the audio device
        // away from under it.
        if (open_) Mix_CloseAudio();
        SDL_Quit();
    }
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

// A "fmt " chunk of an ADPCM format at 22050 Hz: the 16 common bytes, then `extra`.
std::string AdpcmFormat(uint16_t tag, uint16_t channels, uint16_t blockAlign, uint16_t bits, const std::string& extra) {
    // The IMA cases append an extra size of 2 and the samples per block. A block starts with 4
    // bytes per channel and then packs two samples into a byte, plus one sample in the header: 256
    // bytes mono give (256 - 4) * 2 + 1 = 505, and 512 bytes stereo give (512 - 8) * 2 / 2 + 1 =
    // 505 as well. A mono block claiming 256 samples is therefore refused.
    return RiffChunk("fmt ", Le16(tag) + Le16(channels) + Le32(22050) + Le32(11025) + Le16(blockAlign) + Le16(bits) +
                                 extra);
}

// MS ADPCM's extra fields with `count` coefficient pairs (the chunk holds `pairs`).
std::string MsExtra(uint16_t count, int pairs) {
    // The extra size covers the two 16-bit fields and 4 bytes per pair, so 7 pairs give 32. The
    // 500 samples fit a 256-byte mono block: (256 - 7) * 2 + 2, where 7 is the header length.
    // Stereo headers take 14 bytes, which is why a 13-byte block fails. Passing a `count` above
    // `pairs` makes the chunk promise coefficients it does not hold.
    return Le16(4 + 4 * pairs) + Le16(500) + Le16(count) + std::string(4 * pairs, '\x01');
}

// A "data" chunk of `blocks` ADPCM blocks of `size` bytes with `value` at `at` in each.
std::string AdpcmData(size_t size, int blocks, size_t at, char value) {
    // `at` must be below `size`. Offset 6 in a stereo IMA block is the step index of the second
    // channel (4 + 2), where 88 is the highest allowed. Offset 0 in an MS block is the predictor,
    // where 6 is the last of the seven standard ones.
    std::string block(size, '\0');
    block[at] = value;
    std::string all;
    for (int i = 0; i < blocks; ++i) all += block;
    return RiffChunk("data", all);
}

// Fields other than these two keep the defaults of WavSpec, so a case fails for its channels or
// rate alone.
WavSpec Spec(uint16_t channels, uint32_t rate) {
    WavSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    return spec;
}

}  // namespace

TEST(MixerWaveCheck, SoundImagesTheReaderCannotTakeAreRefused) {
    const std::string data = RiffChunk("data", kSamples);
    WavSpec shortFormat;
    // Two bytes short of the 16 that PCM needs, so the bits per sample are cut off.
    shortFormat.fmtSize = 14;
    WavSpec cutData;
    // The chunk claims almost 2 GB while the image holds eight bytes of samples.
    cutData.dataSizeOverride = 0x7FFFFFF0;
    // Most refused images differ from an accepted one in a single point, and the rate limits are
    // tested on both sides. Data that is no WAV at all passes, because the check judges WAV images
    // and leaves other formats to the mixer. The "note" chunk of three bytes has no pad byte after
    // it, and the data chunk is still found.
    const struct {
        const char* name;
        std::string image;
        bool readable;
    } cases[] = {
        {"plain", WriteWav(WavSpec{}, kSamples), true},
        {"lowest rate", WriteWav(Spec(2, kMinMixerWaveRate), kSamples), true},
        {"highest rate", WriteWav(Spec(1, kMaxMixerWaveRate), kSamples), true},
        {"four channels", WriteWav(Spec(4, 22050), kSamples), true},
        {"six channels", WriteWav(Spec(6, 22050), kSamples), true},
        {"list and fact before fmt", Riff(RiffChunk("LIST", "info") + RiffChunk("fact", "abcd") + FormatChunk() + data), true},
        {"chunk between fmt and data", Riff(FormatChunk() + RiffChunk("note", "abc") + data), true},
        {"no WAV at all", "OggS" + kSamples, true},
        {"WAVE in place of RIFF", "WAVEWAVE" + FormatChunk() + data, true},
        {"RIFF without a size", "RIFFWAVE" + FormatChunk() + data, true},
        {"data past the end", WriteWav(cutData, kSamples), false},
        {"list past the end", Riff("LIST" + Le32(0x7FFFFFF0) + "abcd" + FormatChunk() + data), false},
        {"chunk past the end after fmt", Riff(FormatChunk() + "note" + Le32(0x10000) + data), false},
        {"other chunk before fmt", Riff(RiffChunk("note", "abcd") + FormatChunk() + data), false},
        {"data before fmt", Riff(data + FormatChunk()), false},
        {"no data", Riff(FormatChunk()), false},
        {"short fmt", WriteWav(shortFormat, kSamples), false},
        {"no channels", WriteWav(Spec(0, 22050), kSamples), false},
        {"three channels", WriteWav(Spec(3, 22050), kSamples), false},
        {"rate too low", WriteWav(Spec(1, kMinMixerWaveRate - 1), kSamples), false},
        {"rate too high", WriteWav(Spec(1, kMaxMixerWaveRate + 1), kSamples), false},
        {"IMA ADPCM", Riff(AdpcmFormat(0x11, 2, 512, 4, Le16(2) + Le16(505)) + AdpcmData(512, 2, 6, 88)), true},
        {"IMA ADPCM, step index past 88", Riff(AdpcmFormat(0x11, 2, 512, 4, Le16(2) + Le16(505)) + AdpcmData(512, 2, 6, 89)), false},
        {"IMA ADPCM, a cut block", Riff(AdpcmFormat(0x11, 1, 256, 4, Le16(2) + Le16(505)) + data), false},
        {"IMA ADPCM, empty blocks", Riff(AdpcmFormat(0x11, 1, 0, 4, Le16(2) + Le16(1017)) + data), false},
        {"IMA ADPCM, blocks not in groups", Riff(AdpcmFormat(0x11, 2, 514, 4, Le16(2) + Le16(1017)) + data), false},
        {"IMA ADPCM, 8 bits", Riff(AdpcmFormat(0x11, 1, 256, 8, Le16(2) + Le16(505)) + AdpcmData(256, 1, 2, 0)), false},
        {"IMA ADPCM, samples not what a block holds", Riff(AdpcmFormat(0x11, 1, 256, 4, Le16(2) + Le16(256)) + AdpcmData(256, 1, 2, 0)), false},
        {"IMA ADPCM, no extra fields", Riff(AdpcmFormat(0x11, 1, 256, 4, "") + AdpcmData(256, 1, 2, 0)), false},
        {"MS ADPCM", Riff(AdpcmFormat(2, 1, 256, 4, MsExtra(7, 7)) + AdpcmData(256, 3, 0, 6)), true},
        {"MS ADPCM, predictor past the standard ones", Riff(AdpcmFormat(2, 1, 256, 4, MsExtra(7, 7)) + AdpcmData(256, 3, 0, 7)), false},
        {"MS ADPCM, coefficients past the chunk", Riff(AdpcmFormat(2, 1, 256, 4, MsExtra(7, 3)) + AdpcmData(256, 1, 0, 0)), false},
        {"MS ADPCM, samples not what a block holds", Riff(AdpcmFormat(2, 1, 256, 4, Le16(32) + Le16(498) + Le16(7) + std::string(28, '\x01')) + AdpcmData(256, 1, 0, 0)), false},
        {"MS ADPCM, too few coefficients", Riff(AdpcmFormat(2, 1, 256, 4, MsExtra(6, 6)) + AdpcmData(256, 1, 0, 0)), false},
        {"MS ADPCM, blocks shorter than the headers", Riff(AdpcmFormat(2, 2, 13, 4, MsExtra(7, 7)) + AdpcmData(13, 1, 0, 0)), false},
        {"MS ADPCM, four channels", Riff(AdpcmFormat(2, 4, 256, 4, MsExtra(7, 7)) + AdpcmData(256, 1, 0, 0)), false},
        {"cut in the header", "RIFF" + Le32(4), false},
        {"WAVE start without a WAVE mark", "WAVE" + Le32(4) + "abcd" + FormatChunk() + data, false},
    };
    // EXPECT instead of ASSERT lets the loop go on after a wrong verdict, and the name tells which
    // image it was.
    for (const auto& c : cases) EXPECT_EQ(CanRead(c.image), c.readable) << c.name;
}

// On the dummy audio driver: what passes decodes, and what is refused never reaches SDL,
// which would decode a rate below the lowest itself.
TEST(MixerWaveCheck, MixerDecodesWhatPassesAndIsNeverGivenTheRest) {
    // Declared first and so destroyed last: the chunk below has to be freed while the mixer is
    // still open.
    const OpenMixer mixer;
    ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError();
    const std::string good = WriteWav(WavSpec{}, kSamples);
    const std::string slow = WriteWav(Spec(1, kMinMixerWaveRate - 1), kSamples);
    Mix_Chunk* chunk = GetMixer().LoadWav(reinterpret_cast<const uint8_t*>(good.data()), good.size());
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    // The check above does not end the test, so a failed load must be kept away from FreeChunk,
    // and the refused image is still tried.
    if (chunk) GetMixer().FreeChunk(chunk);
    EXPECT_EQ(GetMixer().LoadWav(reinterpret_cast<const uint8_t*>(slow.data()), slow.size()), nullptr);
}
