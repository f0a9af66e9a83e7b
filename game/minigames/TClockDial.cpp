#include "minigames/TClockDial.h"

#include "core/sprites/End2dIfBegun.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTurn = 6.2832f;
// The quarters' turns about the centre (clockwise on the screen): the
// picture fills the square right of and below its corner, so quarter 0 is
// turned back to twelve-to-three, 1 stays at three-to-six, and so on.
constexpr float kQuarterRotations[4] = {4.712385f, 0.0f, 1.570795f, 3.14159f};
// Quarter 0 lies on top, the later ones under it.
constexpr int kQuarterLayers[4] = {4, 3, 2, 1};
// Pictures drawn with their top-left corner, shifted back by the offset,
// on the position.
constexpr unsigned kCornerOrigin = kDrawSpecOrigin;
// Render-target modes: drawn over the back buffer and copied in whole; or
// cleared to transparent black first, the drawn alpha written.
constexpr int kCopiedTarget = 0;
constexpr int kClearedTarget = 4;
// A texture that must keep its alpha channel.
constexpr int kForceAlpha = 2;

// The rotation replaces the linear part of the matrix; the translation stays.
void SetTurn(TMat3& matrix, const TMat3& rotation)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = rotation.m[row][column];
}

}  // namespace

TClockDial::TClockDial()
    : mPartialSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, kCornerOrigin),
      mUnturnedSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, kCornerOrigin)
{
}

TClockDial::~TClockDial()
{
    if (mDial)
        mDial->RemoveAllChildren();
}

void TClockDial::Load()
{
    mDial = TSprite::Create(0, nullptr);
    mQuarterImage = TTexture::Get(kQuarterPicture, kForceAlpha);
    mPartialSpec.mFlags = kCornerOrigin;
    mPartialSpec.mOrigin = TVec2(0.0f, 0.0f);
    mPartial = TTexture::Create(kPartialSize, kPartialSize, true);
    for (int index = 0; index < 4; ++index) {
        TSpriteRef quarter = TSprite::Create(kQuarterLayers[index], index == 0 ? mPartial : nullptr);
        quarter->mDrawSpec.mFlags = kCornerOrigin;
        quarter->mDrawSpec.mOrigin = TVec2(0.0f, 0.0f);
        if (kQuarterRotations[index] != 0.0f)
            SetTurn(quarter->mDrawSpec.mMatrix, TMat3::Rotation(kQuarterRotations[index]));
        mQuarters[size_t(index)] = quarter;
    }
    mFullCount = 0;
    mDial->SetTexture(TTexture::Get(kFacePicture, 0));
    for (const TSpriteRef& quarter : mQuarters)
        mDial->AddChild(quarter);
    mPointer = TSprite::Create(0, TTexture::Get(kPointerPicture, 0));
    mPointer->mDrawSpec.mOrigin = TVec2(kPointerPivotX, kPointerPivotY);
    mPointer->mDrawSpec.mFlags = kCornerOrigin;
    mDial->AddChild(mPointer);
    // The new texture's pixels are undefined until drawn into.
    Update(0.0f);
}

void TClockDial::SetPosition(int x, int y)
{
    if (!mDial)
        return;
    mDial->mDrawSpec.mMatrix.m[2][0] = float(x);
    mDial->mDrawSpec.mMatrix.m[2][1] = float(y);
}

void TClockDial::Update(float fraction)
{
    // Nothing sensible to show: the dial stays as it is.
    if (!std::isfinite(fraction) || fraction < 0.0f || !mDial)
        return;
    // Whole turns show like none; fmod keeps huge values from looping.
    const float r = std::fmod(fraction, 1.0f);
    // The pointer turns by the fraction itself, unless that overflows.
    const float angle = std::isfinite(fraction * kTurn) ? fraction * kTurn : r * kTurn;
    mPointerRotation = TMat3::Rotation(angle);
    SetTurn(mPointer->mDrawSpec.mMatrix, mPointerRotation);

    const int n = std::clamp(int(4.0f * r), 0, 3);
    while (mFullCount < n) {
        mQuarters[size_t(mFullCount)]->SetTexture(mQuarterImage);
        ++mFullCount;
        mQuarters[size_t(mFullCount)]->SetTexture(mPartial);
    }
    while (mFullCount > n) {
        mQuarters[size_t(mFullCount)]->SetTexture(nullptr);
        --mFullCount;
        mQuarters[size_t(mFullCount)]->SetTexture(mPartial);
    }

    // The quarter picture turned back about its corner leaves a wedge of
    // p x 2 pi inside the square, from the quarter's first edge.
    const float p = std::fmod(r, 0.25f);
    mPartialSpec.mMatrix = TMat3::Rotation((p - 0.25f) * kTurn);
    // The cleared target writes the wedge's alpha only and keeps the
    // texture's colours, so they are made the quarter picture's first (also
    // after a display reset has cleared the texture): drawn unturned, as
    // its shading depends on the distance from the corner alone it fits
    // the wedge at every turn.
    RenderPartial(kCopiedTarget, mUnturnedSpec);
    RenderPartial(kClearedTarget, mPartialSpec);
}

// Without a device or when the target cannot be begun the texture keeps
// what it showed.
void TClockDial::RenderPartial(int mode, const TDrawSpec& spec)
{
    if (!mPartial || !mQuarterImage || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginRenderTarget(mPartial, mode))
        return;
    if (renderer->Begin2d()) {
        mQuarterImage->DrawSprite(spec);
        renderer->End2d();
    }
    renderer->EndRenderTarget();
}

void TClockDial::Draw()
{
    if (!mDial || !TRenderer::HasInstance())
        return;
    // A game's window may draw the dial inside its own 2D block.
    TRenderer* renderer = TRenderer::GetInstance();
    End2dIfBegun block(!renderer->InBegin2d() && renderer->Begin2d());
    mDial->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}
