// Pixel-exact drawing on small targets: blend modes, the fill rule, clipping
// and viewports, indexed draws, texel mapping, addressing, depth, culling,
// and identical pictures from the fast and general paths and any thread count.
#include "platform/display/DisplayRig.h"

#include "core/base/Geometry.h"
#include "platform/display/TextureUtil.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr uint32_t kBackground = 0xFFC86432;   // a 255, r 200, g 100, b 50
constexpr uint32_t kTexel = 0x80FF0064;        // a 128, r 255, g 0, b 100

// In the normal mode red is 255 x 128/255 + 200 x 127/255, about 227.6, so 0xE4. Alpha is blended
// in the same way: 64.3 + 127 gives 0xBF. Additive red would be 328 and stops at 255. The
// subtractive mode keeps blue 50 x 155/255, about 30, so 0x1E.
struct BlendCase {
    const char* name;
    bool on;
    uint32_t src, dest;
    uint32_t expected;
};

// The engine's five blend modes over the background, with the texel modulated by white.
const BlendCase kBlendCases[] = {
    {"normal", true, kBlendSrcAlpha, kBlendInvSrcAlpha, 0xBFE4324B},
    {"opaque", false, kBlendOne, kBlendZero, 0x80FF0064},
    {"additive", true, kBlendSrcAlpha, kBlendOne, 0xFFFF6464},
    {"subtractive", true, kBlendZero, kBlendInvSrcColor, 0x7F00641E},
    {"multiplicative", true, kBlendZero, kBlendSrcColor, 0x80C80014},
};

TEST(Raster, EachBlendModeGivesItsPixelOnBothPaths)
{
    for (bool general : {false, true}) {
        for (const BlendCase& c : kBlendCases) {
            DisplayRig rig;
            rig.device->SetForceGeneralPath(general);
            // With a single texel every sample reads the same colour, so the result depends on the
            // blend and not on the mapping.
            rig.device->SetTexture(0, rig.MakeTexture(1, 1, {kTexel}));
            rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
            rig.SetBlend(c.on, c.src, c.dest);
            rig.Fill(kBackground);
            // Pixel centres are whole numbers, so edges at -0.5 and 15.5 cover pixels 0 to 15
            // exactly. The check at (15, 15) makes sure that the last row and column are drawn.
            rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF));
            EXPECT_EQ(rig.Pixel(3, 7), c.expected) << c.name << (general ? " general" : " fast");
            EXPECT_EQ(rig.Pixel(15, 15), c.expected) << c.name;
        }
    }
}

TEST(Raster, StageArgumentsAndModifiers)
{
    // Modulating blue gives 100 x 96/255, about 37.6, so 0x26, and doubling before rounding gives
    // 75, 0x4B, not twice 0x26. Sums stop at 255 and differences at 0: green 0 - 0x40 stays 0. A
    // disabled first stage hands on the diffuse colour.
    struct Case {
        uint32_t op, arg1, arg2, rgb;
    };
    // Texel a 0x80 r 0xFF g 0x00 b 0x64; diffuse a 0xFF r 0x20 g 0x40 b 0x60; factor opaque white.
    const Case cases[] = {
        {kOpSelectArg1, kArgTexture | kArgAlphaReplicate, kArgCurrent, 0x808080},
        {kOpSelectArg1, kArgDiffuse | kArgAlphaReplicate, kArgCurrent, 0xFFFFFF},
        {kOpSelectArg1, kArgTextureFactor, kArgCurrent, 0xFFFFFF},
        {kOpModulate, kArgTexture | kArgAlphaReplicate, kArgDiffuse | kArgAlphaReplicate, 0x808080},
        {kOpSelectArg2, kArgTexture, kArgTexture | kArgComplement, 0x00FF9B},
        {kOpModulate, kArgTexture, kArgDiffuse, 0x200026},
        {kOpModulate2x, kArgTexture, kArgDiffuse, 0x40004B},
        {kOpAdd, kArgTexture, kArgDiffuse, 0xFF40C4},
        {kOpSubtract, kArgTexture, kArgDiffuse, 0xDF0004},
        {kOpDisable, kArgTexture, kArgDiffuse, 0x204060},
    };
    for (bool general : {false, true})
        for (const Case& c : cases) {
            DisplayRig rig;
            rig.device->SetForceGeneralPath(general);
            rig.device->SetTexture(0, rig.MakeTexture(1, 1, {0x80FF0064}));
            rig.device->SetRenderState(RenderState::kTextureFactor, 0xFFFFFFFF);
            // Alpha comes from the opaque white factor in each case, so the expected alpha is 0xFF
            // whatever the colour operation does.
            rig.SetStage(c.op, c.arg1, c.arg2, kOpSelectArg1, kArgTextureFactor, kArgCurrent);
            rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF204060));
            EXPECT_EQ(rig.Pixel(1, 1), 0xFF000000u | c.rgb) << c.op << " " << c.arg1 << " " << c.arg2;
        }
}

// The fill quad's state: texture times diffuse with no texture set is the
// diffuse colour, opaque whatever the blend (the texture reads as opaque white).
TEST(Raster, WithoutATextureTheTextureArgumentIsOpaqueWhite)
{
    for (bool general : {false, true}) {
        DisplayRig rig;
        rig.device->SetForceGeneralPath(general);
        // The null texture is set explicitly while both stage operations still name the texture
        // argument. Reading it as black or transparent would show at once.
        rig.device->SetTexture(0, nullptr);
        rig.SetStage(kOpModulate, kArgTexture, kArgCurrent, kOpModulate, kArgTexture, kArgCurrent);
        rig.SetBlend(true, kBlendSrcAlpha, kBlendInvSrcAlpha);
        // The white background makes a wrong alpha visible: with a source alpha below 255, the
        // dark quad would come out lighter.
        rig.Fill(0xFFFFFFFF);
        rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF102030));
        EXPECT_EQ(rig.Pixel(2, 2), 0xFF102030u) << general;
    }
}

