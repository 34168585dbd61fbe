// Vectors and 2D transforms.
#include "engine/platform/render/Matrix3.h"

#include <gtest/gtest.h>

namespace {

// Checks the 3x3 transforms and the vector helpers with small hand-worked values. Matrices are
// compared element by element, and points are passed with a third component of 1 so that
// translation applies to them.
void ExpectMatrixEq(const Matrix3& a, const Matrix3& b) {
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(a.m[i], b.m[i]) << "m" << i;
}

TEST(Matrix3Test, RotateScaleTranslateWithoutTurnIsTheTranslation) {
    Matrix3 srt, t;
    srt.SetRotateScaleTranslate(0.0f, Vec3{1, 1, 1}, Vec3{160, 0, 1});
    t.SetTranslation(Vec3{160, 0, 0});
    ExpectMatrixEq(srt, t);
}

TEST(Matrix3Test, QuarterTurnTurnsTowardsNegativeY) {
    Matrix3 r;
    // The scale acts before the turn: (1, 0) grows to (2, 0) and lands on (0, -2), while (0, 1)
    // grows to (0, 3) and lands on (3, 0).
    r.SetRotateScaleTranslate(1.5707964f, Vec3{2, 3, 1}, Vec3{0, 0, 1});
    Vec3 p;
    r.Transform(p, Vec3{1, 0, 1});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -2.0f, 1e-6f);
    r.Transform(p, Vec3{0, 1, 1});
    EXPECT_NEAR(p.x, 3.0f, 1e-6f);
}

TEST(Matrix3Test, MultiplyAndTransformMayAliasTheirOperands) {
    Matrix3 a, b, expected;
    a.SetRotateScaleTranslate(0.5f, Vec3{2, 1, 1}, Vec3{10, 20, 1});
    b.SetRotateScaleTranslate(-1.2f, Vec3{1, 3, 1}, Vec3{-5, 7, 1});
    expected.Multiply(a, b);
    // The aliased products work on copies and are compared with one written to a separate matrix;
    // a Multiply that stored elements while still reading its operands would differ.
    Matrix3 intoA = a, intoB = b;
    intoA.Multiply(intoA, b);
    intoB.Multiply(a, intoB);
    ExpectMatrixEq(intoA, expected);
    ExpectMatrixEq(intoB, expected);

    Matrix3 t;
    t.SetTranslation(Vec3{5, -3, 0});
    Vec3 p{2, 4, 1};
    t.Transform(p, p);
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 1.0f);
    // With a third component of 0 the translation column is multiplied away.
    Vec3 d{2, 4, 0};
    t.Transform(d, d);
    EXPECT_EQ(d.x, 2.0f) << "a direction is not translated";
    EXPECT_EQ(d.y, 4.0f);
}

TEST(Matrix3Test, LocalTransformActsBeforeTheView) {
    Matrix3 view, local, both;
    view.SetTranslation(Vec3{100, 0, 0});
    local.SetScale(Vec3{2, 2, 1});
    // The right operand acts first: 3 * 2 + 100 = 106. Swapped operands would give (3 + 100) * 2 =
    // 206.
    both.Multiply(view, local);
    Vec3 p;
    both.Transform(p, Vec3{3, 4, 1});
    EXPECT_EQ(p.x, 106.0f);
    EXPECT_EQ(p.y, 8.0f);
}

TEST(Vec3Test, ComponentOperations) {
    Vec3 v{1, 5, 3};
    EXPECT_EQ(v.MaxComponent(), 5.0f);
    EXPECT_EQ((Vec3{1, 5, -3}.MinComponent()), -3.0f);
    Vec3 r;
    r.Add(Vec3{1, 2, 3}, Vec3{10, 20, 30});
    EXPECT_EQ(r.z, 33.0f);
    // The destination is also an operand: (11, 22, 33) becomes (22, 11, 33).
    r.Mul(r, Vec3{2, 0.5f, 1});
    EXPECT_EQ(r.x, 22.0f);
    EXPECT_EQ(r.y, 11.0f);
    r.Copy(r);
    EXPECT_EQ(r.z, 33.0f);
}

}  // namespace
