// Synth.cpp -- oscillators, noise, envelopes, filters and WAV output.
#include "content/sound/Synth.h"

#include "content/formats/WavWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds sounds in mono float buffers: an oscillator or noise source fills one, filters and
// envelopes shape it, and mixing layers it into another. Lengths become sample counts at one fixed
// rate, so buffers add up sample by sample. Finish scales by the peak of the whole buffer, so it
// belongs after the last mix and before ToWav.
constexpr float kTwoPi = 6.2831853f;

size_t Samples(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kSynthRate); }

float Oscillate(Wave wave, float phase) {  // phase in cycles, 0..1
    switch (wave) {
    case Wave::kSine: return std::sin(kTwoPi * phase);
    case Wave::kSquare: return phase < 0.5f ? 0.8f : -0.8f;
    case Wave::kSaw: return 2.0f * phase - 1.0f;
    case Wave::kTriangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return 0;
}

}  // namespace

// A xorshift step turns a zero state into zero again, which is why the constructor replaces a zero
// seed with 1. The low 24 bits, 0 to 16777215, divide to 0..2 and shift to -1..1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
}

Buffer Tone(Wave wave, float seconds, float from, float to, float vibratoDepth, float vibratoHz) {
    Buffer b(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = b.size() > 1 ? static_cast<float>(i) / (b.size() - 1) : 0;
        const float time = static_cast<float>(i) / kSynthRate;
        // Equal times give equal ratios: a glide from 100 to 400 Hz passes 200 Hz halfway. Both
        // ends must be above zero.
        float hz = from * std::pow(to / from, t);
        hz *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * time);
        b[i] = Oscillate(wave, static_cast<float>(phase));
        // The phase is summed because the pitch changes from sample to sample; wrapping keeps it
        // within the one cycle Oscillate expects.
        phase += hz / kSynthRate;
        phase -= std::floor(phase);
    }
    return b;
}

Buffer WhiteNoise(float seconds, uint32_t seed) {
    Noise n(seed);
    Buffer b(Samples(seconds));
    for (float& v : b) v = n.Next();
    return b;
}

void Envelope(Buffer& b, float attack, float decay) {
    for (size_t i = 0; i < b.size(); ++i) {
        const float time = static_cast<float>(i) / kSynthRate;
        // A zero attack skips the first branch, so nothing divides by it; the floor on decay
        // guards the other division.
        const float gain = time < attack ? time / attack : std::exp(-(time - attack) / std::max(decay, 1e-4f));
        b[i] *= gain;
    }
}

void LowPass(Buffer& b, float hz) {
    const float a = 1 - std::exp(-kTwoPi * hz / kSynthRate);
    float y = 0;
    for (float& v : b) v = y += a * (v - y);
}

void HighPass(Buffer& b, float hz) {
    Buffer low = b;
    LowPass(low, hz);
    for (size_t i = 0; i < b.size(); ++i) b[i] -= low[i];
}

Buffer BandPass(const Buffer& b, float hz, float q) {
    // A two-pole resonator (state-variable form).
    const float f = 2 * std::sin(3.14159265f * hz / kSynthRate);
    // A higher q damps less, giving a narrower, longer ringing resonance.
    const float damp = 1.0f / q;
    float low = 0, band = 0;
    Buffer out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        low += f * band;
        const float high = b[i] - low - damp * band;
        band += f * high;
        out[i] = band;
    }
    return out;
}

void Mix(Buffer& out, const Buffer& in, float gain, float atSeconds) {
    const size_t at = Samples(atSeconds);
    if (out.size() < at + in.size()) out.resize(at + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i) out[at + i] += gain * in[i];
}

void Finish(Buffer& b, float peak, float drive) {
    float top = 0;
    for (float& v : b) {
        v = std::tanh(v * drive);
        top = std::max(top, std::fabs(v));
    }
    // A silent or empty buffer has no peak to divide by and stays as it is.
    if (top > 0)
        for (float& v : b) v *= peak / top;
}

std::string ToWav(const Buffer& b) {
    std::vector<int16_t> samples(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32000.0f));
    WavSpec spec;
    spec.rate = kSynthRate;
    return WriteWav(spec, Pcm16(samples));
}
