// The fast pixel path: 32-bit targets without depth, a texture stage that
// modulates or selects texture and diffuse, normal, additive or no blending,
// an alpha test against a minimum. Four pixels at a time with SSE2, with the
// same arithmetic as the general path, so that both give identical pixels.
#include "platform/display/SpanRender.h"

#include "platform/display/TextureSample.h"

#include <emmintrin.h>
#include <xmmintrin.h>

namespace {

using ColourMode = FastMode::Colour;
using AlphaMode = FastMode::Alpha;
constexpr auto kModulate = FastMode::kModulate, kTextureOnly = FastMode::kTextureOnly,
               kDiffuseOnly = FastMode::kDiffuseOnly;
constexpr auto kAlphaModulate = FastMode::kAlphaModulate, kAlphaTexture = FastMode::kAlphaTexture,
               kAlphaDiffuse = FastMode::kAlphaDiffuse, kAlphaConstant = FastMode::kAlphaConstant;
constexpr auto kOpaque = FastMode::kOpaque, kNormal = FastMode::kNormal, kAdditive = FastMode::kAdditive;

bool IsTexture(uint32_t arg) { return arg == kArgTexture; }
bool IsDiffuse(uint32_t arg) { return arg == kArgDiffuse || arg == kArgCurrent; }

bool DecideColour(uint32_t op, uint32_t a1, uint32_t a2, ColourMode& out)
{
    if (op == kOpModulate && ((IsTexture(a1) && IsDiffuse(a2)) || (IsDiffuse(a1) && IsTexture(a2))))
        out = kModulate;
    else if ((op == kOpSelectArg1 && IsTexture(a1)) || (op == kOpSelectArg2 && IsTexture(a2)))
        out = kTextureOnly;
    else if ((op == kOpSelectArg1 && IsDiffuse(a1)) || (op == kOpSelectArg2 && IsDiffuse(a2)) || op == kOpDisable)
        out = kDiffuseOnly;
    else
        return false;
    return true;
}

bool DecideAlpha(uint32_t op, uint32_t a1, uint32_t a2, AlphaMode& out)
{
    a1 &= ~uint32_t(kArgAlphaReplicate);
    a2 &= ~uint32_t(kArgAlphaReplicate);
    uint32_t selected = op == kOpSelectArg1 ? a1 : a2;
    if (op == kOpModulate && ((IsTexture(a1) && IsDiffuse(a2)) || (IsDiffuse(a1) && IsTexture(a2))))
        out = kAlphaModulate;
    else if (op == kOpDisable)
        out = kAlphaDiffuse;
    else if (op != kOpSelectArg1 && op != kOpSelectArg2)
        return false;
    else if (IsTexture(selected))
        out = kAlphaTexture;
    else if (IsDiffuse(selected))
        out = kAlphaDiffuse;
    else if (selected == kArgTextureFactor)
        out = kAlphaConstant;
    else
        return false;
    return true;
}

}  // namespace

bool DecideFastMode(const RasterState& s, FastMode& mode)
{
    if (s.forceGeneric || s.depthTest || s.depthWrite || s.specular || BytesPerPixel(s.target.layout) != 4)
        return false;
    if (s.texture.bits && s.texture.layout != PixelLayout::kArgb8888 && s.texture.layout != PixelLayout::kXrgb8888)
        return false;
    if (!DecideColour(s.colourOp, s.colourArg1, s.colourArg2, mode.colour) ||
        !DecideAlpha(s.alphaOp, s.alphaArg1, s.alphaArg2, mode.alpha))
        return false;
    if (!s.blend)
        mode.blend = kOpaque;
    else if (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha)
        mode.blend = kNormal;
    else if (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendOne)
        mode.blend = kAdditive;
    else
        return false;
    mode.alphaMin = 0;
    if (s.alphaTest) {
        if (s.alphaFunc == kCompareGreaterEqual)
            mode.alphaMin = int(std::min<uint32_t>(s.alphaRef, 256));
        else if (s.alphaFunc == kCompareGreater)
            mode.alphaMin = int(std::min<uint32_t>(s.alphaRef, 255)) + 1;
        else if (s.alphaFunc != kCompareAlways)
            return false;
    }
    return true;
}

