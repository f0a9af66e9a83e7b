// The pixels of a texture: sizes, flags, loading from image files and the
// device operations on them. The display handler makes the device's kind
// (TDxTextureData).
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <cstdint>
#include <memory>

class TTexture;

enum TTextureFlags : uint8_t {
    kTextureHasAlpha = 0x02,
    kTextureDetectAlpha = 0x04,  // whether the image has alpha comes from the decoded file
    kTextureMipmap = 0x08,
    kTextureSimple = 0x10,       // a plain pixel image: never drawn as a quad, never a render target
    kTextureSlow = 0x20,         // images above 1024 pixels accepted; may stay in system memory
    kTextureBlank = 0x80,        // created empty by size
};

// The largest side of an image texture that is not slow.
constexpr unsigned kMaxFastTextureSide = 1024;

class TTextureData {
public:
    virtual ~TTextureData() = default;
    // Frees the device surface before a display reset; rebuilds it afterwards.
    virtual void Release() = 0;
    virtual void Restore() = 0;
    // Writes rows of width ARGB pixels over the image area.
    virtual bool SetPixels(unsigned width, unsigned height, const TColor32* pixels) = 0;
    virtual bool CreateSurface(unsigned width, unsigned height, bool clear) = 0;
    // Copies a rectangle of the image (null: all of it) to (x, y) of the
    // target texture, or of the screen when the target is empty.
    virtual void CopyRect(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) = 0;
    virtual void Clear() = 0;
    // The pixels as 32-bit ARGB with a pitch counted in pixels, until Unlock.
    virtual bool Lock(TColor32** pixels, int* pitch) = 0;
    virtual void Unlock() = 0;
    // Whether the device holds the pixels now (not while the display is
    // lost or when the surface could not be made).
    virtual bool HasSurface() const = 0;

    // Loads a named image, with "?" options and an optional alpha-mask
    // image, into the texture; false when it cannot be found, decoded or
    // accepted. The load still succeeds when the device cannot take the
    // pixels now: they come with the restore.
    bool Load(const char* name, const char* maskName);

    // The side of the power-of-two buffer that held the image: the image
    // size plus twice the padding, rounded down to even.
    TPoint GetSurfaceSize() const;

    bool HasFlag(uint8_t flag) const { return (mFlags & flag) != 0; }

    TString mFileName;
    TString mMaskName;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mSurfaceWidth = 0;
    uint32_t mSurfaceHeight = 0;
    int mPadX = 0;
    int mPadY = 0;
    uint8_t mFlags = 0;
};
