// The 2D drawing specification.
#include "core/sprites/TDrawSpec.h"

// Builds placements for 2D items and folds a parent's placement into a child's, giving a new value
// and changing neither input.
TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, unsigned flags) : mAlpha(alpha), mFlags(flags)
{
    if (scale != 1.0f)
        mMatrix.ScaleUniform(scale);
    mMatrix.m[2][0] = position.x;
    mMatrix.m[2][1] = position.y;
    mMatrix.m[2][2] = 1.0f;
}

TDrawSpec TDrawSpec::Concat(const TDrawSpec& parent) const
{
    TDrawSpec result = *this;
    result.mMatrix = mMatrix * parent.mMatrix;
    result.mAlpha = mAlpha * parent.mAlpha;
    // XOR lets two mirrorings cancel: child flags 1 under parent flags 3 give 2, a vertical flip
    // only.
    result.mFlags = mFlags ^ (parent.mFlags & (kDrawSpecHFlip | kDrawSpecVFlip));
    if (result.mBlendMode == -1)
        result.mBlendMode = parent.mBlendMode;
    return result;
}
