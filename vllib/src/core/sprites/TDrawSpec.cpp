// The 2D drawing specification.
#include "core/sprites/TDrawSpec.h"

TDrawSpec::TDrawSpec(const TVec2& position, float alpha, float scale, unsigned flags) : mAlpha(alpha), mFlags(flags)
{
    if (scale != 1.0f)
        mMatrix.ScaleUniform(scale);
    mMatrix.m[2][0] = position.x;
    mMatrix.m[2][1] = position.y;
    mMatrix.m[2][2] = 1.0f;
}
