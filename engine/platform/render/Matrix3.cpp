// Matrix3.cpp -- 3x3 matrices.
#include "engine/platform/render/Matrix3.h"

#include <cmath>

// Builds, combines and applies 3x3 matrices in place. Each setter leaves all nine elements
// defined, so nothing of an earlier value survives; SetTranslation relies on SetIdentity for that.
// Multiply and Transform finish their sums in locals before they write.
Matrix3& Matrix3::Copy(const Matrix3& src) {
    if (&src != this) {
        for (int i = 0; i < 9; ++i) m[i] = src.m[i];
    }
    return *this;
}

Matrix3& Matrix3::SetIdentity() {
    static const Matrix3 identity;
    return Copy(identity);
}

Matrix3& Matrix3::SetTranslation(const Vec3& t) {
    SetIdentity();
    m[2] = t.x;
    m[5] = t.y;
    return *this;
}

Matrix3& Matrix3::SetScale(const Vec3& s) {
    for (float& value : m) value = 0.0f;
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    return *this;
}

Matrix3& Matrix3::SetRotateScaleTranslate(float angle, const Vec3& s, const Vec3& t) {
    // Computed in double and rounded once, so every platform gets the same floats.
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    // A quarter turn at scale 1 takes (1, 0) to (0, -1), which is up on a y-down screen.
    const float sn = static_cast<float>(std::sin(static_cast<double>(angle)));
    m[0] = c * s.x;
    m[1] = sn * s.y;
    m[2] = t.x;
    m[3] = -sn * s.x;
    m[4] = c * s.y;
    m[5] = t.y;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
    return *this;
}

Matrix3& Matrix3::Multiply(const Matrix3& a, const Matrix3& b) {
    // Writing straight into m would change a or b halfway through the sums when either is *this.
    float r[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
        }
    }
    for (int i = 0; i < 9; ++i) m[i] = r[i];
    return *this;
}

Vec3& Matrix3::Transform(Vec3& out, const Vec3& v) const {
    // v.z weighs the translation: 1 moves a point, 0 leaves a direction unmoved.
    const float x = m[0] * v.x + m[1] * v.y + m[2] * v.z;
    const float y = m[3] * v.x + m[4] * v.y + m[5] * v.z;
    const float z = m[6] * v.x + m[7] * v.y + m[8] * v.z;
    return out.Set(x, y, z);
}
