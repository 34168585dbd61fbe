// The screenshot step: file names, single pictures, continuous capture, local keys only.
#include "engine/platform/input/InputManager.h"
#include "engine/platform/system/Screenshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> written;

void RecordScreenshot(const std::string& path) { written.push_back(path); }

InputState localKeys;
const InputState& LocalKeys() { return localKeys; }

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        written.clear();
        localKeys = InputState{};
        ResetScreenshots();
        SetScreenshotWriter(RecordScreenshot);
        SetLocalCaptureInput(LocalKeys);
    }
    void TearDown() override {
        ResetScreenshots();
        GetInputManager().State(0) = InputState{};
    }

    // Runs one frame's step with these local keys; returns the files it wrote.
    std::vector<std::string> Frame(uint32_t current, uint32_t pressed) {
        localKeys.current = current;
        localKeys.pressed = pressed;
        written.clear();
        RunScreenshotStep();
        return written;
    }
};

TEST(ScreenshotNameTest, FiveDigitsFromZero) {
    EXPECT_EQ(ScreenshotName(0), "capture\\cap00000.bmp");
    EXPECT_EQ(ScreenshotName(1), "capture\\cap00001.bmp");
    EXPECT_EQ(ScreenshotName(99999), "capture\\cap99999.bmp");
    EXPECT_EQ(ScreenshotName(100000), "capture\\cap100000.bmp");
}

TEST_F(ScreenshotTest, KeySequenceGivesSinglePicturesAndContinuousCapture) {
    const uint32_t capture = kInputCapture;
    const uint32_t start = kInputStart;
    struct Step {
        uint32_t current, pressed;
        std::vector<std::string> files;
        bool continuous;
    };
    const Step steps[] = {
        {0, 0, {}, false},
        {capture, capture, {"capture\\cap00000.bmp"}, false},  // F12 alone: one picture
        {capture, 0, {}, false},                                // held, not newly pressed
        {capture, capture, {"capture\\cap00001.bmp"}, false},
        {start, 0, {}, false},                                  // start alone does nothing
        {start | capture, capture, {}, true},                   // toggles on, no picture
        {0, 0, {"capture\\cap00002.bmp"}, true},                // one per frame from now on
        {0, 0, {"capture\\cap00003.bmp"}, true},
        {capture, capture, {"capture\\cap00004.bmp"}, true},    // F12 alone keeps it on
        {start | capture, capture, {}, false},                  // toggles off, no picture
        {0, 0, {}, false},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& step = steps[i];
        EXPECT_EQ(Frame(step.current, step.pressed), step.files) << "frame " << i;
        EXPECT_EQ(IsContinuousCapture(), step.continuous) << "frame " << i;
    }
    EXPECT_EQ(GetCaptureCounter(), 5);
}

TEST_F(ScreenshotTest, OnlyTheLocalKeyboardStartsACapture) {
    // Player 1's state may come from a network peer; the local keys say nothing.
    GetInputManager().State(0).current = kInputStart | kInputCapture;
    GetInputManager().State(0).pressed = kInputCapture;
    EXPECT_TRUE(Frame(0, 0).empty());
    EXPECT_FALSE(IsContinuousCapture());

    // Without a local source installed, player 1's state is the local keyboard.
    SetLocalCaptureInput(nullptr);
    GetInputManager().State(0).current = kInputCapture;
    written.clear();
    RunScreenshotStep();
    EXPECT_EQ(written, std::vector<std::string>{"capture\\cap00000.bmp"});
}

TEST_F(ScreenshotTest, ResetStartsNumberingAgain) {
    Frame(kInputCapture, kInputCapture);
    Frame(kInputStart | kInputCapture, kInputCapture);
    ResetScreenshots();
    SetScreenshotWriter(RecordScreenshot);
    SetLocalCaptureInput(LocalKeys);
    EXPECT_FALSE(IsContinuousCapture());
    EXPECT_EQ(Frame(kInputCapture, kInputCapture), std::vector<std::string>{"capture\\cap00000.bmp"});
}

}  // namespace
