// The window base.
#include "core/windows/TWindow.h"

#include "core/windows/TWindowManager.h"

namespace {
uint32_t gNextWindowId = 0;
}

TWindow* TWindow::Create()
{
    return new TWindow();
}

TWindow::TWindow() : mId(gNextWindowId++)
{
}

void TWindow::Resize(int width, int height)
{
    mRect.right = mRect.left + width;
    mRect.bottom = mRect.top + height;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

TString TWindow::GetIdString() const
{
    return TString::Format("%8x", mId);
}
