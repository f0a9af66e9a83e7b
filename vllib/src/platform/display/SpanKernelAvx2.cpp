// The fast path's pixel loops on AVX2, eight pixels at a time. Only the
// functions defined below get AVX2 instructions (the shared headers above
// keep the baseline), so nothing of this file runs unless the processor has it.
#include "platform/display/SpanKernel.h"

#include "platform/display/TextureSample.h"

#include <cstring>
#include <vector>

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace span_avx2 {

struct Ops {
    using I = __m256i;
    using F = __m256;
    static constexpr int kPixels = 8;
    static constexpr int kFullMask = -1;

    static I Zero() { return _mm256_setzero_si256(); }
    static I Ones() { return _mm256_set1_epi32(-1); }
    static I Set32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static I Set16(int v) { return _mm256_set1_epi16(short(v)); }
    static I LoadU(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void StoreU(uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // The first n (1..7) pixels; the masked lanes are neither read nor written.
    static I PartMask(int n) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }
    static I LoadPart(const uint32_t* p, int n, uint32_t*)
    {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), PartMask(n));
    }
    static void StorePart(uint32_t* p, I v, int n, uint32_t*)
    {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), PartMask(n), v);
    }
    static void StoreI(int32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Unpacking and packing work within each 128-bit half; packing undoes
    // unpacking, so the pixels come back in their order.
    static I Lo8(I v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static I Hi8(I v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static I Pack16(I lo, I hi) { return _mm256_packus_epi16(lo, hi); }
    static I Packs32(I a, I b) { return _mm256_packs_epi32(a, b); }
    static I Unpacklo16(I a, I b) { return _mm256_unpacklo_epi16(a, b); }
    static I Unpackhi16(I a, I b) { return _mm256_unpackhi_epi16(a, b); }
    static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
    static I Mul16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I MulHi16(I a, I b) { return _mm256_mulhi_epu16(a, b); }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }
    static I Srl32(I a, int n) { return _mm256_srli_epi32(a, n); }
    static I Sll32(I a, int n) { return _mm256_slli_epi32(a, n); }
    static I CmpGt32(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I CmpEq32(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    static int Mask8(I a) { return _mm256_movemask_epi8(a); }
    // Whether no bit, or every bit, of the mask is set in v.
    static bool NoneSet(I v, I mask) { return _mm256_testz_si256(v, mask); }
    static bool AllSet(I v, I mask) { return _mm256_testc_si256(v, mask); }
    static I AlphaBroadcast16(I p)
    {
        const I alphaLanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                              7, 14, 15, 14, 15, 14, 15, 14, 15);
        return _mm256_shuffle_epi8(p, alphaLanes);
    }
    // Byte pairs multiplied and added (weights unsigned, values signed) into 16-bit lanes.
    static constexpr bool kByteMadd = true;
    static I MaddUbs(I weights, I values) { return _mm256_maddubs_epi16(weights, values); }
    static I Unpacklo8(I a, I b) { return _mm256_unpacklo_epi8(a, b); }
    static I Unpackhi8(I a, I b) { return _mm256_unpackhi_epi8(a, b); }
    static I Xor(I a, I b) { return _mm256_xor_si256(a, b); }
    // Each pixel's alpha in its four bytes.
    static I AlphaBytes(I p)
    {
        const I alpha = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11,
                                         11, 11, 11, 15, 15, 15, 15);
        return _mm256_shuffle_epi8(p, alpha);
    }
    static F SetF(float v) { return _mm256_set1_ps(v); }
    static F LoadF(const float* p) { return _mm256_loadu_ps(p); }
    static void StoreF(float* p, F v) { _mm256_storeu_ps(p, v); }
    // The group's pixel indices in vector j of DiffuseSteps: j in the lower half, j + 4 in the upper.
    static F PixelIndexF(int j)
    {
        float a = float(j), b = float(j + 4);
        return _mm256_setr_ps(a, a, a, a, b, b, b, b);
    }
    static F SetPixelF(const float* c) { return _mm256_setr_ps(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]); }
    static F Ramp() { return _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0); }
    static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
    static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
    static F DivF(F a, F b) { return _mm256_div_ps(a, b); }
    static F MinF(F a, F b) { return _mm256_min_ps(a, b); }
    static F MaxF(F a, F b) { return _mm256_max_ps(a, b); }
    static I TruncF(F a) { return _mm256_cvttps_epi32(a); }
    static I RoundF(F a) { return _mm256_cvtps_epi32(a); }

    // Bilinear samples of a 32-bit texture (at least 2x2) at eight points in
    // 1/256 texels, as SampleArgbTexture takes them where the four texels lie
    // inside the texture; `outside` gets a bit for each point where they do
    // not, whose result the caller takes from SampleArgbTexture instead.
    static constexpr bool kBilinear = true;
    static I Bilinear(const RasterTexture& t, I tu, I tv, int& outside)
    {
        I lu = _mm256_sub_epi32(tu, _mm256_set1_epi32(128)), lv = _mm256_sub_epi32(tv, _mm256_set1_epi32(128));
        I x0 = _mm256_srai_epi32(lu, 8), y0 = _mm256_srai_epi32(lv, 8);
        // Coordinates far out of range wrap round here, and land outside as well.
        I inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(x0, _mm256_set1_epi32(-1)), _mm256_cmpgt_epi32(_mm256_set1_epi32(t.width - 1), x0)),
            _mm256_and_si256(_mm256_cmpgt_epi32(y0, _mm256_set1_epi32(-1)), _mm256_cmpgt_epi32(_mm256_set1_epi32(t.height - 1), y0)));
        outside = ~_mm256_movemask_ps(_mm256_castsi256_ps(inside)) & 0xFF;
        I offset = _mm256_add_epi32(_mm256_mullo_epi32(y0, _mm256_set1_epi32(t.pitch)), _mm256_slli_epi32(x0, 2));
        offset = _mm256_and_si256(offset, inside);   // outside points read texel (0, 0) and are replaced
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        // Each 128-bit half holds two points' texel pairs: points 0, 1 | 2, 3 and 4, 5 | 6, 7.
        const uint8_t* bits = t.bits;
        const uint8_t* below = t.bits + t.pitch;
        I topA = Pairs(bits, at), topB = Pairs(bits, at + 4);
        I bottomA = Pairs(below, at), bottomB = Pairs(below, at + 4);
        I fu = _mm256_and_si256(lu, _mm256_set1_epi32(255)), fv = _mm256_and_si256(lv, _mm256_set1_epi32(255));
        // Weight pairs (256 - f, f) in the 16-bit halves of each 32-bit lane.
        I wu = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), fu), _mm256_slli_epi32(fu, 16));
        I wv = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), fv), _mm256_slli_epi32(fv, 16));
        I outA = BilinearHalf(topA, bottomA, wu, wv, 0);
        I outB = BilinearHalf(topB, bottomB, wu, wv, 4);
        // Halves came out as points 0, 1, 4, 5 | 2, 3, 6, 7.
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(outA, outB), _MM_SHUFFLE(3, 1, 2, 0));
    }

    // The texel pairs at four offsets: points 0, 1 in the lower half, 2, 3 in the upper.
    static I Pairs(const uint8_t* bits, const int32_t* at)
    {
        __m128i p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + size_t(at[i])));
        return _mm256_set_m128i(_mm_unpacklo_epi64(p[2], p[3]), _mm_unpacklo_epi64(p[0], p[1]));
    }

    // Two rows of texel pairs blended with the weights, horizontally then vertically.
    static I Rows(I top, I bottom, I weightU, I weightV)
    {
        const I half = _mm256_set1_epi32(128);
        I r0 = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(top, weightU), half), 8);
        I r1 = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(bottom, weightU), half), 8);
        I both = _mm256_or_si256(r0, _mm256_slli_epi32(r1, 16));
        return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(both, weightV), half), 8);
    }

    // Four points (first, first + 1 | first + 2, first + 3): each texel pair
    // interleaved by channel so that one multiply-add of 16-bit pairs blends
    // it; then the two rows the same way. Returns 16-bit channels.
    static I BilinearHalf(I top, I bottom, I wu, I wv, int first)
    {
        const I byChannel = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                             7, 8, 12, 9, 13, 10, 14, 11, 15);
        top = _mm256_shuffle_epi8(top, byChannel);
        bottom = _mm256_shuffle_epi8(bottom, byChannel);
        const I zero = _mm256_setzero_si256();
        // Lower unpack: points first | first + 2; upper: first + 1 | first + 3.
        I spreadLo = _mm256_setr_epi32(first, first, first, first, first + 2, first + 2, first + 2, first + 2);
        I spreadHi = _mm256_add_epi32(spreadLo, _mm256_set1_epi32(1));
        I wuLo = _mm256_permutevar8x32_epi32(wu, spreadLo), wuHi = _mm256_permutevar8x32_epi32(wu, spreadHi);
        I wvLo = _mm256_permutevar8x32_epi32(wv, spreadLo), wvHi = _mm256_permutevar8x32_epi32(wv, spreadHi);
        I lo = Rows(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), wuLo, wvLo);
        I hi = Rows(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), wuHi, wvHi);
        return _mm256_packs_epi32(lo, hi);   // per half: point first's channels, then first + 1's
    }
};

#include "platform/display/SpanKernelBody.h"

}  // namespace span_avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
