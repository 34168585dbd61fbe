// Screenshots.cpp -- the screenshot keys and file names.
#include "engine/platform/system/Screenshots.h"

#include "engine/platform/render/Video.h"

#include <climits>
#include <cstdio>

namespace {

// Decides once per frame, from a single input state, whether a picture is saved. The continuous
// switch and the counter last between frames; the input source and writer are replaceable pointers
// whose setters turn null into the default, so the step calls them unchecked.
const InputState& PlayerOneState() { return GetInputManager().State(0); }

LocalCaptureInput captureInput = PlayerOneState;
ScreenshotWriter screenshotWriter = SaveScreenshot;
bool captureContinuous = false;
int captureCounter = 0;

}  // namespace

void SetLocalCaptureInput(LocalCaptureInput source) {
    captureInput = source ? source : PlayerOneState;
}

void SetScreenshotWriter(ScreenshotWriter writer) {
    screenshotWriter = writer ? writer : SaveScreenshot;
}

std::string ScreenshotName(int number) {
    char digits[16];
    // Five digits are a minimum: 100000 gives cap100000.bmp, and the longest int, 11 characters
    // with its sign, fits the buffer.
    std::snprintf(digits, sizeof digits, "%05d", number);
    return std::string("capture\\cap") + digits + ".bmp";
}

void RunScreenshotStep() {
    const InputState& keys = captureInput();
    bool capturePressed = (keys.pressed & kInputCapture) != 0;
    if (capturePressed && (keys.current & kInputStart) != 0) {
        captureContinuous = !captureContinuous;
        return;
    }
    if (!captureContinuous && !capturePressed) return;
    screenshotWriter(ScreenshotName(captureCounter));
    // Stops at INT_MAX instead of overflowing; from then on the same file name is reused.
    if (captureCounter < INT_MAX) ++captureCounter;
}

bool IsContinuousCapture() { return captureContinuous; }

int GetCaptureCounter() { return captureCounter; }

void ResetScreenshots() {
    captureInput = PlayerOneState;
    screenshotWriter = SaveScreenshot;
    captureContinuous = false;
    captureCounter = 0;
}