TEST(Raster, SpecularAddsAndFlatShadingTakesTheFirstVertex)
{
    DisplayRig rig;
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    rig.device->SetRenderState(RenderState::kSpecularEnable, 1);
    // The specular colour is added after the stage: red 0x20 + 0xF0 passes 255, while green
    // becomes 0x40 + 0x10 and blue 0x60 + 0x10. Its alpha is 0, so the pixel's alpha stays 0xFF.
    auto quad = DisplayRig::Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF204060);
    for (auto& v : quad)
        v.specular = 0x00F01010;
    rig.Draw(kTriangleFan, quad);
    EXPECT_EQ(rig.Pixel(1, 1), 0xFFFF5070u);   // red saturates

    // Specular is switched off again so that the flat triangle shows its vertex colour alone.
    rig.device->SetRenderState(RenderState::kSpecularEnable, 0);
    rig.device->SetRenderState(RenderState::kShadeMode, kShadeFlat);
    std::vector<TestVertex> triangle{{-0.5f, -0.5f, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                                     {7.5f, -0.5f, 0.5f, 1, 0xFF00FF00, 0, 0, 0},
                                     {-0.5f, 7.5f, 0.5f, 1, 0xFFFF0000, 0, 0, 0}};
    rig.Draw(kTriangleList, triangle);
    // The three pixels lie towards different corners, so blending or taking another corner's
    // colour would change at least one of them.
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(rig.Pixel(5, 1), 0xFF0000FFu);
    EXPECT_EQ(rig.Pixel(1, 5), 0xFF0000FFu);
}

// Normal vertices through a perspective projection, lit by the ambient light
// alone, with one corner behind the eye: clipped at the near plane.
TEST(Raster, LitPerspectiveGeometryIsClippedAtTheNearPlane)
{
    DisplayRig rig(32, 32);
    TMat4 projection;
    projection.SetPerspective(0.1f, 100.0f, 1.5707963f, 1.0f, 0.0f, 0.0f);
    rig.device->SetTransform(TransformKind::kProjection, projection);
    rig.device->SetRenderState(RenderState::kLighting, 1);
    rig.device->SetRenderState(RenderState::kAmbient, 0xFFFFFFFF);
    RenderMaterial material;
    material.diffuse = {1, 1, 1, 1};
    // White ambient light times 0.5 is 127.5, stored as 0x80. No light is set up, so the diffuse
    // part adds nothing and the whole shape has one colour.
    material.ambient = {0.5f, 0.5f, 0.5f, 1};
    rig.device->SetMaterial(material);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    // A background of 0 lets the last check tell shape from background: anything neither 0 nor the
    // grey is a wrong colour, such as one made up at a clipped corner.
    rig.Fill(0);
    // {x, y, z, nx, ny, nz, u, v} as floats.
    std::vector<TestVertex> v{{-1, -1, 2, 0, 0, 0, 0, 0}, {1, -1, 2, 0, 0, 0, 0, 0},
                              {1, 1, 2, 0, 0, 0, 0, 0},   {-1, 1, -5, 0, 0, 0, 0, 0}};
    // TestVertex serves as raw storage for a format of eight floats. The normal's y and z fall on
    // the two integer colour fields, so their bits are copied in. A plain assignment would convert
    // -1 to an integer instead. The normal becomes (0, 0, -1).
    for (auto& p : v) {
        float zero = 0, minusOne = -1;
        std::memcpy(&p.diffuse, &zero, 4);
        std::memcpy(&p.specular, &minusOne, 4);
    }
    ASSERT_EQ(rig.Draw(kTriangleFan, v, kVertexNormal), kDisplayOk);
    EXPECT_EQ(rig.Pixel(22, 20), 0xFF808080u);   // inside the unclipped triangle
    auto pixels = rig.Pixels();
    // Guards against a clipper that drops too much: one lit pixel would satisfy the check above.
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFF808080u), 100);
    EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0 && p != 0xFF808080u; }), 0);
}

TEST(Raster, AlphaTestDropsTransparentTexels)
{
    DisplayRig rig;
    rig.device->SetTexture(0, rig.MakeTexture(2, 1, {0x00FFFFFF, 0xFF00FF00}));
    rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
    // Blending is off, so a transparent texel that passed the test would overwrite the background.
    // Only the alpha test can keep it.
    rig.SetBlend(false, kBlendOne, kBlendZero);
    rig.device->SetRenderState(RenderState::kAlphaTestEnable, 1);
    rig.device->SetRenderState(RenderState::kAlphaRef, 1);
    rig.device->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
    rig.Fill(kBackground);
    // Two texels on two pixels: pixel 0 reads alpha 0, which fails "at least 1", and pixel 1 reads
    // alpha 255, which passes.
    rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFF));
    EXPECT_EQ(rig.Pixel(0, 0), kBackground);
    EXPECT_EQ(rig.Pixel(1, 0), 0xFF00FF00u);
}

// Constant colour 1 added (ONE, ONE on the general path; SRCALPHA, ONE with
// opaque colours on the fast path): a pixel drawn twice reads 2.
void PrepareCoverage(DisplayRig& rig, bool fast = false)
{
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    // With source alpha 255 the SRCALPHA factor is one, so both variants add the colour as it is.
    // A caller that asks for the fast one must therefore draw with alpha 0xFF.
    rig.SetBlend(true, fast ? kBlendSrcAlpha : kBlendOne, kBlendOne);
    rig.Fill(0);
}

struct RectCase {
    float x0, y0, x1, y1;
    int left, top, right, bottom;   // covered pixels, right and bottom exclusive
};

