// TDrawSpec: how a texture or a sprite is drawn in 2D. A plain value with
// public fields that drawing code reads and writes directly.
#pragma once

#include "core/base/Geometry.h"

enum TDrawSpecFlags : unsigned {
    kDrawSpecHFlip = 1,       // mirrored left to right inside the drawn rectangle
    kDrawSpecVFlip = 2,       // mirrored top to bottom
    kDrawSpecSourceRect = 4,  // only mSourceRect of the texture is drawn
    kDrawSpecOrigin = 8,      // mOrigin, not the centre, is placed at the item's origin
};

struct TDrawSpec {
    // The identity transform scaled uniformly (when the scale is not 1) and
    // then moved to the position; colour (1, 1, 1, 1), origin (0, 0), no
    // source rectangle, blend mode -1 (keep the renderer's).
    TDrawSpec(const TVec2& position, float alpha, float scale, unsigned flags);

    // This spec as a child drawn inside the parent: the child's transform
    // followed by the parent's, the alphas multiplied, the parent's mirroring
    // applied once more, and the parent's blend mode where the child keeps
    // the renderer's. Everything else (colour, origin, source rectangle,
    // flags 4 and 8) stays the child's: only alpha dims a subtree.
    TDrawSpec Concat(const TDrawSpec& parent) const;

    // From the item's own space to the screen; translation in the last row.
    TMat3 mMatrix;
    // The point of the drawn rectangle placed at the item's origin (flag 8).
    TVec2 mOrigin;
    // Tint: texture drawing uses red, green and blue.
    TColor mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mAlpha;
    // In texture pixels; used with kDrawSpecSourceRect.
    TRect mSourceRect;
    unsigned mFlags;
    // A blend mode of the renderer, or -1 to leave the current one.
    int mBlendMode = -1;
};
