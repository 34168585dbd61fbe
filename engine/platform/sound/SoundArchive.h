// SoundArchive.h -- the sounds of one sound file (.snd), by group and number.
//
// File layout (little-endian): a 512-byte header whose u32 at offset 16 is the number of
// sounds; the first 16-byte subheader at offset 512 (next subheader offset, data length,
// group, number), followed by a complete RIFF/WAVE image. Subheaders follow at the
// offsets they name, counted from the start of the file.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/sound/SoundEntry.h"

class SoundArchive {
public:
    // Files up to this size are read into memory before they are parsed (bytes).
    static constexpr long long kMemoryReadLimit = 0x8000000;

    // Loads the archive at `path` through the archive registry (a mounted character
    // archive first, then the file system). Returns the number of sounds read, or -1 when
    // the file cannot be opened, holds no sound, or is a zip member larger than
    // kMemoryReadLimit.
    int Load(const std::string& path);

    // Reads an archive from an open stream (not closed here). Returns the number of sounds
    // read, or -1 when the stream is missing or holds no sound. A sound whose data is cut
    // short or cannot be decoded stays in the list without a chunk. The chain of
    // subheaders ends at an offset already read; each sound owns the data bytes up to the
    // next subheader; and the archive's resampled images together stay within a fixed
    // multiple of its size (a conversion past that leaves its sound without a chunk).
    int Read(SDL_RWops* stream);

    // Frees every chunk and entry and forgets the path.
    void Clear();

    // Plays the first sound (in file order) with this group and number; see
    // SoundEntry::Play. Returns -1 when there is no such sound.
    int Play(int owner, int group, int number, int channel, int loops, float volume) const;

    // The first sound with this group and number, or null.
    const SoundEntry* Find(int group, int number) const;

    const std::vector<SoundEntry>& Entries() const { return entries_; }
    const std::string& Path() const { return path_; }

private:
    std::vector<SoundEntry> entries_;
    std::string path_;
};
