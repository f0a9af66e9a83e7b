// The window manager stand-in.
#include "core/windows/TWindowManager.h"

#include "core/base/TMessage.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowScript.h"

#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"

TWindowManager* TWindowManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetWindowManager() : nullptr;
}

TWindowManager::~TWindowManager()
{
    // Closing modals post their messages first; the queue goes after them.
    while (!mModals.empty()) {
        TWindow* modal = mModals.back();
        mModals.pop_back();
        delete modal;
    }
    mScreen = nullptr;
    for (TMessage* message : mPosted)
        delete message;
}

void TWindowManager::SetScript(TWindowScript* script)
{
    mScript = script;
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddTask(script);
}

void TWindowManager::PostMessage(TMessage* message)
{
    if (message)
        mPosted.push_back(message);
}

void TWindowManager::DispatchPostedMessages()
{
    while (!mPosted.empty()) {
        TMessage* message = mPosted.front();
        mPosted.pop_front();
        if (message->mType == kQuitNow)
            TPlatform::GetInstance()->PostQuit(0);
        delete message;
    }
}

bool TWindowManager::SetUseStringTable(bool use)
{
    bool previous = mUseStringTable;
    mUseStringTable = use;
    return previous;
}

void TWindowManager::SetScreen(TWindow* screen)
{
    mScreen = screen;
    mModals.push_back(screen);
    if (TRenderer::HasInstance()) {
        TRect viewport;
        TRenderer::GetInstance()->GetViewport(viewport);
        screen->Resize(viewport.Width(), viewport.Height());
    }
    screen->OnAttach();
}

void TWindowManager::PushModal(TWindow* modal)
{
    mModals.push_back(modal);
    modal->OnAttach();
    Invalidate();
}

void TWindowManager::PopModal()
{
    if (mModals.empty() || mModals.back() == mScreen)
        return;
    TWindow* modal = mModals.back();
    mModals.pop_back();
    delete modal;
    Invalidate();
}

void TWindowManager::HandleEvent(const TPlatformEvent& event)
{
    DispatchPostedMessages();
    if (event.type != kEventIdle || !mDirty || mMoviePlaying || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    TDxDisplayHandler* display = renderer->GetDisplayHandler();
    if (!display->IsReady() || !display->IsFlipDone() || !renderer->BeginDraw(false))
        return;
    DrawFrame();
    renderer->EndDraw(true);
    mDirty = false;
}

// The modal layers from the bottom up; each window opens the drawing blocks it needs.
void TWindowManager::DrawFrame()
{
    for (TWindow* modal : mModals)
        modal->Draw();
}
