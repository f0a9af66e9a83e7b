// The modal stack of the window manager.
#include "core/windows/TWindowManager.h"

#include "core/base/DebugLog.h"
#include "core/windows/PendingPlacement.h"
#include "core/windows/TDialog.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/WindowSpiders.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>

namespace {

// Keeps the stack of modal layers, whose top one has the focus and receives the windows that the
// script builds. PushModal makes each new layer a child of the former top and pauses that one's
// clock; PopTop takes the top off and hands focus and script back to the layer below. PopModal and
// DoPopModal go through PopTop and spare the root screen, which SetScreen installs.
bool Names(TWindow* window, const TString& name)
{
    return window->GetName() == name || window->GetIdString() == name;
}

}  // namespace

void TWindowManager::PushModal(TModalWindow* modal)
{
    if (!modal)
        return;
    // The listeners of the layer below stop tracking the mouse.
    std::vector<TWindow*> former;
    // The swap empties mListeners before the calls, so a handler that changes the list does not
    // disturb the loop.
    former.swap(mListeners);
    mListenersChanged = true;
    for (TWindow* listener : former)
        listener->OnMouseLeave();
    TModalWindow* previous = GetTopModal();
    mModals.push_back(modal);
    if (previous) {
        // Not attached here: OnAttach follows below, once the focus and the script's window stack
        // point to the new layer.
        previous->AddChild(modal, false);
        previous->GetClock().Pause();
    }
    SetFocus(modal);
    // A dialog's own script builds inside the dialog.
    if (mScript)
        mScript->ResetWindowStack(modal);
    modal->OnAttach();
    if (modal->GetWidth() == 0 && modal->GetParent()) {
        modal->Resize(modal->GetParent()->GetWidth(), modal->GetParent()->GetHeight());
        // A dialog's script ran in OnAttach, before its modal had this size:
        // what it centred or placed from the far edge is placed now.
        PlacePendingChildren(modal);
    }
    Invalidate();
}

TDialog* TWindowManager::DoDialog(const TString& scriptFile, const TString& body, const TString& title,
                                  const TString& name)
{
    auto* dialog = new TDialog(scriptFile, body, title);
    // The name is set before the push because PushModal already runs the dialog's OnAttach, and
    // with it the script.
    dialog->SetName(name);
    PushModal(dialog);
    return dialog;
}

bool TWindowManager::PopTop(bool keepScreen)
{
    TModalWindow* top = GetTopModal();
    if (!top || (keepScreen && top == mScreen))
        return false;
    // The deletion has to wait: top is still used below, and DoPopModal reads its name after the
    // pop.
    DeleteLater(top);
    mModals.pop_back();
    top->ClearTasks();
    if (TModalWindow* now = GetTopModal()) {
        if (mScript)
            mScript->ResetWindowStack(now);
        SetFocus(now);
    } else {
        if (mScript)
            mScript->ResetWindowStack(nullptr);
        mScreen = nullptr;
    }
    TModalPoppedSpider spider;
    top->VisitChildren(spider, false);
    Invalidate();
    mStopDrawing = true;
    return true;
}

void TWindowManager::PopModal()
{
    // Without the root screen no event would be routed and no frame drawn.
    if (!PopTop(true))
        DebugLog("PopModal: the root screen window stays");
}

void TWindowManager::DoPopModal(const TString& name)
{
    bool named = false;
    // Looks for the name along the parents first, so an unknown name pops nothing. With screen, A
    // and B stacked, "A" pops B, then A, and the screen's clock starts.
    for (TWindow* window = GetTopModal(); window && !named; window = window->GetParent())
        named = Names(window, name);
    while (named) {
        TModalWindow* top = GetTopModal();
        // When the name is the root's, the layers above it go and PopTop refuses the root, which
        // ends the loop.
        if (!top || !PopTop(true))
            break;
        if (Names(top, name))
            break;
    }
    if (TModalWindow* top = GetTopModal())
        top->GetClock().Start();
}

bool TWindowManager::IsOnModalStack(const TWindow* window) const
{
    return window && std::find(mModals.begin(), mModals.end(), window) != mModals.end();
}

void TWindowManager::SetScreen(TModalWindow* screen)
{
    if (!screen)
        return;
    mScreen = screen;
    PushModal(screen);
    // The root takes the renderer's viewport as its size; without a renderer it keeps the one it
    // has.
    if (TRenderer::HasInstance()) {
        TRect viewport;
        TRenderer::GetInstance()->GetViewport(viewport);
        screen->Resize(viewport.Width(), viewport.Height());
    }
    screen->OnAttach();
}