namespace {

// x / 255 rounded, for 16-bit lanes holding at most 255 x 255.
inline __m128i Div255x16(__m128i x)
{
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i BroadcastAlpha(__m128i p)
{
    p = _mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(p, _MM_SHUFFLE(3, 3, 3, 3));
}

// Four interpolated diffuse colours, packed, as the general path rounds them.
inline __m128i DiffuseFour(const float* start, const float* step, int base)
{
    __m128 k = _mm_add_ps(_mm_set1_ps(float(base)), _mm_set_ps(3, 2, 1, 0));
    __m128i channel[4];
    for (int i = 0; i < 4; ++i) {
        __m128 v = _mm_add_ps(_mm_set1_ps(start[i]), _mm_mul_ps(_mm_set1_ps(step[i]), k));
        v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
        channel[i] = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    }
    __m128i bg = _mm_packs_epi32(channel[0], channel[1]);   // b0..b3 g0..g3
    __m128i ra = _mm_packs_epi32(channel[2], channel[3]);   // r0..r3 a0..a3
    __m128i br = _mm_unpacklo_epi16(bg, ra);                // b0 r0 b1 r1 ...
    __m128i ga = _mm_unpackhi_epi16(bg, ra);                // g0 a0 g1 a1 ...
    __m128i lo = _mm_unpacklo_epi16(br, ga);                // b0 g0 r0 a0 b1 g1 r1 a1
    __m128i hi = _mm_unpackhi_epi16(br, ga);
    return _mm_packus_epi16(lo, hi);
}

// The span's texels are one texture row read left to right, when the
// coordinates step exactly one texel per pixel on texel-exact positions.
const uint32_t* ContiguousTexels(const SpanSetup& s, float us, float vs, int count)
{
    const RasterState& st = *s.state;
    if (!s.useTexture || s.perspective || s.u.dx != 1.0f || s.v.dx != 0.0f)
        return nullptr;
    if (!(us > -32768.0f && us < 32768.0f && vs > -32768.0f && vs < 32768.0f))
        return nullptr;
    int32_t tu = RoundTexel(us), tv = RoundTexel(vs);
    if (float(tu) != us * 256.0f || float(tv) != vs * 256.0f)
        return nullptr;
    int x = tu >> 8, y = tv >> 8;
    if (st.linearFilter) {
        if (((tu - 128) & 255) != 0 || ((tv - 128) & 255) != 0)
            return nullptr;
        x = (tu - 128) >> 8;
        y = (tv - 128) >> 8;
    }
    if (x < 0 || x + count > s.texture.width || y < 0 || y >= s.texture.height)
        return nullptr;
    return reinterpret_cast<const uint32_t*>(s.texture.bits + size_t(y) * size_t(s.texture.pitch)) + x;
}

}  // namespace

namespace {

// Texture coordinates of four pixels in 1/256 texels, as the general path rounds them.
inline void TexelCoordinates(const SpanSetup& s, float us, float vs, float qs, int base, int32_t* tu, int32_t* tv)
{
    __m128 k = _mm_add_ps(_mm_set1_ps(float(base)), _mm_set_ps(3, 2, 1, 0));
    __m128 u = _mm_add_ps(_mm_set1_ps(us), _mm_mul_ps(_mm_set1_ps(s.u.dx), k));
    __m128 v = _mm_add_ps(_mm_set1_ps(vs), _mm_mul_ps(_mm_set1_ps(s.v.dx), k));
    if (s.perspective) {
        __m128 q = _mm_add_ps(_mm_set1_ps(qs), _mm_mul_ps(_mm_set1_ps(s.q.dx), k));
        u = _mm_div_ps(u, q);
        v = _mm_div_ps(v, q);
    }
    __m128 scale = _mm_set1_ps(256.0f);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tu), _mm_cvtps_epi32(_mm_mul_ps(u, scale)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(tv), _mm_cvtps_epi32(_mm_mul_ps(v, scale)));
}

// The stage result of two pixels (16-bit lanes) from texel and diffuse.
inline __m128i StageTwo(const FastMode& p, __m128i t, __m128i d, __m128i alphaLanes, __m128i constAlpha)
{
    __m128i product = Div255x16(_mm_mullo_epi16(t, d));
    __m128i colour = p.colour == kModulate ? product : p.colour == kTextureOnly ? t : d;
    __m128i alpha = p.alpha == kAlphaModulate  ? product
                    : p.alpha == kAlphaTexture ? t
                    : p.alpha == kAlphaDiffuse ? d
                                               : constAlpha;
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, alpha));
}

