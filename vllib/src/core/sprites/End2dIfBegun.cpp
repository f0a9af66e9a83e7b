// The scope guard of a 2D block.
#include "core/sprites/End2dIfBegun.h"

#include "platform/renderer/TRenderer.h"

void End2dIfBegun::Release()
{
    if (!mBegun)
        return;
    mBegun = false;
    if (TRenderer::HasInstance())
        TRenderer::GetInstance()->End2d();
}
