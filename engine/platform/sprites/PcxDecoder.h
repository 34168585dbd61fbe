// PcxDecoder.h -- decoding the 8-bit PCX pictures of sprite archives and fonts.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Decodes the PCX picture held in exactly `size` bytes at `data` with SDL_image, reading
// nothing outside them. The header is checked first (manufacturer 10, 8 bits per pixel,
// one plane, a row length that covers the width, and a pixel count the run-length data
// could produce), so no file can make the decoder allocate far beyond its own size.
// Returns the 8-bit surface with its 256-colour palette (the caller frees it), or null
// when the picture cannot be decoded into that form.
SDL_Surface* DecodePcx(const uint8_t* data, size_t size);
