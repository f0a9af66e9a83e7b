// The fast path's pixel loops on SSE2, four pixels at a time.
#include "platform/display/SpanKernel.h"

#include "platform/display/TextureSample.h"

#include <cstring>
#include <vector>

#include <emmintrin.h>
#include <xmmintrin.h>

namespace span_sse2 {

// Every member is static and stateless, so SpanKernelBody.h, included below in this namespace,
// binds to these operations at compile time.
struct Ops {
    using I = __m128i;
    using F = __m128;
    static constexpr int kPixels = 4;
    // Mask8 yields one bit per byte, so 16 set bits mean that all four pixels matched.
    static constexpr int kFullMask = 0xFFFF;

    static I Zero() { return _mm_setzero_si128(); }
    static I Ones() { return _mm_set1_epi32(-1); }
    static I Set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static I Set16(int v) { return _mm_set1_epi16(short(v)); }
    static I LoadU(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void StoreU(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // The first n (1..3) pixels.
    static I LoadPart(const uint32_t* p, int n, uint32_t* scratch)
    {
        // Copying just n pixels keeps the read inside the row. The other lanes keep what scratch
        // held, and StorePart drops them again.
        __builtin_memcpy(scratch, p, size_t(n) * 4);
        return LoadU(scratch);
    }
    static void StorePart(uint32_t* p, I v, int n, uint32_t* scratch)
    {
        StoreU(scratch, v);
        __builtin_memcpy(p, scratch, size_t(n) * 4);
    }
    static void StoreI(int32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static I Lo8(I v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static I Hi8(I v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    // Saturation is what caps additive blending: BlendHalf can return 255 + 255 = 510 in a lane,
    // which packs to 255.
    static I Pack16(I lo, I hi) { return _mm_packus_epi16(lo, hi); }
    static I Packs32(I a, I b) { return _mm_packs_epi32(a, b); }
    static I Unpacklo16(I a, I b) { return _mm_unpacklo_epi16(a, b); }
    static I Unpackhi16(I a, I b) { return _mm_unpackhi_epi16(a, b); }
    static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
    static I Mul16(I a, I b) { return _mm_mullo_epi16(a, b); }
    // Must be the unsigned multiply: Div255 passes up to 65025 + 128 = 65153, which a signed one
    // would take as negative. Here 65153 x 257 >> 16 gives 255.
    static I MulHi16(I a, I b) { return _mm_mulhi_epu16(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    // The first operand is the inverted one, so BlendGroup passes the mask first to keep the
    // target where the alpha test fails.
    static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }
    static I Srl32(I a, int n) { return _mm_srli_epi32(a, n); }
    static I Sll32(I a, int n) { return _mm_slli_epi32(a, n); }
    // Compares as signed, which is harmless for alphas shifted down to 0..255. With alphaMin 128
    // the limit is 127, so alpha 128 passes.
    static I CmpGt32(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I CmpEq32(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    static int Mask8(I a) { return _mm_movemask_epi8(a); }
    // Whether no bit, or every bit, of the mask is set in v.
    static bool NoneSet(I v, I mask) { return Mask8(CmpEq32(And(v, mask), Zero())) == kFullMask; }
    static bool AllSet(I v, I mask) { return Mask8(CmpEq32(And(v, mask), mask)) == kFullMask; }
    static I AlphaBroadcast16(I p)
    {
        // Expects pixels widened by Lo8 or Hi8, where words 3 and 7 hold the alphas.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    // No byte multiply-add before SSSE3: normal blending takes 16-bit lanes.
    static constexpr bool kByteMadd = false;
    // Never run here, but BlendNormalBytes is no template, so even its discarded branch must
    // compile and needs this name.
    static I MaddUbs(I, I) { return Zero(); }
    static I Unpacklo8(I a, I b) { return _mm_unpacklo_epi8(a, b); }
    static I Unpackhi8(I a, I b) { return _mm_unpackhi_epi8(a, b); }
    static I Xor(I a, I b) { return _mm_xor_si128(a, b); }
    static I AlphaBytes(I p) { return p; }
    static F SetF(float v) { return _mm_set1_ps(v); }
    static F LoadF(const float* p) { return _mm_loadu_ps(p); }
    static void StoreF(float* p, F v) { _mm_storeu_ps(p, v); }
    static F PixelIndexF(int j) { return _mm_set1_ps(float(j)); }
    static F SetPixelF(const float* c) { return _mm_setr_ps(c[0], c[1], c[2], c[3]); }
    // _mm_set_ps takes the highest lane first, so lane 0 holds index 0.
    static F Ramp() { return _mm_set_ps(3, 2, 1, 0); }
    static F AddF(F a, F b) { return _mm_add_ps(a, b); }
    static F MulF(F a, F b) { return _mm_mul_ps(a, b); }
    static F DivF(F a, F b) { return _mm_div_ps(a, b); }
    static F MinF(F a, F b) { return _mm_min_ps(a, b); }
    static F MaxF(F a, F b) { return _mm_max_ps(a, b); }
    static I TruncF(F a) { return _mm_cvttps_epi32(a); }
    // Follows the current rounding mode, by default nearest with halves to even (2.5 gives 2),
    // unlike TruncF.
    static I RoundF(F a) { return _mm_cvtps_epi32(a); }

    // Bilinear samples are taken one point at a time here.
    static constexpr bool kBilinear = false;
    static I Bilinear(const RasterTexture&, I, I, int& outside)
    {
        // Marks all four pixels as still to be sampled; SampledGroup then masks this to its n
        // pixels.
        outside = 0xF;
        return Zero();
    }
};

#include "platform/display/SpanKernelBody.h"

}  // namespace span_sse2
