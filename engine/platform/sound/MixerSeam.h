// MixerSeam.h -- every call the engine makes into the sound mixer, behind one interface.
//
// Rules: sound and music code calls the mixer only through GetMixer(), so tests can put
// a recording mixer in its place with SetMixer(). The default forwards to SDL_mixer.
// Chunks and music are freed through the mixer that made them: tests install their mixer
// before they load sounds and free every archive before they put the default back.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MixerSeam {
public:
    virtual ~MixerSeam() = default;

    // Decodes a complete WAV image into a chunk (the bytes are copied). Null on failure;
    // the SDL_mixer forwarder also refuses images its reader cannot read safely
    // (MixerWaveCheck.h).
    virtual Mix_Chunk* LoadWav(const uint8_t* data, size_t size) = 0;
    virtual void FreeChunk(Mix_Chunk* chunk) = 0;
    // Returns the channel used, or -1.
    virtual int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) = 0;
    // The first free channel of a group, or -1.
    virtual int GroupAvailable(int tag) = 0;
    // The channel of a group that has played longest, or -1.
    virtual int GroupOldest(int tag) = 0;
    virtual int Volume(int channel, int volume) = 0;  // volume 0..128
    virtual int HaltGroup(int tag) = 0;
    virtual int HaltChannel(int channel) = 0;
    virtual int Playing(int channel) = 0;
    virtual int SetPanning(int channel, uint8_t left, uint8_t right) = 0;

    // Loads music from an operating-system path. Null on failure.
    virtual Mix_Music* LoadMusic(const std::string& osPath) = 0;
    virtual void FreeMusic(Mix_Music* music) = 0;
    virtual int PlayMusic(Mix_Music* music, int loops) = 0;
    virtual int FadeInMusic(Mix_Music* music, int loops, int ms) = 0;
    virtual int FadeOutMusic(int ms) = 0;
    virtual int HaltMusic() = 0;
    virtual bool PlayingMusic() = 0;
    virtual bool FadingMusic() = 0;  // fading in or out
    virtual int VolumeMusic(int volume) = 0;  // volume 0..128

    // Blocks the calling thread (the waits of music changes).
    virtual void Delay(uint32_t ms) = 0;
};

// The mixer in use: the one set by SetMixer, else the SDL_mixer forwarder.
MixerSeam& GetMixer();

// Uses `mixer` (not owned) from now on; null puts the SDL_mixer forwarder back.
void SetMixer(MixerSeam* mixer);

// Puts the SDL_mixer forwarder back (for tests).
void ResetMixer();
