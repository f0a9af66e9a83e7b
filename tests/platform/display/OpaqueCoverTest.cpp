// Opaque covers: the largest opaque rectangle of a texture's part, and the
// pixels an upright quad fills from it (never one that samples a texel
// outside it).
#include "platform/display/OpaqueCover.h"

#include "platform/display/RenderStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The texture points into the pixels vector, so it is valid only while this object lives and the
// vector keeps its buffer. A copy's texture would still point at the first object's pixels. It
// starts out fully opaque.
struct Texels {
    std::vector<uint32_t> pixels;
    RasterTexture texture;
    Texels(int w, int h, PixelLayout layout = PixelLayout::kArgb8888) : pixels(size_t(w) * size_t(h), 0xFF000000u)
    {
        texture = {reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h, layout};
    }
    void SetAlpha(int x, int y, uint32_t alpha) { pixels[size_t(y) * size_t(texture.width) + size_t(x)] = alpha << 24; }
};

// Empty rectangles count as equal wherever they lie, so a result with no area need not have
// particular coordinates.
bool Same(const TRect& a, const TRect& b)
{
    return a == b || (a.Width() <= 0 && b.Width() <= 0) || (a.Height() <= 0 && b.Height() <= 0);
}

TEST(OpaqueCover, TheLargestOpaqueRectangleOfATexturesPart)
{
    Texels t(16, 12);
    // A transparent column at 5 and a translucent texel at (12, 2).
    for (int y = 0; y < 12; ++y)
        t.SetAlpha(5, y, 0);
    // Alpha 254 already spoils a texel. The best rectangle lies right of column 5 and below row 2,
    // 10 x 9 = 90 texels. Columns 6 to 11 at full height give 72 and columns 0 to 4 give 60.
    t.SetAlpha(12, 2, 0xFE);
    EXPECT_EQ(LargestOpaqueRect(t.texture, TRect(0, 0, 16, 12)), TRect(6, 3, 16, 12));
    EXPECT_EQ(LargestOpaqueRect(t.texture, TRect(0, 0, 5, 12)), TRect(0, 0, 5, 12));
    EXPECT_EQ(LargestOpaqueRect(t.texture, TRect(-4, -4, 4, 40)), TRect(0, 0, 4, 12)) << "held to the texture";
    EXPECT_TRUE(Same(LargestOpaqueRect(t.texture, TRect(5, 0, 6, 12)), TRect()));
    Texels plain(8, 8, PixelLayout::kXrgb8888);
    // The alpha byte is 0 here, but this layout has no alpha, so the byte must be ignored.
    plain.SetAlpha(3, 3, 0);
    EXPECT_EQ(LargestOpaqueRect(plain.texture, TRect(0, 0, 8, 8)), TRect(0, 0, 8, 8)) << "no alpha: opaque";
}

// Corners run clockwise from the top left. Texture coordinates are fractions of the texture, so
// passing u0 = 1 and u1 = 0 mirrors it across.
ScreenQuad Upright(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
}