// A pixel is in when left <= x < right, and likewise for y. From 0.5 to 2.5 that is pixels 1 and
// 2, and from 0.4 to 2.6 the same two. From 2.0 to 2.9 it is pixel 2 alone, since its centre lies
// on the left edge.
TEST(Raster, TopLeftRuleOnRectangles)
{
    const RectCase cases[] = {
        {1.0f, 1.0f, 3.0f, 3.0f, 1, 1, 3, 3},       // centres on the left/top edges are in, right/bottom out
        {0.5f, 0.5f, 2.5f, 2.5f, 1, 1, 3, 3},
        {0.4f, 0.6f, 2.6f, 2.4f, 1, 1, 3, 3},
        {-0.5f, -0.5f, 15.5f, 15.5f, 0, 0, 16, 16},
        {2.0f, 2.0f, 2.9f, 2.9f, 2, 2, 3, 3},
        {2.1f, 2.1f, 2.9f, 2.9f, 0, 0, 0, 0},       // no centre inside
    };
    for (bool fast : {false, true}) {
        for (const RectCase& c : cases) {
            DisplayRig rig;
            PrepareCoverage(rig, fast);
            // The fast path's colour has alpha 0xFF and the other has 0x01, so the check below
            // masks alpha and compares the colour channels only.
            uint32_t colour = fast ? 0xFF010101 : 0x01010101;
            rig.Draw(kTriangleFan, DisplayRig::Quad(c.x0, c.y0, c.x1, c.y1, colour));
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    bool in = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                    ASSERT_EQ(rig.Pixel(x, y) & 0xFFFFFF, in ? 0x010101u : 0u)
                        << c.x0 << "," << c.y0 << " at " << x << "," << y << (fast ? " fast" : "");
                }
        }
    }
}

TEST(Raster, SharedEdgesDrawEachPixelOnce)
{
    DisplayRig rig(32, 32);
    PrepareCoverage(rig);
    // A jittered 6x6 grid of cells, two triangles each, over the whole target.
    auto point = [](int i, int j) {
        float jitter = float((i * 7 + j * 13) % 5) * 0.37f - 0.7f;
        bool edge = i == 0 || j == 0 || i == 6 || j == 6;
        return TVec2(-0.5f + i * 32.0f / 6 + (edge ? 0 : jitter), -0.5f + j * 32.0f / 6 + (edge ? 0 : -jitter));
    };
    std::vector<TestVertex> list;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            TVec2 p[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
            // The two triangles of a cell share the diagonal from corner 0 to corner 2, so edges
            // inside a cell are tested along with those between cells.
            for (int k : {0, 1, 2, 0, 2, 3})
                list.push_back({p[k].x, p[k].y, 0.5f, 1, 0x01010101, 0, 0, 0});
        }
    rig.Draw(kTriangleList, list);
    // A gap would leave 0 and an overlap 0x02020202, so one comparison finds both.
    for (uint32_t p : rig.Pixels())
        ASSERT_EQ(p, 0x01010101u);
}

TEST(Raster, FanAroundACentreHasNoGapsOrOverlaps)
{
    DisplayRig rig(32, 32);
    PrepareCoverage(rig);
    // The centre lies off the pixel grid, so the 24 spokes cross pixels at uneven places.
    std::vector<TestVertex> fan{{15.3f, 15.7f, 0.5f, 1, 0x01010101, 0, 0, 0}};
    for (int i = 0; i <= 24; ++i) {
        float a = float(i) * 6.2831853f / 24;
        fan.push_back({15.3f + 14 * std::cos(a), 15.7f + 14 * std::sin(a), 0.5f, 1, 0x01010101, 0, 0, 0});
    }
    // In floats the cosine and sine of a full turn differ slightly from those of 0. Without the
    // copy the last edge would not meet the first, and a pixel there could be missed or drawn
    // twice.
    fan.back().x = fan[1].x;   // close the ring exactly
    fan.back().y = fan[1].y;
    rig.Draw(kTriangleFan, fan);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t p = rig.Pixel(x, y);
            ASSERT_LE(p, 0x01010101u) << x << "," << y;
            // The ring is a polygon of 24 sides whose edges come as near as 14 x cos(7.5 degrees),
            // about 13.9, to the centre. Pixels within 13 are therefore inside for certain, while
            // those near the rim are only checked for overlaps.
            if (std::hypot(x - 15.3f, y - 15.7f) < 13.0f)
                ASSERT_EQ(p, 0x01010101u) << x << "," << y;
        }
}

// The engine's 2D projection for a viewport of w x h with the pixel-centre offset o.
TMat4 Projection2d(float w, float h, float o)
{
    // A vertex at x lands at x - o in the viewport. With w = 8 and o = 0.5, x = 1 gives 2/8 - 9/8
    // = -0.875, which is 0.5 from the viewport's left: the left edge of pixel 1. Since t - b is
    // negative, y runs downwards. The translation sits in row 3, for row vectors.
    float l = o, r = w + o, t = o, b = h + o;
    TMat4 m;
    m.At(0, 0) = 2 / (r - l);
    m.At(1, 1) = 2 / (t - b);
    m.At(2, 2) = 1;
    m.At(3, 0) = -(l + r) / (r - l);
    m.At(3, 1) = -(t + b) / (t - b);
    m.At(3, 3) = 1;
    return m;
}

TEST(Raster, ViewportPlacesAndClipsTwoDimensionalDrawing)
{
    DisplayRig rig;
    PrepareCoverage(rig);
    // Columns 4 to 11 and rows 5 to 10 of the target. Unlike screen vertices, the coloured ones go
    // through the projection and are placed relative to this corner.
    rig.device->SetViewport({4, 5, 8, 6, 0, 1});
    rig.device->SetTransform(TransformKind::kProjection, Projection2d(8, 6, 0.5f));
    rig.Draw(kTriangleFan, DisplayRig::Quad(-20, -20, 40, 40, 0x01010101), kVertexColoured);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(rig.Pixel(x, y), (x >= 4 && x < 12 && y >= 5 && y < 11) ? 0x01010101u : 0u) << x << "," << y;

    // A vertex at viewport pixel (1, 2) lands on target pixel (5, 7).
    rig.Fill(0);
    // With the offset of one half the quad covers 4.5 to 5.5 across and 6.5 to 7.5 down, so it
    // holds exactly one pixel centre.
    rig.Draw(kTriangleFan, DisplayRig::Quad(1, 2, 2, 3, 0x01010101), kVertexColoured);
    EXPECT_EQ(rig.Pixel(5, 7), 0x01010101u);
    auto pixels = rig.Pixels();
    // Counts the pixels that are not 0: the quad must light this pixel and no other.
    EXPECT_EQ(pixels.size() - size_t(std::count(pixels.begin(), pixels.end(), 0u)), 1u);
}

