// The fast path's group loop, written once over a vector width. Included by
// each instruction set's file inside its own namespace, after it defines
// `Ops`: the vector operations on Ops::kPixels pixels at a time.
//
// Arithmetic, as on the general path: channels in 16-bit lanes, products of
// two channels rounded to the nearest 0..255 value (x / 255 rounded, halves
// up, is ((x + 128) * 257) >> 16 for x <= 255 x 255), blend sums rounded
// once; diffuse colours and texture coordinates from the same float steps.
//
// No lambdas here or in the operations: the AVX2 file gives every function
// it defines its instruction set, and lambdas might not get it.

// x / 255 rounded, for 16-bit lanes holding at most 255 x 255.
inline Ops::I Div255(Ops::I x)
{
    return Ops::MulHi16(Ops::Add16(x, Ops::Set16(128)), Ops::Set16(257));
}

// The pixels' own alpha in each of their four 16-bit lanes.
inline Ops::I Alpha16(Ops::I p)
{
    return Ops::AlphaBroadcast16(p);
}

// Blends one half (16-bit lanes) of the source onto the same half of the target.
template <FastMode::Blend kBlend>
inline Ops::I BlendHalf(Ops::I s, Ops::I d)
{
    switch (kBlend) {
    case FastMode::kNormal: {
        Ops::I a = Alpha16(s);
        Ops::I ia = Ops::Sub16(Ops::Set16(255), a);
        return Div255(Ops::Add16(Ops::Mul16(s, a), Ops::Mul16(d, ia)));
    }
    case FastMode::kAdditive:   // d + s a / 255 rounded: the 255 d of the sum divides exactly
        return Ops::Add16(Div255(Ops::Mul16(s, Alpha16(s))), d);
    case FastMode::kSubtractive:
        return Div255(Ops::Mul16(d, Ops::Sub16(Ops::Set16(255), s)));
    case FastMode::kMultiplicative:
        return Div255(Ops::Mul16(d, s));
    default:
        return s;
    }
}

// Normal blending as BlendHalf does it, on byte pairs where the processor
// multiplies and adds them: each channel's source and target bytes side by
// side, less 128 so that they count as signed, against their weights a and
// 255 - a. One multiply-add gives s a + d (255 - a) - 128 x 255 exactly (at
// most 128 x 255 either way, so nothing saturates); adding 32768 gives
// back the sum plus the 128 of the rounding, and the division by 255 follows.
inline Ops::I BlendNormalBytes(Ops::I s, Ops::I d)
{
    if constexpr (Ops::kByteMadd) {
        const Ops::I bias = Ops::Set32(0x80808080u);
        Ops::I a = Ops::AlphaBytes(s);
        Ops::I ia = Ops::Xor(a, Ops::Ones());
        Ops::I sb = Ops::Xor(s, bias), db = Ops::Xor(d, bias);
        Ops::I lo = Ops::MaddUbs(Ops::Unpacklo8(a, ia), Ops::Unpacklo8(sb, db));
        Ops::I hi = Ops::MaddUbs(Ops::Unpackhi8(a, ia), Ops::Unpackhi8(sb, db));
        const Ops::I offset = Ops::Set16(0x8000), scale = Ops::Set16(257);
        lo = Ops::MulHi16(Ops::Add16(lo, offset), scale);
        hi = Ops::MulHi16(Ops::Add16(hi, offset), scale);
        return Ops::Pack16(lo, hi);
    } else {
        return Ops::Pack16(BlendHalf<FastMode::kNormal>(Ops::Lo8(s), Ops::Lo8(d)),
                           BlendHalf<FastMode::kNormal>(Ops::Hi8(s), Ops::Hi8(d)));
    }
}

