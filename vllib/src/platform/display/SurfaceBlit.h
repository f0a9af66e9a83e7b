// Pixel copies between surface storages: fills, straight and stretched copies
// with format conversion and an optional source colour key.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/PixelFormat.h"

#include <cstdint>

struct SurfaceStorage;

struct ColourKey {
    bool enabled = false;
    uint32_t low = 0;
    uint32_t high = 0;
};

// Fills a rectangle (inside the storage) with a stored value. Large areas are
// shared out by rows over `threads` threads.
void BlitFill(SurfaceStorage& dest, PixelLayout layout, const TRect& rect, uint32_t value, int threads = 1);

// Copies source rectangle onto dest rectangle (both inside their storages);
// sizes may differ (nearest-pixel stretch, sampling the source at each
// destination pixel's centre). Overlapping copies within one storage are safe.
void BlitCopy(SurfaceStorage& dest, PixelLayout destLayout, const TRect& destRect, const SurfaceStorage& source,
              PixelLayout sourceLayout, const TRect& sourceRect, const ColourKey& key, int threads = 1);
