// The modal layer window.
#include "core/windows/TModalWindow.h"

#include "core/base/TMessage.h"
#include "core/windows/TWindowManager.h"

// Gives a layer of windows its closing, focus and opacity rules. A close message is turned into a
// request to the window manager to pop the named modal, focus that reaches the layer is handed on
// to the remembered window, and the set of covering children decides the opaque flag. The window
// manager is looked up at each use and may be absent.
TModalWindow::TModalWindow()
{
    mFlags |= kWindowModal | kWindowFocusable;
}

TModalWindow::~TModalWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostMessage(new TMessage(kModalClosed, GetIdString()));
    mTasks.DeleteAll();
}

bool TModalWindow::OnAttach()
{
    mClock.Start();
    return true;
}

void TModalWindow::PostInit(TWindowStyle& style)
{
    FitToChildren();
    TWindow::PostInit(style);
}

bool TModalWindow::OnMessage(TMessage* message)
{
    if (message->mType != kCloseWindow)
        return false;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!message->mName.IsEmpty() && manager)
        manager->DoPopModal(message->mName);
    return true;
}

void TModalWindow::OnSetFocus(TWindow* previous)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // A focus window that passes the focus back here (the modal itself, or a
    // modal that remembers this one) would pass it on for ever.
    if (!mFocusWindow || !manager || mPassingFocus)
        return;
    mPassingFocus = true;
    manager->SetFocus(mFocusWindow);
    mPassingFocus = false;
}

void TModalWindow::SetFocusWindow(TWindow* window)
{
    mFocusWindow = window;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && manager->GetFocus() == this)
        manager->SetFocus(window);
}

void TModalWindow::SetCovering(TWindow* window, bool covers)
{
    if (covers)
        mCovering.insert(window);
    else
        mCovering.erase(window);
    // The flag is worked out from the whole set each time, so when one of two covering children is
    // withdrawn the layer stays opaque until the other goes too.
    SetFlags(mCovering.empty() ? mFlags & ~kWindowOpaque : mFlags | kWindowOpaque);
}
