// The general pixel path: every state the device accepts, one pixel at a time.
#include "platform/display/SpanRender.h"

#include "platform/display/TextureSample.h"

#include <algorithm>
#include <emmintrin.h>

// Clamps to 0..255, then adds a half and truncates, so 127.5 gives 128 and 300 gives 255. The
// value must be the first operand of the max: the instruction returns its second operand for a
// NaN, which so becomes 0.
int RoundColour(float value)
{
    __m128 v = _mm_set_ss(value);
    v = _mm_min_ss(_mm_max_ss(v, _mm_setzero_ps()), _mm_set_ss(255.0f));
    return _mm_cvttss_si32(_mm_add_ss(v, _mm_set_ss(0.5f)));
}

namespace {

// The order of these float steps matters: PlanesAt takes the same ones in the same order, and
// regrouping them could round differently and part the two paths' pixels.
inline float PlaneAt(const Plane& p, const SpanSetup& s, float x, float y)
{
    return p.a + p.dx * (x - s.ax) + p.dy * (y - s.ay);
}

// An argument that is not texture, factor or specular reads as diffuse, the current colour among
// them, as this is the only stage. The complement covers alpha too: 200 becomes 55.
Rgba StageArg(uint32_t arg, const Rgba& texel, const Rgba& diffuse, const Rgba& factor, const Rgba& specular)
{
    Rgba v;
    switch (arg & kArgSelectMask) {
    case kArgTexture: v = texel; break;
    case kArgTextureFactor: v = factor; break;
    case kArgSpecular: v = specular; break;
    default: v = diffuse; break;
    }
    if (arg & kArgAlphaReplicate)
        v.c[0] = v.c[1] = v.c[2] = v.c[3];
    if (arg & kArgComplement)
        for (uint32_t& c : v.c)
            c = 255 - c;
    return v;
}

// The result is in the buffer's own scale, 16 or 32 bits, so it compares directly with what
// DepthValue returns for the same target.
uint32_t ReadDepth(const RasterTarget& t, int x, int y)
{
    const uint8_t* row = t.depth + size_t(y) * size_t(t.depthPitch);
    if (t.depthLayout == PixelLayout::kDepth16) {
        uint16_t v;
        std::memcpy(&v, row + size_t(x) * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

void WriteDepth(const RasterTarget& t, int x, int y, uint32_t value)
{
    uint8_t* row = t.depth + size_t(y) * size_t(t.depthPitch);
    if (t.depthLayout == PixelLayout::kDepth16) {
        uint16_t v = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &v, 2);
    } else {
        std::memcpy(row + size_t(x) * 4, &value, 4);
    }
}

uint32_t DepthValue(const RasterTarget& t, float z)
{
    // Double, because a float cannot hold 4294967295 and would round it up to 2^32, past the range
    // of uint32_t. Here z = 1 gives 4294967295.5, which truncates to the largest depth.
    double clamped = Saturate(z);
    double scale = t.depthLayout == PixelLayout::kDepth16 ? 65535.0 : 4294967295.0;
    return uint32_t(clamped * scale + 0.5);
}

// Blending works on 8-bit ARGB channels, so 16-bit pixels are widened here and narrowed again by
// WriteTarget; 32-bit ones pass as stored.
uint32_t ReadTarget(const RasterTarget& t, int x, int y)
{
    const uint8_t* row = t.bits + size_t(y) * size_t(t.pitch);
    if (BytesPerPixel(t.layout) == 4) {
        uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, row + size_t(x) * 2, 2);
    return PixelToArgb(t.layout, v);
}

void WriteTarget(const RasterTarget& t, int x, int y, uint32_t argb)
{
    uint8_t* row = t.bits + size_t(y) * size_t(t.pitch);
    if (BytesPerPixel(t.layout) == 4) {
        std::memcpy(row + size_t(x) * 4, &argb, 4);
    } else {
        uint16_t v = uint16_t(PixelFromArgb(t.layout, argb));
        std::memcpy(row + size_t(x) * 2, &v, 2);
    }
}

// 32-bit targets keep the drawn alpha in their fourth byte, so that a copy
// of the picture into a texture carries it; blending reads it back.
Rgba ShadePixel(const SpanSetup& s, const Rgba& diffuse, const Rgba& specular, uint32_t texel)
{
    const RasterState& st = *s.state;
    Rgba t = Unpack(texel), f = Unpack(st.textureFactor);
    Rgba out;
    if (st.colourOp == kOpDisable) {
        out = diffuse;
    } else {
        Rgba a = StageArg(st.colourArg1, t, diffuse, f, specular);
        Rgba b = StageArg(st.colourArg2, t, diffuse, f, specular);
        // Only the three colours are set here; alpha has its own operation and is always filled in
        // below.
        for (int i = 0; i < 3; ++i)
            out.c[i] = StageOp(st.colourOp, a.c[i], b.c[i]);
    }
    if (st.alphaOp == kOpDisable) {
        out.c[3] = diffuse.c[3];
    } else {
        // Only channel 3 is taken, which replication would leave as it is, so the flag is dropped;
        // a complement still applies.
        uint32_t a = StageArg(st.alphaArg1 & ~uint32_t(kArgAlphaReplicate), t, diffuse, f, specular).c[3];
        uint32_t b = StageArg(st.alphaArg2 & ~uint32_t(kArgAlphaReplicate), t, diffuse, f, specular).c[3];
        out.c[3] = StageOp(st.alphaOp, a, b);
    }
    // Added after the stage and capped, so 200 + 100 gives 255. Alpha is untouched.
    if (st.specular)
        for (int i = 0; i < 3; ++i)
            out.c[i] = std::min<uint32_t>(255, out.c[i] + specular.c[i]);
    return out;
}

void RenderSpanGeneral(const SpanSetup& s, int y, int x0, int x1, const SpanWindow& window)
{
    const RasterState& st = *s.state;
    const RasterTarget& target = st.target;
    float fy = float(y), fx0 = float(x0);
    float zs = PlaneAt(s.z, s, fx0, fy);
    float cs[4], ss[4];
    for (int i = 0; i < 4; ++i) {
        cs[i] = PlaneAt(s.colour[i], s, fx0, fy);
        ss[i] = PlaneAt(s.specular[i], s, fx0, fy);
    }
    float us = PlaneAt(s.u, s, fx0, fy), vs = PlaneAt(s.v, s, fx0, fy), qs = PlaneAt(s.q, s, fx0, fy);
    Rgba flat = Unpack(s.flatColour);
    // Each pixel's values come from the span's start and its place in it,
    // so the window's part is exactly as the whole span draws it.
    for (int x = std::max(x0, window.left); x < std::min(x1, window.right); ++x) {
        // Counted from x0, not from the window's edge: with x0 = 10 and window.left = 14 the first
        // pixel drawn has k = 4.
        float k = float(x - x0);
        uint32_t depth = 0;
        // Needed for writing even when no test is made. A pixel that fails the test is dropped
        // before any shading and changes neither buffer.
        if (st.depthTest || st.depthWrite) {
            depth = DepthValue(target, zs + s.z.dx * k);
            if (st.depthTest && !Compare(st.depthFunc, depth, ReadDepth(target, x, y)))
                continue;
        }
        Rgba diffuse = flat, specular{{0, 0, 0, 255}};
        if (!s.constantColour)
            for (int i = 0; i < 4; ++i)
                diffuse.c[i] = uint32_t(RoundColour(cs[i] + s.colour[i].dx * k));
        if (st.specular)
            for (int i = 0; i < 3; ++i)
                specular.c[i] = uint32_t(RoundColour(ss[i] + s.specular[i].dx * k));
        // Without a texture the stage sees opaque white, so modulating leaves the diffuse colour
        // as it is.
        uint32_t texel = 0xFFFFFFFFu;
        if (s.useTexture) {
            float u = us + s.u.dx * k, v = vs + s.v.dx * k;
            // u, v and q each run linearly across the span, but their quotients do not, so the
            // division is made anew at each pixel.
            if (s.perspective) {
                float q = qs + s.q.dx * k;
                u /= q;
                v /= q;
            }
            texel = SampleTexture(s.texture, st, RoundTexel(u), RoundTexel(v));
        }
        Rgba src = ShadePixel(s, diffuse, specular, texel);
        // Comes before both writes, so a rejected pixel leaves the depth buffer as well as the
        // target unchanged.
        if (st.alphaTest && !Compare(st.alphaFunc, src.c[3], st.alphaRef))
            continue;
        if (st.blend) {
            Rgba dst = Unpack(ReadTarget(target, x, y));
            src = BlendPixel(st.srcBlend, st.destBlend, src, dst);
        }
        WriteTarget(target, x, y, Pack(src));
        if (st.depthWrite)
            WriteDepth(target, x, y, depth);
    }
}

}  // namespace

void RenderSpanFast(const SpanSetup& setup, int y, int x0, int x1, const SpanWindow& window);

void RenderSpan(const SpanSetup& setup, int y, int x0, int x1, const SpanWindow& window)
{
    // Right edges are exclusive, so a span that starts at window.right or ends at window.left has
    // no pixel to draw.
    if (x1 <= x0 || x1 <= window.left || x0 >= window.right)
        return;
    // The fast path reads the plan, loops and row planes that PrepareFastSpans fills in, so that
    // must have run on a setup whose `fast` is set.
    if (setup.fast)
        RenderSpanFast(setup, y, x0, x1, window);
    else
        RenderSpanGeneral(setup, y, x0, x1, window);
}
