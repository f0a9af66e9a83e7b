// A window that draws a sprite tree under an identity spec in its own 2D
// block, as the HUD and the games draw their effects.
#pragma once

#include "core/sprites/TSprite.h"
#include "core/windows/TWindow.h"
#include "platform/renderer/TRenderer.h"

#include <utility>

class SpriteWindow : public TWindow {
public:
    explicit SpriteWindow(TSpriteRef root) : mRoot(std::move(root)) { mRect = TRect(0, 0, 320, 240); }
    void Draw() override
    {
        TRenderer::GetInstance()->Begin2d();
        mRoot->Render(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
        TRenderer::GetInstance()->End2d();
    }

private:
    TSpriteRef mRoot;
};
