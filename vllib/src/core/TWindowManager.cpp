// The window manager stand-in.
#include "core/TWindowManager.h"

#include "platform/TPlatform.h"
#include "platform/TPlatformEvent.h"
#include "platform/TRenderer.h"

TWindowManager* TWindowManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetWindowManager() : nullptr;
}

bool TWindowManager::SetUseStringTable(bool use)
{
    bool previous = mUseStringTable;
    mUseStringTable = use;
    return previous;
}

void TWindowManager::HandleEvent(const TPlatformEvent& event)
{
    if (event.type != kEventIdle || !mDirty || mMoviePlaying || !TRenderer::HasInstance())
        return;
    TDxDisplayHandler* display = TRenderer::GetInstance()->GetDisplayHandler();
    if (!display->IsReady())
        return;
    TRenderer::GetInstance()->DrawFrame();
    mDirty = false;
}
