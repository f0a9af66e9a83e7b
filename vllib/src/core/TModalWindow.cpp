// The modal layer window.
#include "core/TModalWindow.h"

#include "core/TMessage.h"
#include "core/TWindowManager.h"

TModalWindow::TModalWindow()
{
    mFlags |= kWindowModal | kWindowFocusable;
}

TModalWindow::~TModalWindow()
{
    // The lookup gives null once the platform is gone, so a window destroyed that late posts
    // nothing; otherwise the queue owns the message.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostMessage(new TMessage(kModalClosed, GetIdString()));
}

bool TModalWindow::OnAttach()
{
    mClock.Start();
    return true;
}
