// Shadows.h -- who casts a shadow or a reflection, and where they are drawn.
//
// A shadow is the actor's sprite flattened onto the ground line (the stage's z offset)
// and darkening what lies below it; a reflection is the sprite mirrored about that line
// and added to what lies below. The rules of the actor kinds:
//   Character::CanDrawShadow: no NOSHADOW of its own and !ShadowsHiddenByMatch().
//   Character::CanDrawReflection: StageReflectionIntensity() != 0 and CanDrawShadow().
//   Projectile::CanDrawShadow: !ShadowsHiddenByMatch().
//   Projectile::CanDrawReflection: StageReflectionIntensity() != 0 and !ColorOverlayActive().
#pragma once

#include "engine/actors/scene/StageSettings.h"

struct Matrix3;

// The running match's screen colour overlay shows its colour; false outside a match.
bool ColorOverlayActive();
// Some live player or helper asserts GLOBALNOSHADOW, or the colour overlay shows: no
// actor casts a shadow. False outside a match.
bool ShadowsHiddenByMatch();
// The stage's [Reflection] intensity; 0 outside a match.
int StageReflectionIntensity();
// The pass reflections are drawn in: 0 when the stage's [Reflection] layer is below 0,
// else `actorLayer`.
int ReflectionPass(int actorLayer);

// The darkening weight of a shadow (the AddColor destination weight, 0..255) of an actor
// standing at height y. With the fade on and near != far, the fade f is 0 below near, 1
// from far on and (y - near) / trunc(far - near) between; else 1. Then
// w = (1 - f) x 128 and v = intensity + the colour's low byte (each limited to 0..255),
// and the weight is trunc(w) - v + 255, limited to 0..255.
int ShadowWeight(const ShadowParams& shadow, float y);

// out := the mirror about the line y = zOffset (y becomes 2 zOffset - y), then a shift
// by shadowOffset in y, applied after `draw`.
void ReflectionMatrix(Matrix3& out, const Matrix3& draw, float zOffset, float shadowOffset);
// out := y scaled by -yScale about the line y = zOffset (y becomes zOffset - yScale x
// (y - zOffset)), then a shift by shadowOffset in y, applied after `draw`.
void ShadowMatrix(Matrix3& out, const Matrix3& draw, float zOffset, float yScale, float shadowOffset);
