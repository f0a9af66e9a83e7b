/*
 * Plays one animated sprite inside a window. Init loads the animation and sizes the window,
 * PostInit starts the script function and the timer, and each tick invalidates the window manager
 * so that Draw renders the sprite again.
 */
#include "shell/widgets/TAnimWindow.h"

#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"

TWindow* TAnimWindow::Create()
{
    return new TAnimWindow();
}

TAnimWindow::TAnimWindow() : mSprite(TAnimatedSprite::Create(0)) {}

TAnimWindow::~TAnimWindow()
{
    if (mSprite)
        mSprite->Stop();
    mSprite.reset();
}

void TAnimWindow::Init(TWindowStyle& style)
{
    SetAnimation(TAnimatedTexture::Get(style.GetString("anim_file", TString()), TString(), TString()));
    mFunction = style.GetString("anim_script", "DoAnim");
    TWindow::Init(style);
}

void TAnimWindow::PostInit(TWindowStyle& style)
{
    mSprite->Play(mFunction);
    TWindow::PostInit(style);
    SetTimer(kRedrawMs, true, true, false);
}

void TAnimWindow::SetAnimation(const TAnimatedTextureRef& animation)
{
    mSprite->SetTexture(animation);
    // A missing animation still replaces the sprite's old one, but the window keeps its size.
    if (!animation)
        return;
    const TRect bounds = animation->GetBounds();
    Resize(bounds.Width(), bounds.Height());
    // Shifts the sprite so that its bounds start at the window's corner: bounds from -20 to 80
    // give a width of 100 and a shift of +20.
    mSprite->mDrawSpec.mMatrix.m[2][0] = float(-bounds.left);
    mSprite->mDrawSpec.mMatrix.m[2][1] = float(-bounds.top);
}

void TAnimWindow::Draw()
{
    if (!TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mSprite->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}

bool TAnimWindow::OnTimer()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    return true;
}
