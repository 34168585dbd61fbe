// PcxDecoder.cpp -- bounded PCX decoding through SDL_image.
#include "engine/platform/sprites/PcxDecoder.h"

#include "compat/ByteReader.h"

#include <SDL_image.h>

namespace {

constexpr size_t kPcxHeaderBytes = 128;
// One run-length byte pair can stand for at most 63 pixels.
constexpr uint64_t kMaxRunLength = 63;

bool HeaderIsDecodable(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    uint8_t manufacturer = 0, bitsPerPixel = 0, planes = 0;
    // The decoder reads the corners and the row length as signed 16-bit numbers; a row
    // length of 0x8000 or more would make it allocate a negative (huge) row buffer.
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0, bytesPerLine = 0;
    r.U8(manufacturer), r.Seek(3), r.U8(bitsPerPixel);
    r.S16(xMin), r.S16(yMin), r.S16(xMax), r.S16(yMax);
    r.Seek(65), r.U8(planes), r.S16(bytesPerLine);
    if (r.Failed()) return false;
    if (manufacturer != 10 || bitsPerPixel != 8 || planes != 1) return false;
    if (xMax < xMin || yMax < yMin) return false;
    const int64_t width = int64_t(xMax) - xMin + 1;
    const int64_t height = int64_t(yMax) - yMin + 1;
    if (bytesPerLine < width) return false;
    const uint64_t encoded = size - kPcxHeaderBytes;
    return uint64_t(bytesPerLine) * uint64_t(height) <= encoded * kMaxRunLength;
}

bool IsPalettedEightBit(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    return format && format->BitsPerPixel == 8 && format->palette &&
           format->palette->ncolors == 256;
}

}  // namespace

SDL_Surface* DecodePcx(const uint8_t* data, size_t size) {
    if (!data || size <= kPcxHeaderBytes || size > 0x7FFFFFFF) return nullptr;
    if (!HeaderIsDecodable(data, size)) return nullptr;
    SDL_RWops* view = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!view) return nullptr;
    SDL_Surface* surface = IMG_LoadPCX_RW(view);
    SDL_RWclose(view);
    if (surface && !IsPalettedEightBit(surface)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}
