// The drawing specification's constructor.
#include "core/sprites/TDrawSpec.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawSpec, ScalesAboutTheOriginThenMovesToThePosition)
{
    TDrawSpec spec(TVec2(10, 20), 0.5f, 2.0f, kDrawSpecOrigin);
    TVec2 corner = TVec2(3, -4) * spec.mMatrix;
    EXPECT_FLOAT_EQ(corner.x, 16.0f);
    EXPECT_FLOAT_EQ(corner.y, 12.0f);
    EXPECT_FLOAT_EQ(spec.mMatrix.m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(spec.mAlpha, 0.5f);
    EXPECT_EQ(spec.mFlags, unsigned(kDrawSpecOrigin));
}

TEST(DrawSpec, DefaultsDrawTheWholeImageUntintedInTheCurrentBlendMode)
{
    TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(spec.mColor.r, 1.0f);
    EXPECT_FLOAT_EQ(spec.mColor.g, 1.0f);
    EXPECT_FLOAT_EQ(spec.mColor.b, 1.0f);
    EXPECT_FLOAT_EQ(spec.mColor.a, 1.0f);
    EXPECT_FLOAT_EQ(spec.mOrigin.x, 0.0f);
    EXPECT_FLOAT_EQ(spec.mOrigin.y, 0.0f);
    EXPECT_EQ(spec.mSourceRect, TRect());
    EXPECT_EQ(spec.mBlendMode, -1);
    TVec2 same = TVec2(7, 9) * spec.mMatrix;
    EXPECT_FLOAT_EQ(same.x, 7.0f);
    EXPECT_FLOAT_EQ(same.y, 9.0f);
}

}  // namespace
