// HitResolution.cpp -- the hit pipeline of one tick: collecting contacts and resolving
// them. No actor defines an attack yet, so no contact is ever found.
#include "engine/actors/scene/FightSceneCore.h"

void FightSceneCore::CollectHits() {}

void FightSceneCore::ResolveHits() {}
