// Texture pixels in and out of the surface's format, and locked access to
// them as 32-bit ARGB.
#include "platform/renderer/TDxTextureData.h"

#include "platform/renderer/DxError.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A channel byte of a stored pixel: the field moved so that its top bit is bit 7.
uint32_t ReadField(uint32_t pixel, uint32_t mask)
{
    int shift = LowestBit(mask) + CountBits(mask) - 8;
    uint32_t field = pixel & mask;
    return (shift >= 0 ? field >> shift : field << -shift) & 0xFFu;
}

// A channel byte into a field: its top bits, placed at the field.
uint32_t WriteField(uint32_t byte, uint32_t mask)
{
    if (!mask)
        return 0;
    return ((byte >> (8 - std::min(CountBits(mask), 8))) << LowestBit(mask)) & mask;
}

bool IsConverted(uint32_t bitCount)
{
    return bitCount == 15 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Stored pixels are little-endian words of 2, 3 or 4 bytes.
uint32_t LoadPixel(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, p, size_t(bytes));
    return value;
}

void StorePixel(uint8_t* p, int bytes, uint32_t value)
{
    std::memcpy(p, &value, size_t(bytes));
}

bool IsArgb8888(const PixelFormat& f)
{
    return f.bitCount == 32 && f.rMask == 0x00FF0000u && f.gMask == 0x0000FF00u && f.bMask == 0x000000FFu &&
           f.aMask == 0xFF000000u;
}

}  // namespace

int CountBits(uint32_t mask)
{
    return std::popcount(mask);
}

int LowestBit(uint32_t mask)
{
    return mask ? std::countr_zero(mask) : 0;
}

bool TDxTextureData::SetPixels(unsigned width, unsigned height, const TColor32* pixels)
{
    if (!mSurface)
        return false;
    if (!mMadeByD3DX)
        return WritePixels(width, height, pixels);
    TRect area(0, 0, int(std::min(width, unsigned(mSurface->Width()))),
               int(std::min(height, unsigned(mSurface->Height()))));
    if (area.Width() > 0 && area.Height() > 0) {
        uint32_t filter = mMipLevels == -1 ? kLoadFilterLinear : kLoadFilterPoint;
        DxFailed(TextureUtil::LoadTextureFromMemory(*mSurface, mMipLevels, &pixels->argb, int(width) * 4, &area,
                                                    filter),
                 kDxFileTextureData, __LINE__);
    }
    return true;
}

// Writes the image area (never more than the buffer or the surface holds);
// without an alpha channel the alpha field is all ones.
bool TDxTextureData::WritePixels(unsigned width, unsigned height, const TColor32* pixels)
{
    LockedRect locked;
    if (DxFailed(mSurface->Lock(nullptr, locked), kDxFileTextureData, __LINE__))
        return false;
    PixelFormat f = mSurface->GetDesc().format;
    int bytes = int(f.bitCount + 7) / 8;
    bool alpha = HasFlag(kTextureHasAlpha);
    unsigned w = std::min({mWidth, width, unsigned(mSurface->Width())});
    unsigned h = std::min({mHeight, height, unsigned(mSurface->Height())});
    for (unsigned y = 0; y < h && IsConverted(f.bitCount); ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (unsigned x = 0; x < w; ++x) {
            TColor32 c = pixels[size_t(y) * width + x];
            uint32_t value = WriteField(c.GetR(), f.rMask) | WriteField(c.GetG(), f.gMask) |
                             WriteField(c.GetB(), f.bMask) | (alpha ? WriteField(c.GetA(), f.aMask) : f.aMask);
            StorePixel(row + size_t(x) * size_t(bytes), bytes, value);
        }
    }
    return !DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
}

// Reads the image area; alpha comes from the surface only when the texture
// has an alpha channel and the surface stores one.
bool TDxTextureData::GetPixels(unsigned width, unsigned height, TColor32* pixels)
{
    if (!mSurface)
        return false;
    LockedRect locked;
    if (DxFailed(mSurface->Lock(nullptr, locked), kDxFileTextureData, __LINE__))
        return false;
    PixelFormat f = mSurface->GetDesc().format;
    if (!IsConverted(f.bitCount)) {
        DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
        return false;
    }
    int bytes = int(f.bitCount + 7) / 8;
    bool alpha = HasFlag(kTextureHasAlpha) && f.aMask && f.bitCount != 24;
    unsigned w = std::min({mWidth, width, unsigned(mSurface->Width())});
    unsigned h = std::min({mHeight, height, unsigned(mSurface->Height())});
    for (unsigned y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (unsigned x = 0; x < w; ++x) {
            uint32_t p = LoadPixel(row + size_t(x) * size_t(bytes), bytes);
            uint32_t a = alpha ? ReadField(p, f.aMask) : 255u;
            pixels[size_t(y) * width + x] = TColor32::Pack(uint8_t(a), uint8_t(ReadField(p, f.rMask)),
                                                           uint8_t(ReadField(p, f.gMask)),
                                                           uint8_t(ReadField(p, f.bMask)));
        }
    }
    DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
    return true;
}

bool TDxTextureData::Lock(TColor32** pixels, int* pitch)
{
    if (!mSurface || mLockCopy)
        return false;
    SurfaceDesc desc = mSurface->GetDesc();
    if (IsArgb8888(desc.format)) {
        LockedRect locked;
        if (mSurface->Lock(nullptr, locked) == kDisplayOk) {
            *pixels = static_cast<TColor32*>(locked.bits);
            *pitch = locked.pitch / 4;
            return true;
        }
    }
    size_t count = size_t(desc.width) * size_t(desc.height);
    mLockCopy = std::make_unique<TColor32[]>(count);
    if (!GetPixels(unsigned(desc.width), unsigned(desc.height), mLockCopy.get())) {
        mLockCopy.reset();
        return false;
    }
    *pitch = desc.width;
    *pixels = mLockCopy.get();
    return true;
}

void TDxTextureData::Unlock()
{
    if (!mLockCopy) {
        if (mSurface)
            DxFailed(mSurface->Unlock(), kDxFileTextureData, __LINE__);
        return;
    }
    if (mSurface) {
        SurfaceDesc desc = mSurface->GetDesc();
        // The copy goes back through the conversion, also on textures whose
        // pixels are otherwise loaded by the texture helpers.
        bool madeByD3DX = mMadeByD3DX;
        mMadeByD3DX = false;
        SetPixels(unsigned(desc.width), unsigned(desc.height), mLockCopy.get());
        mMadeByD3DX = madeByD3DX;
    }
    mLockCopy.reset();
}
