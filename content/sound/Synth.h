// Synth.h -- a small synthesizer for the generated sounds: oscillators, noise, envelopes
// and filters over mono float buffers at one rate, written out as 16-bit WAV images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSynthRate = 22050;  // a rate the engine plays without converting

using Buffer = std::vector<float>;

// A deterministic noise source (the same sounds on every build).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();  // -1..1

private:
    uint32_t state_;
};

enum class Wave { kSine, kSquare, kSaw, kTriangle };

// `seconds` of a tone whose pitch glides from `from` to `to` Hz (exponentially), with
// a vibrato of `vibratoDepth` (a fraction of the pitch) at `vibratoHz`.
Buffer Tone(Wave wave, float seconds, float from, float to, float vibratoDepth = 0, float vibratoHz = 0);
Buffer WhiteNoise(float seconds, uint32_t seed);

// Envelope: linear attack of `attack` seconds, then exponential decay with time constant
// `decay` seconds.
void Envelope(Buffer& b, float attack, float decay);
// One-pole low-pass and high-pass filters at `hz`; a resonant band-pass for formants.
void LowPass(Buffer& b, float hz);
void HighPass(Buffer& b, float hz);
Buffer BandPass(const Buffer& b, float hz, float q);

// out[i] += gain * in[i], `out` growing to hold all of `in` from `at` seconds on.
void Mix(Buffer& out, const Buffer& in, float gain, float atSeconds = 0);
// Soft saturation, then scaling so the peak is `peak` (0..1).
void Finish(Buffer& b, float peak, float drive = 1.0f);

// A mono 16-bit WAV image of the buffer.
std::string ToWav(const Buffer& b);
