// The fast pixel path against the general one: every engine blend mode with
// point and linear filtering, over shapes that take each of the fast path's
// ways (texel-exact rows, sampled texels, vertex colours, clipped edges,
// partial groups at the ends of rows), on SSE2 and, where the processor has
// it, AVX2. The pictures must be equal pixel for pixel.
#include "platform/display/DisplayRig.h"

#include "platform/display/SpanKernel.h"
#include "platform/display/TriangleRaster.h"

#include <algorithm>
#include <cmath>

namespace {

struct ModeCase {
    const char* name;
    bool blend;
    uint32_t src, dest;
    uint32_t alphaOp, alphaArg1;   // the engine's opaque mode takes alpha from the texture factor
};

const ModeCase kModes[] = {
    {"normal", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kOpModulate, kArgTexture},
    {"opaque", false, kBlendOne, kBlendZero, kOpSelectArg1, kArgTextureFactor},
    {"additive", true, kBlendSrcAlpha, kBlendOne, kOpModulate, kArgTexture},
    {"subtractive", true, kBlendZero, kBlendInvSrcColor, kOpModulate, kArgTexture},
    {"multiplicative", true, kBlendZero, kBlendSrcColor, kOpModulate, kArgTexture},
};

constexpr int kWidth = 61, kHeight = 37;   // odd sizes: rows end in partial groups

// Texels with every kind of alpha: clear, opaque and in between, in runs and alone.
std::vector<uint32_t> MixedTexels(int w, int h)
{
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int i = 0; i < w * h; ++i) {
        uint32_t hash = uint32_t(i) * 2654435761u;
        uint32_t alpha = (i / 5) % 3 == 0 ? 0 : (i / 7) % 3 == 0 ? 255 : (hash >> 24);
        texels[size_t(i)] = alpha << 24 | (hash & 0xFFFFFF);
    }
    return texels;
}

// A quad from its centre, half sizes and angle, texture (0,0)-(1,1) or a given texel window.
std::vector<TestVertex> Turned(float cx, float cy, float hw, float hh, float angle, uint32_t colour)
{
    std::vector<TestVertex> v(4);
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 1 || k == 2) ? hw : -hw, dy = k >= 2 ? hh : -hh;
        v[size_t(k)] = {cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle),
                        0.5f, 1, colour, 0, (k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f};
    }
    return v;
}

// Shapes that reach each way of the fast path, drawn in one scene.
void DrawShapes(DisplayRig& rig, uint32_t alphaRef)
{
    rig.device->BeginScene();
    auto draw = [&](int type, const std::vector<TestVertex>& v) {
        rig.device->DrawPrimitive(type, kVertexScreen, v.data(), int(v.size()), 0);
    };
    for (uint32_t ref : {0u, 1u, alphaRef}) {
        rig.device->SetRenderState(RenderState::kAlphaTestEnable, ref != 0);
        rig.device->SetRenderState(RenderState::kAlphaRef, ref);
        // Texel-exact, 1:1: contiguous texel rows (white: the texel itself; tinted; faded by vertex colours).
        draw(kTriangleFan, DisplayRig::Quad(-0.5f, -0.5f, 31.5f, 23.5f, 0xFFFFFFFF));
        draw(kTriangleFan, DisplayRig::Quad(20.5f, 3.5f, 52.5f, 27.5f, 0xC080FF40));
        auto faded = DisplayRig::Quad(27.5f, 12.5f, 59.5f, 36.5f, 0xFFFFFFFF);
        faded[2].diffuse = faded[3].diffuse = 0x2040A0FF;
        draw(kTriangleFan, faded);
        // The texture moved by whole texels and cut by the target's edges.
        auto moved = DisplayRig::Quad(-9.5f, 20.5f, 22.5f, 44.5f, 0xFFFFFFFF);
        for (auto& p : moved)
            p.u += 3.0f / 32, p.v -= 2.0f / 24;
        draw(kTriangleFan, moved);
        // Scaled, turned, and a lone triangle with three colours.
        draw(kTriangleFan, DisplayRig::Quad(2.25f, 25.1f, 40.7f, 35.3f, 0xFFFFFFFF));
        draw(kTriangleFan, Turned(40.0f, 15.0f, 19.0f, 11.0f, 0.6f, 0xE0FFFFFF));
        draw(kTriangleList, {{3.0f, 2.0f, 0.5f, 1, 0xFF0000FF, 0, 0, 0},
                             {58.0f, 9.0f, 0.5f, 1, 0x8000FF00, 0, 1, 0.2f},
                             {12.0f, 35.0f, 0.5f, 1, 0xC0FF0000, 0, 0.3f, 1}});
    }
    rig.device->EndScene();
}