// The products step x k of a span's four diffuse steps (blue, green, red,
// alpha) for pixels k = 0 .. count - 1, as GouraudGroup reads them: each
// group's floats in four vectors, vector j holding the channels of pixel j
// of the group (and of pixel j + 4 in groups of 8), so that packing vectors
// 0 and 1, and 2 and 3, gives the lanes of Lo8 and Hi8. The pixel indices
// are exact in floats, so each product is the one the span's own
// multiplication would give. Kept per thread for the last steps asked for:
// a shape's rows share them.
inline const float* DiffuseSteps(const float* step, int count)
{
    struct Steps {
        float step[4] = {};
        int built = 0;   // pixels whose products are in place, whole groups
        unsigned used = 0;
        std::vector<float> products;
    };
    // Several shapes' steps, so that bands, which take each shape's rows in
    // turn, find every shape's products again; the longest unused goes first.
    constexpr int kKept = 8;
    thread_local Steps kept[kKept];
    thread_local unsigned clock = 0;
    Steps* cache = &kept[0];
    for (Steps& entry : kept) {
        if (entry.built > 0 && std::memcmp(entry.step, step, sizeof entry.step) == 0) {
            cache = &entry;
            break;
        }
        if (entry.used < cache->used)
            cache = &entry;
    }
    if (cache->built == 0 || std::memcmp(cache->step, step, sizeof cache->step) != 0) {
        std::memcpy(cache->step, step, sizeof cache->step);
        cache->built = 0;
    }
    cache->used = ++clock;
    int needed = (count + Ops::kPixels - 1) / Ops::kPixels * Ops::kPixels;
    if (needed > cache->built) {
        if (cache->products.size() < size_t(needed) * 4)
            cache->products.resize(size_t(needed) * 4);
        Ops::F stepV = Ops::SetPixelF(step);
        for (int base = cache->built; base < needed; base += Ops::kPixels) {
            Ops::F first = Ops::SetF(float(base));
            for (int j = 0; j < 4; ++j) {
                Ops::F k = Ops::AddF(first, Ops::PixelIndexF(j));
                Ops::StoreF(&cache->products[size_t(base) * 4 + size_t(j) * Ops::kPixels], Ops::MulF(stepV, k));
            }
        }
        cache->built = needed;
    }
    return cache->products.data();
}

// Diffuse colours of a group, each channel clamped to 0..255 and rounded as
// the general path does (start + step x k for pixel k of the span, then one
// half added and the fraction dropped), straight into 16-bit lanes laid out
// as Lo8 and Hi8 of the packed pixels lay them out. `start` holds the
// channels at the span's start once per pixel of a vector; `steps` the
// group's products step x k (DiffuseSteps), in the order whose packing
// gives those lanes. Without kClamp the values must lie in (-1.5, 255.5),
// where rounding the unclamped value (toward zero after adding one half)
// gives the same.
template <bool kClamp>
inline void GouraudGroup(Ops::F start, const float* steps, Ops::I& lo, Ops::I& hi)
{
    Ops::I c[4];
    for (int j = 0; j < 4; ++j) {
        Ops::F v = Ops::AddF(start, Ops::LoadF(steps + j * Ops::kPixels));
        if (kClamp)
            v = Ops::MinF(Ops::MaxF(v, Ops::SetF(0.0f)), Ops::SetF(255.0f));
        c[j] = Ops::TruncF(Ops::AddF(v, Ops::SetF(0.5f)));
    }
    lo = Ops::Packs32(c[0], c[1]);
    hi = Ops::Packs32(c[2], c[3]);
}

