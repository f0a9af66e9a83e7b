// Vertex transformation, clipping and culling.
#include "platform/display/VertexPipeline.h"

#include "platform/display/LineRaster.h"
#include "platform/display/PixelMath.h"
#include "platform/display/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace {

// Turns arrays of 32-byte vertices into triangles, quads and lines on a RenderQueue. Transform has
// to run first: it fills mVertices and mScreenSpace, which EmitTriangle, EmitQuad and EmitLine
// then read by index. EmitTriangle clips in clip space, projects, clips again to the guard band
// and queues what is left as a fan. EmitQuad and EmitScreenQuad try to queue one quad instead, and
// return false before queuing anything when the shape does not qualify. EmitScreenQuad reads its
// vertices directly and leaves the transformed ones alone.
constexpr float kGuardBand = 16384.0f;
// The near clip cuts at this w, just above zero, so that the division in Project stays finite: 1 /
// w reaches about 1e6 at most.
constexpr float kNearW = 1e-6f;

// Blue, green, red, alpha of a packed colour as floats.
void SetColour(float* out, uint32_t argb)
{
    // Interleaving with zero twice widens each byte to 32 bits, lowest byte first; the floats keep
    // the range 0 to 255. 0x80FF4020 gives 32, 64, 255, 128.
    __m128i zero = _mm_setzero_si128();
    __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(argb)), zero);
    _mm_storeu_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, zero)));
}

// Walks the vertex as a plain run of floats starting at x, so RasterVertex must hold nothing but
// floats and keep x first. Position and rhw are mixed along with the colours and texture
// coordinates.
RasterVertex LerpAttributes(const RasterVertex& a, const RasterVertex& b, float t)
{
    RasterVertex r;
    const float* pa = &a.x;
    const float* pb = &b.x;
    float* pr = &r.x;
    for (size_t i = 0; i < sizeof(RasterVertex) / sizeof(float); ++i)
        pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

// Sutherland-Hodgman against one plane: keeps points with distance >= 0.
template <typename V, typename Distance, typename Mix>
void ClipAgainst(std::vector<V>& polygon, std::vector<V>& scratch, Distance distance, Mix mix)
{
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const V& a = polygon[i];
        // The index wraps round, so the edge from the last point back to the first is clipped too.
        const V& b = polygon[(i + 1) % polygon.size()];
        float da = distance(a), db = distance(b);
        if (da >= 0)
            scratch.push_back(a);
        // The edge crosses the plane. With da = 3 and db = -1 the cut lies at t = 3 / 4 of the way
        // from a to b. The signs differ, so the divisor cannot be zero, and pushing the cut after
        // a keeps the points in order.
        if ((da >= 0) != (db >= 0))
            scratch.push_back(mix(a, b, da / (da - db)));
    }
    polygon.swap(scratch);
}

bool Culled(uint32_t cullMode, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    if (cullMode == kCullNone)
        return false;
    // Twice the signed area, in doubles to limit rounding. (0,0), (10,0), (0,10) gives +100, which
    // kCullClockwise drops. An area of exactly zero is not culled here.
    double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    // With y pointing down, a positive area runs clockwise on the screen.
    return cullMode == kCullClockwise ? area > 0 : area < 0;
}

// Whether the fourth vertex is the first plus the third minus the second in
// every attribute (a + c == b + d, as floats add them), four attributes at a
// time; the last four overlap the eight before them.
bool Parallelogram(const RasterVertex* q)
{
    constexpr int kFloats = int(sizeof(RasterVertex) / sizeof(float));
    static_assert(kFloats >= 4);
    const float* a = &q[0].x;
    const float* b = &q[1].x;
    const float* c = &q[2].x;
    const float* d = &q[3].x;
    __m128 differ = _mm_setzero_ps();
    for (int i = 0; i < kFloats; i += 4) {
        int at = std::min(i, kFloats - 4);
        __m128 ac = _mm_add_ps(_mm_loadu_ps(a + at), _mm_loadu_ps(c + at));
        __m128 bd = _mm_add_ps(_mm_loadu_ps(b + at), _mm_loadu_ps(d + at));
        // The comparison is exact and also counts NaN as different, so a quad off by a single
        // rounding step is refused and goes the triangle way.
        differ = _mm_or_ps(differ, _mm_cmpneq_ps(ac, bd));
    }
    return _mm_movemask_ps(differ) == 0;
}

}  // namespace

