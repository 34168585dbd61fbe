// ActorDraw_local.h -- the steps of Actor::Draw, shared by the drawing sources only.
//
// Each step sets the blend and mask it needs; Actor::Draw puts Copy with the mask on
// back after the last one. The actor has an animation player and a fresh drawMatrix.
#pragma once

class Actor;

// The reflection, when shadows are on, the actor casts one, CanDrawReflection holds and
// its id is above 0: the animation mirrored about the ground line, added with the
// stage's intensity (Shadows.cpp).
void DrawActorReflection(Actor& actor);
// The shadow, when shadows are on and CanDrawShadow holds (Shadows.cpp).
void DrawActorShadow(Actor& actor);
// The after-image trail, oldest frame first, each with its own palette
// (AfterImageDraw.cpp).
void DrawAfterImages(Actor& actor);
// The collision boxes, the axis and the debug text, while the collision-box display is
// on (ActorDebugDraw.cpp).
void DrawActorDebug(Actor& actor);
