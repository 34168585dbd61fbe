// AfterImageStep.h -- the after-image step of an actor's tick.
#pragma once

class Actor;

// Called once per tick while the actor is active and not in hit pause. While the
// after-image time is not 0 or the trail shows frames: ages the shown frames' palettes
// by one tick, captures the current frame when the tick counter is a multiple of the
// time gap, counts the ticks, counts a non-zero time down (a negative time never reaches
// 0), and once the time is 0 takes one more frame off the old end of the trail.
void StepAfterImages(Actor& actor);
