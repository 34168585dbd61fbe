// AfterImageStep.cpp -- the after-image step of an actor's tick (see the header).
#include "engine/actors/effects/AfterImageStep.h"

#include "engine/actors/characters/Actor.h"
#include "engine/platform/sprites/SpriteEntry.h"

#include <algorithm>
#include <climits>

namespace {

void FadeShownFrames(Actor& actor, int shown) {
    AfterImageRing& ring = actor.afterImageRing;
    if (!ring.frames || shown <= 0) return;
    const AfterImageFadeTable fade(actor.afterImage);
    for (int k = 0; k < shown; ++k) {
        AfterImageFrame& frame = ring.frames[AfterImageShownIndex(actor.afterImage, ring.writeIndex, k)];
        if (frame.sprite && frame.sprite->surface && frame.sprite->surface->format->palette) fade.Apply(frame.palette);
    }
}

}  // namespace

void StepAfterImages(Actor& actor) {
    AfterImageParams& params = actor.afterImage;
    const int shown = AfterImageShownCount(params);
    if (params.time == 0 && shown <= 0) return;
    FadeShownFrames(actor, shown);
    AfterImageRing& ring = actor.afterImageRing;
    if (ring.ticks % std::max(params.timeGap, 1) == 0) actor.CaptureAfterImage();
    // The counters only wrap or stop where a year-long trail would overflow them.
    ring.ticks = ring.ticks == INT_MAX ? 0 : ring.ticks + 1;
    if (params.time != 0 && params.time != INT_MIN) --params.time;
    if (params.time == 0) ++params.droppedFrames;
}
