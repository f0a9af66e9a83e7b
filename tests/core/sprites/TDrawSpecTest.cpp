// The drawing specification's constructor and how a child's spec combines
// with its parent's.
#include "core/sprites/TDrawSpec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(DrawSpec, ScalesAboutTheOriginThenMovesToThePosition)
{
    TDrawSpec spec(TVec2(10, 20), 0.5f, 2.0f, kDrawSpecOrigin);
    // The scale comes first: (3, -4) doubled is (6, -8), and moving by (10, 20) gives (16, 12).
    TVec2 corner = TVec2(3, -4) * spec.mMatrix;
    EXPECT_FLOAT_EQ(corner.x, 16.0f);
    EXPECT_FLOAT_EQ(corner.y, 12.0f);
    // The scale must leave this corner element at 1, since it carries the move through when
    // matrices are multiplied.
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
    // With -1 the spec has no blend mode of its own, and Concat then takes the parent's.
    EXPECT_EQ(spec.mBlendMode, -1);
    TVec2 same = TVec2(7, 9) * spec.mMatrix;
    EXPECT_FLOAT_EQ(same.x, 7.0f);
    EXPECT_FLOAT_EQ(same.y, 9.0f);
}

TEST(DrawSpec, ConcatAppliesTheChildsTransformThenTheParents)
{
    TDrawSpec parent(TVec2(100, 50), 1.0f, 2.0f, 0);
    TDrawSpec child(TVec2(10, 0), 1.0f, 1.0f, 0);
    // The turn applies before the child's move, so the position (10, 0) is not turned itself. In
    // the other order the point would go to (11, 0), then (0, 11), and end at (100, 72).
    child.mMatrix.Rotate(1.5707964f);
    // The child's own point (1, 0): turned to (0, 1), moved to (10, 1), then
    // doubled and moved by the parent to (120, 52).
    TVec2 point = TVec2(1, 0) * child.Concat(parent).mMatrix;
    // The angle is only a rounded quarter turn, so the results are compared with a tolerance.
    EXPECT_NEAR(point.x, 120.0f, 1e-4);
    EXPECT_NEAR(point.y, 52.0f, 1e-4);
    EXPECT_FLOAT_EQ(child.Concat(parent).mMatrix.m[2][2], 1.0f);
}

// Each group of three holds the child's value, the parent's value and the expected result. The
// text in "what" becomes part of the test's name.
struct ConcatCase {
    const char* what;
    float childAlpha, parentAlpha, alpha;
    unsigned childFlags, parentFlags, flags;
    int childBlend, parentBlend, blend;
};

class DrawSpecConcat : public ::testing::TestWithParam<ConcatCase> {};

TEST_P(DrawSpecConcat, CombinesAlphaMirroringAndBlendMode)
{
    const ConcatCase& c = GetParam();
    TDrawSpec child(TVec2(0, 0), c.childAlpha, 1.0f, c.childFlags);
    child.mBlendMode = c.childBlend;
    TDrawSpec parent(TVec2(0, 0), c.parentAlpha, 1.0f, c.parentFlags);
    parent.mBlendMode = c.parentBlend;
    // Alphas multiply, so 0.5 and 0.5 give 0.25. Mirror flags cancel when both specs set the same
    // one and add up when they differ. The child's blend mode wins unless it is -1.
    TDrawSpec result = child.Concat(parent);
    EXPECT_FLOAT_EQ(result.mAlpha, c.alpha);
    EXPECT_EQ(result.mFlags, c.flags);
    EXPECT_EQ(result.mBlendMode, c.blend);
}

// In the case "parent's own flags", the parent's source rectangle and origin flags are dropped and
// only its vertical flip joins the child's origin flag.
INSTANTIATE_TEST_SUITE_P(Cases, DrawSpecConcat,
                         ::testing::Values(
                             ConcatCase{"halves", 0.5f, 0.5f, 0.25f, 0, 0, 0, -1, -1, -1},
                             ConcatCase{"mirrored twice", 1, 1, 1, kDrawSpecHFlip, kDrawSpecHFlip, 0, -1, -1, -1},
                             ConcatCase{"mirrored by the parent", 1, 1, 1, kDrawSpecVFlip, kDrawSpecHFlip,
                                        kDrawSpecHFlip | kDrawSpecVFlip, -1, -1, -1},
                             // Source rectangle and origin belong to the one spec that carries them.
                             ConcatCase{"parent's own flags", 1, 1, 1, kDrawSpecOrigin,
                                        kDrawSpecSourceRect | kDrawSpecOrigin | kDrawSpecVFlip,
                                        kDrawSpecOrigin | kDrawSpecVFlip, -1, -1, -1},
                             ConcatCase{"parent's blend", 1, 0.2f, 0.2f, 0, 0, 0, -1, 2, 2},
                             ConcatCase{"child's blend wins", 1, 1, 1, 0, 0, 0, 1, 2, 1}),
                         [](const ::testing::TestParamInfo<ConcatCase>& info) {
                             std::string name = info.param.what;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "parent's blend" becomes "parent_s_blend". The texts must
                             // still differ after this replacement. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(DrawSpec, ConcatKeepsTheChildsColourOriginAndSourceRectangle)
{
    TDrawSpec child(TVec2(0, 0), 1.0f, 1.0f, kDrawSpecSourceRect);
    child.mOrigin = TVec2(3, 4);
    child.mSourceRect = TRect(1, 2, 3, 4);
    TDrawSpec parent(TVec2(0, 0), 1.0f, 1.0f, 0);
    // The parent differs from the child's default white in green and alpha, so a mixed-in colour
    // would show in the two components checked below.
    parent.mColor = TColor(1.0f, 0.0f, 0.0f, 0.5f);
    parent.mOrigin = TVec2(9, 9);
    parent.mSourceRect = TRect(5, 6, 7, 8);
    TDrawSpec result = child.Concat(parent);
    EXPECT_FLOAT_EQ(result.mColor.g, 1.0f);
    EXPECT_FLOAT_EQ(result.mColor.a, 1.0f);
    EXPECT_FLOAT_EQ(result.mOrigin.x, 3.0f);
    EXPECT_EQ(result.mSourceRect, TRect(1, 2, 3, 4));
}

}  // namespace
