// The texture asset.
#include "platform/TTexture.h"

#include "platform/TDxDisplayHandler.h"
#include "platform/TDxTextureData.h"

#include <cstdint>

// Ties a texture asset to pixel data that the display handler makes. Create registers the new
// texture under a key built from its address, sets its flags and then makes the surface; the
// destructor rebuilds the same key to remove the entry.
TTexture::TTexture() : mData(TDxDisplayHandler::CreateTextureData())
{
}

TTexture::~TTexture()
{
    // An empty file name marks a texture made by size, the kind that Create registers under its
    // address.
    if (mData && mData->mFileName.IsEmpty())
        if (TAssetManager* manager = GetAssetManager())
            manager->Remove(MakeRenderTargetKey(this));
    delete mData;
}

TString MakeRenderTargetKey(const TTexture* texture)
{
    // The whole address: a 64-bit address cut to 32 bits could name two live textures.
    return TString::Format("%llx:tex:r", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(texture)));
}

std::shared_ptr<TTexture> TTexture::Create(unsigned width, unsigned height, bool alpha)
{
    auto texture = std::make_shared<TTexture>();
    if (TAssetManager* manager = GetAssetManager())
        manager->Add(MakeRenderTargetKey(texture.get()), texture);
    TTextureData* data = texture->mData;
    if (alpha)
        data->mFlags |= kTextureHasAlpha;
    // Both flags must be set before CreateSurface, which reads them to choose the format and to
    // accept a missing device.
    data->mFlags |= kTextureBlank;
    if (!data->CreateSurface(width, height, true))
        return nullptr;
    return texture;
}

void TTexture::ReleaseDeviceData()
{
    if (mData)
        mData->Release();
}

void TTexture::RestoreDeviceData()
{
    if (mData)
        mData->Restore();
}