// Two stage results blended onto two target pixels, the alpha test applied.
inline __m128i BlendTwo(const FastMode& p, __m128i src, __m128i dst)
{
    __m128i sa = BroadcastAlpha(src);
    __m128i out;
    if (p.blend == kNormal) {
        __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
        out = Div255x16(_mm_add_epi16(_mm_mullo_epi16(src, sa), _mm_mullo_epi16(dst, ia)));
    } else if (p.blend == kAdditive) {
        out = _mm_add_epi16(Div255x16(_mm_mullo_epi16(src, sa)), dst);
    } else {
        out = src;
    }
    // Blending a pixel of alpha 0 leaves the target as it was, so a test
    // against 1 only matters without blending.
    bool testMatters = p.blend == kOpaque ? p.alphaMin > 0 : p.alphaMin > 1;
    if (testMatters) {
        __m128i pass = _mm_cmpgt_epi16(sa, _mm_set1_epi16(short(p.alphaMin - 1)));
        out = _mm_or_si128(_mm_and_si128(pass, out), _mm_andnot_si128(pass, dst));
    }
    return out;
}

}  // namespace

void PrepareFastSpans(SpanSetup& s)
{
    FastMode& p = s.plan;
    p = *s.fast;
    // Modulating by opaque white changes nothing: 255 x t / 255 = t.
    bool white = s.constantColour && s.flatColour == 0xFFFFFFFFu;
    if (white && p.colour == kModulate)
        p.colour = kTextureOnly;
    if (white && p.alpha == kAlphaModulate)
        p.alpha = kAlphaTexture;
    s.passThrough = p.colour == kTextureOnly && p.alpha == kAlphaTexture;
    s.skipBelow = std::max(p.alphaMin, p.blend == kOpaque ? 0 : 1);
}

namespace {

// What the group loop of one span needs, worked out once per span.
struct SpanWork {
    const SpanSetup* setup;
    const uint32_t* run;        // contiguous texels, or null
    uint32_t* dst;              // the span's first target pixel
    int count;
    float cs[4], cd[4];         // diffuse planes at the span start and their steps
    float us, vs, qs;
    bool opaqueTexels;
    int x0;
};


// The four texels of the group at base (n of them valid), from the row of
// contiguous texels when there is one.
template <bool kContiguous>
inline __m128i GroupTexels(const SpanWork& w, const uint32_t* run, bool useTexture, bool opaqueTexels, int base, int n,
                           uint32_t* scratch)
{
    __m128i t;
    if (!useTexture) {
        t = _mm_set1_epi32(-1);
    } else if (kContiguous && n == 4) {
        t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + base));
    } else if (kContiguous) {
        std::memcpy(scratch, run + base, size_t(n) * 4);
        t = _mm_load_si128(reinterpret_cast<const __m128i*>(scratch));
    } else {
        const SpanSetup& s = *w.setup;
        alignas(16) int32_t tu[4], tv[4];
        TexelCoordinates(s, w.us, w.vs, w.qs, base, tu, tv);
        for (int i = 0; i < n; ++i)
            scratch[i] = SampleArgbTexture(s.texture, *s.state, tu[i], tv[i]);
        t = _mm_load_si128(reinterpret_cast<const __m128i*>(scratch));
    }
    if (opaqueTexels)
        t = _mm_or_si128(t, _mm_set1_epi32(int(0xFF000000u)));
    return t;
}

