// The modal layer window.
#include "core/windows/TModalWindow.h"

#include "core/base/TMessage.h"
#include "core/windows/TWindowManager.h"

TModalWindow::TModalWindow()
{
    mFlags |= kWindowModal | kWindowFocusable;
}

TModalWindow::~TModalWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostMessage(new TMessage(kModalClosed, GetIdString()));
}

bool TModalWindow::OnAttach()
{
    mClock.Start();
    return true;
}
