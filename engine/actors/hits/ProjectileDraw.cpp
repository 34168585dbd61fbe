// ProjectileDraw.cpp -- whether a projectile's shadow and reflection are drawn (the rules
// of every actor kind are listed in Shadows.h).
#include "engine/actors/effects/Shadows.h"
#include "engine/actors/hits/Projectile.h"

bool Projectile::CanDrawShadow() const { return !ShadowsHiddenByMatch(); }

bool Projectile::CanDrawReflection() const { return StageReflectionIntensity() != 0 && !ColorOverlayActive(); }
