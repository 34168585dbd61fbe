// RendererSpriteCache.h -- what the renderer keeps beside a sprite picture to copy it
// fast: the opaque runs of each row, found once, and the picture in the target format.
//
// Only the untinted Copy of a row that reads one source pixel per target pixel (unscaled,
// mirrored or not) uses it. The target-format rows are made from the renderer's palette
// cache as it stands when a quad is drawn, and made again when that cache has changed, so
// the fast copy writes exactly the pixels the per-pixel plot writes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Columns [begin, end) of one row, none of which holds palette index 0.
struct SpriteRun {
    int32_t begin, end;
};

class SpriteDrawCache {
public:
    // Finds the opaque runs of every row of `picture` (8 bits per pixel). A picture that
    // is not 8-bit gives a cache that is for no surface. A picture that breaks into more
    // than one run per 16 pixels (plus one per row) keeps no runs, so the cache stays a
    // small part of the picture's size; its masked copy then takes the general path.
    explicit SpriteDrawCache(SDL_Surface* picture);

    // True when the cache was made for `surface` as it is now (same pixels, size, pitch).
    bool IsFor(const SDL_Surface* surface) const;

    // Follows the renderer's palette cache (256 target colours) of fill number `serial`:
    // when its colours differ from those the rows were made with, every row is stale.
    void UsePalette(const uint16_t* palette, uint32_t serial);

    bool HasRuns() const { return hasRuns_; }
    // The palette the rows are made with (the renderer's palette cache when drawing).
    const uint16_t* Palette() const { return palette_; }
    const SpriteRun* RunsBegin(int row) const { return runs_.data() + rowRuns_[row]; }
    const SpriteRun* RunsEnd(int row) const { return runs_.data() + rowRuns_[row + 1]; }

    // Row `row` (0 .. height - 1) in the target format, made first when it is stale, so
    // the work follows the rows that are drawn; null when there is no memory for the
    // rows (the caller then copies from the picture itself).
    const uint16_t* Row(int row) { return Fresh(plain_, row) ? plain_.At(row, width_) : MakeRow(plain_, row, false); }
    // The same row mirrored (its last column first), for pictures drawn mirrored; kept
    // apart, so a picture that is never drawn mirrored never holds it.
    const uint16_t* MirroredRow(int row) {
        return Fresh(mirrored_, row) ? mirrored_.At(row, width_) : MakeRow(mirrored_, row, true);
    }

private:
    struct Free {
        void operator()(uint16_t* p) const { std::free(p); }
    };
    // Rows in the target format, made row by row.
    struct Rows {
        std::unique_ptr<uint16_t[], Free> pixels;  // width x height, from malloc (null: none)
        std::vector<uint32_t> generation;    // generation_ each row was made with (0: never)
        uint16_t* At(int row, int width) const {
            return pixels.get() + static_cast<size_t>(row) * static_cast<size_t>(width);
        }
    };

    bool Fresh(const Rows& rows, int row) const {
        return rows.pixels && rows.generation[static_cast<size_t>(row)] == generation_;
    }
    void FindRuns(const uint8_t* pixels, int pitch);
    const uint16_t* MakeRow(Rows& rows, int row, bool mirrored);

    const void* pixels_ = nullptr;  // the picture the cache is for
    int width_ = 0, height_ = 0, pitch_ = 0;
    bool hasRuns_ = false;
    std::vector<SpriteRun> runs_;
    std::vector<uint32_t> rowRuns_;  // row r's runs are runs_[rowRuns_[r] .. rowRuns_[r + 1])

    uint16_t palette_[256] = {};
    uint32_t serial_ = 0;      // palette cache fill last compared with palette_
    bool havePalette_ = false;
    uint32_t generation_ = 1;  // bumped whenever palette_ changes
    Rows plain_, mirrored_;
};