// Axis-aligned rectangles, whose pixels the fast path finds without walking
// their edges: each corner first and both windings, at whole, quarter, half
// and three-quarter pixel places, texels 1:1 (some running on past the
// texture's last row, some moved by part of a texel) in one colour or
// white, cut by the target's edges and by a viewport.
void DrawRectangles(DisplayRig& rig, uint32_t alphaRef)
{
    const float kPlaces[] = {0.0f, 0.25f, 0.5f, 0.75f};
    rig.device->BeginScene();
    for (uint32_t ref : {0u, 1u, alphaRef}) {
        rig.device->SetRenderState(RenderState::kAlphaTestEnable, ref != 0);
        rig.device->SetRenderState(RenderState::kAlphaRef, ref);
        for (bool viewport : {false, true}) {
            RenderViewport port{viewport ? 7 : 0, viewport ? 5 : 0, viewport ? 40 : kWidth, viewport ? 25 : kHeight,
                                0.0f, 1.0f};
            rig.device->SetViewport(port);
            int i = 0;
            for (float fx : kPlaces)
                for (float fy : kPlaces) {
                    float x = float((i * 13) % 50) - 9.5f + fx, y = float((i * 7) % 30) - 6.5f + fy;
                    float w = i % 5 == 4 ? 9.0f : 32.0f, h = i % 3 == 2 ? 30.0f : 24.0f;
                    auto quad = DisplayRig::Quad(x, y, x + w, y + h, i % 2 ? 0xFFFFFFFF : 0xC080FF40);
                    for (TestVertex& v : quad) {
                        v.u = v.u * w / 32 + (i % 7 == 6 ? 0.4f / 32 : 0.0f);
                        v.v *= h / 24;
                    }
                    std::rotate(quad.begin(), quad.begin() + i % 4, quad.end());
                    if (i % 3 == 0)
                        std::reverse(quad.begin(), quad.end());
                    rig.device->DrawPrimitive(kTriangleFan, kVertexScreen, quad.data(), 4, 0);
                    ++i;
                }
        }
    }
    rig.device->EndScene();
}

struct PathCase {
    const char* name;
    bool general;
    SpanIsa isa;
};

std::vector<uint32_t> Picture(const ModeCase& mode, uint32_t filter, const PathCase& path,
                              void (*draw)(DisplayRig&, uint32_t) = DrawShapes)
{
    DisplayRig rig(kWidth, kHeight);
    rig.device->SetForceGeneralPath(path.general);
    rig.device->SetSpanIsa(path.isa);
    rig.device->SetTexture(0, rig.MakeTexture(32, 24, MixedTexels(32, 24)));
    rig.SetStage(kOpModulate, kArgTexture, kArgCurrent, mode.alphaOp, mode.alphaArg1, kArgCurrent);
    rig.SetBlend(mode.blend, mode.src, mode.dest);
    rig.device->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
    rig.device->SetTextureStageState(0, StageState::kMagFilter, filter);
    rig.device->SetTextureStageState(0, StageState::kMinFilter, filter);
    rig.device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
    rig.device->SetTextureStageState(0, StageState::kAddressV, kAddressClamp);
    rig.Fill(0x80336699);
    draw(rig, 100);
    return rig.Pixels();
}