// Texels of a group that samples the texture: coordinates from the planes,
// one sample per pixel.
inline Ops::I SampledGroup(const SpanWork& w, Ops::F k, int n, uint32_t* scratch)
{
    const SpanSetup& s = *w.setup;
    Ops::F u = Ops::AddF(Ops::SetF(w.us), Ops::MulF(Ops::SetF(s.u.dx), k));
    Ops::F v = Ops::AddF(Ops::SetF(w.vs), Ops::MulF(Ops::SetF(s.v.dx), k));
    if (s.perspective) {
        Ops::F q = Ops::AddF(Ops::SetF(w.qs), Ops::MulF(Ops::SetF(s.q.dx), k));
        u = Ops::DivF(u, q);
        v = Ops::DivF(v, q);
    }
    Ops::I tuV = Ops::RoundF(Ops::MulF(u, Ops::SetF(256.0f))), tvV = Ops::RoundF(Ops::MulF(v, Ops::SetF(256.0f)));
    const RasterTexture& texture = s.texture;
    int outside = (1 << Ops::kPixels) - 1;
    Ops::I bilinear = Ops::Zero();
    if (Ops::kBilinear && s.state->linearFilter && texture.width >= 2 && texture.height >= 2)
        bilinear = Ops::Bilinear(texture, tuV, tvV, outside);
    outside &= (1 << n) - 1;
    if (outside == 0)
        return bilinear;
    alignas(32) int32_t tu[Ops::kPixels], tv[Ops::kPixels];
    Ops::StoreI(tu, tuV);
    Ops::StoreI(tv, tvV);
    Ops::StoreU(scratch, bilinear);
    for (int i = 0; i < n; ++i)
        if (outside & (1 << i))
            scratch[i] = SampleArgbTexture(texture, *s.state, tu[i], tv[i]);
    return Ops::LoadU(scratch);
}

// Everything the group loop keeps in registers.
struct GroupConstants {
    Ops::I flat, flatLo, flatHi, skipBelow, alphaBytes, alphaPassMin;
    Ops::I productMask, textureMask, diffuseMask, constantMask, constantAlpha, opaqueTexels;
    Ops::F start;   // the diffuse channels at the span's start, once per pixel of a vector
    // Which groups change nothing: none, those whose alphas are all 0, or all below skipBelow.
    enum Skip { kNever, kWhenClear, kWhenBelow } skip;
    bool test;
};

inline GroupConstants MakeConstants(const SpanWork& w, FastMode::Blend blend)
{
    const SpanSetup& s = *w.setup;
    const FastMode& p = s.plan;
    GroupConstants c;
    c.flat = Ops::Set32(s.flatColour);
    c.flatLo = Ops::Lo8(c.flat);
    c.flatHi = Ops::Hi8(c.flat);
    c.skipBelow = Ops::Set32(uint32_t(s.skipBelow));
    c.alphaBytes = Ops::Set32(0xFF000000u);
    c.skip = s.skipBelow == 0 ? GroupConstants::kNever : s.skipBelow == 1 ? GroupConstants::kWhenClear
                                                                          : GroupConstants::kWhenBelow;
    c.alphaPassMin = Ops::Set32(uint32_t(p.alphaMin - 1));
    // Which bytes of the stage result come from the product, the texel, the diffuse colour or the constant.
    const uint32_t kColour = 0x00FFFFFFu, kAlpha = 0xFF000000u;
    uint32_t product = (p.colour == FastMode::kModulate ? kColour : 0) | (p.alpha == FastMode::kAlphaModulate ? kAlpha : 0);
    uint32_t texture =
        (p.colour == FastMode::kTextureOnly ? kColour : 0) | (p.alpha == FastMode::kAlphaTexture ? kAlpha : 0);
    uint32_t diffuse =
        (p.colour == FastMode::kDiffuseOnly ? kColour : 0) | (p.alpha == FastMode::kAlphaDiffuse ? kAlpha : 0);
    c.productMask = Ops::Set32(product);
    c.textureMask = Ops::Set32(texture);
    c.diffuseMask = Ops::Set32(diffuse);
    c.constantMask = Ops::Set32(p.alpha == FastMode::kAlphaConstant ? kAlpha : 0);
    c.constantAlpha = Ops::Set32(s.state->textureFactor & kAlpha);
    c.opaqueTexels = Ops::Set32(w.opaqueTexels ? kAlpha : 0);
    c.start = Ops::SetPixelF(w.cs);
    // Blending a pixel of alpha 0 normally or additively leaves the target as
    // it was, so there a test against 1 changes nothing.
    bool alphaBlends = blend == FastMode::kNormal || blend == FastMode::kAdditive;
    c.test = alphaBlends ? p.alphaMin > 1 : p.alphaMin > 0;
    return c;
}

