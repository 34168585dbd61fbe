// Camera.cpp -- the global camera.
#include "engine/platform/render/Camera.h"

#include "compat/ByteReader.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <cmath>
#include <cstdint>

namespace {

Camera camera;

// The engine's pi for shakes: the float with bit pattern 0x40490FDF (3.1415937), not the
// nearest float to pi; kept so shakes match frame for frame.
float ShakePi() { return FloatFromBits(0x40490FDF); }

}  // namespace

int Camera::Update(int) {
    // Wide arithmetic: a position from data may truncate to the end of the int range.
    const float tx = static_cast<float>(static_cast<long long>(GetScreenWidth() / 2) - SaturatingTrunc(x));
    float ty = static_cast<float>(-static_cast<long long>(SaturatingTrunc(y)));
    if (shakeTick < shakeTime) {
        const float angle = (static_cast<float>(shakeTick) * shakeFrequency + shakePhase) * ShakePi() / 180.0f;
        shakeOffset = static_cast<float>(std::sin(static_cast<double>(angle))) * shakeAmplitude;
        ty += shakeOffset;
        ++shakeTick;
    } else {
        shakeOffset = 0.0f;
    }
    Matrix3 view;
    view.SetRotateScaleTranslate(0.0f, Vec3{1.0f, 1.0f, 1.0f}, Vec3{tx, ty, 1.0f});
    SetViewMatrix(view);
    return 0;
}

int Camera::Draw(SDL_Surface*, int) { return 0; }

Camera& GetCamera() { return camera; }

void ResetCamera() {
    camera.x = camera.y = 0.0f;
    camera.shakeTick = camera.shakeTime = 0;
    camera.shakeAmplitude = camera.shakeFrequency = camera.shakePhase = camera.shakeOffset = 0.0f;
}
