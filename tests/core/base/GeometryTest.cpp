/*
 * Pins down the conventions of the geometry and colour types with small numbers worked out by
 * hand. Points are row vectors that stand to the left of a matrix, so a translation lies in the
 * third row and the leftmost factor of a product acts first. Floating-point results are compared
 * with a tolerance where rounding may differ, and exactly where a value must be kept or reproduced
 * bit for bit.
 */
#include "core/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(Geometry, RectangleContainsUnionIntersect)
{
    TRect r(0, 0, 10, 10);
    // The left and top edges belong to the rectangle; the right and bottom edges do not.
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));

    TRect overlap;
    overlap.Intersect(TRect(0, 0, 10, 10), TRect(20, 20, 30, 30));
    // Without an overlap the result is turned inside out, not cleared: the larger left is max(0,
    // 20) = 20 and the smaller right is min(10, 30) = 10.
    EXPECT_EQ(overlap, TRect(20, 20, 10, 10));
    overlap.Intersect(TRect(0, 0, 10, 10), TRect(5, -5, 15, 5));
    EXPECT_EQ(overlap, TRect(5, 0, 10, 5));

    TRect both;
    both.Union(TRect(0, 0, 10, 10), TRect(20, -5, 30, 5));
    EXPECT_EQ(both, TRect(0, -5, 30, 10));
}

TEST(Geometry, VectorsNormalizeAndDot)
{
    TVec2 zero;
    // A zero vector has no direction; it keeps length 0 and does not turn into NaN.
    EXPECT_EQ(zero.Normalize().Length(), 0.0f);
    TVec2 v(3, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(Dot(TVec2(1, 2), TVec2(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(Dot(TVec3(TVec2(1, 2), 3), TVec3(1, 1, 1)), 6.0f);
    TVec2 w = 2.0f * TVec2(1, -1) - TVec2(1, 1);
    EXPECT_FLOAT_EQ(w.x, 1.0f);
    EXPECT_FLOAT_EQ(w.y, -3.0f);
}

TEST(Geometry, Mat3RotateAndScaleKeepTheTranslation)
{
    TMat3 m;
    m.Rotate(std::numbers::pi_v<float> / 2);
    TVec2 p = TVec2(1, 0) * m;
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 1.0f, 1e-6);

    TMat3 moved(1, 0, 0, 0, 1, 0, 7, 9, 1);
    moved.Rotate(0.3f);
    moved.Scale(2, 3);
    // Rotate and Scale act before the translation already in the matrix, as if multiplied from its
    // left. Multiplied from the right, they would turn and stretch (7, 9) as well.
    EXPECT_EQ(moved.m[2][0], 7.0f);
    EXPECT_EQ(moved.m[2][1], 9.0f);
    EXPECT_EQ(moved.m[0][2], 0.0f);

    TMat3 s;
    s.ScaleUniform(2);
    // The scale comes first, then the move: (1, 1) becomes (2, 2), then (7, 8).
    TVec2 q = TVec2(1, 1) * (s * TMat3(1, 0, 0, 0, 1, 0, 5, 6, 1));
    EXPECT_FLOAT_EQ(q.x, 7.0f);
    EXPECT_FLOAT_EQ(q.y, 8.0f);
}

TEST(Geometry, Mat3RotationRowsHoldTheDoublePrecisionSineAndCosine)
{
    for (float angle : {0.0f, 0.3f, 1.5707964f, -2.5f}) {
        TMat3 r = TMat3::Rotation(angle);
        // Computed in double and rounded to float once. The comparison below is exact, and a float
        // sine could differ in its last bit.
        float c = float(std::cos(double(angle))), s = float(std::sin(double(angle)));
        float rows[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(r.m[i][j], rows[i][j]) << angle << " " << i << "," << j;
    }
    // With y pointing down, a positive angle turns clockwise on the screen.
    TVec2 turned = TVec2(0, -1) * TMat3::Rotation(1.5707964f);
    EXPECT_NEAR(turned.x, 1.0f, 1e-6);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6);
}

TEST(Geometry, PerspectiveProjection)
{
    TMat4 m;
    m.SetPerspective(1, 101, std::numbers::pi_v<float> / 2, 0.75f, 1.0f, 0.5f);
    EXPECT_NEAR(m.At(0, 0), 0.75f, 1e-6);
    EXPECT_NEAR(m.At(1, 1), 1.0f, 1e-6);
    EXPECT_EQ(m.At(2, 0), -10000.0f);
    EXPECT_FLOAT_EQ(m.At(2, 1), 1.0f);
    // For a point on the z axis, depth becomes (1.01 * z - 1.01) / z, since At(2, 3) makes z the
    // divisor: 0 at the near distance 1, and 1 at the far distance 101.
    EXPECT_FLOAT_EQ(m.At(2, 2), 101.0f / 100.0f);
    EXPECT_EQ(m.At(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(m.At(3, 2), -101.0f / 100.0f);
    EXPECT_EQ(m.At(3, 3), 0.0f);

    m.SetPerspective(1, 101, 1.0f, 1.0f, 0.5f, -1.0f);
    EXPECT_FLOAT_EQ(m.At(2, 0), -1.0f);
    EXPECT_EQ(m.At(2, 1), -10000.0f);
}

TEST(Geometry, ColourPacking)
{
    // Fractions are cut off, not rounded: 0.5 * 255 = 127.5 gives 0x7F, and 0.999 * 255 = 254.7
    // gives 254. Alpha takes the top byte, followed by red, green and blue.
    EXPECT_EQ(uint32_t(TColor32(TColor(1.0f, 0.5f, 0.0f, 1.0f))), 0xFFFF7F00u);
    EXPECT_EQ(TColor32(TColor(0.999f, 0.0f, 0.0f, 0.0f)).GetR(), 254);
    TColor red(255, 0, 0, 255);
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.a, 1.0f);
    EXPECT_EQ(red.g, 0.0f);

    TColor32 c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(uint32_t(c), 0x44112233u);
    c.SetG(0xAB);
    EXPECT_EQ(uint32_t(c), 0x4411AB33u);
    EXPECT_EQ(c.GetA(), 0x44);
    EXPECT_EQ(uint32_t(TColor32(TColor(2.0f, -1.0f, 0.5f, 1.0f))), 0xFFFF007Fu);  // held at the ends
}
