// The image window.
#include "core/windows/TImage.h"

#include "core/base/DebugLog.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/sprites/TDrawSpec.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

namespace {

// A quarter turn, clockwise on the screen.
constexpr float kQuarterTurn = 1.5707964f;

void InvalidateTree()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

// Scripts give any scale ("inf" and "nan" read as numbers too); sizes stay
// where rectangle arithmetic cannot overflow.
constexpr float kLargestSize = 1000000.0f;

// A texture size times the scale, rounded to the nearest pixel; false when
// the scale gives no usable size.
bool Scaled(unsigned size, float scale, int& scaled)
{
    float value = float(size) * scale + 0.5f;
    if (!(value > -kLargestSize && value < kLargestSize))
        return false;
    scaled = int(value);
    return true;
}

}  // namespace

TWindow* TImage::Create()
{
    return new TImage(true);
}

TImage::TImage(bool toTexture)
{
    if (toTexture)
        mFlags |= kWindowToTexture;
    SetFlags(mFlags | kWindowOpaque);
}

TImage::~TImage() = default;

void TImage::Init(TWindowStyle& style)
{
    TString image = style.GetString("image", TString());
    TString mask = style.GetString("mask", TString());
    float scale = float(style.GetNumber("scale", 1.0));
    bool alpha = style.GetBool("alpha", false);
    bool mipmap = style.GetBool("mipmap", false);
    bool hflip = style.GetBool("hflip", false);
    bool vflip = style.GetBool("vflip", false);
    mRotated = style.GetBool("rotate", false);
    if (alpha)
        SetFlags(mFlags & ~uint32_t(kWindowOpaque));
    int flags = (alpha ? kTextureGetAlpha : 0) | (mipmap ? kTextureGetMipmap : 0);
    mDrawFlags = (hflip ? unsigned(kDrawSpecHFlip) : 0u) | (vflip ? unsigned(kDrawSpecVFlip) : 0u);
    std::shared_ptr<TTexture> texture;
    if (!image.IsEmpty() && !mask.IsEmpty())
        texture = TTexture::GetWithMask(image, mask, flags);
    else if (!image.IsEmpty())
        texture = TTexture::Get(image, flags);
    SetTexture(texture, scale);
    TWindow::Init(style);
}

void TImage::Draw()
{
    if (!mTexture || !TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    TDrawSpec spec(TVec2(0.0f, 0.0f), mAlpha, mScale, 0);
    // The picture's corner, not its centre, sits at the window's left-top corner.
    spec.mFlags = mDrawFlags | kDrawSpecOrigin;
    if (mRotated) {
        // The bottom-left corner comes to the window's corner, and the turned
        // picture fills the swapped rectangle.
        spec.mOrigin = TVec2(0.0f, float(mTexture->GetHeight()));
        spec.mMatrix.Rotate(kQuarterTurn);
    }
    mTexture->DrawSprite(spec);
}

void TImage::SetTexture(const std::shared_ptr<TTexture>& texture, float scale)
{
    mTexture = texture;
    mScale = scale;
    if (mTexture)
        SizeToTexture();
    InvalidateTree();
}

void TImage::SizeToTexture()
{
    int width = 0, height = 0;
    if (!Scaled(mTexture->GetWidth(), mScale, width) || !Scaled(mTexture->GetHeight(), mScale, height)) {
        DebugLog("TImage '%s': the scale %g gives no usable size", GetName().CStr(), double(mScale));
        return;
    }
    if (mRotated)
        Resize(height, width);
    else
        Resize(width, height);
}

void TImage::SetAlpha(float alpha)
{
    mAlpha = alpha;
    bool opaque = alpha == 1.0f && mTexture && !mTexture->HasAlpha();
    SetFlags(opaque ? mFlags | kWindowOpaque : mFlags & ~uint32_t(kWindowOpaque));
    InvalidateTree();
}

void TImage::SetRotated(bool rotated)
{
    if (rotated == mRotated)
        return;
    mRotated = rotated;
    if (mTexture)
        SizeToTexture();
    InvalidateTree();
}

void TImage::SetDrawFlags(unsigned flags)
{
    mDrawFlags = flags;
    InvalidateTree();
}
