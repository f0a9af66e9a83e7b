/*
 * Hangs the pointer and the frame under a pictureless root that holds the dial's place, and turns
 * the pointer by mapping a value linearly onto the angles given to SetRange.
 */
#include "minigames/combining/TPressureGauge.h"

#include "platform/renderer/TTexture.h"

TPressureGauge::TPressureGauge(int x, int y)
{
    mRoot = TSprite::Create(0, nullptr);
    mRoot->mDrawSpec.mFlags = kDrawSpecOrigin;
    mRoot->mDrawSpec.mOrigin = TVec2(126.0f, 176.0f);
    mRoot->mDrawSpec.mMatrix.m[2][0] = float(x);
    mRoot->mDrawSpec.mMatrix.m[2][1] = float(y);

    const std::shared_ptr<TTexture> pointer = TTexture::Get(kPointerPicture, 0);
    mPointer = TSprite::Create(0, pointer);
    mPointer->mDrawSpec.mFlags = kDrawSpecOrigin;
    // The pivot lies on the picture's centre line; a missing texture leaves it at x = 0.
    mPointer->mDrawSpec.mOrigin = TVec2(pointer ? float(pointer->GetWidth() / 2) : 0.0f, kPointerPivotY);

    mFrame = TSprite::Create(0, TTexture::Get(kFramePicture, 0));
    mFrame->mDrawSpec.mFlags = kDrawSpecOrigin;
    mFrame->mDrawSpec.mOrigin = TVec2(126.0f, 182.0f);

    // The frame is drawn over the pointer.
    mRoot->AddChild(mPointer);
    mRoot->AddChild(mFrame);
}

TPressureGauge::~TPressureGauge()
{
    mPointer.reset();
    mFrame.reset();
    mRoot.reset();
}

void TPressureGauge::SetRange(float minimum, float maximum)
{
    mMinimum = minimum;
    mMaximum = maximum;
}

void TPressureGauge::SetValue(float value)
{
    // With a range of -2 to 2, the value 0.25 gives -1. Before SetRange both limits are 0, so the
    // pointer stays unturned.
    const float angle = mMinimum + (mMaximum - mMinimum) * value;
    const TMat3 rotation = TMat3::Rotation(angle);
    // The linear part turns; the translation row stays.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            mPointer->mDrawSpec.mMatrix.m[row][column] = rotation.m[row][column];
}
