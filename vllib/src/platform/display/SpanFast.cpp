// The fast pixel path: 32-bit targets without depth, a texture stage that
// modulates or selects texture and diffuse, the engine's blends (normal,
// additive, subtractive, multiplicative or none), an alpha test against a
// minimum. Several pixels at a time (SpanKernel.h), with the same arithmetic
// as the general path, so that both give identical pixels.
#include "platform/display/SpanRender.h"

#include "platform/display/SpanKernel.h"
#include "platform/display/TextureSample.h"

#include <algorithm>

namespace {

using ColourMode = FastMode::Colour;
using AlphaMode = FastMode::Alpha;
constexpr auto kModulate = FastMode::kModulate, kTextureOnly = FastMode::kTextureOnly,
               kDiffuseOnly = FastMode::kDiffuseOnly;
constexpr auto kAlphaModulate = FastMode::kAlphaModulate, kAlphaTexture = FastMode::kAlphaTexture,
               kAlphaDiffuse = FastMode::kAlphaDiffuse, kAlphaConstant = FastMode::kAlphaConstant;
constexpr auto kOpaque = FastMode::kOpaque, kNormal = FastMode::kNormal, kAdditive = FastMode::kAdditive,
               kSubtractive = FastMode::kSubtractive, kMultiplicative = FastMode::kMultiplicative;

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

// Modulating by opaque white changes nothing (255 x t / 255 = t): shapes
// all in opaque white take the texture alone where the mode modulates.
FastMode ForOpaqueWhite(FastMode p)
{
    if (p.colour == kModulate)
        p.colour = kTextureOnly;
    if (p.alpha == kAlphaModulate)
        p.alpha = kAlphaTexture;
    return p;
}

FastLoops ChooseLoops(SpanIsa isa, const FastMode& p)
{
    StageKind stage = StageKindOf(p);
    SpanLoops contiguous = PickGroupLoop(isa, true, stage, p.blend);
    SpanLoops sampled = PickGroupLoop(isa, false, stage, p.blend);
    return {contiguous.rectangle, sampled.rectangle, contiguous.rows, sampled.rows};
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
    else if (s.srcBlend == kBlendZero && s.destBlend == kBlendInvSrcColor)
        mode.blend = kSubtractive;
    else if (s.srcBlend == kBlendZero && s.destBlend == kBlendSrcColor)
        mode.blend = kMultiplicative;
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
    mode.loops[0] = ChooseLoops(s.spanIsa, mode);
    mode.loops[1] = ChooseLoops(s.spanIsa, ForOpaqueWhite(mode));
    return true;
}

namespace {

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

void PrepareFastSpans(SpanSetup& s)
{
    FastMode& p = s.plan;
    bool white = s.constantColour && s.flatColour == 0xFFFFFFFFu;
    p = white ? ForOpaqueWhite(*s.fast) : *s.fast;
    s.loops = s.fast->loops[white];
    // Normal and additive blending of alpha 0 leave the target as it was.
    bool alphaBlends = p.blend == kNormal || p.blend == kAdditive;
    s.skipBelow = std::max(p.alphaMin, alphaBlends ? 1 : 0);
    const Plane* planes[7] = {&s.colour[0], &s.colour[1], &s.colour[2], &s.colour[3], &s.u, &s.v, &s.q};
    for (int i = 0; i < 7; ++i) {
        s.rowA[i] = planes[i]->a;
        s.rowDx[i] = planes[i]->dx;
        s.rowDy[i] = planes[i]->dy;
    }
}

namespace {

GroupLoopFn PickLoop(const SpanSetup& s, bool contiguous)
{
    return contiguous ? s.loops.contiguousLoop : s.loops.sampledLoop;
}

// The fast path's planes first .. first + 3 at pixel (x, y), each as
// a + dx (x - ax) + dy (y - ay), in that order.
__m128 PlanesAt(const SpanSetup& s, int first, int x, int y)
{
    const __m128 across = _mm_set1_ps(float(x) - s.ax), down = _mm_set1_ps(float(y) - s.ay);
    __m128 v = _mm_add_ps(_mm_load_ps(s.rowA + first), _mm_mul_ps(_mm_load_ps(s.rowDx + first), across));
    return _mm_add_ps(v, _mm_mul_ps(_mm_load_ps(s.rowDy + first), down));
}

// Whether row y's span from x0 finds its texels in one texture row, as PrepareSpan would find them.
bool LastRowContiguous(const SpanSetup& s, int y, int x0, int count)
{
    alignas(16) float uvq[4];
    _mm_store_ps(uvq, PlanesAt(s, 4, x0, y));
    return ContiguousTexels(s, uvq[0], uvq[1], count) != nullptr;
}

}  // namespace

void PrepareSpan(const SpanSetup& s, int y, int x0, int x1, const SpanWindow& window, SpanWork& w)
{
    const RasterState& st = *s.state;
    w.setup = &s;
    w.count = x1 - x0;
    alignas(16) float at[8];
    _mm_store_ps(at, PlanesAt(s, 0, x0, y));
    _mm_store_ps(at + 4, PlanesAt(s, 4, x0, y));
    if (!s.constantColour)
        for (int i = 0; i < 4; ++i) {
            w.cs[i] = at[i];
            w.cd[i] = s.rowDx[i];
        }
    w.us = w.vs = w.qs = 0;
    w.run = nullptr;
    if (s.useTexture) {
        w.us = at[4];
        w.vs = at[5];
        w.qs = at[6];
        w.run = ContiguousTexels(s, w.us, w.vs, w.count);
    }
    w.opaqueTexels = st.texture.layout == PixelLayout::kXrgb8888;
    w.dst = reinterpret_cast<uint32_t*>(st.target.bits + size_t(y) * size_t(st.target.pitch)) + x0;
    w.x0 = x0;
    w.from = std::max(0, window.left - x0);
    w.to = std::min(w.count, window.right - x0);
}

void RenderSpanFast(const SpanSetup& s, int y, int x0, int x1, const SpanWindow& window)
{
    if (s.plan.alphaMin > 255)
        return;   // the alpha test passes nothing
    SpanWork w;
    PrepareSpan(s, y, x0, x1, window, w);
    if (w.from >= w.to)
        return;
    PickLoop(s, w.run != nullptr)(w, y, 1);
}

void RenderRowsFast(const SpanSetup& s, const SpanRow* rows, int count, const SpanWindow& window)
{
    if (s.plan.alphaMin > 255 || count <= 0)
        return;
    SpanWork w;
    PrepareSpan(s, rows[0].y, rows[0].x0, rows[0].x1, window, w);
    (w.run ? s.loops.contiguousRows : s.loops.sampledRows)(w, rows, count, window);
}

void RenderRectFast(const SpanSetup& s, int top, int bottom, int x0, int x1, const SpanWindow& window)
{
    if (s.plan.alphaMin > 255)
        return;
    SpanWork w;
    PrepareSpan(s, top, x0, x1, window, w);
    if (w.from >= w.to)
        return;
    // One texture row per target row, every row in the texture: the rows'
    // texels follow from the first row's by the texture's pitch, exactly as
    // each row would find them itself.
    bool stepped = !s.useTexture ||
                   (w.run && s.u.dy == 0.0f && s.v.dy == 1.0f && LastRowContiguous(s, bottom, x0, w.count));
    if (!stepped) {
        for (int y = top; y <= bottom; ++y)
            RenderSpanFast(s, y, x0, x1, window);
        return;
    }
    PickLoop(s, w.run != nullptr)(w, top, bottom - top + 1);
}

bool SpanIsaAvailable(SpanIsa isa)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return isa != SpanIsa::kAvx2 || avx2;
}

StageKind StageKindOf(const FastMode& p)
{
    if (p.colour == kTextureOnly && p.alpha == kAlphaTexture)
        return StageKind::kPass;
    if (p.colour == kModulate && p.alpha == kAlphaModulate)
        return StageKind::kProduct;
    return p.colour == kModulate || p.alpha == kAlphaModulate ? StageKind::kChosenWithProduct : StageKind::kChosen;
}

SpanLoops PickGroupLoop(SpanIsa isa, bool contiguous, StageKind stage, FastMode::Blend blend)
{
    bool avx2 = isa == SpanIsa::kBest ? SpanIsaAvailable(SpanIsa::kAvx2) : isa == SpanIsa::kAvx2 && SpanIsaAvailable(isa);
    return avx2 ? span_avx2::PickGroupLoop(contiguous, stage, blend) : span_sse2::PickGroupLoop(contiguous, stage, blend);
}