// The stage result of a group from its texels and diffuse colours (in
// 16-bit lanes): the texel itself, the product of both, or bytes chosen by
// the plan's masks.
template <StageKind kStage>
inline Ops::I StageGroup(const GroupConstants& c, Ops::I t, Ops::I dLo, Ops::I dHi)
{
    if (kStage == StageKind::kPass)
        return t;
    Ops::I product = Ops::Zero();
    if (kStage != StageKind::kChosen) {
        Ops::I lo = Div255(Ops::Mul16(Ops::Lo8(t), dLo));
        Ops::I hi = Div255(Ops::Mul16(Ops::Hi8(t), dHi));
        product = Ops::Pack16(lo, hi);
        if (kStage == StageKind::kProduct)
            return product;
    }
    Ops::I d = Ops::Pack16(dLo, dHi);
    Ops::I out = Ops::Or(Ops::And(t, c.textureMask), Ops::And(d, c.diffuseMask));
    out = Ops::Or(out, Ops::And(c.constantAlpha, c.constantMask));
    return kStage == StageKind::kChosenWithProduct ? Ops::Or(out, Ops::And(product, c.productMask)) : out;
}

// The target's new pixels for a group of stage results; reads the target only when it must.
// kClearSkip: the group loop's constants skip groups whose alphas are all 0.
template <FastMode::Blend kBlend, bool kFull, bool kClearSkip>
inline bool BlendGroup(const GroupConstants& c, Ops::I src, const uint32_t* target, int n, uint32_t* scratch,
                       Ops::I& out)
{
    // Every pixel clear or below the skip level: nothing changes.
    if (kClearSkip ? Ops::NoneSet(src, c.alphaBytes)
                   : c.skip == GroupConstants::kWhenBelow &&
                         Ops::Mask8(Ops::CmpGt32(c.skipBelow, Ops::Srl32(src, 24))) == Ops::kFullMask)
        return false;
    // Skipping only clear groups under a blend that keeps alpha-0 pixels
    // means no alpha test is left to make (MakeConstants).
    constexpr bool kNoTest = kClearSkip && (kBlend == FastMode::kNormal || kBlend == FastMode::kAdditive);
    const bool test = !kNoTest && c.test;
    bool direct = kBlend == FastMode::kOpaque ? !test
                  : kBlend == FastMode::kNormal ? Ops::AllSet(src, c.alphaBytes)
                                                : false;
    if (direct) {
        out = src;
        return true;
    }
    Ops::I dst = kFull ? Ops::LoadU(target) : Ops::LoadPart(target, n, scratch);
    if (kBlend == FastMode::kOpaque)
        out = src;
    else if (kBlend == FastMode::kNormal && Ops::kByteMadd)
        out = BlendNormalBytes(src, dst);
    else
        out = Ops::Pack16(BlendHalf<kBlend>(Ops::Lo8(src), Ops::Lo8(dst)), BlendHalf<kBlend>(Ops::Hi8(src), Ops::Hi8(dst)));
    if (test) {
        Ops::I pass = Ops::CmpGt32(Ops::Srl32(src, 24), c.alphaPassMin);
        out = Ops::Or(Ops::And(pass, out), Ops::AndNot(pass, dst));
    }
    return true;
}

template <bool kContiguous, bool kFull>
inline Ops::I TexelGroup(const SpanWork& w, const uint32_t* run, Ops::F k, int base, int n, uint32_t* scratch)
{
    if (kContiguous)   // only shapes that use the texture have contiguous texels
        return kFull ? Ops::LoadU(run + base) : Ops::LoadPart(run + base, n, scratch);
    if (!w.setup->useTexture)
        return Ops::Ones();
    return SampledGroup(w, k, n, scratch);
}

