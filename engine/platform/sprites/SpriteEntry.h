// SpriteEntry.h -- one picture of a sprite archive, with its numbers, axis and palette mode.
#pragma once

#include "engine/platform/render/Matrix3.h"
#include "engine/platform/render/RendererSpriteCache.h"
#include "engine/platform/render/Vec3.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

// Palette modes of a picture.
enum SpritePaletteMode : uint8_t {
    kPaletteOwn = 0,        // keeps the palette it was stored with
    kPaletteLastOwn = 1,    // takes the last own palette before it in the archive
    kPaletteCharacter = 2,  // takes the character's palette (the archive's first palette)
};

// A plain record owned by its SpriteArchive. The surface is owned by the entry unless
// `sharedSurface` is set, in which case an earlier entry (the one it links to) owns it.
struct SpriteEntry {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int group = 0;
    int image = 0;
    int axisX = 0;  // pixels from the picture's left edge to the drawing position
    int axisY = 0;  // pixels from the picture's top edge to the drawing position
    SDL_Surface* surface = nullptr;  // 8 bits, 256 colours; null: no picture
    uint8_t flipV = 0;
    uint8_t flipH = 0;
    uint8_t sharedSurface = 0;
    uint8_t paletteMode = kPaletteOwn;
    uint8_t samePalette = 0;  // the file's "same palette as the previous image" flag
    uint16_t linkIndex = 0;
    // The picture's corners around the axis, (x, y, 1): (-axisX, -axisY),
    // (w - axisX, -axisY), (w - axisX, h - axisY), (-axisX, h - axisY).
    Vec3 quad[4];
    // The renderer's cache beside the picture (shared with the entries that share the
    // picture); null: drawn without one. It holds the picture's opaque runs, so the
    // picture's pixels never change once it is loaded (its palette may).
    std::shared_ptr<SpriteDrawCache> drawCache;

    // Makes the draw cache of the picture (the opaque runs of its rows); none without one.
    void BuildDrawCache();

    // Sets the quad from the picture's size and the axis.
    void BuildQuad();

    // The transform of DrawAt: out[i] = translation (screenWidth / 2 + position.x,
    // position.y) times scale (scaleX, scaleY), each negated by its flip, times in[i].
    void TransformQuad(Vec3* out, const Vec3* in, const Vec3& position, int n) const;

    // Draws the picture with its scale and flips at x pixels from the horizontal centre
    // of the logical screen and y + (screenHeight - 240) / 2 from its top. Nothing
    // without a picture.
    void DrawAt(float x, float y) const;
    // Draws the quad through the view matrix times `local`.
    void DrawTransformed(const Matrix3& local) const;
    // Draws the quad through `matrix` alone.
    void DrawWithMatrix(const Matrix3& matrix) const;

    // Width and height of the picture; 0 without one.
    int Width() const { return surface ? surface->w : 0; }
    int Height() const { return surface ? surface->h : 0; }

    // Frees the picture unless it is shared, and drops the draw cache; the entry has no
    // picture afterwards.
    void FreeSurface();

    // Copies the w x h rectangle at (sourceX, sourceY) of the picture with SDL's own
    // blit (clipped to the picture and to the target's clip rectangle) to (x, y) of the
    // 320x240 layout centred on the logical screen. Used for font glyphs.
    void BlitRegion(int x, int y, int w, int h, int sourceX, int sourceY) const;

private:
    void DrawQuad(const Vec3* points) const;
};