uint32_t LitColour(const RenderMaterial& m, uint32_t ambient)
{
    auto channel = [](float emissive, float ambientLight, float materialAmbient) {
        // Adding 0.5 before the cast rounds to the nearest step: an ambient byte of 128 with
        // material ambient 1 and no emissive comes back as 128.
        return uint32_t(Saturate(emissive + ambientLight * materialAmbient) * 255.0 + 0.5);
    };
    float ar = float((ambient >> 16) & 255) / 255.0f, ag = float((ambient >> 8) & 255) / 255.0f,
          ab = float(ambient & 255) / 255.0f;
    // Alpha comes from the material's diffuse colour alone; the ambient light's own alpha byte is
    // not used.
    uint32_t a = uint32_t(Saturate(m.diffuse.a) * 255.0 + 0.5);
    return a << 24 | channel(m.emissive.r, ar, m.ambient.r) << 16 | channel(m.emissive.g, ag, m.ambient.g) << 8 |
           channel(m.emissive.b, ab, m.ambient.b);
}

void VertexPipeline::Transform(const PipelineSettings& s, const void* vertices, int count)
{
    mVertices.resize(size_t(count));
    mScreenSpace = s.format == kVertexScreen;
    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    // Without lights the colour is the same for the whole array, so it is worked out once; with
    // lighting off it is opaque white.
    uint32_t lit = s.lighting ? LitColour(s.material, s.ambient) : 0xFFFFFFFFu;
    const TMat4& m = s.transform;
    for (int i = 0; i < count; ++i) {
        float f[8];
        // Copied rather than cast, so the caller's array needs no particular alignment.
        std::memcpy(f, in + size_t(i) * kVertexStride, sizeof f);
        uint32_t diffuse, specular;
        std::memcpy(&diffuse, &f[4], 4);
        std::memcpy(&specular, &f[5], 4);
        ClipVertex& v = mVertices[size_t(i)];
        RasterVertex& a = v.attributes;
        // In this format the words at f[4] and f[5] are not taken as colours; the lit colour and a
        // zero specular replace them.
        if (s.format == kVertexNormal) {
            diffuse = lit;
            specular = 0;
        }
        SetColour(a.colour, diffuse);
        SetColour(a.specular, specular);
        a.u = f[6];
        a.v = f[7];
        if (mScreenSpace) {
            v.x = f[0];
            v.y = f[1];
            v.z = f[2];
            v.w = f[3];   // rhw
            continue;
        }
        // Row vector times matrix with an input w of 1, so row 3 holds the translation.
        v.x = f[0] * m.At(0, 0) + f[1] * m.At(1, 0) + f[2] * m.At(2, 0) + m.At(3, 0);
        v.y = f[0] * m.At(0, 1) + f[1] * m.At(1, 1) + f[2] * m.At(2, 1) + m.At(3, 1);
        v.z = f[0] * m.At(0, 2) + f[1] * m.At(1, 2) + f[2] * m.At(2, 2) + m.At(3, 2);
        v.w = f[0] * m.At(0, 3) + f[1] * m.At(1, 3) + f[2] * m.At(2, 3) + m.At(3, 3);
    }
}

RasterVertex VertexPipeline::Project(const PipelineSettings& s, const ClipVertex& v) const
{
    RasterVertex r = v.attributes;
    if (mScreenSpace) {
        r.x = v.x;
        r.y = v.y;
        r.z = v.z;
        r.rhw = v.w;
        return r;
    }
    // Needs w other than zero; EmitTriangle and EmitQuad let only points at or beyond kNearW get
    // here.
    float rhw = 1.0f / v.w;
    const RenderViewport& vp = s.viewport;
    // Maps -1 .. 1 to the viewport: with x = 0 and width 800, x / w = 0 lands on 400 and 1 on 800.
    // The y term is negated because screen rows grow downwards.
    r.x = float(vp.x) + (1.0f + v.x * rhw) * float(vp.width) * 0.5f;
    r.y = float(vp.y) + (1.0f - v.y * rhw) * float(vp.height) * 0.5f;
    r.z = vp.minZ + v.z * rhw * (vp.maxZ - vp.minZ);
    r.rhw = rhw;
    return r;
}

