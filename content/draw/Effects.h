// Effects.h -- painters of the effect sprites: hit and guard sparks, the super's flash,
// a thrown dart with its burst, and a summoned bird. Each paints one frame of its
// animation around the canvas origin; frames run from 0.
#pragma once

#include "content/draw/Canvas.h"

// A hit spark of `frames` frames; heavy sparks are larger and throw more rays.
void PaintSpark(Canvas& c, int frame, int frames, bool heavy, int ramp);
// An expanding ring with a bright core (the super's flash), `frames` frames.
void PaintFlash(Canvas& c, int frame, int frames, int ramp);
// A glowing dart flying towards +x, with a flickering trail (any frame number).
void PaintDart(Canvas& c, int frame, int ramp);
// The dart bursting on contact.
void PaintBurst(Canvas& c, int frame, int frames, int ramp);
// A bird flying towards +x, wings at the frame's point of the beat (four frames a beat).
void PaintBird(Canvas& c, int frame, int ramp);
// A small puff of dust (landings, falls).
void PaintDust(Canvas& c, int frame, int frames, int ramp);
