// Vec3.cpp -- three-float vectors.
#include "engine/platform/render/Vec3.h"

// Component-wise arithmetic on three floats, where the operations that write a result go through
// Set.
Vec3& Vec3::Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

Vec3& Vec3::Copy(const Vec3& src) {
    if (&src != this) Set(src.x, src.y, src.z);
    return *this;
}

// The sums are computed before Set stores anything, so a or b may be *this.
Vec3& Vec3::Add(const Vec3& a, const Vec3& b) { return Set(a.x + b.x, a.y + b.y, a.z + b.z); }

Vec3& Vec3::Mul(const Vec3& a, const Vec3& b) { return Set(a.x * b.x, a.y * b.y, a.z * b.z); }

float Vec3::MaxComponent() const {
    float m = x > y ? x : y;
    return m > z ? m : z;
}

float Vec3::MinComponent() const {
    float m = x < y ? x : y;
    return m < z ? m : z;
}
