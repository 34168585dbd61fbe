// CharacterSounds.cpp -- the recipes of the fighters' sounds and of the music loop.
#include "content/sound/CharacterSounds.h"

#include "content/formats/SoundArchiveWriter.h"
#include "content/sound/Synth.h"

#include <cmath>

namespace {

// Synthesises a fighter's effects and voice, and the fight music loop. Each recipe builds noise or
// tones, filters and fades them, mixes the layers and calls Finish on the result. Item turns a
// finished buffer into a WAV entry, and BuildCharacterSounds gathers the entries into an archive.
// The music takes its own path: bass, lead and drums are added into one buffer of fixed length,
// which is trimmed and finished once. Fixed noise seeds keep the results repeatable.
Buffer Swing(float seconds, float hz, uint32_t seed) {
    Buffer b = BandPass(WhiteNoise(seconds, seed), hz, 1.5f);
    Envelope(b, seconds * 0.4f, seconds * 0.25f);
    Finish(b, 0.45f);
    return b;
}

// `weight` runs from 0 (light) to 1 (heavy) and makes the hit longer, duller, deeper and louder.
// At 0.5 the noise lasts 0.075 seconds under a 3750 Hz cutoff and the thump falls from 160 to 60
// Hz. Beyond 1.2 the peak passed to Finish would exceed 1.
Buffer Hit(float weight, uint32_t seed) {
    Buffer crack = WhiteNoise(0.05f + 0.05f * weight, seed);
    LowPass(crack, 5000 - 2500 * weight);
    Envelope(crack, 0.001f, 0.02f + 0.02f * weight);
    Buffer thump = Tone(Wave::kSine, 0.12f + 0.12f * weight, 190 - 60 * weight, 60);
    Envelope(thump, 0.002f, 0.05f + 0.05f * weight);
    Buffer out;
    Mix(out, crack, 1.0f);
    Mix(out, thump, 0.9f + 0.4f * weight);
    Finish(out, 0.7f + 0.25f * weight, 1.5f + weight);
    return out;
}

Buffer Block() {
    Buffer out;
    // The four frequencies share no simple ratio, so they sound like struck metal rather than a
    // chord; each sags by 2 percent as it rings.
    for (float hz : {820.0f, 1235.0f, 1790.0f, 2610.0f}) {
        Buffer ring = Tone(Wave::kSine, 0.22f, hz, hz * 0.98f);
        Envelope(ring, 0.001f, 0.06f);
        Mix(out, ring, 0.3f);
    }
    Buffer click = WhiteNoise(0.02f, 77);
    Envelope(click, 0.0005f, 0.005f);
    Mix(out, click, 0.8f);
    Finish(out, 0.6f);
    return out;
}

Buffer Thud(float seconds, float hz) {
    // The pitch starts 1.6 times too high and drops to `hz`: 110 begins at 176.
    Buffer body = Tone(Wave::kSine, seconds, hz * 1.6f, hz);
    Envelope(body, 0.003f, seconds * 0.3f);
    Buffer dust = WhiteNoise(seconds, 91);
    LowPass(dust, 900);
    Envelope(dust, 0.002f, seconds * 0.25f);
    Buffer out;
    Mix(out, body, 1.0f);
    Mix(out, dust, 0.5f);
    Finish(out, 0.65f, 2.0f);
    return out;
}

Buffer Chirp(float seconds, float from, float to, Wave wave) {
    Buffer b = Tone(wave, seconds, from, to, 0.03f, 18);
    LowPass(b, 4000);
    Envelope(b, 0.01f, seconds * 0.45f);
    Finish(b, 0.5f);
    return b;
}

// A voiced call: a pulse at the gliding pitch through two formants of the vowel.
Buffer Voice(float seconds, float from, float to, float f1, float f2, float vibrato) {
    const Buffer source = Tone(Wave::kSaw, seconds, from, to, vibrato, 6);
    Buffer out;
    // BandPass returns a new buffer, so both formants are cut from the same untouched source.
    Mix(out, BandPass(source, f1, 6), 1.0f);
    Mix(out, BandPass(source, f2, 8), 0.6f);
    Buffer breath = WhiteNoise(seconds, 33);
    HighPass(breath, 2500);
    Mix(out, breath, 0.05f);
    // Fading after the mix makes the breath die away together with the voice.
    Envelope(out, 0.015f, seconds * 0.45f);
    Finish(out, 0.6f, 1.3f);
    return out;
}

Buffer Rise(float seconds) {
    Buffer out;
    // Every tone climbs two octaves, the lowest from 220 to 880 Hz, so the chord keeps its shape
    // while rising.
    for (float base : {220.0f, 330.0f, 440.0f}) Mix(out, Tone(Wave::kTriangle, seconds, base, base * 4, 0.02f, 9), 0.3f);
    Buffer shimmer = WhiteNoise(seconds, 5);
    HighPass(shimmer, 6000);
    Mix(out, shimmer, 0.15f);
    // A straight ramp from silence to nearly full level, so the sound ends at its loudest. An
    // empty buffer skips the loop and its division.
    for (size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(i) / out.size();
    Finish(out, 0.55f);
    return out;
}

SoundArchiveItem Item(uint32_t group, uint32_t number, const Buffer& b) { return {group, number, ToWav(b)}; }

}  // namespace

// `v` scales only the pitches of the four voice calls in group 6, not their formants: 1.2 turns
// the 270 to 110 Hz cry into 324 to 132. The other sounds are the same for any `v`.
std::string BuildCharacterSounds(float v) {
    return WriteSoundArchive({
        Item(0, 0, Swing(0.14f, 2400, 11)),
        Item(0, 1, Swing(0.24f, 1300, 12)),
        Item(1, 0, Hit(0.0f, 21)),
        Item(1, 1, Hit(0.5f, 22)),
        Item(1, 2, Hit(1.0f, 23)),
        Item(2, 0, Block()),
        Item(3, 0, Swing(0.12f, 900, 31)),
        Item(3, 1, Thud(0.12f, 110)),
        Item(4, 0, Chirp(0.32f, 300, 900, Wave::kSquare)),
        Item(4, 1, Chirp(0.38f, 2200, 1400, Wave::kTriangle)),
        Item(5, 0, Rise(0.9f)),
        Item(6, 0, Voice(0.2f, 210 * v, 170 * v, 750, 1250, 0.01f)),
        Item(6, 1, Voice(0.75f, 270 * v, 110 * v, 650, 1050, 0.04f)),
        Item(6, 2, Voice(0.5f, 180 * v, 260 * v, 500, 1900, 0.02f)),
        Item(6, 3, Voice(0.18f, 190 * v, 150 * v, 400, 900, 0.0f)),
        Item(8, 0, Thud(0.3f, 70)),
        Item(9, 0, Swing(0.1f, 3200, 99)),
    });
}

namespace {

float NoteHz(int semitonesFromA) { return 440.0f * std::pow(2.0f, semitonesFromA / 12.0f); }

// Adds to what `out` already holds: a kick on each beat, a snare on the second and fourth of a
// bar, and two hats per beat.
void Drums(Buffer& out, float beat, int beats) {
    for (int i = 0; i < beats; ++i) {
        Buffer kick = Tone(Wave::kSine, 0.25f, 150, 45);
        Envelope(kick, 0.002f, 0.08f);
        Mix(out, kick, 0.9f, i * beat);
        if (i % 2 == 1) {
            Buffer snare = WhiteNoise(0.2f, 400 + i);
            LowPass(snare, 6000);
            Envelope(snare, 0.001f, 0.06f);
            Mix(out, snare, 0.45f, i * beat);
        }
        for (int half = 0; half < 2; ++half) {
            // The seed differs for every hat, 900 and 901 on the first beat, then 902 and 903, so
            // they do not repeat the same noise.
            Buffer hat = WhiteNoise(0.05f, 900 + 2 * i + half);
            HighPass(hat, 7000);
            Envelope(hat, 0.001f, 0.012f);
            Mix(out, hat, 0.25f, (i + 0.5f * half) * beat);
        }
    }
}

}  // namespace

std::string BuildMusicLoop() {
    const float beat = 60.0f / 132.0f;
    const int bars = 4, beats = bars * 4;
    // A minor: the bass walks A, F, C, G; the lead answers every other beat.
    const int bass[] = {-24, -24, -24, -12, -28, -28, -28, -16, -21, -21, -21, -9, -26, -26, -14, -26};
    // Both tables hold one note per beat and must have `beats` entries, 16 here.
    const int lead[] = {0, 3, 7, 3, 5, 8, 12, 8, 7, 10, 3, 7, 5, 3, 2, -2};
    Buffer out(static_cast<size_t>(beats * beat * kSynthRate), 0.0f);
    for (int i = 0; i < beats; ++i) {
        for (int eighth = 0; eighth < 2; ++eighth) {
            // Each bass note is struck twice a beat and lasts 0.48 of it, ending just before the
            // next strike at 0.5.
            Buffer b = Tone(Wave::kSaw, beat * 0.48f, NoteHz(bass[i]), NoteHz(bass[i]));
            LowPass(b, 700);
            Envelope(b, 0.005f, 0.12f);
            Mix(out, b, 0.5f, (i + 0.5f * eighth) * beat);
        }
        Buffer l = Tone(Wave::kSquare, beat * 0.9f, NoteHz(lead[i]), NoteHz(lead[i]), 0.004f, 5);
        LowPass(l, 2500);
        Envelope(l, 0.01f, 0.25f);
        Mix(out, l, 0.22f, i * beat);
    }
    Drums(out, beat, beats);
    out.resize(static_cast<size_t>(beats * beat * kSynthRate));  // tails past the loop point are cut
    Finish(out, 0.85f, 1.1f);
    return ToWav(out);
}