TEST(Raster, GeometryFarOutsideTheTargetIsClipped)
{
    DisplayRig rig;
    PrepareCoverage(rig);
    // The bottom edge at 2.5 must keep its place although the other edges are ten million pixels
    // away: rows 0 to 2 are filled and row 3 is not. The second quad lies wholly below the target
    // and adds nothing.
    rig.Draw(kTriangleFan, DisplayRig::Quad(-1e7f, -1e7f, 1e7f, 2.5f, 0x01010101));
    rig.Draw(kTriangleFan, DisplayRig::Quad(-100.0f, 40.0f, 100.0f, 90.0f, 0x01010101));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(rig.Pixel(x, y), y < 3 ? 0x01010101u : 0u) << x << "," << y;
}

TEST(Raster, IndexedDrawsEqualTheirExpansion)
{
    // No edge is level or upright and each corner has its own colour, so vertices taken in the
    // wrong order change the picture.
    std::vector<TestVertex> v{{0.2f, 0.3f, 0.5f, 1, 0xFF102030, 0, 0, 0},
                              {14.8f, 1.1f, 0.5f, 1, 0xFF80F020, 0, 1, 0},
                              {15.2f, 14.6f, 0.5f, 1, 0xFF2040FF, 0, 1, 1},
                              {0.7f, 15.4f, 0.5f, 1, 0xFFFF0000, 0, 0, 1}};
    struct Case {
        int type;
        std::vector<uint16_t> indices;
    };
    const Case cases[] = {{kTriangleList, {0, 1, 2, 0, 2, 3}}, {kTriangleStrip, {1, 2, 0, 3}}, {kTriangleFan, {3, 0, 1, 2}}};
    for (const Case& c : cases) {
        DisplayRig indexed, plain;
        indexed.device->BeginScene();
        EXPECT_EQ(indexed.device->DrawIndexedPrimitive(c.type, kVertexScreen, v.data(), 4, c.indices.data(),
                                                       int(c.indices.size()), 0),
                  kDisplayOk);
        indexed.device->EndScene();
        std::vector<TestVertex> expanded;
        // Only the vertices are expanded. Strip and fan keep their type and order, so both draws
        // form the same triangles.
        for (uint16_t i : c.indices)
            expanded.push_back(v[i]);
        plain.Draw(c.type, expanded);
        auto pixels = plain.Pixels();
        EXPECT_EQ(indexed.Pixels(), pixels) << c.type;
        // Two blank pictures would also be equal, so more than three quarters of the 256 pixels
        // must be lit.
        EXPECT_LT(std::count(pixels.begin(), pixels.end(), 0u), 64) << c.type;
    }
}

TEST(Raster, IndexOutsideTheVerticesIsRefused)
{
    DisplayRig rig;
    auto quad = DisplayRig::Quad(0, 0, 4, 4, 0xFFFFFFFF);
    uint16_t indices[] = {0, 1, 9};
    rig.device->BeginScene();
    // Index 9 points past the four vertices. The draw is refused with an error even though its
    // other two indices are valid.
    EXPECT_EQ(rig.device->DrawIndexedPrimitive(kTriangleList, kVertexScreen, quad.data(), 4, indices, 3, 0), kErrInvalidArg);
}

// The calibration the engine runs: a 16x16 probe with black corner texels,
// drawn 1:1 through the 2D projection with offset 0.5, puts the black texels
// exactly on pixels (0, 0) and (15, 15), with point and with linear filtering.
TEST(Raster, PixelCentreOffsetOneHalfMapsTexelsOntoPixels)
{
    for (uint32_t filter : {kFilterPoint, kFilterLinear}) {
        DisplayRig rig(32, 16);
        std::vector<uint32_t> probe(256, 0xFFFFFFFF);
        // Element 255 is row 15, column 15. Black in two opposite corners shows a shift in either
        // direction.
        probe[0] = probe[255] = 0xFF000000;
        rig.device->SetTexture(0, rig.MakeTexture(16, 16, probe, PixelLayout::kXrgb8888));
        rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
        // With exact alignment a linear sample falls on a texel's centre and its neighbours have
        // weight 0. A shift of half a pixel would mix white into the black corners, which point
        // sampling alone might not show.
        rig.device->SetTextureStageState(0, StageState::kMagFilter, filter);
        // Clamping keeps the filter from reaching round to the opposite edge when it samples at
        // the texture's border.
        rig.device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
        rig.device->SetTextureStageState(0, StageState::kAddressV, kAddressClamp);
        rig.device->SetTransform(TransformKind::kProjection, Projection2d(32, 16, 0.5f));
        rig.Fill(0xFF808080);
        rig.Draw(kTriangleFan, DisplayRig::Quad(0, 0, 16, 16, 0xFFFFFFFF), kVertexColoured);
        EXPECT_EQ(rig.Pixel(0, 0) & 0xFFFFFF, 0u) << filter;
        EXPECT_EQ(rig.Pixel(15, 15) & 0xFFFFFF, 0u) << filter;
        EXPECT_EQ(rig.Pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu) << filter;
        EXPECT_EQ(rig.Pixel(14, 15) & 0xFFFFFF, 0xFFFFFFu) << filter;
        // Pixel 16 is the first right of the quad and must still show the grey fill.
        EXPECT_EQ(rig.Pixel(16, 0) & 0xFFFFFF, 0x808080u) << filter;
    }
}

TEST(Raster, AddressModesRepeatMirrorOrClamp)
{
    struct Case {
        uint32_t mode;
        uint32_t expected[12];
    };
    // u from -1 to 2 over 12 pixels on a 4-texel row: texels 0..3 are 1..4.
    const Case cases[] = {
        {kAddressWrap, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}},
        {kAddressMirror, {4, 3, 2, 1, 1, 2, 3, 4, 4, 3, 2, 1}},
        {kAddressClamp, {1, 1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        DisplayRig rig;
        rig.device->SetTexture(0, rig.MakeTexture(4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}));
        rig.SetStage(kOpSelectArg1, kArgTexture, kArgDiffuse, kOpSelectArg1, kArgTexture, kArgDiffuse);
        rig.device->SetTextureStageState(0, StageState::kAddressU, c.mode);
        auto quad = DisplayRig::Quad(-0.5f, -0.5f, 11.5f, 0.5f, 0xFFFFFFFF);
        // Three widths of the texture over 12 pixels make one texel per pixel. Pixel 0 samples u =
        // -0.875, which is texel -4: wrapped it is texel 0, mirrored texel 3, clamped texel 0.
        // Corners 0 and 3 are the left side, 1 and 2 the right.
        quad[0].u = quad[3].u = -1;
        quad[1].u = quad[2].u = 2;
        rig.Draw(kTriangleFan, quad);
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(rig.Pixel(x, 0), 0xFF000000u | c.expected[x]) << c.mode << " at " << x;
    }
}

