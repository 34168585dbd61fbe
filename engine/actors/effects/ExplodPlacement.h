// ExplodPlacement.h -- where an explod stands: its base point by position type, at
// creation and while it is bound, and its random jitter.
//
// The screen types are measured from the camera: h is half the logical screen width
// (integer division), (cx, cy) the camera position and z the stage's z offset, so a
// screen-placed explod stays on the screen wherever the camera goes.
#pragma once

class Character;
class Explod;

// The camera, half screen and stage z offset the position types are measured against.
struct ExplodFrame {
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    float halfScreen = 0.0f;  // screenWidth / 2, integer division
    float z = 0.0f;           // the stage's z offset
};

// The running frame: the camera, the logical screen and the running match's stage
// (z 0 outside a match). With `truncateZ` the z offset loses its fraction.
ExplodFrame CurrentExplodFrame(bool truncateZ);

// The first position of a new explod from its offset and posType (EXPLOD), with `base`
// the owner (for P2 its enemy): facingSign := the base's facing; P1 and P2 stand at the
// base with the offset mirrored by it, the screen types at the frame's edges. P1, P2 and
// BACK multiply vel.x, accel.x and facing by facingSign. Any other type leaves pos at
// (0, 0).
void PlaceNewExplod(Explod& explod, const Character& base, const ExplodFrame& frame);

// The position of a bound explod: its base point plus offset. P1 and P2 follow the owner
// or the enemy while it is alive in the running match (else pos stays); LEFT and RIGHT
// drop the fraction of the camera position and of the offset.
void FollowBasePoint(Explod& explod, const ExplodFrame& frame);

// Adds (GameRandom modulo r) - r / 2 to pos.x for r = randomX, then to pos.y for
// r = randomY; a range of 0 draws nothing.
void JitterExplod(Explod& explod);