void VertexPipeline::EmitTriangle(const PipelineSettings& s, int i0, int i1, int i2, RenderQueue& queue,
                                  uint32_t state)
{
    const ClipVertex* v[3] = {&mVertices[size_t(i0)], &mVertices[size_t(i1)], &mVertices[size_t(i2)]};
    mPolygon.assign({*v[0], *v[1], *v[2]});
    if (!mScreenSpace) {
        bool inside = true;
        // A triangle wholly in front skips both clips. Only the near side is tested here; points
        // far off to the sides are left to the guard band.
        for (const ClipVertex* p : v)
            inside = inside && p->w > kNearW && p->z >= 0;
        if (!inside) {
            auto mix = [](const ClipVertex& a, const ClipVertex& b, float t) {
                ClipVertex r;
                r.x = a.x + (b.x - a.x) * t;
                r.y = a.y + (b.y - a.y) * t;
                r.z = a.z + (b.z - a.z) * t;
                r.w = a.w + (b.w - a.w) * t;
                r.attributes = LerpAttributes(a.attributes, b.attributes, t);
                return r;
            };
            // Cut before the division, while positions are still linear along an edge. The second
            // clip works on what the first left.
            ClipAgainst(mPolygon, mScratch, [](const ClipVertex& p) { return p.w - kNearW; }, mix);
            ClipAgainst(mPolygon, mScratch, [](const ClipVertex& p) { return p.z; }, mix);
            if (mPolygon.size() < 3)
                return;
        }
    }
    mProjected.clear();
    bool guard = false;
    for (const ClipVertex& p : mPolygon) {
        mProjected.push_back(Project(s, p));
        const RasterVertex& r = mProjected.back();
        // Written as a negated comparison so that NaN also counts as outside, as it would fail a
        // plain greater-than test.
        guard = guard || !(std::fabs(r.x) <= kGuardBand && std::fabs(r.y) <= kGuardBand);
    }
    if (guard) {
        auto mix = [](const RasterVertex& a, const RasterVertex& b, float t) { return LerpAttributes(a, b, t); };
        ClipAgainst(mProjected, mGuard, [](const RasterVertex& p) { return p.x + kGuardBand; }, mix);
        ClipAgainst(mProjected, mGuard, [](const RasterVertex& p) { return kGuardBand - p.x; }, mix);
        ClipAgainst(mProjected, mGuard, [](const RasterVertex& p) { return p.y + kGuardBand; }, mix);
        ClipAgainst(mProjected, mGuard, [](const RasterVertex& p) { return kGuardBand - p.y; }, mix);
        if (mProjected.size() < 3)
            return;
        // An edge far longer than a float resolves (a scale of 1e26) is cut
        // at points no nearer than its ends; such a shape cannot be drawn.
        for (const RasterVertex& r : mProjected)
            if (!(std::fabs(r.x) <= 2 * kGuardBand && std::fabs(r.y) <= 2 * kGuardBand))
                return;
    }
    // Clipping keeps the polygon convex and in order, so a fan from point 0 covers it: five points
    // give (0,1,2), (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < mProjected.size(); ++i) {
        if (Culled(s.cullMode, mProjected[0], mProjected[i], mProjected[i + 1]))
            continue;
        queue.AddTriangle(state, mProjected[0], mProjected[i], mProjected[i + 1]);
    }
}

bool VertexPipeline::QueueParallelogram(const PipelineSettings& s, const RasterVertex* q, RenderQueue& queue,
                                        uint32_t state)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(q[i].x) <= kGuardBand && std::fabs(q[i].y) <= kGuardBand))
            return false;
    if (!Parallelogram(q))
        return false;
    // Both halves of a parallelogram turn the same way, so testing one triangle decides for the
    // whole. A culled quad still returns true, or the caller would go on to draw it as triangles.
    if (!Culled(s.cullMode, q[0], q[1], q[2]))
        queue.AddQuad(state, q);
    return true;
}

bool VertexPipeline::EmitQuad(const PipelineSettings& s, const int* indices, RenderQueue& queue, uint32_t state)
{
    RasterVertex q[4];
    for (int i = 0; i < 4; ++i) {
        const ClipVertex& c = mVertices[size_t(indices[i])];
        // One vertex needing the near clip rejects the whole quad, since a cut quad may no longer
        // have four corners.
        if (!mScreenSpace && !(c.w > kNearW && c.z >= 0))
            return false;
        q[i] = Project(s, c);
    }
    return QueueParallelogram(s, q, queue, state);
}

bool VertexPipeline::EmitScreenQuad(const PipelineSettings& s, const void* vertices, RenderQueue& queue, uint32_t state)
{
    RasterVertex q[4];
    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    for (int i = 0; i < 4; ++i) {
        float f[8];
        std::memcpy(f, in + size_t(i) * kVertexStride, sizeof f);
        uint32_t diffuse, specular;
        std::memcpy(&diffuse, &f[4], 4);
        std::memcpy(&specular, &f[5], 4);
        RasterVertex& r = q[i];
        r.x = f[0];
        r.y = f[1];
        r.z = f[2];
        r.rhw = f[3];
        SetColour(r.colour, diffuse);
        SetColour(r.specular, specular);
        r.u = f[6];
        r.v = f[7];
    }
    // Of the settings only the cull mode matters from here on; no transform or viewport is applied
    // to these vertices.
    return QueueParallelogram(s, q, queue, state);
}

void VertexPipeline::EmitLine(const PipelineSettings& s, int i0, int i1, bool flat, RenderQueue& queue, uint32_t state)
{
    const RenderViewport& vp = s.viewport;
    TRect scissor(vp.x, vp.y, vp.x + vp.width, vp.y + vp.height);
    // There is no near clip on this path; the viewport's rectangle goes along as the scissor.
    QueueLine(Project(s, mVertices[size_t(i0)]), Project(s, mVertices[size_t(i1)]), flat, scissor, queue, state);
}