TEST(OpaqueCover, PixelsCoveredReadOnlyOpaqueTexels)
{
    // The expected bounds are the opaque part's edges on the target, moved inwards by one texel's
    // width and one pixel, then rounded inwards. One to one from 9.5 to 109.5 this gives 11.5 and
    // 107.5, so 12 and 107. At twice the size a texel is 2 pixels wide, so 0 to 200 gives 3 and
    // 197. A quad 3 pixels high has nothing left. Turned quads and swapped axes give an empty
    // rectangle, which claims no pixel.
    struct Case {
        const char* name;
        ScreenQuad quad;
        TRect opaque;
        TRect covered;
    };
    const Case cases[] = {
        // 100 x 60 texels drawn one to one at (10, 20): a pixel and a texel spare at each side.
        {"whole, one to one", Upright(9.5f, 19.5f, 109.5f, 79.5f), TRect(0, 0, 100, 60), TRect(12, 22, 107, 77)},
        {"opaque inside", Upright(9.5f, 19.5f, 109.5f, 79.5f), TRect(10, 5, 90, 55), TRect(22, 27, 97, 72)},
        {"mirrored across", Upright(9.5f, 19.5f, 109.5f, 79.5f, 1, 0, 0, 1), TRect(10, 5, 90, 55), TRect(22, 27, 97, 72)},
        {"twice the size", Upright(0, 0, 200, 120), TRect(0, 0, 100, 60), TRect(3, 3, 197, 117)},
        {"nothing opaque", Upright(0, 0, 100, 60), TRect(), TRect()},
        {"too thin", Upright(0, 0, 100, 3), TRect(0, 0, 100, 60), TRect()},
        {"turned", {{{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, TRect(0, 0, 100, 60),
         TRect()},
        {"coordinates across the axes",
         {{{0, 0}, {100, 0}, {100, 60}, {0, 60}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, TRect(0, 0, 100, 60), TRect()},
        {"not finite", Upright(0, 0, INFINITY, 60), TRect(0, 0, 100, 60), TRect()},
    };
    for (const Case& c : cases) {
        const TRect got = CoveredPixels(c.quad, 100, 60, c.opaque);
        EXPECT_TRUE(Same(got, c.covered)) << c.name << ": " << got.left << "," << got.top << " - " << got.right << ","
                                          << got.bottom;
    }
}

TEST(OpaqueCover, StatesThatWriteOpaqueTexelsAsTheyAre)
{
    uint32_t texel = 0xFF000000u;
    // The base state writes an opaque texel unchanged: modulating alpha 255 by an opaque diffuse
    // keeps 255, so the blend takes the source once and the target not at all. Each case changes
    // one thing from here.
    RasterState base;
    base.texture = {reinterpret_cast<const uint8_t*>(&texel), 4, 1, 1, PixelLayout::kArgb8888};
    base.mips.count = 1;
    base.blend = true;
    base.srcBlend = kBlendSrcAlpha;
    base.destBlend = kBlendInvSrcAlpha;
    base.alphaOp = kOpModulate;
    base.alphaArg1 = kArgTexture;
    base.alphaArg2 = kArgDiffuse;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(RasterState&);
        bool diffuseOpaque;
        bool writes;
    };
    // What matters is the effect on a texel of alpha 255. Additive blending keeps some of the
    // target, a complement turns 255 into 0, and a depth test or "less than 255" can reject the
    // pixel. "Greater than 0" passes it, and with the texture alone the diffuse alpha plays no
    // part.
    const Case cases[] = {
        {"normal blend, modulated", [](RasterState&) {}, true, true},
        {"diffuse not opaque", [](RasterState&) {}, false, false},
        {"texture alone", [](RasterState& s) { s.alphaOp = kOpSelectArg1; }, false, true},
        {"no blend", [](RasterState& s) { s.blend = false; }, true, true},
        {"premultiplied", [](RasterState& s) { s.srcBlend = kBlendOne; }, true, true},
        {"additive", [](RasterState& s) { s.destBlend = kBlendOne; }, true, false},
        {"depth tested", [](RasterState& s) { s.depthTest = true; }, true, false},
        {"alpha test above 0", [](RasterState& s) { s.alphaTest = true, s.alphaFunc = kCompareGreater, s.alphaRef = 0; },
         true, true},
        {"alpha test below 255", [](RasterState& s) { s.alphaTest = true, s.alphaFunc = kCompareLess, s.alphaRef = 255; },
         true, false},
        {"complemented alpha", [](RasterState& s) { s.alphaArg1 = kArgTexture | kArgComplement; }, true, false},
        {"texture factor", [](RasterState& s) { s.alphaArg2 = kArgTextureFactor; }, true, false},
        {"mipmapped", [](RasterState& s) { s.mips.count = 2; }, true, false},
        {"untextured", [](RasterState& s) { s.texture.bits = nullptr; }, true, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's change out of the next.
        RasterState s = base;
        c.change(s);
        EXPECT_EQ(WritesOpaqueTexelsAsTheyAre(s, c.diffuseOpaque), c.writes) << c.name;
    }
}

}  // namespace
