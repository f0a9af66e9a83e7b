// The texture asset that every image of the program is drawn from: loaded
// by name through the cache of live assets, or made empty at a size. It
// draws itself as a quad through the renderer, copies rectangles of itself
// to the screen or into another texture, and gives locked access to its
// pixels, which live in its TTextureData.
#pragma once

#include "core/assets/TAsset.h"
#include "platform/renderer/TTextureData.h"

#include <memory>

struct TDrawSpec;

// Flags of TTexture::Get and TTexture::GetWithMask.
enum TTextureGetFlags : int {
    kTextureGetMipmap = 1,
    kTextureGetAlpha = 2,    // an alpha channel whatever the image holds
    kTextureGetNoAlpha = 4,  // no alpha channel (kTextureGetAlpha wins)
};

class TTexture : public TAsset {
    VL_CLASS_IDENTITY(TTexture, TAsset)

public:
    TTexture();
    ~TTexture() override;
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;

    // The texture of an image file: the live one cached under the name and
    // flags, else loaded now. A name may end in options after "?": "slow",
    // "simple", "alpha", "mipmap". Empty when the image cannot be found,
    // decoded or accepted.
    static std::shared_ptr<TTexture> Get(const TString& name, int flags = 0);
    // The image as a simple texture (a plain pixel image, for cursors).
    static std::shared_ptr<TTexture> GetSimple(const TString& name);
    // An image whose alpha channel is the red channel of a second image.
    static std::shared_ptr<TTexture> GetWithMask(const TString& name, const TString& maskName, int flags = 0);
    // An empty texture of that size, cleared to zero, for rendering into or
    // for pixels written by the program; empty when it cannot be made.
    static std::shared_ptr<TTexture> Create(unsigned width, unsigned height, bool alpha);

    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;

    // Draws the texture as a transformed, coloured quad inside a 2D block of
    // the renderer; nothing outside one, or for a simple texture.
    virtual void DrawSprite(const TDrawSpec& spec);
    // Draws centred on (x, y), scaled and rotated (radians).
    virtual void Draw(float x, float y, float alpha, float scale, float rotation, unsigned flags);
    // Copies a rectangle (null: the whole image; cut to the image) to (x, y)
    // of the target, or of the screen when the target is empty; nothing
    // while the renderer draws.
    virtual void CopyRect(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target);
    virtual unsigned GetWidth() const { return mData ? mData->mWidth : 0; }
    virtual unsigned GetHeight() const { return mData ? mData->mHeight : 0; }

    bool HasAlpha() const { return mData && mData->HasFlag(kTextureHasAlpha); }
    bool IsSimple() const { return mData && mData->HasFlag(kTextureSimple); }
    TPoint GetSurfaceSize() const { return mData ? mData->GetSurfaceSize() : TPoint(); }

    // 32-bit ARGB pixels with a pitch in pixels, until Unlock.
    bool Lock(TColor32** pixels, int* pitch) { return mData && mData->Lock(pixels, pitch); }
    void Unlock()
    {
        if (mData)
            mData->Unlock();
    }

    TTextureData* GetData() const { return mData; }

private:
    static std::shared_ptr<TTexture> Load(const TString& key, const TString& name, const TString& maskName,
                                          uint8_t flags);

    TTextureData* mData;
};

using TTextureRef = std::shared_ptr<TTexture>;

// Cache keys: the name with "/" for "\", then ":a" (alpha), ":m" (mipmap),
// ":s" (simple) and ":tex". Options stay part of the name.
TString MakeTextureKey(const TString& name, bool alpha, bool mipmap, bool simple);
// The name and mask as given, then ":m", ":s" and ":tex".
TString MakeMaskedTextureKey(const TString& name, const TString& mask, bool mipmap, bool simple);
// The key of a texture made by size: unique among live textures.
TString MakeRenderTargetKey(const TTexture* texture);
// The live texture registered under the key, else empty.
TTextureRef FindTexture(const TString& key);
// A new texture registered under the key (an empty key: its render-target key).
TTextureRef CreateTexture(const TString& key);
