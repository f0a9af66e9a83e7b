// Integer pixel arithmetic shared by the general and the fast pixel paths, so
// that both give the same values: products of 0..255 channels rounded to the
// nearest 0..255 value, blend factors, texture-stage operations.
#pragma once

#include "platform/display/RenderStates.h"

#include <algorithm>
#include <cstdint>

// v limited to 0..1; NaN counts as 0.
inline double Saturate(double v)
{
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// x / 255 rounded to nearest (halves up), for 0 <= x <= 4 * 255 * 255.
inline uint32_t Div255(uint32_t x)
{
    return (2 * x + 255) / 510;
}

inline uint32_t Channel(uint32_t argb, int index)   // 0 blue, 1 green, 2 red, 3 alpha
{
    return (argb >> (8 * index)) & 255;
}

struct Rgba {
    uint32_t c[4];   // blue, green, red, alpha; each 0..255
};

inline Rgba Unpack(uint32_t argb)
{
    return {{argb & 255, (argb >> 8) & 255, (argb >> 16) & 255, argb >> 24}};
}

inline uint32_t Pack(const Rgba& p)
{
    return p.c[3] << 24 | p.c[2] << 16 | p.c[1] << 8 | p.c[0];
}

// A blend factor for channel i (3 is alpha) of the source s and destination d.
inline uint32_t BlendFactorValue(uint32_t factor, const Rgba& s, const Rgba& d, int i)
{
    switch (factor) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return s.c[i];
    case kBlendInvSrcColor: return 255 - s.c[i];
    case kBlendSrcAlpha: return s.c[3];
    case kBlendInvSrcAlpha: return 255 - s.c[3];
    case kBlendDestAlpha: return d.c[3];
    case kBlendInvDestAlpha: return 255 - d.c[3];
    case kBlendDestColor: return d.c[i];
    case kBlendInvDestColor: return 255 - d.c[i];
    default: return 0;
    }
}

// source x source factor + destination x destination factor, rounded once, saturated.
inline Rgba BlendPixel(uint32_t srcFactor, uint32_t destFactor, const Rgba& s, const Rgba& d)
{
    Rgba out;
    for (int i = 0; i < 4; ++i) {
        uint32_t sum = s.c[i] * BlendFactorValue(srcFactor, s, d, i) + d.c[i] * BlendFactorValue(destFactor, s, d, i);
        out.c[i] = std::min<uint32_t>(255, Div255(sum));
    }
    return out;
}

inline uint32_t StageOp(uint32_t op, uint32_t a, uint32_t b)
{
    switch (op) {
    case kOpSelectArg1: return a;
    case kOpSelectArg2: return b;
    case kOpModulate: return Div255(a * b);
    case kOpModulate2x: return std::min<uint32_t>(255, Div255(2 * a * b));
    case kOpModulate4x: return std::min<uint32_t>(255, Div255(4 * a * b));
    case kOpAdd: return std::min<uint32_t>(255, a + b);
    case kOpAddSigned: return uint32_t(std::clamp(int(a) + int(b) - 128, 0, 255));
    case kOpSubtract: return a > b ? a - b : 0;
    default: return a;
    }
}

inline bool Compare(uint32_t func, uint32_t value, uint32_t reference)
{
    switch (func) {
    case kCompareNever: return false;
    case kCompareLess: return value < reference;
    case kCompareEqual: return value == reference;
    case kCompareLessEqual: return value <= reference;
    case kCompareGreater: return value > reference;
    case kCompareNotEqual: return value != reference;
    case kCompareGreaterEqual: return value >= reference;
    default: return true;
    }
}

// Texel addressing of an integer coordinate on an axis of `size` texels.
inline int AddressTexel(int i, int size, uint32_t mode)
{
    if (mode == kAddressClamp)
        return std::clamp(i, 0, size - 1);
    if (mode == kAddressMirror) {
        int period = 2 * size;
        int m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    if ((size & (size - 1)) == 0)
        return i & (size - 1);
    int m = i % size;
    return m < 0 ? m + size : m;
}