// Draws `rows` rows of w.count pixels: the span's own row, then (for
// rectangles) each next row one target pitch and one texture pitch further on.
template <bool kContiguous, bool kPassThrough, FastMode::Blend kBlend>
void GroupLoop(SpanWork& w, int y, int rows)
{
    const SpanSetup& s = *w.setup;
    const RasterTarget& surface = s.state->target;
    const FastMode& plan = s.plan;
    FastMode fixed = plan;
    fixed.blend = kBlend;
    __m128i zero = _mm_setzero_si128();
    __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i constAlpha = _mm_set1_epi16(short(s.state->textureFactor >> 24));
    __m128i flat = _mm_set1_epi32(int(s.flatColour));
    __m128i skipBelow = _mm_set1_epi32(s.skipBelow);
    __m128i opaque = _mm_set1_epi32(255);
    bool test = plan.alphaMin > 0;
    alignas(16) uint32_t scratch[4], dst[4];
    float fx0 = float(w.x0);
    // Locals, not fields: the vector stores below may alias any memory, and
    // the compiler would otherwise read these again for every group.
    const int count = w.count;
    const bool useTexture = s.useTexture, opaqueTexels = w.opaqueTexels, constantColour = s.constantColour;
    const size_t targetPitch = size_t(surface.pitch), texturePitch = size_t(s.texture.pitch);
    uint32_t* dstRow = w.dst;
    const uint32_t* run = w.run;

    for (int row = 0; row < rows; ++row, ++y) {
    if (row > 0) {
        dstRow = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dstRow) + targetPitch);
        if (kContiguous)
            run = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(run) + texturePitch);
        if (!constantColour && !kPassThrough)
            for (int i = 0; i < 4; ++i)
                w.cs[i] = s.colour[i].a + s.colour[i].dx * (fx0 - s.ax) + s.colour[i].dy * (float(y) - s.ay);
    }
    if (y + 2 < surface.height) {
        const char* ahead = reinterpret_cast<const char*>(dstRow) + 2 * targetPitch;
        _mm_prefetch(ahead, _MM_HINT_T0);
        _mm_prefetch(ahead + size_t(count - 1) * 4, _MM_HINT_T0);
    }
    for (int base = 0; base < count; base += 4) {
        int n = std::min(4, count - base);
        __m128i t = GroupTexels<kContiguous>(w, run, useTexture, opaqueTexels, base, n, scratch);
        __m128i src;
        if (kPassThrough) {
            src = t;
        } else {
            __m128i d = constantColour ? flat : DiffuseFour(w.cs, w.cd, base);
            __m128i lo = StageTwo(plan, _mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(d, zero), alphaLanes, constAlpha);
            __m128i hi = StageTwo(plan, _mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(d, zero), alphaLanes, constAlpha);
            src = _mm_packus_epi16(lo, hi);
        }
        // Groups that cannot change the target, or that replace it, skip reading it.
        __m128i alpha = _mm_srli_epi32(src, 24);
        if (_mm_movemask_epi8(_mm_cmplt_epi32(alpha, skipBelow)) == 0xFFFF)
            continue;
        __m128i out;
        bool direct = kBlend == FastMode::kOpaque ? !test
                      : kBlend == FastMode::kNormal ? _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF
                                                    : false;
        if (direct) {
            out = src;
        } else {
            __m128i target;
            if (n == 4) {
                target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dstRow + base));
            } else {
                std::memcpy(dst, dstRow + base, size_t(n) * 4);
                target = _mm_load_si128(reinterpret_cast<const __m128i*>(dst));
            }
            __m128i lo = BlendTwo(fixed, _mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(target, zero));
            __m128i hi = BlendTwo(fixed, _mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(target, zero));
            out = _mm_packus_epi16(lo, hi);
        }
        if (n == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dstRow + base), out);
        } else {
            _mm_store_si128(reinterpret_cast<__m128i*>(dst), out);
            std::memcpy(dstRow + base, dst, size_t(n) * 4);
        }
    }
    }
}

