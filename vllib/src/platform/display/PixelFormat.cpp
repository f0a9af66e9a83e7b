// Pixel formats: descriptions, classification and conversion to and from ARGB.
#include "platform/display/PixelFormat.h"

#include <bit>
#include <cstring>

namespace {

// Converts pixels between the stored layouts and 32-bit ARGB, the one form in which every colour
// conversion meets. The row functions copy whole rows where the bits already agree and otherwise
// go pixel by pixel through PixelToArgb and PixelFromArgb, which only choose field widths for the
// two 16-bit helpers. FormatOf is the table of masks that LayoutOf searches backwards, so a new
// layout needs an entry there, in kAll, in BytesPerPixel and in both pixel switches.
// FillValueFromArgb works from the masks alone and so also serves formats that match no layout.
// Nothing is kept between calls.
constexpr uint32_t kRgbA = kPixelRgb | kPixelAlpha;

// A field of `bits` bits widened to 8 by repeating its top bits.
inline uint32_t Widen(uint32_t value, int bits)
{
    switch (bits) {
    case 1: return value ? 255 : 0;
    case 4: return value * 17;
    // 16 becomes 128 | 4 = 132. A shift alone would leave a full field at 248 instead of 255.
    case 5: return (value << 3) | (value >> 2);
    case 6: return (value << 2) | (value >> 4);
    default: return value;
    }
}

// Fields are packed from the low end as blue, green, red, alpha, so the widths alone give the
// shifts. Bits above the last field are masked away, and with aBits 0 alpha reads as 255.
uint32_t Pack16ToArgb(uint32_t p, int rBits, int gBits, int bBits, int aBits)
{
    int bShift = 0, gShift = bBits, rShift = bBits + gBits, aShift = bBits + gBits + rBits;
    uint32_t r = Widen((p >> rShift) & ((1u << rBits) - 1), rBits);
    uint32_t g = Widen((p >> gShift) & ((1u << gBits) - 1), gBits);
    uint32_t b = Widen((p >> bShift) & ((1u << bBits) - 1), bBits);
    uint32_t a = aBits ? Widen((p >> aShift) & ((1u << aBits) - 1), aBits) : 255;
    return a << 24 | r << 16 | g << 8 | b;
}

// Channels are cut, not rounded: 0xFF804020 in 5-6-5 gives red 16, green 16, blue 4, packed as
// 0x8204. Widened fields keep their value in the top bits, so a colour field read by Pack16ToArgb
// comes back unchanged.
uint32_t ArgbTo16(uint32_t argb, int rBits, int gBits, int bBits, int aBits)
{
    uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    uint32_t out = (b >> (8 - bBits)) | (g >> (8 - gBits)) << bBits | (r >> (8 - rBits)) << (bBits + gBits);
    if (aBits)
        out |= (a >> (8 - aBits)) << (bBits + gBits + rBits);
    return out;
}

}  // namespace

