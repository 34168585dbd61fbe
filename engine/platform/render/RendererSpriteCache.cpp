// RendererSpriteCache.cpp -- opaque runs and target-format rows of a sprite picture.
#include "engine/platform/render/RendererSpriteCache.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Ties the cache to one picture and finds its opaque runs at once, while target-format rows are
// made later, one by one, as they are asked for. UsePalette keeps a copy of the palette and raises
// generation_ when the colours differ; a row stamped with another number is then rebuilt by
// MakeRow. MakeRow reads the picture's pixels again, so they must still exist at that time. A
// rejected picture leaves pixels_ null, which makes IsFor answer false.
SpriteDrawCache::SpriteDrawCache(SDL_Surface* picture) {
    if (!picture || !picture->format || picture->format->BitsPerPixel != 8 || picture->w <= 0 ||
        picture->h <= 0)
        return;
    const bool locked = SDL_MUSTLOCK(picture);
    if (locked && SDL_LockSurface(picture) != 0) return;
    if (picture->pixels) {
        pixels_ = picture->pixels;
        width_ = picture->w;
        height_ = picture->h;
        pitch_ = picture->pitch;
        try {
            FindRuns(static_cast<const uint8_t*>(picture->pixels), picture->pitch);
        } catch (const std::bad_alloc&) {  // no memory for the runs: the masked copy goes without
            runs_ = {};
            rowRuns_ = {};
            hasRuns_ = false;
        }
    }
    if (locked) SDL_UnlockSurface(picture);
}

void SpriteDrawCache::FindRuns(const uint8_t* pixels, int pitch) {
    // A 64 x 32 picture may keep 128 + 32 = 160 runs. The count is checked after each row, so the
    // list overshoots by one row's runs at most.
    const uint64_t limit = static_cast<uint64_t>(width_) * height_ / 16 + height_;
    rowRuns_.assign(static_cast<size_t>(height_) + 1, 0);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width_;) {
            while (x < width_ && row[x] == 0) ++x;
            const int begin = x;
            while (x < width_ && row[x] != 0) ++x;
            // The row 0 0 5 7 0 3 gives {2, 4} and {5, 6}. Trailing zeros leave x equal to begin
            // and add no run.
            if (x > begin) runs_.push_back({begin, x});
        }
        if (runs_.size() > limit) {
            runs_.clear();
            runs_.shrink_to_fit();
            rowRuns_.clear();
            rowRuns_.shrink_to_fit();
            return;
        }
        rowRuns_[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(runs_.size());
    }
    runs_.shrink_to_fit();
    hasRuns_ = true;
}

bool SpriteDrawCache::IsFor(const SDL_Surface* surface) const {
    return pixels_ && surface && surface->pixels == pixels_ && surface->w == width_ && surface->h == height_ &&
           surface->pitch == pitch_;
}

void SpriteDrawCache::UsePalette(const uint16_t* palette, uint32_t serial) {
    if (havePalette_ && serial == serial_) return;
    // Noted even if the colours turn out equal, so the next call with this serial skips the
    // comparison and the rows stay fresh.
    serial_ = serial;
    if (havePalette_ && std::memcmp(palette, palette_, sizeof palette_) == 0) return;
    std::memcpy(palette_, palette, sizeof palette_);
    havePalette_ = true;
    if (++generation_ == 0) {  // after 2^32 changes: forget every row rather than mistake one
        generation_ = 1;
        for (Rows* rows : {&plain_, &mirrored_}) rows->generation.assign(rows->generation.size(), 0);
    }
}

const uint16_t* SpriteDrawCache::MakeRow(Rows& rows, int row, bool mirrored) {
    const size_t width = static_cast<size_t>(width_);
    if (!rows.pixels) {
        rows.pixels.reset(static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * width * static_cast<size_t>(height_))));
        if (!rows.pixels) return nullptr;
        // Generation 0 never equals generation_, so every row starts stale.
        rows.generation.assign(static_cast<size_t>(height_), 0);
    }
    uint16_t* out = rows.At(row, width_);
    const uint8_t* in = static_cast<const uint8_t*>(pixels_) + static_cast<size_t>(row) * pitch_;
    if (mirrored) {
        for (size_t x = 0; x < width; ++x) out[x] = palette_[in[width - 1 - x]];
    } else {
        for (size_t x = 0; x < width; ++x) out[x] = palette_[in[x]];
    }
    rows.generation[static_cast<size_t>(row)] = generation_;
    return out;
}
