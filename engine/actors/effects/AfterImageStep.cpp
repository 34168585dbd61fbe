// AfterImageStep.cpp -- the after-image step of an actor's tick (see the header).
#include "engine/actors/effects/AfterImageStep.h"

#include "engine/actors/characters/Actor.h"

void StepAfterImages(Actor&) {}
