// The fast path's pixel loops on AVX2, eight pixels at a time. Only the
// functions defined below get AVX2 instructions (the shared headers above
// keep the baseline), so nothing of this file runs unless the processor has it.
#include "platform/display/SpanKernel.h"

#include "platform/display/TextureSample.h"

#include <immintrin.h>

#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)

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
    static void StoreI(int32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Unpacking and packing work within each 128-bit half; packing undoes
    // unpacking, so the pixels come back in their order.
    static I Lo8(I v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static I Hi8(I v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static I Pack16(I lo, I hi) { return _mm256_packus_epi16(lo, hi); }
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
    static I AlphaBroadcast16(I p)
    {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    static F SetF(float v) { return _mm256_set1_ps(v); }
    static F Ramp() { return _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0); }
    static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
    static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
    static F DivF(F a, F b) { return _mm256_div_ps(a, b); }
    static F MinF(F a, F b) { return _mm256_min_ps(a, b); }
    static F MaxF(F a, F b) { return _mm256_max_ps(a, b); }
    static I TruncF(F a) { return _mm256_cvttps_epi32(a); }
    static I RoundF(F a) { return _mm256_cvtps_epi32(a); }
};

#include "platform/display/SpanKernelBody.h"

}  // namespace span_avx2

#pragma clang attribute pop
