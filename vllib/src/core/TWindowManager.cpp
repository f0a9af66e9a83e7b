// The window manager stand-in.
#include "core/TWindowManager.h"

#include "core/TMessage.h"
#include "core/TWindowScript.h"

#include "platform/TPlatform.h"
#include "platform/TPlatformEvent.h"
#include "platform/TDxDisplayHandler.h"
#include "platform/TRenderer.h"

TWindowManager* TWindowManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetWindowManager() : nullptr;
}

// Messages still queued were never dispatched, and the queue owns them, so they are freed here.
TWindowManager::~TWindowManager()
{
    for (TMessage* message : mPosted)
        delete message;
}

void TWindowManager::SetScript(TWindowScript* script)
{
    mScript = script;
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddTask(script);
}

// Takes ownership of the message and ignores null; it waits in the queue until the next
// HandleEvent call.
void TWindowManager::PostMessage(TMessage* message)
{
    if (message)
        mPosted.push_back(message);
}

void TWindowManager::DispatchPostedMessages()
{
    while (!mPosted.empty()) {
        TMessage* message = mPosted.front();
        // Unlinked before it is handled and deleted, so the queue never holds a freed pointer.
        mPosted.pop_front();
        // Only the quit message has an effect; other types are dropped.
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

void TWindowManager::HandleEvent(const TPlatformEvent& event)
{
    // Runs for every event type, so a quit request does not wait for an idle event or a dirty
    // window.
    DispatchPostedMessages();
    if (event.type != kEventIdle || !mDirty || mMoviePlaying || !TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    TDxDisplayHandler* display = renderer->GetDisplayHandler();
    // BeginDraw comes last because a frame it has begun must reach EndDraw. Each early return
    // leaves mDirty set, so a later idle event tries again.
    if (!display->IsReady() || !display->IsFlipDone() || !renderer->BeginDraw(false))
        return;
    // No windows yet: the frame is the black screen.
    int width, height;
    bool fullScreen;
    display->GetScreenSize(width, height, fullScreen);
    if (renderer->Begin2d()) {
        renderer->FillRect(TRect(0, 0, width, height), TColor(0.0f, 0.0f, 0.0f, 1.0f));
        renderer->End2d();
    }
    renderer->EndDraw(true);
    mDirty = false;
}
