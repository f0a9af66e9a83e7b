/*
 * Shows a window for a limited time: Init arms the timer, and the first tick or an earlier click
 * ends in Leave, which detaches the window and queues its deletion.
 */
#include "shell/widgets/TTimedWindow.h"

#include "core/windows/TWindowAnim.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"

TWindow* TTimedWindow::Create()
{
    return new TTimedWindow();
}

void TTimedWindow::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    const int timeout = style.GetInt("timeout", kDefaultTimeout);
    SetTimer(uint32_t(timeout < 0 ? 0 : timeout), true, true, false);
}

bool TTimedWindow::OnTimer()
{
    Leave();
    return false;
}

bool TTimedWindow::OnMouseDown(const TPoint&)
{
    ReleaseTimer();
    Leave();
    return true;
}

void TTimedWindow::Leave()
{
    if (mParent)
        mParent->RemoveChild(this);
    // Deletion is deferred because the window's own handler is still running.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DeleteLater(this);
}
