// The camera's view and shake.
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the camera through the view matrix it leaves after Update, where m[2] and m[5] hold the
// translation. Each test resets the shared camera, sets its public fields, calls Update and reads
// the result.
TEST(CameraTest, ViewTranslatesByWholePixels) {
    const struct {
        float x, y;
        float tx, ty;
    } cases[] = {
        {0, 0, 160, 0},
        {10.7f, 0, 150, 0},
        {-10.7f, 0, 170, 0},
        {0, 3.9f, 160, -3},
        {1e30f, 0, 160 - 2147483647.0f, 0},  // saturates instead of overflowing
        {-1e30f, -1e30f, 2147483808.0f, 2147483648.0f},
    };
    // Fractions are cut towards zero before the sign is turned: x = 10.7 gives 160 - 10 = 150 and
    // x = -10.7 gives 160 + 10 = 170.
    Camera& camera = GetCamera();
    for (const auto& c : cases) {
        ResetCamera();
        camera.x = c.x;
        camera.y = c.y;
        EXPECT_EQ(camera.Update(0), 0);
        const Matrix3& view = GetViewMatrix();
        EXPECT_FLOAT_EQ(view.m[2], c.tx);
        EXPECT_FLOAT_EQ(view.m[5], c.ty);
        EXPECT_EQ(view.m[0], 1.0f);
        EXPECT_EQ(view.m[4], 1.0f);
        EXPECT_EQ(camera.shakeOffset, 0.0f);
    }
}

TEST(CameraTest, ShakeFollowsTheSineThenStops) {
    ResetCamera();
    Camera& camera = GetCamera();
    camera.y = 1.0f;
    camera.shakeTime = 4;
    camera.shakeFrequency = 90.0f;
    camera.shakeAmplitude = 2.0f;
    // At 90 degrees a tick and amplitude 2 the sine gives 0, 2, 0, -2; the last two updates fall
    // after shakeTime = 4 and must give no offset.
    const float expected[] = {0.0f, 2.0f, 0.0f, -2.0f, 0.0f, 0.0f};
    for (float e : expected) {
        camera.Update(0);
        EXPECT_NEAR(camera.shakeOffset, e, 1e-5f);
        EXPECT_FLOAT_EQ(GetViewMatrix().m[5], -1.0f + camera.shakeOffset);
    }
    // Six updates ran, yet the tick stays at shakeTime.
    EXPECT_EQ(camera.shakeTick, 4);
    // The shake's pi is 0x40490FDF, a little above pi: half a turn leaves a trace.
    camera.shakeTick = 0;
    // At tick 0 only the phase counts, so this samples the sine at half a turn; the huge amplitude
    // makes the tiny error in pi measurable.
    camera.shakeTime = 1;
    camera.shakePhase = 180.0f;
    camera.shakeAmplitude = 1e6f;
    camera.Update(0);
    EXPECT_NEAR(camera.shakeOffset, -1.041f, 0.01f);  // with the float nearest pi: +0.087
}

TEST(CameraTest, IsAPlainSceneObject) {
    EXPECT_EQ(GetCamera().GetPriority(), 256);
    EXPECT_EQ(GetCamera().GetKind(), kKindOther);
    EXPECT_EQ(GetCamera().Draw(nullptr, 0), 0);
}

}  // namespace
