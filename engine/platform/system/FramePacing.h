// FramePacing.h -- holds frames to the configured game speed and measures the frame rate.
//
// Frames are held with 1 ms sleeps followed by polling of the millisecond clock
// (FrameClock.h). Every eighth frame is also held until eight periods have passed since
// the group began, and the rate of that group is measured. The state lives for the
// whole run, across scenes.
#pragma once

// Waits until the frame's period has passed since the previous paced frame. The first
// call of the run only starts the clocks. Not called at all while `speedup` is on.
void PaceFrame();

// Frames per second measured over the last group of eight frames (starts at 60).
float GetMeasuredFrameRate();
// Replaces the measured rate until the next group is measured (the TICKSPERSECOND
// trigger puts a rate below 1 back to 1).
void SetMeasuredFrameRate(float rate);

// Back to the start of the run: not started, measured rate 60 (for tests).
void ResetFramePacing();
