// Texture pixels in a surface of the display device: the surface's format
// and memory with their fall-backs, conversion of 32-bit ARGB pixels into
// and out of that format, locking, copies to the screen or another texture,
// and release and rebuild around display resets.
#pragma once

#include "platform/renderer/TTextureData.h"
#include "platform/display/DisplayDevice.h"

#include <memory>

class TTexture;

class TDxTextureData : public TTextureData {
public:
    TDxTextureData() = default;
    ~TDxTextureData() override;
    TDxTextureData(const TDxTextureData&) = delete;
    TDxTextureData& operator=(const TDxTextureData&) = delete;

    void Release() override;
    void Restore() override;
    bool SetPixels(unsigned width, unsigned height, const TColor32* pixels) override;
    bool CreateSurface(unsigned width, unsigned height, bool clear) override;
    void CopyRect(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target) override;
    void Clear() override;
    bool Lock(TColor32** pixels, int* pitch) override;
    void Unlock() override;
    bool HasSurface() const override { return mSurface != nullptr; }

    // Reads the image area of the surface into rows of width ARGB pixels.
    bool GetPixels(unsigned width, unsigned height, TColor32* pixels);

    const std::shared_ptr<DisplaySurface>& GetSurface() const { return mSurface; }
    // The surface of a texture's data, or null.
    static std::shared_ptr<DisplaySurface> SurfaceOf(const TTexture* texture);

private:
    DisplayResult CreatePlainSurface(unsigned width, unsigned height, const PixelFormat& screen);
    DisplayResult CreatePlainAlphaSurface(SurfaceRequest request, const PixelFormat& screen);
    DisplayResult CreateDeviceTexture(unsigned width, unsigned height, const PixelFormat& screen);
    // The writing conversion into the surface's format.
    bool WritePixels(unsigned width, unsigned height, const TColor32* pixels);
    DisplayResult CopyToSurface(DisplaySurface& destination, int x, int y, const TRect& source, bool scaled);

    std::shared_ptr<DisplaySurface> mSurface;
    // -1 with a full mipmap chain, else 0.
    int mMipLevels = 0;
    // Made by the texture helpers, which then also load the pixels.
    bool mMadeByD3DX = false;
    // The converted pixels handed out by Lock for a surface that is not 32-bit ARGB.
    std::unique_ptr<TColor32[]> mLockCopy;
};

// The name (cut before its first "?") exists as given or with ".jp2",
// ".png" or ".jpg" appended.
bool ImageFileExists(const TString& name);

// The number of set bits of a channel mask, and the index of its lowest set
// bit (0 for an empty mask).
int CountBits(uint32_t mask);
int LowestBit(uint32_t mask);

// The alpha texture format for plain surfaces: looked up once per bit depth
// and device among the formats the device offers, and kept until the display
// mode changes.
void FindAlphaTextureFormat(const std::shared_ptr<RenderDevice>& device, int bitDepth);
// One offered format: taken when it is RGB with alpha in the wanted depth
// and the cache is empty, or when it has more alpha bits than the cached
// one and more than 2 blue bits.
void PickAlphaFormat(const PixelFormat& format, int bitDepth);
// The cached format for this depth, or null.
const PixelFormat* CachedAlphaTextureFormat(int bitDepth, const std::shared_ptr<RenderDevice>& device);
// Empties the cache; every display-mode change does.
void ForgetAlphaTextureFormat();