using GroupLoopFn = void (*)(SpanWork&, int, int);

template <bool kContiguous, bool kPassThrough>
GroupLoopFn PickBlend(FastMode::Blend blend)
{
    switch (blend) {
    case FastMode::kNormal: return GroupLoop<kContiguous, kPassThrough, FastMode::kNormal>;
    case FastMode::kAdditive: return GroupLoop<kContiguous, kPassThrough, FastMode::kAdditive>;
    default: return GroupLoop<kContiguous, kPassThrough, FastMode::kOpaque>;
    }
}

GroupLoopFn PickLoop(bool contiguous, bool passThrough, FastMode::Blend blend)
{
    if (contiguous)
        return passThrough ? PickBlend<true, true>(blend) : PickBlend<true, false>(blend);
    return passThrough ? PickBlend<false, true>(blend) : PickBlend<false, false>(blend);
}

// The work of one span, up to the choice of the group loop.
void PrepareSpan(const SpanSetup& s, int y, int x0, int x1, SpanWork& w)
{
    const RasterState& st = *s.state;
    w.setup = &s;
    w.count = x1 - x0;
    float fy = float(y), fx0 = float(x0);
    auto at = [&](const Plane& p) { return p.a + p.dx * (fx0 - s.ax) + p.dy * (fy - s.ay); };
    if (!s.constantColour)
        for (int i = 0; i < 4; ++i) {
            w.cs[i] = at(s.colour[i]);
            w.cd[i] = s.colour[i].dx;
        }
    w.us = w.vs = w.qs = 0;
    w.run = nullptr;
    if (s.useTexture) {
        w.us = at(s.u);
        w.vs = at(s.v);
        w.qs = at(s.q);
        w.run = ContiguousTexels(s, w.us, w.vs, w.count);
    }
    w.opaqueTexels = st.texture.layout == PixelLayout::kXrgb8888;
    w.dst = reinterpret_cast<uint32_t*>(st.target.bits + size_t(y) * size_t(st.target.pitch)) + x0;
    w.x0 = x0;
}

}  // namespace

void RenderSpanFast(const SpanSetup& s, int y, int x0, int x1)
{
    if (s.plan.alphaMin > 255)
        return;   // the alpha test passes nothing
    SpanWork w;
    PrepareSpan(s, y, x0, x1, w);
    PickLoop(w.run != nullptr, s.passThrough, s.plan.blend)(w, y, 1);
}

void RenderRectFast(const SpanSetup& s, int top, int bottom, int x0, int x1)
{
    if (s.plan.alphaMin > 255)
        return;
    SpanWork w, last;
    PrepareSpan(s, top, x0, x1, w);
    PrepareSpan(s, bottom, x0, x1, last);
    // One texture row per target row, every row in the texture: the rows'
    // texels follow from the first row's by the texture's pitch, exactly as
    // each row would find them itself.
    bool stepped = !s.useTexture || (w.run && last.run && s.u.dy == 0.0f && s.v.dy == 1.0f);
    if (!stepped) {
        for (int y = top; y <= bottom; ++y)
            RenderSpanFast(s, y, x0, x1);
        return;
    }
    PickLoop(w.run != nullptr, s.passThrough, s.plan.blend)(w, top, bottom - top + 1);
}
