// WavConvertTest.cpp -- which WAV images are converted, kept or refused, and the exact resampling.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/sound/WavConvert.h"
#include "tests/support/WavWriter.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

uint32_t U32At(const std::vector<uint8_t>& v, size_t at) {
    // The top byte is widened to uint32_t first, because 0x80 or more shifted left by 24 as an int
    // would land in the sign bit. The caller must make sure that at + 3 is inside the vector.
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (static_cast<uint32_t>(v[at + 3]) << 24);
}

uint16_t U16At(const std::vector<uint8_t>& v, size_t at) { return static_cast<uint16_t>(v[at] | (v[at + 1] << 8)); }

// Reads from offset 44, so it suits only images whose samples directly follow a 44-byte header, as
// in converted ones; a last odd byte is dropped.
std::vector<int16_t> Samples16(const std::vector<uint8_t>& image) {
    std::vector<int16_t> out;
    for (size_t i = 44; i + 1 < image.size(); i += 2) out.push_back(static_cast<int16_t>(U16At(image, i)));
    return out;
}

struct HeaderCase {
    const char* name;
    WavSpec spec;
    int frames;
    WaveConversion expected;
    uint32_t targetRate;  // for converted images
};

WavSpec Spec(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    WavSpec spec;
    spec.formatTag = tag;
    spec.channels = channels;
    spec.rate = rate;
    spec.bits = bits;
    return spec;
}

WavSpec WithDataSize(WavSpec spec, int64_t size) {
    spec.dataSizeOverride = size;
    return spec;
}

WavSpec WithFmtSize(WavSpec spec, uint32_t size) {
    spec.fmtSize = size;
    return spec;
}

WavSpec WithChunk(WavSpec spec, const std::string& chunk) {
    spec.chunkBeforeData = chunk;
    return spec;
}

}  // namespace