// Short target rows are asked for this many rows before they are drawn:
// sprites lie scattered over the target, and their rows are seldom in the
// nearer caches. Long rows are left to the processor's own prefetcher, which
// follows them better than a few requests can.
constexpr int kPrefetchRows = 4;
constexpr int kPrefetchBytes = 512;

// The lines of a row: its first and last bytes', and one byte in each line between.
inline void PrefetchRow(const char* row, int count)
{
    int bytes = count * 4;
    _mm_prefetch(row, _MM_HINT_T0);
    _mm_prefetch(row + bytes - 1, _MM_HINT_T0);
    for (int i = 64; i < bytes - 1; i += 64)
        _mm_prefetch(row + i, _MM_HINT_T0);
}

// Whether the span's diffuse colours, from first to last pixel, stay where
// they need no clamping; the steps are monotonic, so the ends decide.
inline bool NoClampNeeded(const float* start, const float* step, int count)
{
    const __m128 s = _mm_loadu_ps(start), d = _mm_loadu_ps(step);
    const __m128 low = _mm_set1_ps(-1.5f), high = _mm_set1_ps(255.5f);
    __m128 first = _mm_add_ps(s, _mm_mul_ps(d, _mm_setzero_ps()));
    __m128 last = _mm_add_ps(s, _mm_mul_ps(d, _mm_set1_ps(float(count - 1))));
    __m128 inside = _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(first, low), _mm_cmplt_ps(first, high)),
                               _mm_and_ps(_mm_cmpgt_ps(last, low), _mm_cmplt_ps(last, high)));
    return _mm_movemask_ps(inside) == 0xF;
}

// Where a row's diffuse colours come from: one colour for the whole shape,
// or the planes, needing no clamping or clamped.
enum class Diffuse { kFlat, kPlanes, kClamped };

// One group of n pixels (kFull: all Ops::kPixels) from pixel `base` of a
// row, of which the first `skip` are made but not written (a window's left
// edge inside the group).
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend, Diffuse kDiffuse, bool kClearSkip, bool kFull>
inline void DrawGroup(const SpanWork& w, const GroupConstants& c, const uint32_t* run, uint32_t* dst,
                      const float* steps, Ops::F k, int base, int n, uint32_t* scratch, int skip = 0)
{
    Ops::I t = Ops::Or(TexelGroup<kContiguous, kFull>(w, run, k, base, n, scratch), c.opaqueTexels);
    Ops::I src;
    if (kStage == StageKind::kPass) {
        src = t;
    } else {
        Ops::I dLo = c.flatLo, dHi = c.flatHi;
        if (kDiffuse != Diffuse::kFlat)
            GouraudGroup<kDiffuse == Diffuse::kClamped>(c.start, steps + size_t(base) * 4, dLo, dHi);
        src = StageGroup<kStage>(c, t, dLo, dHi);
    }
    Ops::I out;
    if (!BlendGroup<kBlend, kFull, kClearSkip>(c, src, dst + base, n, scratch, out))
        return;
    if (kFull) {
        Ops::StoreU(dst + base, out);
    } else if (skip == 0) {
        Ops::StorePart(dst + base, out, n, scratch);
    } else {
        Ops::StoreU(scratch, out);
        std::memcpy(dst + base + skip, scratch + skip, size_t(n - skip) * sizeof(uint32_t));
    }
}