// The comparison below means something only if the fast path takes these states.
TEST(FastPath, TakesEveryEngineBlendMode)
{
    for (const ModeCase& mode : kModes) {
        RasterState state;
        state.target.layout = PixelLayout::kXrgb8888;
        state.texture.layout = PixelLayout::kArgb8888;
        state.blend = mode.blend;
        state.srcBlend = mode.src;
        state.destBlend = mode.dest;
        state.alphaTest = true;
        state.alphaFunc = kCompareGreaterEqual;
        state.alphaRef = 1;
        state.colourOp = kOpModulate, state.colourArg1 = kArgTexture, state.colourArg2 = kArgCurrent;
        state.alphaOp = mode.alphaOp, state.alphaArg1 = mode.alphaArg1, state.alphaArg2 = kArgCurrent;
        FastMode fast{};
        EXPECT_TRUE(DecideFastMode(state, fast)) << mode.name;
    }
}

// Every blend mode and filter, drawn by the general path and by the fast
// path on each instruction set, gives the same pixels; `covered` of the
// target (out of 4) is drawn.
void ExpectTheGeneralPathsPixels(void (*draw)(DisplayRig&, uint32_t), int covered)
{
    std::vector<PathCase> paths{{"sse2", false, SpanIsa::kSse2}};
    if (SpanIsaAvailable(SpanIsa::kAvx2))
        paths.push_back({"avx2", false, SpanIsa::kAvx2});
    for (const ModeCase& mode : kModes)
        for (uint32_t filter : {kFilterPoint, kFilterLinear}) {
            auto general = Picture(mode, filter, {"general", true, SpanIsa::kBest}, draw);
            EXPECT_GT(std::count_if(general.begin(), general.end(), [](uint32_t p) { return p != 0x80336699u; }),
                      kWidth * kHeight * covered / 4)
                << mode.name;
            for (const PathCase& path : paths) {
                auto fast = Picture(mode, filter, path, draw);
                for (size_t i = 0; i < fast.size(); ++i)
                    ASSERT_EQ(fast[i], general[i]) << mode.name << " filter " << filter << " " << path.name
                                                   << " at " << i % kWidth << "," << i / kWidth;
            }
        }
}

TEST(FastPath, EveryBlendModeAndFilterGivesTheGeneralPathsPixels)
{
    ExpectTheGeneralPathsPixels(DrawShapes, 3);
}

TEST(FastPath, AxisAlignedRectanglesGiveTheGeneralPathsPixelsWhereverTheyLie)
{
    ExpectTheGeneralPathsPixels(DrawRectangles, 3);
}

}  // namespace

namespace {

struct RectangleCase {
    float x0, y0, x1, y1;   // corners in pixel units, pixel centres on integers
    float shear;            // the bottom edge moved right by this much
    bool fast;
    bool rectangle;
    int top, bottom, left, right;   // its pixels, inclusive, when a rectangle
};

// Axis-aligned quads of the fast path are set up as rectangles whose rows
// and columns are exactly the pixels the top-left rule gives them; other
// quads, and the general path's, keep their edges.
TEST(FastPath, AxisAlignedQuadsAreSetUpAsRectanglesOfTheirPixels)
{
    const RectangleCase cases[] = {
        {-0.5f, -0.5f, 31.5f, 23.5f, 0, true, true, 0, 23, 0, 31},
        {0.0f, 0.0f, 3.0f, 2.0f, 0, true, true, 0, 1, 0, 2},        // centres on the top and left edges are in
        {0.25f, 0.75f, 3.25f, 2.75f, 0, true, true, 1, 2, 1, 3},
        {-2.6f, -1.4f, 0.6f, 0.4f, 0, true, true, -1, 0, -2, 0},    // left of and above the origin
        {2.1f, 2.1f, 2.9f, 2.9f, 0, true, true, 3, 2, 3, 2},        // no centre inside: nothing
        {0.0f, 0.0f, 3.0f, 2.0f, 0.5f, true, false, 0, 0, 0, 0},    // a parallelogram
        {0.0f, 0.0f, 3.0f, 2.0f, 0, false, false, 0, 0, 0, 0},      // the general path
    };
    RasterState state;
    state.target.layout = PixelLayout::kXrgb8888;
    FastMode mode{};
    mode.blend = FastMode::kNormal;
    for (const RectangleCase& c : cases) {
        const float corners[4][2] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1 + c.shear, c.y1}, {c.x0 + c.shear, c.y1}};
        for (int first = 0; first < 4; ++first)
            for (bool reversed : {false, true}) {
                RasterVertex v[4] = {};
                for (int k = 0; k < 4; ++k) {
                    int corner = reversed ? (first + 4 - k) % 4 : (first + k) % 4;
                    v[k].x = corners[corner][0];
                    v[k].y = corners[corner][1];
                    v[k].rhw = 1;
                }
                ShapeSetup shape;
                SetUpShape(state, c.fast ? &mode : nullptr, v, 4, shape);
                std::string where = std::to_string(c.x0) + "," + std::to_string(c.y0) + " from corner " +
                                    std::to_string(first) + (reversed ? " reversed" : "");
                ASSERT_EQ(shape.count, 4) << where;
                EXPECT_EQ(shape.rectangle, c.rectangle) << where;
                if (!c.rectangle)
                    continue;
                EXPECT_EQ(shape.top, c.top) << where;
                EXPECT_EQ(shape.bottom, c.bottom) << where;
                EXPECT_EQ(shape.left, c.left) << where;
                EXPECT_EQ(shape.right, c.right) << where;
            }
    }
}


