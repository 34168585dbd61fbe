// StageMusic.cpp -- synthesized loops: every note's tail that runs past the loop point is
// folded back onto its start, so the loop joins without a click or a gap.
#include "content/stages/StageMusic.h"

#include "content/sound/Synth.h"

#include <cmath>

namespace {

float NoteHz(int semitonesFromA) { return 440.0f * std::pow(2.0f, semitonesFromA / 12.0f); }

// Mixes `in` at `at` seconds into a loop of out.size() samples, wrapping past its end.
void MixLooped(Buffer& out, const Buffer& in, float gain, float at) {
    const size_t start = static_cast<size_t>(at * kSynthRate);
    for (size_t i = 0; i < in.size(); ++i) out[(start + i) % out.size()] += gain * in[i];
}

Buffer Pluck(int note, float seconds, float brightness) {
    Buffer b = Tone(Wave::kTriangle, seconds, NoteHz(note), NoteHz(note), 0.003f, 6);
    Mix(b, Tone(Wave::kSaw, seconds, NoteHz(note), NoteHz(note)), 0.25f);
    LowPass(b, brightness);
    Envelope(b, 0.003f, seconds * 0.3f);
    return b;
}

Buffer HandDrum(float pitch, uint32_t seed) {
    Buffer b = Tone(Wave::kSine, 0.3f, pitch * 1.6f, pitch);
    Envelope(b, 0.002f, 0.09f);
    Buffer slap = WhiteNoise(0.06f, seed);
    LowPass(slap, 3000);
    Envelope(slap, 0.001f, 0.015f);
    Mix(b, slap, 0.5f);
    return b;
}

Buffer Bell(int note, float seconds) {
    const float hz = NoteHz(note);
    Buffer b = Tone(Wave::kSine, seconds, hz, hz);
    Mix(b, Tone(Wave::kSine, seconds, hz * 2.76f, hz * 2.76f), 0.35f);
    Mix(b, Tone(Wave::kSine, seconds, hz * 5.4f, hz * 5.4f), 0.12f);
    Envelope(b, 0.004f, seconds * 0.35f);
    return b;
}

Buffer Pad(int note, float seconds) {
    Buffer b = Tone(Wave::kSaw, seconds, NoteHz(note), NoteHz(note), 0.004f, 0.4f);
    Mix(b, Tone(Wave::kSaw, seconds, NoteHz(note) * 1.005f, NoteHz(note) * 1.005f), 0.8f);
    LowPass(b, 500);
    // A slow swell in and out over the chord.
    for (size_t i = 0; i < b.size(); ++i) b[i] *= std::sin(3.1415926f * static_cast<float>(i) / b.size());
    return b;
}

}  // namespace

std::string BuildDuneMusic() {
    const float beat = 60.0f / 112.0f;
    const int beats = 16;
    Buffer out(static_cast<size_t>(beats * beat * kSynthRate), 0.0f);
    // D Phrygian dominant, as semitones from A: D -7, Eb -6, F# -3, G -2, A 0, Bb 1, C 3.
    const int line[] = {-7, -6, -3, -6, -2, -3, 0, -2, 1, 0, -2, -3, -6, -3, -6, -7};
    for (int i = 0; i < beats; ++i) {
        MixLooped(out, Pluck(line[i] + 12, beat * 1.2f, 2400), 0.35f, i * beat);
        if (i % 4 == 3) MixLooped(out, Pluck(line[i] + 19, beat * 0.8f, 3200), 0.18f, (i + 0.5f) * beat);
        MixLooped(out, HandDrum(i % 4 == 0 ? 70.0f : 110.0f, 50 + i), i % 4 == 0 ? 0.8f : 0.45f, i * beat);
        if (i % 2 == 1) MixLooped(out, HandDrum(180.0f, 90 + i), 0.3f, (i + 0.5f) * beat);
    }
    for (int bar = 0; bar < beats / 4; ++bar) {  // the drone: D and A, a bar at a time
        Buffer drone = Pad(-31, beat * 4.4f);
        Mix(drone, Pad(-24, beat * 4.4f), 0.6f);
        MixLooped(out, drone, 0.3f, bar * 4 * beat);
    }
    Finish(out, 0.8f, 1.05f);
    return ToWav(out);
}

std::string BuildQuayMusic() {
    const float beat = 60.0f / 96.0f;
    const int beats = 12;  // four bars of three
    Buffer out(static_cast<size_t>(beats * beat * kSynthRate), 0.0f);
    // E minor: the bells climb and settle over Em, C, Am, B.
    const int bells[] = {7, 10, 14, 12, 10, 7, 5, 7, 12, 9, 6, 2};
    const int chords[][3] = {{-17, -10, -5}, {-21, -14, -9}, {-24, -17, -12}, {-22, -15, -10}};
    for (int i = 0; i < beats; ++i) {
        MixLooped(out, Bell(bells[i], beat * 2.0f), 0.3f, i * beat);
        Buffer brush = WhiteNoise(0.18f, 300 + i);
        HighPass(brush, 3000);
        Envelope(brush, 0.02f, 0.05f);
        MixLooped(out, brush, i % 3 == 0 ? 0.22f : 0.12f, i * beat);
    }
    for (int bar = 0; bar < 4; ++bar)
        for (int note : chords[bar]) MixLooped(out, Pad(note, beat * 3.4f), 0.2f, bar * 3 * beat);
    Finish(out, 0.75f, 1.0f);
    return ToWav(out);
}
