// The root screen window.
#include "core/windows/TScreen.h"

#include "core/windows/TWindowManager.h"
#include "platform/renderer/TRenderer.h"

TScreen::TScreen()
{
    mFlags |= kWindowToTexture | kWindowOpaque;
    SetName("_screen_");
}

void TScreen::Draw()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || manager->GetTopModal() != this || !TRenderer::HasInstance())
        return;
    // Inside a frame the fill is an opaque quad of the colour: the display turns black.
    TRenderer* renderer = TRenderer::GetInstance();
    TRect viewport;
    renderer->GetViewport(viewport);
    renderer->FillRect(viewport, mFillColor);
}