// Damage is drawn in tiles: a shape drawn column window by column window
// (windows of every width against the groups of four and eight pixels,
// cutting spans anywhere) must give the very pixels of the shape drawn
// whole, on the general path and on each instruction set, for every blend
// mode and filter and for shapes that take each of the fast path's ways.
TEST(FastPath, ShapesDrawnInColumnWindowsGiveTheWholeShapesPixels)
{
    constexpr int kW = 61, kH = 23;
    const std::vector<uint32_t> texels = MixedTexels(32, 24);
    auto vertex = [](float x, float y, uint32_t argb, float u, float v) {
        RasterVertex r{};
        r.x = x, r.y = y, r.z = 0.5f, r.rhw = 1;
        for (int i = 0; i < 4; ++i)
            r.colour[i] = float((argb >> (8 * i)) & 0xFF);
        r.specular[3] = 255;
        r.u = u, r.v = v;
        return r;
    };
    auto rect = [&](float x0, float y0, float x1, float y1, uint32_t argb, float uScale, float uShift) {
        return std::vector<RasterVertex>{vertex(x0, y0, argb, uShift, 0), vertex(x1, y0, argb, uShift + uScale, 0),
                                         vertex(x1, y1, argb, uShift + uScale, 1), vertex(x0, y1, argb, uShift, 1)};
    };
    std::vector<std::vector<RasterVertex>> shapes = {
        rect(-0.5f, -0.5f, 31.5f, 23.5f, 0xFFFFFFFF, 1, 0),              // texels 1:1, contiguous
        rect(20.5f, 3.5f, 52.5f, 22.5f, 0xC080FF40, 1, 3.0f / 32),       // tinted, moved a few texels
        rect(2.25f, 1.1f, 58.7f, 20.3f, 0xFFFFFFFF, 1, 0.013f),          // scaled, sampled
        {vertex(3, 2, 0xFF0000FF, 0, 0), vertex(58, 9, 0x8000FF00, 1, 0.2f), vertex(12, 22, 0xC0FF0000, 0.3f, 1)},
    };
    auto faded = rect(7.5f, 2.5f, 59.5f, 21.5f, 0xFFFFFFFF, 1.6f, 0);
    faded[1].colour[0] = faded[2].colour[1] = 20;   // colours that change along rows and down
    shapes.push_back(faded);
    const float turn = 0.5f;
    std::vector<RasterVertex> turned;
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 1 || k == 2) ? 24.0f : -24.0f, dy = k >= 2 ? 8.0f : -8.0f;
        turned.push_back(vertex(30 + dx * std::cos(turn) - dy * std::sin(turn), 11 + dx * std::sin(turn) + dy * std::cos(turn),
                                0xE0FFFFFF, (k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f));
    }
    shapes.push_back(turned);
    // Triangles and scaled rectangles at odd places with odd colours and
    // coordinates, whose values at a cut differ in their last bits when
    // made there rather than stepped from the span's start.
    uint32_t seed = 12345;
    auto next = [&](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 12; ++i) {
        std::vector<RasterVertex> v;
        for (int k = 0; k < 3; ++k) {
            v.push_back(vertex(next(-5, 66), next(-3, 26), 0, next(-0.3f, 1.3f), next(-0.3f, 1.3f)));
            for (float& c : v.back().colour)
                c = next(0, 255);
        }
        shapes.push_back(v);
        float x = next(-5, 40), y = next(-3, 10);
        shapes.push_back(rect(x, y, x + next(8, 50), y + next(4, 20), 0xFF000000u | uint32_t(next(0, 16777215)),
                              next(0.3f, 2.7f), next(-0.5f, 0.5f)));
    }

    std::vector<PathCase> paths{{"general", true, SpanIsa::kBest}, {"sse2", false, SpanIsa::kSse2}};
    if (SpanIsaAvailable(SpanIsa::kAvx2))
        paths.push_back({"avx2", false, SpanIsa::kAvx2});
    for (const ModeCase& mode : kModes)
        for (bool linear : {false, true})
            for (const PathCase& path : paths) {
                int64_t drawnPixels = 0;
                std::vector<uint32_t> whole(size_t(kW) * kH), windowed(size_t(kW) * kH);
                RasterState state;
                state.target = {nullptr, kW * 4, kW, kH, PixelLayout::kXrgb8888};
                state.texture = {reinterpret_cast<const uint8_t*>(texels.data()), 32 * 4, 32, 24, PixelLayout::kArgb8888};
                state.mips.levels[0] = state.texture;
                state.mips.count = 1;
                state.scissor = TRect(0, 0, kW, kH);
                state.blend = mode.blend, state.srcBlend = mode.src, state.destBlend = mode.dest;
                state.alphaTest = true, state.alphaFunc = kCompareGreaterEqual, state.alphaRef = 1;
                state.colourOp = kOpModulate, state.colourArg1 = kArgTexture, state.colourArg2 = kArgCurrent;
                state.alphaOp = mode.alphaOp, state.alphaArg1 = mode.alphaArg1, state.alphaArg2 = kArgCurrent;
                state.addressU = state.addressV = kAddressClamp;
                state.linearFilter = linear;
                state.forceGeneric = path.general;
                state.spanIsa = path.isa;
                FastMode fast{};
                const bool fastPath = !path.general && DecideFastMode(state, fast);
                ASSERT_EQ(fastPath, !path.general) << mode.name;
                for (size_t s = 0; s < shapes.size(); ++s)
                    for (int width : {1, 3, 5, 8, 13, 32}) {
                        for (auto* picture : {&whole, &windowed})
                            for (size_t i = 0; i < picture->size(); ++i)
                                (*picture)[i] = 0x80336699u ^ uint32_t(i * 0x01010101u);
                        ShapeSetup shape;
                        state.target.bits = reinterpret_cast<uint8_t*>(whole.data());
                        SetUpShape(state, fastPath ? &fast : nullptr, shapes[s].data(), int(shapes[s].size()), shape);
                        DrawShape(shape, state.scissor);
                        state.target.bits = reinterpret_cast<uint8_t*>(windowed.data());
                        SetUpShape(state, fastPath ? &fast : nullptr, shapes[s].data(), int(shapes[s].size()), shape);
                        for (int left = width % 3 - 2; left < kW; left += width)
                            DrawShape(shape, state.scissor, {left, left + width});
                        int drawn = 0;
                        for (size_t i = 0; i < whole.size(); ++i)
                            drawn += whole[i] != (0x80336699u ^ uint32_t(i * 0x01010101u));
                        drawnPixels += drawn;
                        for (size_t i = 0; i < whole.size(); ++i)
                            ASSERT_EQ(windowed[i], whole[i]) << mode.name << (linear ? " linear " : " point ")
                                                             << path.name << ", shape " << s << ", windows of "
                                                             << width << ", at " << i % kW << "," << i / kW;
                    }
                // Most of the shapes' pixels change the picture.
                EXPECT_GT(drawnPixels, int64_t(shapes.size()) * 6 * 100) << mode.name << " " << path.name;
            }
}

}  // namespace
