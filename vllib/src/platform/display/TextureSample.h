// Texture sampling: texel fetch in every stored layout, addressing, point and
// bilinear filtering. Coordinates arrive in 1/256 texel units, already
// rounded, so that every path samples the same texels with the same weights.
#pragma once

#include "platform/display/PixelMath.h"
#include "platform/display/RasterTypes.h"

#include <cstring>
#include <emmintrin.h>

inline uint32_t FetchTexel(const RasterTexture& t, int x, int y)
{
    const uint8_t* row = t.bits + size_t(y) * size_t(t.pitch);
    if (t.layout == PixelLayout::kArgb8888 || t.layout == PixelLayout::kXrgb8888) {
        uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return t.layout == PixelLayout::kXrgb8888 ? v | 0xFF000000u : v;
    }
    uint16_t v;
    std::memcpy(&v, row + size_t(x) * 2, 2);
    return PixelToArgb(t.layout, v);
}

// Bilinear weights on two pairs of texels in 16-bit lanes (t00 | t10, t01 | t11).
// Each stage stays within 16 bits: 255 x 256 + 128 < 65536.
inline uint32_t BlendTexels(__m128i top, __m128i bottom, uint32_t fu, uint32_t fv)
{
    __m128i wu = _mm_set_epi16(short(fu), short(fu), short(fu), short(fu), short(256 - fu), short(256 - fu),
                               short(256 - fu), short(256 - fu));
    __m128i half = _mm_set1_epi16(128);
    top = _mm_mullo_epi16(top, wu);
    bottom = _mm_mullo_epi16(bottom, wu);
    __m128i r0 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), half), 8);
    __m128i r1 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), half), 8);
    __m128i a = _mm_mullo_epi16(r0, _mm_set1_epi16(short(256 - fv)));
    __m128i b = _mm_mullo_epi16(r1, _mm_set1_epi16(short(fv)));
    __m128i out = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, b), half), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

// tu, tv: the sampling point (u times width, v times height) times 256, rounded.
// Point sampling takes the texel containing the point; linear sampling blends
// the four texels whose centres surround it.
inline uint32_t SampleTexture(const RasterTexture& t, const RasterState& s, int32_t tu, int32_t tv)
{
    if (!s.linearFilter) {
        int x = AddressTexel(tu >> 8, t.width, s.addressU);
        int y = AddressTexel(tv >> 8, t.height, s.addressV);
        return FetchTexel(t, x, y);
    }
    int64_t lu = int64_t(tu) - 128, lv = int64_t(tv) - 128;
    int x0 = int(lu >> 8), y0 = int(lv >> 8);
    uint32_t fu = uint32_t(lu & 255), fv = uint32_t(lv & 255);
    int xa = AddressTexel(x0, t.width, s.addressU), xb = AddressTexel(x0 + 1, t.width, s.addressU);
    int ya = AddressTexel(y0, t.height, s.addressV), yb = AddressTexel(y0 + 1, t.height, s.addressV);
    uint32_t t00 = FetchTexel(t, xa, ya), t10 = FetchTexel(t, xb, ya);
    uint32_t t01 = FetchTexel(t, xa, yb), t11 = FetchTexel(t, xb, yb);
    __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(t10), int(t00)), zero);      // t00 | t10
    __m128i bottom = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(t11), int(t01)), zero);   // t01 | t11
    return BlendTexels(top, bottom, fu, fv);
}


// SampleTexture for 32-bit textures, reading the two texels of each row with
// one load when the whole footprint lies inside the texture; same results.
inline uint32_t SampleArgbTexture(const RasterTexture& t, const RasterState& s, int32_t tu, int32_t tv)
{
    if (!s.linearFilter) {
        int x = tu >> 8, y = tv >> 8;
        if (x >= 0 && x < t.width && y >= 0 && y < t.height) {
            uint32_t v;
            std::memcpy(&v, t.bits + size_t(y) * size_t(t.pitch) + size_t(x) * 4, 4);
            return v;
        }
        return SampleTexture(t, s, tu, tv);
    }
    int64_t lu = int64_t(tu) - 128, lv = int64_t(tv) - 128;
    int x0 = int(lu >> 8), y0 = int(lv >> 8);
    if (x0 < 0 || x0 + 1 >= t.width || y0 < 0 || y0 + 1 >= t.height)
        return SampleTexture(t, s, tu, tv);
    uint32_t fu = uint32_t(lu & 255), fv = uint32_t(lv & 255);
    const uint8_t* row = t.bits + size_t(y0) * size_t(t.pitch) + size_t(x0) * 4;
    __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + t.pitch)), zero);
    return BlendTexels(top, bottom, fu, fv);
}
