// AfterImageDraw.cpp -- drawing an actor's after-image trail.
#include "engine/actors/characters/Actor.h"
#include "engine/actors/effects/ActorDraw_local.h"
#include "engine/actors/effects/SpritePaletteSwap.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/SpriteEntry.h"

#include <cstdint>

// Walks the shown slots of the actor's after-image ring and draws each stored sprite with its
// stored matrix, under one blend mode set before the loop. The palette swap lives for a single
// pass, so each frame is drawn with its own faded palette even when several share a surface.
void DrawAfterImages(Actor& actor) {
    const AfterImageParams& params = actor.afterImage;
    const AfterImageRing& ring = actor.afterImageRing;
    const int shown = AfterImageShownCount(params);
    if (!ring.frames || (params.time == 0 && shown <= 0)) return;
    SetBlendMode(params.blend, params.destWeight, static_cast<uint32_t>(params.sourceWeight));
    for (int k = 0; k < shown; ++k) {
        const AfterImageFrame& frame = ring.frames[AfterImageShownIndex(params, ring.writeIndex, k)];
        if (!frame.sprite || SpritePaletteSize(frame.sprite->surface) == 0) continue;
        SpritePaletteSwap swap(frame.sprite->surface, frame.palette);
        frame.sprite->DrawTransformed(frame.matrix);
    }
}
