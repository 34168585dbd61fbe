// SpriteArchive.h -- the pictures of one sprite file (.sff) by group and image number.
//
// File layout (little-endian): a 512-byte header (u32 image count at 20, u32 offset of the
// first subheader at 24, palette type byte at 32), then a chain of 32-byte subheaders,
// each followed by its PCX data: u32 next subheader (0 ends), u32 data length (0: a linked
// sprite), s16 axis x, s16 axis y, u16 group, u16 image, u16 link index, u8 same-palette.
#pragma once

#include "engine/platform/sprites/SpriteEntry.h"

#include <SDL.h>

#include <string>
#include <vector>

class SpriteArchive {
public:
    SpriteArchive() = default;
    ~SpriteArchive();
    SpriteArchive(const SpriteArchive&) = delete;
    SpriteArchive& operator=(const SpriteArchive&) = delete;

    // Reads the file at `path` through the archive registry. Returns the header's image
    // count, or -1 when the file cannot be opened (a message is printed), is too short,
    // gives a count of 0 or is a zip member larger than the whole-file bound. With `allImages` false, reading stops after the second of
    // the images (9000, 0) and (9000, 1): the portraits of a character.
    int Load(const std::string& path, bool allImages);

    // Reads an archive from `stream`, whose current position is the start of the file;
    // the stream is not closed. Returns the header's count (also when the file ends
    // early), or -1 for a short header, a count of 0 or a zip member larger than the
    // whole-file bound. Each picture decodes only the bytes up to the next subheader.
    int Read(SDL_RWops* stream, bool allImages);

    // The first entry with these numbers that has a picture; null when there is none or
    // either number is negative.
    SpriteEntry* Find(int group, int image);

    // Gives the character's 256 colours to the pictures that use the character's
    // palette, and the last own palette to those that use it.
    void ApplyPalette(const SDL_Color* colours);

    // Frees every picture that is not shared, the entries and the path.
    void Clear();

    // The entry at `index`; null past the subheaders the file held.
    SpriteEntry* EntryAt(int index);

    int count = 0;        // the header's image count
    int paletteType = 0;  // the header's palette type: 0 or 1
    std::string path;     // the path given to Load
    // One entry per subheader read (at most `count`); the images the header counted but
    // the file did not hold have no entry and no picture.
    std::vector<SpriteEntry> entries;
};
