// The texture asset: factories through the asset cache, drawing and copies.
#include "platform/renderer/TTexture.h"

#include "core/sprites/TDrawSpec.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TVertex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Null unless a 2D block is open. HasInstance is asked first because GetInstance would otherwise
// create a renderer and its display handler just to answer the question.
TRenderer* RendererIn2d()
{
    if (!TRenderer::HasInstance())
        return nullptr;
    TRenderer* renderer = TRenderer::GetInstance();
    return renderer->InBegin2d() ? renderer : nullptr;
}

// The quad lies wholly outside the clip rectangle (an upright, unmirrored
// quad is assumed).
bool IsCulled(const TRenderer& renderer, const TVertex quad[4])
{
    TRect clip = renderer.GetClipRect();
    // An empty clip stack yields (0, 0, 0, 0), which means no clipping here, so nothing is culled.
    if (clip.right <= clip.left)
        return false;
    TRect viewport;
    renderer.GetViewport(viewport);
    // The quad is relative to the viewport and the clip rectangle is not, so the clip is shifted
    // first: a clip from 200 to 400 with the viewport's left at 150 becomes 50 to 250. A quad
    // starting at 260 is culled, while one starting at exactly 250 is kept.
    clip = TRect(clip.left - viewport.left, clip.top - viewport.top, clip.right - viewport.left,
                 clip.bottom - viewport.top);
    return quad[0].x > float(clip.right) || quad[1].x < float(clip.left) || quad[0].y > float(clip.bottom) ||
           quad[2].y < float(clip.top);
}

}  // namespace

// Both slash styles lead to one cache entry, and each variant gets its own: "ui\logo" with alpha
// and mipmap becomes "ui/logo:a:m:tex".
TString MakeTextureKey(const TString& name, bool alpha, bool mipmap, bool simple)
{
    TString key = name;
    key.Replace("\\", "/", TString::kEveryOccurrence);
    if (alpha)
        key += ":a";
    if (mipmap)
        key += ":m";
    if (simple)
        key += ":s";
    return key + ":tex";
}

// The mask is part of the key, so one image with two masks gives two textures: "a.jpg" with
// "b.png" and mipmap is "a.jpg:b.png:m:tex".
TString MakeMaskedTextureKey(const TString& name, const TString& mask, bool mipmap, bool simple)
{
    TString key = name + ":" + mask;
    if (mipmap)
        key += ":m";
    if (simple)
        key += ":s";
    return key + ":tex";
}

// Built from the address alone, so the destructor can form the same key again to remove the entry.
TString MakeRenderTargetKey(const TTexture* texture)
{
    // The whole address: a 64-bit address cut to 32 bits could name two live textures.
    return TString::Format("%llx:tex:r", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(texture)));
}

TTextureRef FindTexture(const TString& key)
{
    TAssetManager* manager = TAsset::GetAssetManager();
    return manager ? AssetCast<TTexture>(manager->Find(key).get()) : nullptr;
}

// The texture is registered before it has any pixels. An empty key selects the address key, and
// without an asset manager the texture is returned unregistered.
TTextureRef CreateTexture(const TString& key)
{
    auto texture = std::make_shared<TTexture>();
    if (TAssetManager* manager = TAsset::GetAssetManager())
        manager->Add(key.IsEmpty() ? MakeRenderTargetKey(texture.get()) : key, texture);
    return texture;
}

TTexture::TTexture() : mData(TDxDisplayHandler::CreateTextureData())
{
}

TTexture::~TTexture()
{
    // An empty file name marks a texture registered under its address. Its entry must go now,
    // since a later texture may be allocated at the same address and would get the same key.
    if (mData && mData->mFileName.IsEmpty())
        if (TAssetManager* manager = GetAssetManager())
            manager->Remove(MakeRenderTargetKey(this));
    delete mData;
}

TTextureRef TTexture::Get(const TString& name, int flags)
{
    bool alpha = (flags & kTextureGetAlpha) != 0;
    bool mipmap = (flags & kTextureGetMipmap) != 0;
    // An explicit alpha request wins over kTextureGetNoAlpha. With neither flag, detection is
    // requested.
    uint8_t textureFlags = alpha ? kTextureHasAlpha : (flags & kTextureGetNoAlpha) ? 0 : kTextureDetectAlpha;
    if (mipmap)
        textureFlags |= kTextureMipmap;
    return Load(MakeTextureKey(name, alpha, mipmap, false), name, TString(), textureFlags);
}

// Simple textures are not for drawing: DrawSprite skips them, the renderer's SetTexture treats
// them as none, and BeginRenderTarget refuses them.
TTextureRef TTexture::GetSimple(const TString& name)
{
    return Load(MakeTextureKey(name, false, false, true), name, TString(), kTextureSimple | kTextureDetectAlpha);
}

TTextureRef TTexture::GetWithMask(const TString& name, const TString& maskName, int flags)
{
    bool mipmap = (flags & kTextureGetMipmap) != 0;
    // The mask supplies the alpha, so that flag is always set, and of the caller's flags only
    // mipmap is looked at.
    uint8_t textureFlags = kTextureHasAlpha | (mipmap ? kTextureMipmap : 0);
    return Load(MakeMaskedTextureKey(name, maskName, mipmap, false), name, maskName, textureFlags);
}