// The pixels w.from .. w.to - 1 of a row: the group holding the first (if
// it starts inside one), the whole groups, then the part group at its end.
// Groups lie where they lie for the whole row, so that the diffuse steps
// of a group are found at its place.
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend, Diffuse kDiffuse, bool kClearSkip>
inline void DrawRow(const SpanWork& w, const GroupConstants& constants, const uint32_t* run, uint32_t* dst,
                    const float* steps, uint32_t* scratch)
{
    // A copy the target's stores cannot touch, so that its fields stay in registers.
    const GroupConstants c = constants;
    const Ops::F groupStep = Ops::SetF(float(Ops::kPixels));
    const int from = w.from, count = w.to;
    int base = from - from % Ops::kPixels;
    // Pixel indices are whole numbers, exact in floats however they are made.
    Ops::F k = base == 0 ? Ops::Ramp() : Ops::AddF(Ops::Ramp(), Ops::SetF(float(base)));
    if (base < from) {
        DrawGroup<kContiguous, kStage, kBlend, kDiffuse, kClearSkip, false>(
            w, c, run, dst, steps, k, base, std::min(Ops::kPixels, count - base), scratch, from - base);
        base += Ops::kPixels;
        k = Ops::AddF(k, groupStep);
    }
    const int whole = base < count ? count - (count - base) % Ops::kPixels : base;
    for (; base < whole; base += Ops::kPixels, k = Ops::AddF(k, groupStep))
        DrawGroup<kContiguous, kStage, kBlend, kDiffuse, kClearSkip, true>(w, c, run, dst, steps, k, base,
                                                                           Ops::kPixels, scratch);
    if (base < count)
        DrawGroup<kContiguous, kStage, kBlend, kDiffuse, kClearSkip, false>(w, c, run, dst, steps, k, base,
                                                                            count - base, scratch);
}

// A row with the skipping of clear groups settled at compile time: the
// engine's usual case (normal and additive blending, no stricter alpha test).
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend, Diffuse kDiffuse>
inline void DrawRowSkipping(const SpanWork& w, const GroupConstants& c, const uint32_t* run, uint32_t* dst,
                            const float* steps, uint32_t* scratch)
{
    if (c.skip == GroupConstants::kWhenClear)
        DrawRow<kContiguous, kStage, kBlend, kDiffuse, true>(w, c, run, dst, steps, scratch);
    else
        DrawRow<kContiguous, kStage, kBlend, kDiffuse, false>(w, c, run, dst, steps, scratch);
}

// No change along a row: the products step x k that GouraudGroup adds when
// every step is zero (0 x k is 0, and start + 0 is start).
inline const float* ZeroSteps()
{
    alignas(32) static const float zeros[4 * Ops::kPixels] = {};
    return zeros;
}

// One row of a span, its constants made (and the diffuse colours at its
// start in w.cs): the diffuse colours from the shape's one colour, from the
// row's colour where the planes do not change along rows (each pixel then
// rounds the same value), or from the planes, clamped only where they must be.
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend>
inline void DrawSpanRow(const SpanWork& w, GroupConstants& c, const uint32_t* run, uint32_t* dst, const float* steps,
                        bool gouraud, bool alongRows, uint32_t* scratch)
{
    const int count = w.count;
    if (kStage == StageKind::kPass || !gouraud) {
        DrawRowSkipping<kContiguous, kStage, kBlend, Diffuse::kFlat>(w, c, run, dst, steps, scratch);
        return;
    }
    c.start = Ops::SetPixelF(w.cs);
    if (!alongRows) {
        GouraudGroup<true>(c.start, ZeroSteps(), c.flatLo, c.flatHi);
        DrawRowSkipping<kContiguous, kStage, kBlend, Diffuse::kFlat>(w, c, run, dst, steps, scratch);
    } else if (NoClampNeeded(w.cs, w.cd, count)) {
        DrawRowSkipping<kContiguous, kStage, kBlend, Diffuse::kPlanes>(w, c, run, dst, steps, scratch);
    } else {
        DrawRowSkipping<kContiguous, kStage, kBlend, Diffuse::kClamped>(w, c, run, dst, steps, scratch);
    }
}

// Whether the shape's diffuse colours are worked out per pixel, and whether they change along rows.
inline bool ShapeGouraud(const SpanSetup& s, StageKind stage)
{
    return !s.constantColour && stage != StageKind::kPass;
}

