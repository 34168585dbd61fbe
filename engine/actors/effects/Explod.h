// Explod.h -- a visual effect object of the match (explods and hit sparks).
//
// An explod is a scene object, not an actor: it neither hits nor gets hit. Its owner is
// its parent (the character that made it). This holds what the fight scene's queries
// and services read; the effect's own animation, placement and drawing live with it.
#pragma once

#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/ObjectHandle.h"

#include <cstdint>

class Explod : public GameObject {
public:
    Explod() { SetKind(kKindExplod); }

    int Update(int) override { return 0; }
    int Draw(SDL_Surface*, int) override { return 0; }

    int32_t explodId = -1;          // the EXPLOD id; -1533 marks a hit spark
    ObjectHandle paletteOwner;      // whose palette effects this explod follows
    uint8_t removeOnGetHit = 0;     // removed when its owner is hit
    int32_t bindTime = 0;           // ticks
};