// The live texture under the key, else a new one loaded with those flags.
// A failed one dies; its registry entry stays until the registry drops it.
TTextureRef TTexture::Load(const TString& key, const TString& name, const TString& maskName, uint8_t flags)
{
    if (TTextureRef found = FindTexture(key))
        return found;
    TTextureRef texture = CreateTexture(key);
    TTextureData* data = texture->mData;
    // The flags are added before Load runs, so they are already in place while it works.
    data->mFlags |= flags;
    if (!data->Load(name.CStr(), maskName.IsEmpty() ? nullptr : maskName.CStr()))
        return nullptr;
    return texture;
}

TTextureRef TTexture::Create(unsigned width, unsigned height, bool alpha)
{
    TTextureRef texture = CreateTexture(TString());
    TTextureData* data = texture->mData;
    if (alpha)
        data->mFlags |= kTextureHasAlpha;
    data->mFlags |= kTextureBlank;
    // On failure the only strong reference held here is dropped on return, and the destructor
    // takes the address key out of the registry.
    if (!data->CreateSurface(width, height, true))
        return nullptr;
    return texture;
}

// Only the device side goes. The texture object, its key and the references to it stay valid, and
// DrawSprite draws nothing until a surface is back.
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

void TTexture::Draw(float x, float y, float alpha, float scale, float rotation, unsigned flags)
{
    if (!mData || !RendererIn2d())
        return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.mMatrix.Rotate(rotation);
    DrawSprite(spec);
}

void TTexture::DrawSprite(const TDrawSpec& spec)
{
    TRenderer* renderer = RendererIn2d();
    // A texture without its surface would draw as a plain quad: nothing shows until it is restored.
    if (!mData || !renderer || IsSimple() || !mData->HasSurface())
        return;
    TRect source = (spec.mFlags & kDrawSpecSourceRect) ? spec.mSourceRect
                                                       : TRect(0, 0, int(mData->mWidth), int(mData->mHeight));
    float w = float(source.Width()), h = float(source.Height());
    // The corners are laid out around the draw position. By default that is the centre: a 64 by 32
    // source starts at (-32, -16). With kDrawSpecOrigin and an origin of (10, 5) it starts at
    // (-10, -5), which puts that point on the position.
    TVec2 origin = (spec.mFlags & kDrawSpecOrigin)
                       ? -spec.mOrigin
                       : TVec2(float(source.left - source.right) * 0.5f, float(source.top - source.bottom) * 0.5f);
    TVec2 corners[4] = {origin, origin + TVec2(w, 0), origin + TVec2(w, h), origin + TVec2(0, h)};
    // Flipping swaps corner positions while the texture coordinates keep their order, so the
    // picture mirrors inside the same box, even with an origin off centre.
    if (spec.mFlags & kDrawSpecVFlip) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.mFlags & kDrawSpecHFlip) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    // Coordinates are divided by the surface size, which can exceed the image size: the right edge
    // of a 100 pixel image in a 128 pixel surface is 0.78125, not 1.
    float surfaceWidth = float(mData->mSurfaceWidth), surfaceHeight = float(mData->mSurfaceHeight);
    const TVec2 uv[2] = {TVec2(float(source.left) / surfaceWidth, float(source.top) / surfaceHeight),
                         TVec2(float(source.right) / surfaceWidth, float(source.bottom) / surfaceHeight)};
    TVertex quad[4];
    FillQuadVertices(TVec2(0, 0), quad, corners, uv, spec.mMatrix, spec.mAlpha, spec.mColor);
    // Culling applies only when the setting is on, and it comes before any state change, so a
    // culled sprite leaves the renderer's texture and blend mode as they were.
    if (IsEnabled("softwaretextureculling") && IsCulled(*renderer, quad))
        return;
    renderer->SetTexture(AssetCast<TTexture>(this));
    // -1 keeps the current blend mode. Any other value is set and stays in force after this
    // sprite.
    if (spec.mBlendMode != -1)
        renderer->SetBlendMode(TBlendMode(spec.mBlendMode));
    TVertexSet set(quad, 4);
    // The corners run around the quad's edge, which is the order a four-vertex fan needs to cover
    // it with two triangles.
    renderer->DrawVertices(kTriangleFan, set);
}

void TTexture::CopyRect(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target)
{
    // Copies are refused while a frame or render target is open. Asking HasInstance first avoids
    // creating a renderer for the test.
    if (!mData || (TRenderer::HasInstance() && TRenderer::GetInstance()->IsDrawing()))
        return;
    if (!source) {
        mData->CopyRect(x, y, nullptr, target);
        return;
    }
    // Works on a copy, so the caller's rectangle is untouched. For a 64 by 64 image, (-8, 10, 100,
    // 40) becomes (0, 10, 64, 40).
    TRect clamped = *source;
    clamped.left = std::max(clamped.left, 0);
    clamped.top = std::max(clamped.top, 0);
    if (unsigned(clamped.right) > mData->mWidth)
        clamped.right = int(mData->mWidth);
    if (unsigned(clamped.bottom) > mData->mHeight)
        clamped.bottom = int(mData->mHeight);
    mData->CopyRect(x, y, &clamped, target);
}
