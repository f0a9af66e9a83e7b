// The pixels of a texture: sizes, flags and the device operations on them.
// The display handler makes the device's kind (TDxTextureData).
#pragma once

#include "core/Geometry.h"
#include "core/TString.h"

#include <cstdint>

enum TTextureFlags : uint8_t {
    kTextureHasAlpha = 0x02,
    kTextureDetectAlpha = 0x04,
    kTextureMipmap = 0x08,
    kTextureSimple = 0x10,   // a plain pixel image: never drawn as a quad, never a render target
    kTextureSlow = 0x20,
    kTextureBlank = 0x80,    // created empty by size
};

class TTextureData {
public:
    virtual ~TTextureData() = default;
    // Frees the device surface before a display reset; rebuilds it afterwards.
    virtual void Release() = 0;
    virtual void Restore() = 0;
    // Writes rows of width ARGB pixels over the image area.
    virtual bool SetPixels(unsigned width, unsigned height, const TColor32* pixels) = 0;
    virtual bool CreateSurface(unsigned width, unsigned height, bool clear) = 0;
    virtual void Clear() = 0;
    // The pixels as 32-bit ARGB with a pitch counted in pixels, until Unlock.
    virtual bool Lock(TColor32** pixels, int* pitch) = 0;
    virtual void Unlock() = 0;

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
