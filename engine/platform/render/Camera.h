// Camera.h -- the global camera: which part of the stage the logical screen shows, and
// the vertical screen shake.
//
// Each update turns the position and the shake into the renderer's view matrix: a world
// point (wx, wy) is drawn at x = wx + screenWidth / 2 - trunc(x) and
// y = wy - trunc(y) + shakeOffset. The camera lives for the whole run and keeps its
// position between matches.
#pragma once

#include "engine/platform/system/GameObject.h"

class Camera : public GameObject {
public:
    // Computes the view matrix and advances the shake. Returns 0.
    int Update(int arg) override;
    // Draws nothing. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    float x = 0.0f;  // stage position shown at the horizontal centre of the screen
    float y = 0.0f;  // stage position shown at the top of the screen
    int shakeTick = 0;            // frames of the current shake already shown
    int shakeTime = 0;            // frames; a shake starts with shakeTick 0 and shakeTime > 0
    float shakeAmplitude = 0.0f;  // pixels
    float shakeFrequency = 0.0f;  // degrees per frame
    float shakePhase = 0.0f;      // degrees
    float shakeOffset = 0.0f;     // vertical offset of the current frame, pixels
};

// The camera (constructed before the program starts, never deleted).
Camera& GetCamera();

// Puts the camera's fields back to their start (for tests).
void ResetCamera();
