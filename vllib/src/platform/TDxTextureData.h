// Texture pixels in a surface of the display device. This covers textures
// made by size (render targets, pixels written by the program): creation in
// the device's formats, locking as 32-bit ARGB, clearing, release and
// restore. Loading image files comes with the texture loader.
#pragma once

#include "platform/TTextureData.h"
#include "platform/display/DisplayDevice.h"

#include <memory>
#include <vector>

class TDxTextureData : public TTextureData {
public:
    TDxTextureData() = default;
    ~TDxTextureData() override;

    void Release() override;
    void Restore() override;
    bool SetPixels(unsigned width, unsigned height, const TColor32* pixels) override;
    bool CreateSurface(unsigned width, unsigned height, bool clear) override;
    void Clear() override;
    bool Lock(TColor32** pixels, int* pitch) override;
    void Unlock() override;

    const std::shared_ptr<DisplaySurface>& GetSurface() const { return mSurface; }

private:
    bool CreateDeviceTexture(unsigned width, unsigned height);
    bool ConvertFromSurface(TColor32* pixels, int pitch);
    bool ConvertToSurface(const TColor32* pixels, int pitch);

    std::shared_ptr<DisplaySurface> mSurface;
    // The converted pixels of a surface that is not 32-bit ARGB, between Lock and Unlock.
    std::vector<TColor32> mLockCopy;
    bool mLockedCopy = false;
};