inline bool ChangesAlongRows(const SpanWork& w)
{
    return w.cd[0] != 0.0f || w.cd[1] != 0.0f || w.cd[2] != 0.0f || w.cd[3] != 0.0f;
}

// The rows of a rectangle in one colour (or none), each from the last one
// target pitch and one texture pitch further on: the constants, counts and
// pointers settled once, so that a row costs little more than its groups
// (sprites are short rows, many of them).
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend, bool kClearSkip>
void FlatRows(const SpanWork& w, int y, int rows)
{
    // Made here, so that the constants the rows do not use are never made.
    const GroupConstants c = MakeConstants(w, kBlend);
    const RasterTarget& surface = w.setup->state->target;
    alignas(32) uint32_t scratch[Ops::kPixels];
    const int count = w.count;
    const size_t targetPitch = size_t(surface.pitch), texturePitch = size_t(w.setup->texture.pitch);
    uint32_t* dst = w.dst;
    const uint32_t* run = w.run;
    const bool prefetch = count * 4 <= kPrefetchBytes;
    // Rows from this one on have no row kPrefetchRows below them in the target.
    const int lastPrefetched = surface.height - kPrefetchRows - y;
    if (prefetch && rows > 1)
        for (int ahead = 0; ahead < kPrefetchRows && ahead < rows; ++ahead)
            PrefetchRow(reinterpret_cast<const char*>(dst) + size_t(ahead) * targetPitch, count);
    for (int row = 0; row < rows; ++row) {
        if (prefetch && row < lastPrefetched)
            PrefetchRow(reinterpret_cast<const char*>(dst) + kPrefetchRows * targetPitch, count);
        DrawRow<kContiguous, kStage, kBlend, Diffuse::kFlat, kClearSkip>(w, c, run, dst, nullptr, scratch);
        dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + targetPitch);
        if (kContiguous)
            run = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(run) + texturePitch);
    }
}

template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend>
void GroupLoop(SpanWork& w, int y, int rows)
{
    const SpanSetup& s = *w.setup;
    const RasterTarget& surface = s.state->target;
    if (!ShapeGouraud(s, kStage)) {
        if (s.skipBelow == 1)   // MakeConstants: GroupConstants::kWhenClear
            FlatRows<kContiguous, kStage, kBlend, true>(w, y, rows);
        else
            FlatRows<kContiguous, kStage, kBlend, false>(w, y, rows);
        return;
    }
    GroupConstants c = MakeConstants(w, kBlend);
    alignas(32) uint32_t scratch[Ops::kPixels];
    float fx0 = float(w.x0);
    // Locals, not fields: the vector stores below may alias any memory, and
    // the compiler would otherwise read these again for every group.
    const int count = w.count;
    const bool gouraud = ShapeGouraud(s, kStage);
    const bool alongRows = gouraud && ChangesAlongRows(w);
    const size_t targetPitch = size_t(surface.pitch), texturePitch = size_t(s.texture.pitch);
    uint32_t* dstRow = w.dst;
    const uint32_t* run = w.run;
    const float* steps = alongRows ? DiffuseSteps(w.cd, count) : nullptr;
    const bool prefetch = count * 4 <= kPrefetchBytes;
    for (int ahead = 0; prefetch && rows > 1 && ahead < kPrefetchRows && ahead < rows && y + ahead < surface.height;
         ++ahead)
        PrefetchRow(reinterpret_cast<const char*>(dstRow) + size_t(ahead) * targetPitch, count);

    for (int row = 0; row < rows; ++row, ++y) {
        if (row > 0) {
            dstRow = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dstRow) + targetPitch);
            if (kContiguous)
                run = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(run) + texturePitch);
            if (gouraud)
                for (int i = 0; i < 4; ++i)
                    w.cs[i] = s.colour[i].a + s.colour[i].dx * (fx0 - s.ax) + s.colour[i].dy * (float(y) - s.ay);
        }
        if (prefetch && y + kPrefetchRows < surface.height)
            PrefetchRow(reinterpret_cast<const char*>(dstRow) + kPrefetchRows * targetPitch, count);
        DrawSpanRow<kContiguous, kStage, kBlend>(w, c, run, dstRow, steps, gouraud, alongRows, scratch);
    }
}

