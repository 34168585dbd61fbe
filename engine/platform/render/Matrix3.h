// Matrix3.h -- 3x3 float matrices for 2D affine transforms.
//
// Row-major m[0..8] (m0 m1 m2 / m3 m4 m5 / m6 m7 m8); points are column vectors, so the
// translation is in m2 and m5. To draw a local transform L under a view V, form V times
// L: L acts first. Every operation writes its result into *this and returns it.
#pragma once

#include "engine/platform/render/Vec3.h"

struct Matrix3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    Matrix3& Copy(const Matrix3& src);
    Matrix3& SetIdentity();
    // Identity with m2 = t.x, m5 = t.y.
    Matrix3& SetTranslation(const Vec3& t);
    // Diagonal s.x, s.y, s.z.
    Matrix3& SetScale(const Vec3& s);
    // Rotation by `angle` radians (positive turns counter-clockwise on a y-down screen),
    // scale s and translation t: m0 = cos sx, m1 = sin sy, m3 = -sin sx, m4 = cos sy.
    Matrix3& SetRotateScaleTranslate(float angle, const Vec3& s, const Vec3& t);
    // *this := a times b; a or b may be *this.
    Matrix3& Multiply(const Matrix3& a, const Matrix3& b);
    // out := this times v as a column vector; out may be v. Returns out.
    Vec3& Transform(Vec3& out, const Vec3& v) const;
};
