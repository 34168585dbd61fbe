// PalFX.h -- the palette effect record: how an actor, an explod or the stage is recoloured.
//
// Drawing with an effect (actors, explods): while the record's time is not 0, recolour
// the sprite for the one draw with a PalFXRecolour on the stack:
//     if (fx.time != 0) { PalFXRecolour recolour(sprite->surface, fx); sprite->DrawTransformed(m); }
//     else sprite->DrawTransformed(m);
// The surface's own colours are back when the recolour goes out of scope.
#pragma once

#include "engine/actors/effects/SpritePaletteSwap.h"

#include <SDL.h>

struct PalFX {
    float mul[4] = {256.0f, 256.0f, 256.0f, 0.0f};  // per channel, in 1/256; w unused
    float add[4] = {0.0f, 0.0f, 0.0f, 0.0f};        // per channel; w unused
    float effectiveAdd[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // add plus the sine term, set when drawing
    float sinAdd[3] = {0.0f, 0.0f, 0.0f};           // sine amplitude per channel
    float sinPeriod = 1.0f;                          // ticks
    int elapsed = 0;    // ticks since the effect started
    int time = 0;       // ticks left; 0 is off
    int color = 256;    // colour amount 0..256 (256 is full colour)
    int invertAll = 0;  // non-zero inverts the colours

    // Store the three ints as floats, w = 0.
    void SetMul(int r, int g, int b);
    void SetAdd(int r, int g, int b);

    // effectiveAdd := add + sinAdd x sin(tick x 2 pi / sinPeriod) when any sinAdd is not
    // 0, else add. A period of 0 (or a non-finite result) leaves the sine term out.
    void ComputeEffectiveAdd(int tick);

    // One colour through the effect, with effectiveAdd: the saturation scaled by
    // color / 256 through HSV when color is not 256, inverted as 256 - c with invertAll,
    // then c = (c + add) x mul / 256, clamped to 0..255.
    SDL_Color TransformColor(int r, int g, int b) const;
};

// out[i] := effect.TransformColor(in[i]) for i < count (count at most 256).
void TransformPalette(const PalFX& effect, const SDL_Color* in, SDL_Color* out, int count);

// The palette effect on one sprite surface for as long as this object lives: computes
// the effect's effective add from its elapsed ticks (stored in the record), passes the
// surface's colours through it and puts the surface's own colours back at the end.
// Nothing for a null surface or one without a palette; the caller checks the time.
class PalFXRecolour {
public:
    PalFXRecolour(SDL_Surface* surface, PalFX& effect);

private:
    SpritePaletteSwap swap_;
};
