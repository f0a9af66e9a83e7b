// Vertex sets and the quad filler.
#include "platform/renderer/TVertex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Input and output of one FillQuadVertices call. The corners run top left, top right, bottom
// right, bottom left, while uv holds just two opposite corners. Fill overwrites the corners with
// their transformed positions, so a second call on the same object would start from moved points.
struct QuadFill {
    TVertex out[4];
    TVec2 corners[4] = {TVec2(0, 0), TVec2(10, 0), TVec2(10, 20), TVec2(0, 20)};
    TVec2 uv[2] = {TVec2(0.25f, 0.5f), TVec2(0.75f, 1.0f)};

    void Fill(float alpha, const TColor& colour, const TMat3& matrix = TMat3(), TVec2 offset = TVec2())
    {
        FillQuadVertices(offset, out, corners, uv, matrix, alpha, colour);
    }
};

TEST(TVertex, IsTheDevicesThirtyTwoByteRecord)
{
    // The device reads the array as raw memory, so size and offsets must not shift: 16 bytes come
    // before the diffuse colour, and 8 more before u.
    EXPECT_EQ(sizeof(TVertex), 32u);
    EXPECT_EQ(offsetof(TVertex, diffuse), 16u);
    EXPECT_EQ(offsetof(TVertex, u), 24u);
}

TEST(FillQuadVertices, AlphaIsTruncatedAndClampedColoursWrap)
{
    struct Case {
        float alpha;
        TColor colour;
        uint32_t diffuse;
    };
    // Alpha is clamped to 0..1 and then truncated: 1.5 gives FF, -0.2 gives 00, and 0.5 x 255 =
    // 127.5 gives 7F. The colour channels are not clamped.
    const Case cases[] = {
        {1.5f, TColor(1.0f, 0.0f, 0.0f, 1.0f), 0xFFFF0000u},
        {-0.2f, TColor(0.0f, 1.0f, 0.0f, 1.0f), 0x0000FF00u},
        {0.5f, TColor(0.0f, 0.0f, 1.0f, 1.0f), 0x7F0000FFu},
        // 1.5 x 255 = 382.5: only the low 8 bits (126) count.
        {1.0f, TColor(1.5f, 0.5f, 0.2f, 1.0f), 0xFF7E7F33u},
    };
    for (const Case& c : cases) {
        QuadFill q;
        q.Fill(c.alpha, c.colour);
        for (const TVertex& v : q.out) {
            EXPECT_EQ(v.diffuse, c.diffuse) << c.alpha;
            EXPECT_EQ(v.specular, 0xFF000000u);
            EXPECT_EQ(v.z, 0.1f);
            EXPECT_EQ(v.rhw, 0.5f);
        }
    }
}

TEST(FillQuadVertices, CornersAreTransformedInPlaceAndOffsetInTheVertices)
{
    QuadFill q;
    TMat3 matrix;
    matrix.Scale(2, 3);
    // The third row holds the translation. Written after Scale, it stays unscaled: corner (10, 20)
    // becomes (2 x 10 + 100, 3 x 20 + 50) = (120, 110), and the offset then puts its vertex at
    // (115, 117).
    matrix.m[2][0] = 100;
    matrix.m[2][1] = 50;
    q.Fill(1, TColor(1.0f, 1.0f, 1.0f, 1.0f), matrix, TVec2(-5, 7));
    const float x[4] = {100, 120, 120, 100}, y[4] = {50, 50, 110, 110};
    const float u[4] = {0.25f, 0.75f, 0.75f, 0.25f}, v[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.corners[i].x, x[i]);
        EXPECT_EQ(q.corners[i].y, y[i]);
        EXPECT_EQ(q.out[i].x, x[i] - 5);
        EXPECT_EQ(q.out[i].y, y[i] + 7);
        EXPECT_EQ(q.out[i].u, u[i]);
        EXPECT_EQ(q.out[i].v, v[i]);
    }
}

TEST(TVertexSet, KindsAndCountsAndTheArrayOutlivesTheSet)
{
    TVertex vertices[3];
    vertices[1].x = 42;
    {
        TVertexSet set(vertices, 3);
        EXPECT_EQ(set.GetKind(), 2);
        set.SetCount(2);
        EXPECT_EQ(set.GetCount(), 2);
        EXPECT_EQ(set.GetVertices(), vertices);
        // The caller owns the set that MakeKind3 returns, but not the vertices behind it.
        std::unique_ptr<TVertexSet> screen(TVertexSet::MakeKind3(vertices, 3));
        EXPECT_EQ(screen->GetKind(), 3);
    }
    EXPECT_EQ(vertices[1].x, 42);
}

}  // namespace