TEST(WavConvert, HeadersAreConvertedKeptOrRefused) {
    using W = WaveConversion;
    // The converted rows go up to the next of 11025, 22050 and 44100, except 48000, which goes
    // down to 44100. The channel count is checked even when no conversion is due: six channels at
    // 44100 are refused, though stereo at that rate is kept. The 1 Hz row would need about 30000 *
    // 11025 = 330,750,000 frames of 4 bytes, over 1.3 billion bytes.
    const HeaderCase cases[] = {
        {"8000 Hz to 11025", Spec(1, 1, 8000, 16), 100, W::kConverted, 11025},
        {"8-bit 8000 Hz to 11025", Spec(1, 1, 8000, 8), 100, W::kConverted, 11025},
        {"15000 Hz to 22050", Spec(1, 1, 15000, 16), 100, W::kConverted, 22050},
        {"stereo 30000 Hz to 44100", Spec(1, 2, 30000, 16), 100, W::kConverted, 44100},
        {"48000 Hz to 44100", Spec(1, 2, 48000, 16), 100, W::kConverted, 44100},
        {"extra chunk before data", WithChunk(Spec(1, 1, 8000, 16), RiffChunk("LIST", "abcd")), 10,
         W::kConverted, 11025},
        {"11025 Hz kept", Spec(1, 1, 11025, 16), 100, W::kUnchanged, 0},
        {"22050 Hz kept", Spec(1, 1, 22050, 16), 100, W::kUnchanged, 0},
        {"44100 Hz kept", Spec(1, 2, 44100, 16), 100, W::kUnchanged, 0},
        {"non-PCM 8000 Hz kept", Spec(2, 1, 8000, 4), 100, W::kUnchanged, 0},
        {"24-bit 8000 Hz kept", Spec(1, 1, 8000, 24), 100, W::kUnchanged, 0},
        {"no channels", Spec(1, 0, 8000, 16), 100, W::kRefused, 0},
        {"no channels at 44100", Spec(1, 0, 44100, 16), 100, W::kRefused, 0},
        {"three channels", Spec(1, 3, 8000, 16), 100, W::kRefused, 0},
        {"six channels at 44100", Spec(1, 6, 44100, 16), 100, W::kRefused, 0},
        {"rate 0", Spec(1, 1, 0, 16), 100, W::kRefused, 0},
        {"data size past the image", WithDataSize(Spec(1, 1, 8000, 16), 0x7FFFFFF0), 100, W::kRefused, 0},
        {"data size 0xFFFFFFFF", WithDataSize(Spec(1, 1, 44100, 16), 0xFFFFFFFF), 100, W::kRefused, 0},
        {"fmt chunk too short", WithFmtSize(Spec(1, 1, 8000, 16), 12), 100, W::kRefused, 0},
        {"1 Hz that would grow past the limit", Spec(1, 2, 1, 16), 30000, W::kRefused, 0},
        {"2 Hz grows 5000 times within the limit", Spec(1, 1, 2, 16), 20, W::kConverted, 11025},
        {"999 Hz to 11025", Spec(1, 1, 999, 8), 100, W::kConverted, 11025},
        {"1000 Hz to 11025", Spec(1, 1, 1000, 8), 100, W::kConverted, 11025},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The payload has two bytes per sample whatever the bit depth, so 100 frames in an 8-bit
        // mono row are really 200. The max keeps the payload from being empty when the header says
        // zero channels.
        const auto image = Bytes(WriteWav(c.spec, std::string(static_cast<size_t>(c.frames) * 2 *
                                                                  std::max<int>(1, c.spec.channels), '\x10')));
        std::vector<uint8_t> out;
        ASSERT_EQ(ConvertWaveRate(image.data(), image.size(), out), c.expected);
        if (c.expected != WaveConversion::kConverted) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_GE(out.size(), 44u);
        EXPECT_EQ(std::memcmp(out.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own tag and size field, 8 bytes, while the data size below
        // leaves out the whole 44-byte header.
        EXPECT_EQ(U32At(out, 4), out.size() - 8);
        EXPECT_EQ(U16At(out, 20), 1);
        EXPECT_EQ(U16At(out, 22), c.spec.channels);
        EXPECT_EQ(U32At(out, 24), c.targetRate);
        const uint32_t frameBytes = c.spec.channels * (c.spec.bits / 8);
        EXPECT_EQ(U32At(out, 28), c.targetRate * frameBytes);
        EXPECT_EQ(U16At(out, 32), frameBytes);
        EXPECT_EQ(U16At(out, 34), c.spec.bits);
        EXPECT_EQ(std::memcmp(out.data() + 36, "data", 4), 0);
        EXPECT_EQ(U32At(out, 40), out.size() - 44);
        EXPECT_EQ((out.size() - 44) % frameBytes, 0u);
    }
}

TEST(WavConvert, ImagesThatAreNotWaveAreKept) {
    const std::string cases[] = {"", "RIFF", "RIFF\x10\0\0\0WAVX....", "OggS and something longer",
                                 "RIFF\x04\0\0\0WAVE" /* no fmt */};
    for (const std::string& c : cases) {
        std::vector<uint8_t> out;
        const auto image = Bytes(c);
        // The empty string becomes size 0 with a data() that may be null, and the result must
        // still be kUnchanged.
        EXPECT_EQ(ConvertWaveRate(image.data(), image.size(), out), WaveConversion::kUnchanged) << c;
    }
}

TEST(WavConvert, RampInterpolatesInSinglePrecision) {
    const auto image = Bytes(WriteWav(Spec(1, 1, 8000, 16), Pcm16({0, 1000, 2000, 3000})));
    std::vector<uint8_t> out;
    ASSERT_EQ(ConvertWaveRate(image.data(), image.size(), out), WaveConversion::kConverted);
    // Each output frame advances 8000 / 11025 = 0.7256 source frames. Frame 3 reads position
    // 2.1769, which gives 2176.9 and is cut to 2176, not rounded. The count is cut too: 4 * 11025
    // / 8000 = 5.51 leaves 5 frames.
    EXPECT_EQ(Samples16(out), (std::vector<int16_t>{0, 725, 1451, 2176, 2902}));
}

TEST(WavConvert, StereoChannelsStayApartAnd8BitIsUnsigned) {
    // Left rises, right falls below zero.
    const auto stereo = Bytes(WriteWav(Spec(1, 2, 8000, 16), Pcm16({0, 0, 1000, -1000, 2000, -2000, 3000, -3000})));
    std::vector<uint8_t> out;
    ASSERT_EQ(ConvertWaveRate(stereo.data(), stereo.size(), out), WaveConversion::kConverted);
    // Cutting goes toward zero on both sides: -725.6 becomes -725, where rounding down would give
    // -726.
    EXPECT_EQ(Samples16(out), (std::vector<int16_t>{0, 0, 725, -725, 1451, -1451, 2176, -2176, 2902, -2902}));

    // The explicit length is needed because the first sample is a zero byte, which would otherwise
    // end the string. 0xC8 must be read as 200; as a signed byte it would be -56.
    const auto eight = Bytes(WriteWav(Spec(1, 1, 8000, 8), std::string("\x00\x64\xC8\xFF", 4)));
    ASSERT_EQ(ConvertWaveRate(eight.data(), eight.size(), out), WaveConversion::kConverted);
    // 0, 100, 200, 255 read at positions 0, 0.7256, 1.4512, 2.1769 and 2.9025.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 44, out.end()), (std::vector<uint8_t>{0, 72, 145, 209, 249}));
}

TEST(WavConvert, OneSecondAt8000BecomesOneSecondAt11025) {
    const auto image = Bytes(WriteWav(Spec(1, 1, 8000, 16), Sine16(8000, 1, 8000, 440, 8000)));
    std::vector<uint8_t> out;
    ASSERT_EQ(ConvertWaveRate(image.data(), image.size(), out), WaveConversion::kConverted);
    const size_t frames = (out.size() - 44) / 2;
    // 8000 * 11025 / 8000 is exactly 11025, and the range leaves room for one frame lost to
    // cutting.
    EXPECT_GE(frames, 11024u);
    EXPECT_LE(frames, 11025u);
}

TEST(WavConvert, ConversionsPastTheGivenLimitAreRefused) {
    // 100 frames of 16-bit mono at 8000 Hz become 137 frames: a 318-byte image.
    const auto image = Bytes(WriteWav(Spec(1, 1, 8000, 16), std::string(200, '\x10')));
    std::vector<uint8_t> out;
    EXPECT_EQ(ConvertWaveRate(image.data(), image.size(), out, 318), WaveConversion::kConverted);
    EXPECT_EQ(out.size(), 318u);
    // One byte too few is enough to refuse, and the refused call also empties the output left by
    // the call before. A limit of 0 is a real limit, not a way to ask for none.
    EXPECT_EQ(ConvertWaveRate(image.data(), image.size(), out, 317), WaveConversion::kRefused);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ConvertWaveRate(image.data(), image.size(), out, 0), WaveConversion::kRefused);
}

TEST(WavConvert, ResampleRefusesArgumentsOutOfBounds) {
    const uint8_t samples[8] = {};
    std::vector<uint8_t> out;
    // Each refused call changes one argument of an otherwise accepted one: channels 0, channels 3,
    // source rate 0 and 24 bits. Zero input bytes are accepted and give a bare 44-byte header.
    EXPECT_FALSE(ResampleWave(samples, 8, 0, 8000, 16, 11025, out));
    EXPECT_FALSE(ResampleWave(samples, 8, 3, 8000, 16, 11025, out));
    EXPECT_FALSE(ResampleWave(samples, 8, 1, 0, 16, 11025, out));
    EXPECT_FALSE(ResampleWave(samples, 8, 1, 8000, 24, 11025, out));
    EXPECT_TRUE(ResampleWave(samples, 0, 1, 8000, 16, 11025, out));
    EXPECT_EQ(out.size(), 44u);
}
