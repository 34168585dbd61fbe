// Vec3.h -- three floats: a 2D point (x, y, 1), a scale, or a colour.
//
// Every operation writes its result into *this and returns it.
#pragma once

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3& Set(float nx, float ny, float nz);
    Vec3& Copy(const Vec3& src);
    // Component-wise a + b.
    Vec3& Add(const Vec3& a, const Vec3& b);
    // Component-wise a times b.
    Vec3& Mul(const Vec3& a, const Vec3& b);
    float MaxComponent() const;
    float MinComponent() const;
};
