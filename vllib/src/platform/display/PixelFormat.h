// Pixel formats of display surfaces: the description that callers read and
// the handful of layouts that the device stores and converts.
#pragma once

#include <cstdint>

enum PixelFormatFlags : uint32_t {
    kPixelRgb = 1,          // red, green and blue masks are valid
    kPixelAlpha = 2,        // the alpha mask is valid
    kPixelDepth = 4,        // a depth buffer: rMask holds the depth bits
};

// A surface's pixel format: bit count and channel masks.
struct PixelFormat {
    uint32_t flags = 0;
    uint32_t bitCount = 0;
    uint32_t rMask = 0;
    uint32_t gMask = 0;
    uint32_t bMask = 0;
    uint32_t aMask = 0;

    bool HasAlpha() const { return (flags & kPixelAlpha) != 0 && aMask != 0; }
    bool IsDepth() const { return (flags & kPixelDepth) != 0; }
    bool operator==(const PixelFormat&) const = default;
};

// The layouts the device can store.
enum class PixelLayout {
    kUnknown,
    kArgb8888,
    kXrgb8888,
    kRgb565,
    kXrgb1555,
    kArgb1555,
    kArgb4444,
    kDepth16,
    kDepth32,
};

PixelFormat FormatOf(PixelLayout layout);
// The layout whose format equals this one; kUnknown for anything else.
PixelLayout LayoutOf(const PixelFormat& format);
int BytesPerPixel(PixelLayout layout);
inline bool IsDepthLayout(PixelLayout layout) { return layout == PixelLayout::kDepth16 || layout == PixelLayout::kDepth32; }

// One 32-bit ARGB pixel from a stored pixel. Short fields are widened by
// repeating their top bits (a 5-bit 31 becomes 255); formats without alpha
// read as opaque.
uint32_t PixelToArgb(PixelLayout layout, uint32_t stored);
// A stored pixel from 32-bit ARGB: each channel keeps its top bits.
uint32_t PixelFromArgb(PixelLayout layout, uint32_t argb);

// Whole rows, n pixels; source and destination must not overlap.
void ConvertRowToArgb(PixelLayout layout, const void* source, uint32_t* argb, int n);
void ConvertRowFromArgb(PixelLayout layout, const uint32_t* argb, void* destination, int n);

// The colour-fill value of an ARGB colour in a format (each channel's top
// bits in its field; no alpha field, no alpha).
uint32_t FillValueFromArgb(const PixelFormat& format, uint32_t argb);