// A shape that shrinks a mipmapped texture samples the level nearest to one texel per pixel.
TEST(Raster, MinifiedShapesSampleTheNearestMipLevel)
{
    struct Case {
        uint32_t mipFilter;
        float size;          // pixels the 8x8 texture is drawn on
        uint32_t expected;
    };
    // The level is log2 of texels per pixel, rounded. On 6 pixels, 8/6 gives 0.4, so level 0, and
    // on 3 pixels, 8/3 gives 1.4, so level 1. The linear mip filter also gives one level's pure
    // colour, not a mix of two, and with no mip filter level 0 is used at any size.
    const Case cases[] = {{kFilterPoint, 8, 0xFFFF0000}, {kFilterPoint, 6, 0xFFFF0000}, {kFilterPoint, 4, 0xFF00FF00},
                          {kFilterLinear, 3, 0xFF00FF00}, {kFilterPoint, 2, 0xFF0000FF}, {kFilterPoint, 1, 0xFFFFFFFF},
                          {kFilterNone, 2, 0xFFFF0000}};
    for (bool general : {false, true})
        for (const Case& c : cases) {
            DisplayRig rig;
            rig.device->SetForceGeneralPath(general);
            SurfaceRequest request;
            request.caps = kSurfaceTexture;
            request.width = request.height = 8;
            request.format = FormatOf(PixelLayout::kArgb8888);
            // A count of 0 asks for the full chain, 8, 4, 2 and 1 texels wide, which the check on
            // MipLevels confirms.
            request.mipLevels = 0;
            std::shared_ptr<DisplaySurface> texture;
            ASSERT_EQ(rig.driver->CreateSurface(request, texture), kDisplayOk);
            ASSERT_EQ(texture->MipLevels(), 4);
            const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
            for (int level = 0; level < 4; ++level) {
                // Each level has a quarter of the texels of the one before: 64, 16, 4 and 1. A
                // colour of its own for each level lets the pixel tell which one was sampled.
                std::vector<uint32_t> pixels(size_t(64 >> (2 * level)), colours[level]);
                ASSERT_EQ(TextureUtil::LoadTextureFromMemory(*texture, level, pixels.data(), 0, nullptr, kLoadFilterPoint),
                          kDisplayOk);
            }
            rig.device->SetTexture(0, texture);
            rig.SetStage(kOpSelectArg1, kArgTexture, kArgDiffuse, kOpSelectArg1, kArgTexture, kArgDiffuse);
            rig.device->SetTextureStageState(0, StageState::kMipFilter, c.mipFilter);
            rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, c.size - 0.5f, c.size - 0.5f, 0xFFFFFFFF));
            EXPECT_EQ(rig.Pixel(0, 0), c.expected) << c.size << " " << c.mipFilter << (general ? " general" : "");
        }
}

TEST(Raster, LinearFilterBlendsNeighbouringTexels)
{
    DisplayRig rig;
    rig.device->SetTexture(0, rig.MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF}));
    rig.SetStage(kOpSelectArg1, kArgTexture, kArgDiffuse, kOpSelectArg1, kArgTexture, kArgDiffuse);
    rig.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    // Pixel 0 samples left of the first texel's centre at 0.5. Clamping repeats the black texel
    // there, while wrapping would mix in a quarter of the white one.
    rig.device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
    // Four pixels over two texels: sampling points 0.25, 0.75, 1.25, 1.75 texels.
    rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 3.5f, 0.5f, 0xFFFFFFFF));
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(rig.Pixel(1, 0), 0xFF404040u);   // 255 x 0.25 rounded
    EXPECT_EQ(rig.Pixel(2, 0), 0xFFBFBFBFu);   // 255 x 0.75 rounded
    EXPECT_EQ(rig.Pixel(3, 0), 0xFFFFFFFFu);
}

TEST(Raster, GouraudInterpolatesVertexColours)
{
    DisplayRig rig;
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    auto quad = DisplayRig::Quad(-0.5f, -0.5f, 15.5f, 0.5f, 0);
    // Black lies at -0.5 and full blue at 15.5, so no pixel centre has a corner's exact colour.
    // Pixel 3 gets 255 x 3.5/16, about 55.8, so 56.
    quad[0].diffuse = quad[3].diffuse = 0xFF000000;
    quad[1].diffuse = quad[2].diffuse = 0xFF0000FF;
    rig.Draw(kTriangleFan, quad);
    for (int x = 0; x < 16; ++x)   // blue = 255 * (x + 0.5) / 16, rounded
        EXPECT_EQ(rig.Pixel(x, 0), 0xFF000000u | uint32_t(std::floor(255.0 * (x + 0.5) / 16 + 0.5))) << x;
}

TEST(Raster, DepthBufferKeepsTheNearerSurface)
{
    DisplayRig rig;
    // The rig has no depth buffer until one is attached, and the depth test and the depth clear
    // below need it.
    rig.AttachDepth();
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    rig.device->SetRenderState(RenderState::kZEnable, 1);
    // Depth is cleared to 1, the far end, so the first shape drawn at a pixel passes the test.
    rig.device->Clear(kClearTarget | kClearDepth, 0, 1.0f);
    auto near = DisplayRig::Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFF0000);
    auto far = DisplayRig::Quad(3.5f, 3.5f, 11.5f, 11.5f, 0xFF0000FF);
    for (auto& v : near)
        v.z = 0.25f;
    for (auto& v : far)
        v.z = 0.75f;
    // The farther quad is drawn second. Without the depth test it would overwrite the nearer one
    // in their common pixels 4 to 7, where (5, 5) lies.
    rig.device->BeginScene();
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, near.data(), 4, 0);
    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, far.data(), 4, 0);
    rig.device->EndScene();
    EXPECT_EQ(rig.Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(rig.Pixel(9, 9), 0xFF0000FFu);
    EXPECT_EQ(rig.Pixel(1, 1), 0xFFFF0000u);
}

