// Screenshots.h -- the main loop's screenshot step.
//
// Pressing the capture key saves one picture as "capture\cap%05d.bmp", numbered from 0
// for each run; pressing it while player 1's twelfth key (start) is held switches
// continuous capture (one picture per frame) on or off and saves nothing that frame.
// Only the local keyboard's bits count: a network peer's bits never start a capture.
#pragma once

#include "engine/platform/input/InputManager.h"

#include <string>

// The input the screenshot keys are read from: the local keyboard's state of the frame.
using LocalCaptureInput = const InputState& (*)();

// Installs where the local keyboard's state comes from (the input manager fills this in
// once a network peer can drive player 1). Null restores the default, player 1's state,
// which is local while no network device exists.
void SetLocalCaptureInput(LocalCaptureInput source);

// Writes one screenshot to `path` (an internal, backslash-separated path).
using ScreenshotWriter = void (*)(const std::string& path);

// Installs the screenshot writer; null restores SaveScreenshot (for tests).
void SetScreenshotWriter(ScreenshotWriter writer);

// The file name of screenshot `number`: "capture\cap00000.bmp" for 0.
std::string ScreenshotName(int number);

// One frame's screenshot step, after the scene has drawn and before the frame is shown.
// The counter advances for every picture asked for, whether or not it could be written.
void RunScreenshotStep();

bool IsContinuousCapture();
// The number of the next screenshot file.
int GetCaptureCounter();

// Continuous capture off, counter 0, default input and writer (for tests).
void ResetScreenshots();