// The spans of one shape, row by row (w made ready for the first), with the
// constants made once for all of them. A span whose texels are not as this loop takes them (contiguous
// or sampled) goes to the shape's other loop.
template <bool kContiguous, StageKind kStage, FastMode::Blend kBlend>
void RowsLoop(SpanWork& w, const SpanRow* rows, int n, const SpanWindow& window)
{
    const SpanSetup& s = *w.setup;
    const RasterTarget& surface = s.state->target;
    GroupConstants c = MakeConstants(w, kBlend);
    alignas(32) uint32_t scratch[Ops::kPixels];
    const bool gouraud = ShapeGouraud(s, kStage);
    const bool alongRows = gouraud && ChangesAlongRows(w);
    int widest = 0;
    for (int i = 0; i < n; ++i)
        widest = std::max(widest, rows[i].x1 - rows[i].x0);
    const float* steps = alongRows ? DiffuseSteps(w.cd, widest) : nullptr;
    const size_t targetPitch = size_t(surface.pitch);
    for (int i = 0; i < n; ++i) {
        const SpanRow& r = rows[i];
        if (i > 0)
            PrepareSpan(s, r.y, r.x0, r.x1, window, w);
        if ((w.run != nullptr) != kContiguous) {
            (kContiguous ? s.loops.sampledLoop : s.loops.contiguousLoop)(w, r.y, 1);
            continue;
        }
        const int count = w.count;
        if (count * 4 <= kPrefetchBytes && r.y + kPrefetchRows < surface.height)
            PrefetchRow(reinterpret_cast<const char*>(w.dst) + kPrefetchRows * targetPitch, count);
        DrawSpanRow<kContiguous, kStage, kBlend>(w, c, w.run, w.dst, steps, gouraud, alongRows, scratch);
    }
}

template <bool kContiguous, StageKind kStage>
SpanLoops PickBlend(FastMode::Blend blend)
{
    switch (blend) {
    case FastMode::kNormal:
        return {GroupLoop<kContiguous, kStage, FastMode::kNormal>, RowsLoop<kContiguous, kStage, FastMode::kNormal>};
    case FastMode::kAdditive:
        return {GroupLoop<kContiguous, kStage, FastMode::kAdditive>, RowsLoop<kContiguous, kStage, FastMode::kAdditive>};
    case FastMode::kSubtractive:
        return {GroupLoop<kContiguous, kStage, FastMode::kSubtractive>,
                RowsLoop<kContiguous, kStage, FastMode::kSubtractive>};
    case FastMode::kMultiplicative:
        return {GroupLoop<kContiguous, kStage, FastMode::kMultiplicative>,
                RowsLoop<kContiguous, kStage, FastMode::kMultiplicative>};
    default: return {GroupLoop<kContiguous, kStage, FastMode::kOpaque>, RowsLoop<kContiguous, kStage, FastMode::kOpaque>};
    }
}

template <bool kContiguous>
SpanLoops PickStage(StageKind stage, FastMode::Blend blend)
{
    switch (stage) {
    case StageKind::kPass: return PickBlend<kContiguous, StageKind::kPass>(blend);
    case StageKind::kProduct: return PickBlend<kContiguous, StageKind::kProduct>(blend);
    case StageKind::kChosenWithProduct: return PickBlend<kContiguous, StageKind::kChosenWithProduct>(blend);
    default: return PickBlend<kContiguous, StageKind::kChosen>(blend);
    }
}

SpanLoops PickGroupLoop(bool contiguous, StageKind stage, FastMode::Blend blend)
{
    return contiguous ? PickStage<true>(stage, blend) : PickStage<false>(stage, blend);
}