TEST(Raster, CullingDropsTrianglesOfOneWinding)
{
    // With y running downwards, right and then down is clockwise on the screen. Swapping the last
    // two vertices reverses the winding and leaves the shape the same.
    std::vector<TestVertex> clockwise{{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                      {10, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                                      {0, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    std::vector<TestVertex> counter{clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        uint32_t mode;
        bool drawsClockwise, drawsCounter;
    };
    // The mode names the winding that is dropped: kCullClockwise leaves the counter-clockwise
    // triangle.
    for (Case c : {Case{kCullNone, true, true}, Case{kCullClockwise, false, true}, Case{kCullCounterClockwise, true, false}}) {
        for (bool cw : {true, false}) {
            DisplayRig rig;
            rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
            rig.device->SetRenderState(RenderState::kCullMode, c.mode);
            rig.Draw(kTriangleList, cw ? clockwise : counter);
            EXPECT_EQ(rig.Pixel(2, 2) != 0, cw ? c.drawsClockwise : c.drawsCounter) << c.mode << cw;
        }
    }
}

// A busy scene: rotated, scaled, blended sprites with gouraud colours,
// moved by `shift` pixels.
void DrawBusyScene(DisplayRig& rig, float shift = 0)
{
    std::vector<uint32_t> texels(64 * 64);
    // An unsigned multiplication that wraps round scatters the colours and alphas without a random
    // generator, so each rig gets the same texture. Every seventh texel is given alpha 0, which
    // the alpha test drops.
    for (int i = 0; i < 64 * 64; ++i)
        texels[size_t(i)] = uint32_t(i * 2654435761u) & (i % 7 ? 0xFFFFFFFFu : 0x00FFFFFFu);
    rig.device->SetTexture(0, rig.MakeTexture(64, 64, texels));
    rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
    rig.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    rig.Fill(0xFF336699);
    // One scene holds all 312 draws, so shapes with different states overlap within it and their
    // order has to be kept.
    rig.device->BeginScene();
    for (int i = 0; i < 300; ++i) {
        // The steps of 3, 4 and 5 overlap differently, so blend, test on or off and reference
        // value meet in many combinations along the sequence.
        rig.SetBlend(true, kBlendSrcAlpha, (i % 3) ? kBlendInvSrcAlpha : kBlendOne);
        // The engine's alpha test (at least 1) on most sprites, a stricter one on some.
        rig.device->SetRenderState(RenderState::kAlphaTestEnable, i % 4 != 0);
        rig.device->SetRenderState(RenderState::kAlphaRef, i % 5 ? 1 : 100);
        rig.device->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
        float cx = float((i * 37) % 200) + shift, cy = float((i * 53) % 200) + shift, a = float(i) * 0.1f,
              s = 10.0f + float(i % 40);
        std::vector<TestVertex> v(4);
        for (int k = 0; k < 4; ++k) {
            float dx = (k == 1 || k == 2) ? s : -s, dy = k >= 2 ? s : -s;
            // Turns the corner offsets about the sprite's centre. Corners run clockwise from the
            // top left, so k = 1 and 2 are the right side and k = 2 and 3 the bottom, for the
            // positions and the texture coordinates alike.
            v[size_t(k)] = {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a), 0.5f, 1,
                            0xFF000000u | uint32_t(i * 977 + k * 12345), 0, (k == 1 || k == 2) ? 1.0f : 0.0f,
                            k >= 2 ? 1.0f : 0.0f};
        }
        rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, v.data(), 4, 0);
    }
    // Texel-exact rectangles, some with vertex colours, partly off the target.
    for (int i = 0; i < 12; ++i) {
        // Edges on half pixels and a size of 64 for 64 texels put each texel on one pixel. The
        // shift must be a whole number to keep it so.
        float x = float((i * 41) % 180) - 20.5f + shift, y = float((i * 67) % 180) - 10.5f + shift;
        auto quad = DisplayRig::Quad(x, y, x + 64, y + 64, i % 2 ? 0xFFFFFFFF : 0xC0FF8040u + uint32_t(i));
        if (i % 3 == 0)
            quad[2].diffuse = quad[3].diffuse = 0x80204080;
        rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
    }
    rig.device->EndScene();
}

// Draws a scene on one thread, on `threads` threads and on the general path
// (on `generalThreads`), then again moved by `shift` (nothing of the first
// frame's shapes may be drawn again), and expects the same pictures; returns
// the one thread's pictures.
std::vector<std::vector<uint32_t>> DrawOnEveryPath(int width, int height, int threads, int generalThreads,
                                                   float shift, void (*draw)(DisplayRig&, float))
{
    // The three rigs live through both frames, so anything a device keeps from the first frame is
    // still there when the second is drawn.
    DisplayRig one(width, height, PixelLayout::kXrgb8888, 1), many(width, height, PixelLayout::kXrgb8888, threads),
        general(width, height, PixelLayout::kXrgb8888, generalThreads);
    general.device->SetForceGeneralPath(true);
    std::vector<std::vector<uint32_t>> pictures;
    for (float moved : {0.0f, shift}) {
        draw(one, moved);
        draw(many, moved);
        draw(general, moved);
        pictures.push_back(one.Pixels());
        // The first frame compares the paths with each other. The second also shows whether
        // something kept from the first frame, at its old position, is used again.
        EXPECT_EQ(pictures.back(), many.Pixels()) << "frame moved by " << moved;
        EXPECT_EQ(pictures.back(), general.Pixels()) << "frame moved by " << moved;
    }
    return pictures;
}

// Within a scene, a state set again (the same texture, blend or stage once
// more) is found among the states queued already: every draw must still
// give the pixels it gives with its state built afresh, as when each draw
// has a scene of its own.
TEST(Raster, StatesSetAgainGiveThePixelsOfStatesBuiltAfresh)
{
    // Looks 1 to 6 each differ from look 0 in one respect: the texture, the blend, the colour
    // operation, no texture, the factor or the alpha operation. A lookup of queued states that
    // ignored one of these would take two of them for the same.
    struct Look {
        int texture;        // 0: none
        bool additive;
        uint32_t colourOp;
        uint32_t factor;    // texture factor (the stage's constant colour; white: the diffuse colour instead)
        uint32_t alphaOp;
    };
    const Look looks[] = {{1, false, kOpModulate, 0xFFFFFFFF, kOpModulate},
                          {2, false, kOpModulate, 0xFFFFFFFF, kOpModulate},
                          {1, true, kOpModulate, 0xFFFFFFFF, kOpModulate},
                          {1, false, kOpSelectArg1, 0xFFFFFFFF, kOpModulate},
                          {0, false, kOpModulate, 0xFFFFFFFF, kOpModulate},
                          {1, false, kOpModulate, 0xFF40C080, kOpModulate},
                          {1, false, kOpModulate, 0xFFFFFFFF, kOpSelectArg2}};
    // Look 0 comes back after other looks, and each of those is set more than once, so states are
    // found again at various distances in the queue.
    const int order[] = {0, 1, 0, 1, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 2, 3, 1, 4, 5, 6, 0};
    auto picture = [&](bool oneScene) {
        DisplayRig rig(96, 16);
        std::vector<uint32_t> first(64), second(64);
        // The first texture is translucent and the second opaque, so mixing them up changes the
        // blend as well as the colour.
        for (size_t i = 0; i < first.size(); ++i) {
            first[i] = 0x90000000u | uint32_t(i) * 0x030507u;
            second[i] = 0xFF000000u | uint32_t(i) * 0x110D0Bu;
        }
        std::shared_ptr<DisplaySurface> textures[] = {nullptr, rig.MakeTexture(8, 8, first),
                                                      rig.MakeTexture(8, 8, second)};
        rig.Fill(kBackground);
        if (oneScene)
            rig.device->BeginScene();
        for (size_t i = 0; i < std::size(order); ++i) {
            const Look& look = looks[order[i]];
            rig.device->SetTexture(0, textures[look.texture]);
            rig.SetBlend(true, kBlendSrcAlpha, look.additive ? kBlendOne : kBlendInvSrcAlpha);
            const uint32_t second = look.factor == 0xFFFFFFFF ? kArgDiffuse : kArgTextureFactor;
            rig.SetStage(look.colourOp, kArgTexture, second, look.alphaOp, kArgTexture, kArgDiffuse);
            rig.device->SetRenderState(RenderState::kTextureFactor, look.factor);
            // Quads are 10 pixels wide and 4 apart, so neighbours overlap and a draw out of order
            // would show. The last of the 21 ends at 89.5, within the 96 columns.
            const float x = float(i) * 4.0f;
            rig.Draw(kTriangleFan, DisplayRig::Quad(x - 0.5f, -0.5f, x + 9.5f, 15.5f, 0xC0FFE0A0u));
        }
        if (oneScene)
            rig.device->EndScene();
        return rig.Pixels();
    };
    // The pictures differ in nothing but the scene: one scene for the whole order, or one for each
    // draw.
    EXPECT_EQ(picture(true), picture(false));
}

TEST(Raster, PictureIsTheSameOnEveryPathAndThreadCount)
{
    DrawOnEveryPath(200, 200, 7, 3, 7.0f, DrawBusyScene);
    // Fewer threads than bands: a thread draws neighbouring bands one after
    // the other and takes the set-ups of the shapes that reach from one into
    // the next from the band before.
    DrawOnEveryPath(200, 200, 2, 1, 7.0f, DrawBusyScene);
}

// Layers across the whole target, texels 1:1 or shifted by part of a
// pixel, with corner colours that split each into two triangles or that
// change only from row to row: wide shapes, which one thread draws in bands too.
void DrawWideLayers(DisplayRig& rig, float shift)
{
    const int w = rig.target->Width(), h = rig.target->Height();
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    // The OR gives most texels an alpha of at least 0x20, so they pass the alpha test below. Every
    // eleventh texel keeps the alpha it happens to get, which may be 0.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = uint32_t(i * 2654435761u) | (i % 11 ? 0x20000000u : 0);
    rig.device->SetTexture(0, rig.MakeTexture(w, h, texels));
    rig.SetStage(kOpModulate, kArgTexture, kArgDiffuse, kOpModulate, kArgTexture, kArgDiffuse);
    rig.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    rig.device->SetRenderState(RenderState::kAlphaTestEnable, 1);
    rig.device->SetRenderState(RenderState::kAlphaRef, 1);
    rig.device->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
    rig.Fill(0xFF204060);
    rig.device->BeginScene();
    // In rows 2 and 3 the top corners match and the bottom corners match, so the colour changes
    // only downwards. Rows 1 and 4 have four different corners, which one linear ramp cannot
    // describe.
    const uint32_t kCorners[][4] = {{0xFFFFFFFF, 0xC0FF8040, 0x8040FF80, 0xFF8080FF},
                                    {0xFFFFFFFF, 0xFFFFFFFF, 0x40FFFFFF, 0x40FFFFFF},
                                    {0x80FF00FF, 0x80FF00FF, 0xFF00FF00, 0xFF00FF00},
                                    {0x10FFFFFF, 0xFF102030, 0x30FFFFFF, 0xFF000000}};
    for (int i = 0; i < 8; ++i) {
        rig.SetBlend(true, kBlendSrcAlpha, i % 3 == 2 ? kBlendOne : kBlendInvSrcAlpha);
        // The fourth and eighth layers move a further 0.375 of a pixel, so their linear samples
        // mix neighbouring texels while the other layers stay one to one.
        float offset = i % 4 == 3 ? shift + 0.375f : shift;
        auto quad = DisplayRig::Quad(offset - 0.5f, offset - 0.5f, float(w) + offset - 0.5f, float(h) + offset - 0.5f, 0);
        for (int k = 0; k < 4; ++k)
            quad[size_t(k)].diffuse = kCorners[i % 4][k];
        rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
    }
    rig.device->EndScene();
}

TEST(Raster, WideLayersAreTheSameOnEveryPathAndThreadCount)
{
    const int kShift = 3;
    std::vector<std::vector<uint32_t>> pictures = DrawOnEveryPath(520, 90, 5, 1, float(kShift), DrawWideLayers);
    // Every row the layers cover is drawn: no band edge loses one.
    for (size_t frame = 0; frame < pictures.size(); ++frame)
        for (int y = int(frame) * kShift; y < 90; ++y) {
            auto row = pictures[frame].begin() + y * 520;
            // One pixel unlike the fill colour shows that a row was drawn. Comparing the paths
            // alone would miss a row that all of them lose.
            EXPECT_TRUE(std::any_of(row, row + 520, [](uint32_t p) { return p != 0xFF204060u; }))
                << "frame " << frame << ", row " << y;
        }
}

TEST(Raster, SixteenBitTargetsStoreTheTopBits)
{
    DisplayRig rig(8, 8, PixelLayout::kRgb565);
    rig.SetStage(kOpSelectArg1, kArgDiffuse, kArgCurrent, kOpSelectArg1, kArgDiffuse, kArgCurrent);
    rig.Draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFF80FF40));
    // Red 0x80 keeps its top five bits, 16, green 0xFF its top six, 63, and blue 0x40 its top
    // five, 8. Expanding that word gives what the rig reads back.
    EXPECT_EQ(rig.Pixel(4, 4), PixelToArgb(PixelLayout::kRgb565, (16u << 11) | (63u << 5) | 8u));
}

