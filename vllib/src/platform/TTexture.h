// The texture asset: pixels that are drawn from and drawn into. This holds
// what drawing and render targets need; loading images by name comes with
// the texture loader.
#pragma once

#include "core/TAsset.h"
#include "platform/TTextureData.h"

#include <memory>

class TTexture : public TAsset {
    VL_CLASS_IDENTITY(TTexture, TAsset)

public:
    TTexture();
    ~TTexture() override;
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;

    // An empty texture of that size, cleared to zero, for rendering into or
    // for pixels written by the program; empty when it cannot be made.
    static std::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha);

    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;

    virtual unsigned GetWidth() const { return mData ? mData->mWidth : 0; }
    virtual unsigned GetHeight() const { return mData ? mData->mHeight : 0; }
    bool HasAlpha() const { return mData && mData->HasFlag(kTextureHasAlpha); }
    bool IsSimple() const { return mData && mData->HasFlag(kTextureSimple); }

    // 32-bit ARGB pixels with a pitch in pixels, until Unlock.
    bool Lock(TColor32** pixels, int* pitch) { return mData && mData->Lock(pixels, pitch); }
    void Unlock()
    {
        if (mData)
            mData->Unlock();
    }

    TTextureData* GetData() const { return mData; }

private:
    TTextureData* mData;
};

using TTextureRef = std::shared_ptr<TTexture>;

// The cache key of a texture made by size: unique among live textures.
TString MakeRenderTargetKey(const TTexture* texture);