PixelFormat FormatOf(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::kArgb8888: return {kRgbA, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    case PixelLayout::kXrgb8888: return {kPixelRgb, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    case PixelLayout::kRgb565: return {kPixelRgb, 16, 0xF800, 0x07E0, 0x001F, 0};
    case PixelLayout::kXrgb1555: return {kPixelRgb, 16, 0x7C00, 0x03E0, 0x001F, 0};
    case PixelLayout::kArgb1555: return {kRgbA, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case PixelLayout::kArgb4444: return {kRgbA, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case PixelLayout::kDepth16: return {kPixelDepth, 16, 0xFFFF, 0, 0, 0};
    case PixelLayout::kDepth32: return {kPixelDepth, 32, 0xFFFFFFFF, 0, 0, 0};
    default: return {};
    }
}

PixelLayout LayoutOf(const PixelFormat& format)
{
    static const PixelLayout kAll[] = {PixelLayout::kArgb8888, PixelLayout::kXrgb8888, PixelLayout::kRgb565,
                                       PixelLayout::kXrgb1555, PixelLayout::kArgb1555, PixelLayout::kArgb4444,
                                       PixelLayout::kDepth16,  PixelLayout::kDepth32};
    for (PixelLayout layout : kAll) {
        PixelFormat known = FormatOf(layout);
        // Alpha masks count only when both formats really have alpha, so a leftover aMask without
        // its flag does not stop a match.
        bool sameAlpha = known.HasAlpha() == format.HasAlpha() && (!known.HasAlpha() || known.aMask == format.aMask);
        if (known.bitCount == format.bitCount && known.rMask == format.rMask && known.gMask == format.gMask &&
            known.bMask == format.bMask && sameAlpha && known.IsDepth() == format.IsDepth())
            return layout;
    }
    return PixelLayout::kUnknown;
}

int BytesPerPixel(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::kArgb8888:
    case PixelLayout::kXrgb8888:
    case PixelLayout::kDepth32: return 4;
    // The default below means two bytes, so a new 32-bit layout must be listed above.
    case PixelLayout::kUnknown: return 0;
    default: return 2;
    }
}

uint32_t PixelToArgb(PixelLayout layout, uint32_t p)
{
    switch (layout) {
    case PixelLayout::kArgb8888: return p;
    case PixelLayout::kXrgb8888: return p | 0xFF000000u;
    case PixelLayout::kRgb565: return Pack16ToArgb(p, 5, 6, 5, 0);
    case PixelLayout::kXrgb1555: return Pack16ToArgb(p, 5, 5, 5, 0);
    case PixelLayout::kArgb1555: return Pack16ToArgb(p, 5, 5, 5, 1);
    case PixelLayout::kArgb4444: return Pack16ToArgb(p, 4, 4, 4, 4);
    // Depth layouts and kUnknown have no colour and give 0, which is transparent black.
    default: return 0;
    }
}

uint32_t PixelFromArgb(PixelLayout layout, uint32_t argb)
{
    switch (layout) {
    case PixelLayout::kArgb8888:
    case PixelLayout::kXrgb8888: return argb;
    case PixelLayout::kRgb565: return ArgbTo16(argb, 5, 6, 5, 0);
    case PixelLayout::kXrgb1555: return ArgbTo16(argb, 5, 5, 5, 0);
    case PixelLayout::kArgb1555: return ArgbTo16(argb, 5, 5, 5, 1);
    case PixelLayout::kArgb4444: return ArgbTo16(argb, 4, 4, 4, 4);
    default: return 0;
    }
}

void ConvertRowToArgb(PixelLayout layout, const void* source, uint32_t* argb, int n)
{
    if (layout == PixelLayout::kArgb8888) {
        // n must not be negative here, as the cast to size_t would make it a huge count.
        std::memcpy(argb, source, size_t(n) * 4);
    } else if (layout == PixelLayout::kXrgb8888) {
        // The screen's own format: the unused byte becomes opaque alpha.
        const uint32_t* in = static_cast<const uint32_t*>(source);
        for (int i = 0; i < n; ++i)
            argb[i] = in[i] | 0xFF000000u;
    } else if (BytesPerPixel(layout) == 4) {
        const uint32_t* in = static_cast<const uint32_t*>(source);
        for (int i = 0; i < n; ++i)
            argb[i] = PixelToArgb(layout, in[i]);
    } else {
        // kDepth16 and kUnknown also come here: the source advances two bytes a pixel and every
        // result is 0.
        const uint16_t* in = static_cast<const uint16_t*>(source);
        for (int i = 0; i < n; ++i)
            argb[i] = PixelToArgb(layout, in[i]);
    }
}

void ConvertRowFromArgb(PixelLayout layout, const uint32_t* argb, void* destination, int n)
{
    if (BytesPerPixel(layout) == 4) {
        // Both 32-bit colour layouts store the ARGB word unchanged, unused byte included, so one
        // copy equals PixelFromArgb on each pixel.
        std::memcpy(destination, argb, size_t(n) * 4);
    } else {
        uint16_t* out = static_cast<uint16_t*>(destination);
        for (int i = 0; i < n; ++i)
            out[i] = uint16_t(PixelFromArgb(layout, argb[i]));
    }
}

uint32_t FillValueFromArgb(const PixelFormat& format, uint32_t argb)
{
    auto place = [](uint32_t channel, uint32_t mask) -> uint32_t {
        // An absent channel must leave early: countr_zero(0) is 32, and shifting a 32-bit value
        // that far is undefined.
        if (mask == 0)
            return 0;
        int bits = std::popcount(mask);
        int low = std::countr_zero(mask);
        // The mask must be one unbroken run of bits. For 128 in mask 0x07E0, bits is 6 and low is
        // 5, so 128 >> 2 = 32 lands as 0x0400. Fields wider than 8 bits get zeros below the
        // channel.
        uint32_t top = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
        return (top << low) & mask;
    };
    uint32_t value = place((argb >> 16) & 255, format.rMask) | place((argb >> 8) & 255, format.gMask) |
                     place(argb & 255, format.bMask);
    if (format.HasAlpha())
        value |= place(argb >> 24, format.aMask);
    return value;
}