// Garbage in every field of every vertex format draws something or nothing,
// never crashes and never reads outside the target or the texture.
TEST(Raster, GarbageVerticesAreSafe)
{
    const float kNasty[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f, 3e9f, -0.0f, 1e-30f, 7.5f};
    DisplayRig rig;
    rig.AttachDepth();
    rig.device->SetRenderState(RenderState::kZEnable, 1);
    rig.device->SetRenderState(RenderState::kSpecularEnable, 1);
    // 3 x 5 texels: neither side is a power of two, so wrapping cannot be done with a bit mask.
    rig.device->SetTexture(0, rig.MakeTexture(3, 5, std::vector<uint32_t>(15, 0x80FFFFFF)));
    rig.device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    RenderMaterial material;
    material.ambient = {std::nanf(""), INFINITY, -1, 1};
    rig.device->SetMaterial(material);
    rig.device->BeginScene();
    for (uint32_t format : {uint32_t(kVertexScreen), uint32_t(kVertexColoured), uint32_t(kVertexNormal)})
        for (uint32_t address : {kAddressWrap, kAddressMirror, kAddressClamp})
            for (size_t field = 0; field < 8; ++field)
                for (float nasty : kNasty) {
                    rig.device->SetRenderState(RenderState::kLighting, format == kVertexNormal);
                    rig.device->SetTextureStageState(0, StageState::kAddressU, address);
                    auto quad = DisplayRig::Quad(-0.5f, 1.0f, 12.0f, 9.5f, 0x80FF8040);
                    // A different rhw at one corner makes the screen quads perspective, so the bad
                    // values also pass through the division by it.
                    quad[1].rhw = 0.25f;
                    // The vertex is treated as eight 32-bit fields, one of them spoilt per draw.
                    // In a colour field the float's bits are just another colour, and in the
                    // normal format the same slot is part of the normal.
                    float* f = reinterpret_cast<float*>(&quad[2]);
                    f[field] = nasty;
                    EXPECT_EQ(rig.device->DrawPrimitive(kTriangleFan, format, quad.data(), 4, 0), kDisplayOk);
                }
    // Drawing may be held back until the scene ends, so EndScene is part of the test: it has to
    // get through all 648 draws.
    EXPECT_EQ(rig.device->EndScene(), kDisplayOk);
    // A depth that is not a number is accepted by Clear as well.
    EXPECT_EQ(rig.device->Clear(kClearDepth, 0, std::nanf("")), kDisplayOk);
}

