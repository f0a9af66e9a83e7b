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
    if (mFocusWindow && manager)
        manager->SetFocus(mFocusWindow);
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
    SetFlags(mCovering.empty() ? mFlags & ~kWindowOpaque : mFlags | kWindowOpaque);
}
