// AfterImageStep.h -- the after-image step of an actor's tick.
#pragma once

class Actor;

// Called once per tick while the actor is active and not in hit pause: fades the frames
// of the trail that are shown and captures the current frame every time gap, counting
// the after-image time down. The trail belongs to the actor drawing code, which owns
// this step; until it is drawn nothing is captured.
void StepAfterImages(Actor& actor);