// Turned and stretched far beyond any float's precision (a damaged file's
// transform): clipping such an edge leaves points that are no better, and
// they must be dropped, not converted to pixel positions.
TEST(Raster, HugeTurnedShapesAreDroppedOrClippedSafely)
{
    // Even at the smallest scale, 6e9, neighbouring floats are up to 512 apart and the positions
    // exceed a 32-bit integer. The largest is close to the greatest float, so products of two
    // coordinates overflow.
    const float kScales[] = {1.8e26f, 3e38f, 1e20f, 6e9f};
    DisplayRig rig;
    for (float scale : kScales)
        for (float turn : {0.001f, 0.7f, 2.5f}) {
            float c = std::cos(turn) * scale, s = std::sin(turn) * scale;
            auto quad = DisplayRig::Quad(0, 0, 1, 1, 0xFF102030u);
            for (auto& v : quad) {
                // The quad is turned about a point inside it, so its corners lie far out on
                // different sides and its slanted edges have to be clipped.
                float x = v.x - 0.5f, y = v.y - 0.75f;
                v.x = x * c - y * s + 8;
                v.y = x * s + y * c + 8;
            }
            EXPECT_EQ(rig.Draw(kTriangleFan, quad), kDisplayOk) << scale << " " << turn;
        }
}

TEST(Raster, DrawingOutsideASceneIsRefused)
{
    DisplayRig rig;
    auto quad = DisplayRig::Quad(0, 0, 4, 4, 0xFFFFFFFF);
    // The calls follow the scene's state step by step: draw and end are refused before a scene
    // begins, and a second begin is refused while one is open.
    EXPECT_EQ(rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0), kErrSceneNotInScene);
    EXPECT_EQ(rig.device->EndScene(), kErrSceneNotInScene);
    EXPECT_EQ(rig.device->BeginScene(), kDisplayOk);
    EXPECT_EQ(rig.device->BeginScene(), kErrSceneInScene);
    // The scene is open by now, so these two refusals come from the arguments: a primitive type
    // that is not drawn and an unknown vertex format.
    EXPECT_EQ(rig.device->DrawPrimitive(kLineStrip, kVertexScreen, quad.data(), 4, 0), kErrInvalidPrimitive);
    EXPECT_EQ(rig.device->DrawPrimitive(kTriangleFan, 0x42, quad.data(), 4, 0), kErrInvalidVertexFormat);
}

}  // namespace
