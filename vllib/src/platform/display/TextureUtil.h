// Texture helpers on top of the device: creation with the device's size and
// format rules, loading 32-bit ARGB pixels with format conversion and
// generated mipmap levels.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayResult.h"
#include "platform/display/PixelFormat.h"

#include <memory>

class DisplaySurface;
class RenderDevice;

enum TextureCreateFlags : uint32_t {
    kTextureNoMipmap = 1,
};

enum TextureLoadFilter : uint32_t {
    kLoadFilterPoint = 1,
    kLoadFilterLinear = 2,
};

namespace TextureUtil {

// Nothing to set up; kept so that callers bracket their use.
DisplayResult Initialize();
DisplayResult Uninitialize();

// Creates a texture for the device. width and height come back as made:
// raised to powers of two when the device needs them, made square when it
// needs that, and limited to its largest size. layout comes back as the
// format made: the one asked for when the device offers it, else the nearest
// offered one with the same alpha. mipLevels comes back as the level count
// (a full chain unless kTextureNoMipmap).
DisplayResult CreateTexture(RenderDevice& device, uint32_t flags, int& width, int& height, PixelLayout& layout,
                            std::shared_ptr<DisplaySurface>& out, int& mipLevels);

// Writes rows of ARGB pixels (pitch in bytes, 0 for width x 4) into
// destRect of the texture's top level (null: the whole level), converting to
// the texture's format; level -1 also rebuilds the smaller levels with the filter.
DisplayResult LoadTextureFromMemory(DisplaySurface& texture, int level, const uint32_t* pixels, int pitchBytes,
                                    const TRect* destRect, uint32_t filter);

}  // namespace TextureUtil
