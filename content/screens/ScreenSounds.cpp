// ScreenSounds.cpp -- the menus' sounds (system.snd), the fight screen's announcements
// (fight.snd), the shared hit sounds (common.snd) and the menu music. Numbers in
// ScreenPack.h.
#include "content/formats/SoundArchiveWriter.h"
#include "content/screens/ScreenPack.h"
#include "content/sound/Synth.h"

#include <cmath>

namespace {

// Builds three sound archives and the menu loop from synthesised tones and noise. Pitches are
// written as semitones from A4 and pass through Note, so 12 gives 880 Hz and -12 gives 220 Hz.
// Each recipe shapes its buffers with a filter or envelope, mixes them where there are several,
// and calls Finish on the sum before ToWav. The archive builders then list recipe results under
// group and number, while the menu music is returned as one WAV. Noise seeds are constants.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A short blip gliding between two notes.
std::string Blip(Wave wave, int from, int to, float seconds, float decay) {
    Buffer b = Tone(wave, seconds, Note(from), Note(to));
    LowPass(b, 4000);
    Envelope(b, 0.002f, decay);
    Finish(b, 0.6f);
    return ToWav(b);
}

// Notes struck one after another, `step` seconds apart, each ringing out.
std::string Arpeggio(const std::vector<int>& notes, float step, float ring, Wave wave, float peak) {
    Buffer out;
    for (size_t i = 0; i < notes.size(); ++i) {
        Buffer n = Tone(wave, ring, Note(notes[i]), Note(notes[i]), 0.003f, 6);
        LowPass(n, 3000);
        Envelope(n, 0.004f, ring * 0.4f);
        // Note i starts at step * i but lasts `ring`, so notes overlap: with step 0.05 and ring
        // 0.3 the fourth runs from 0.15 to 0.45 seconds.
        Mix(out, n, 0.5f, step * static_cast<float>(i));
    }
    Finish(out, peak);
    return ToWav(out);
}

std::string Bell(int note, float seconds) {
    Buffer out;
    // The partials are not whole multiples of the note, which gives the metallic ring. Higher ones
    // are quieter and fade sooner: over 1.6 seconds the decays are 0.48, about 0.17 and about
    // 0.09.
    for (float partial : {1.0f, 2.76f, 5.4f}) {
        Buffer p = Tone(Wave::kSine, seconds, Note(note) * partial, Note(note) * partial);
        Envelope(p, 0.001f, seconds * 0.3f / partial);
        Mix(out, p, 0.5f / partial);
    }
    Finish(out, 0.8f);
    return ToWav(out);
}

std::string Crash(float seconds, float cutoff, uint32_t seed, int thumpNote) {
    Buffer n = WhiteNoise(seconds, seed);
    LowPass(n, cutoff);
    Envelope(n, 0.001f, seconds * 0.3f);
    // The thump falls one octave in the first half of the noise; thumpNote -36 glides from 110 to
    // 55 Hz.
    Buffer thump = Tone(Wave::kSine, seconds * 0.5f, Note(thumpNote + 12), Note(thumpNote));
    Envelope(thump, 0.001f, seconds * 0.15f);
    Mix(n, thump, 0.9f);
    Finish(n, 0.9f, 1.4f);
    return ToWav(n);
}

std::string Swell() {
    Buffer out;
    for (int note : {-12, -5, 0, 4}) {
        Buffer t = Tone(Wave::kSaw, 0.9f, Note(note), Note(note), 0.004f, 5);
        LowPass(t, 1800);
        Envelope(t, 0.25f, 0.4f);
        Mix(out, t, 0.3f);
    }
    Finish(out, 0.75f);
    return ToWav(out);
}

}  // namespace

std::string BuildSystemSounds() {
    return WriteSoundArchive({
        {1, 0, Blip(Wave::kSquare, 7, 12, 0.06f, 0.02f)},
        {1, 1, Arpeggio({0, 4, 7, 12}, 0.05f, 0.3f, Wave::kSquare, 0.6f)},
        {1, 2, Blip(Wave::kSquare, 0, -7, 0.12f, 0.05f)},
        {2, 0, Blip(Wave::kTriangle, 12, 14, 0.05f, 0.02f)},
        {2, 1, Arpeggio({5, 12, 17}, 0.04f, 0.25f, Wave::kSquare, 0.6f)},
        {2, 2, Blip(Wave::kSquare, 2, -10, 0.14f, 0.05f)},
        {2, 3, Blip(Wave::kTriangle, 19, 19, 0.04f, 0.015f)},
        {2, 4, Blip(Wave::kTriangle, 9, 11, 0.05f, 0.02f)},
        {2, 5, Arpeggio({0, 7, 12}, 0.05f, 0.3f, Wave::kTriangle, 0.6f)},
        {3, 0, Blip(Wave::kTriangle, 5, 7, 0.05f, 0.02f)},
        {3, 1, Arpeggio({12, 7, 0}, 0.07f, 0.3f, Wave::kTriangle, 0.6f)},
        {3, 2, Swell()},
    });
}

std::string BuildFightSounds() {
    return WriteSoundArchive({
        {10, 0, Bell(-5, 1.6f)},
        {11, 0, Arpeggio({0, 4, 7, 12, 16}, 0.03f, 0.6f, Wave::kSaw, 0.8f)},
        {12, 0, Crash(1.2f, 2500, 0x0c0, -36)},
        {13, 0, Arpeggio({0, 4, 7, 12, 7, 12, 16, 19}, 0.09f, 0.5f, Wave::kSquare, 0.7f)},
    });
}

std::string BuildCommonSounds() {
    return WriteSoundArchive({
        {1, 0, Crash(0.15f, 5000, 0x1a, -24)},
        {1, 1, Crash(0.3f, 3000, 0x1b, -30)},
        {2, 0, Blip(Wave::kSquare, 24, 20, 0.08f, 0.03f)},
        {5, 0, Crash(0.45f, 900, 0x50, -38)},
    });
}

std::string BuildMenuMusic() {
    const float beat = 60.0f / 92.0f;
    const int beats = 16;
    // D minor, slow: a soft pad on each bar, a bell melody over it.
    const int pad[] = {-7, -11, -14, -9};
    // One melody entry per beat and one pad entry per bar, so a change to `beats` needs both
    // tables and the bar count changed too.
    const int melody[] = {5, 3, 1, 0, -2, 0, 1, 3, 5, 8, 7, 5, 3, 1, 0, -4};
    Buffer out(static_cast<size_t>(beats * beat * kSynthRate), 0.0f);
    for (int bar = 0; bar < 4; ++bar)
        for (int voice : {0, 3, 7}) {
            // Voices 0, 3 and 7 stack a minor triad an octave below the pad note.
            Buffer p = Tone(Wave::kTriangle, beat * 4, Note(pad[bar] + voice - 12), Note(pad[bar] + voice - 12), 0.003f, 4);
            LowPass(p, 1200);
            Envelope(p, beat * 0.8f, beat * 3.0f);
            Mix(out, p, 0.18f, bar * 4 * beat);
        }
    for (int i = 0; i < beats; ++i) {
        Buffer m = Tone(Wave::kSine, beat * 0.95f, Note(melody[i]), Note(melody[i]));
        Envelope(m, 0.01f, beat * 0.5f);
        Mix(out, m, 0.3f, i * beat);
    }
    // Holds the loop at exactly 16 beats, about 10.4 seconds, even if rounding lets the last pad
    // run over.
    out.resize(static_cast<size_t>(beats * beat * kSynthRate));
    Finish(out, 0.7f);
    return ToWav(out);
}
