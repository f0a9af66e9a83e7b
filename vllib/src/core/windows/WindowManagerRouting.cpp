// Routing platform events into the window tree.
#include "core/windows/TWindowManager.h"

#include "core/base/TMessage.h"
#include "core/windows/TModalWindow.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"

#include <algorithm>

namespace {

// Takes each platform event to the windows that should see it and delivers posted messages
// afterwards. Mouse events go to the listeners if there are any, otherwise to the overlays when
// "overlaymouse" is on, and then to the top modal's tree; keys go to the focus window or the top
// modal. Points arrive in screen coordinates and are converted for the receiving window. Handlers
// can change the modal stack and the listener list, so both are looked at again after calls that
// may do so.
int MouseMode()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetMouseMode() : 0;
}

TPlatformEvent WithPoint(const TPlatformEvent& event, const TPoint& point)
{
    TPlatformEvent moved = event;
    moved.x = point.x;
    moved.y = point.y;
    return moved;
}

}  // namespace

void TWindowManager::HandleEvent(const TPlatformEvent& event)
{
    if (event.type == kEventNone)
        return;
    // Done before the test for a modal, so the render target is dropped even when no window is
    // open.
    if (event.type == kEventDisplayChanged)
        mRenderTarget.reset();
    FlushDeletes();
    TModalWindow* top = GetTopModal();
    if (!top)
        return;
    switch (event.type) {
    case kEventIdle:
        top->RunTasks(0);
        DispatchPostedMessages();
        Update();
        // Update runs tasks and drawing that may post messages; this second round delivers them in
        // the same idle event.
        DispatchPostedMessages();
        break;
    case kEventRepaint:
        // Must come before Update, which returns at once when nothing is marked for redrawing.
        Invalidate();
        DispatchPostedMessages();
        Update();
        DispatchPostedMessages();
        break;
    case kEventActivate:
        // The game's loop pauses and resumes the top modal's clock.
        break;
    case kEventMouseDown:
    case kEventMouseButton:
    case kEventMouseUp:
    case kEventMouseMove:
    case kEventMouseHover:
        RouteMouse(event);
        DispatchPostedMessages();
        break;
    case kEventMouseLeave:
        WalkListeners([](TWindow* listener) {
            listener->OnMouseLeave();
            return true;
        });
        DispatchPostedMessages();
        break;
    case kEventKeyDown:
    case kEventKeyUp:
    case kEventChar:
    case kEventCharWide:
        (mFocus ? mFocus : top)->HandleEvent(event);
        DispatchPostedMessages();
        break;
    default:
        // Close and quit requests and the rest: no window operation takes them.
        DispatchPostedMessages();
        // The messages just delivered may have closed the modal fetched above, so the top one is
        // fetched again.
        if (TModalWindow* current = GetTopModal())
            current->HandleEvent(event);
        break;
    }
}

template <class Visit>
void TWindowManager::WalkListeners(Visit visit)
{
    TModalWindow* top = GetTopModal();
    TWindow* listener = mListeners.empty() ? nullptr : mListeners.front();
    while (listener) {
        auto at = std::find(mListeners.begin(), mListeners.end(), listener);
        // Found before the visit, because the listener may take itself off the list during it.
        TWindow* next = at != mListeners.end() && at + 1 != mListeners.end() ? *(at + 1) : nullptr;
        mListenersChanged = false;
        // A new top modal ends the walk, so listeners further on do not get an event meant for the
        // earlier stack. With A, B and C listed, A removing itself still leads to B, but A
        // removing B ends the walk before C.
        if (!visit(listener) || GetTopModal() != top)
            return;
        // After a removal the walk goes on only with a next listener still listed.
        if (mListenersChanged && next && !IsMouseListener(next))
            return;
        listener = next;
    }
}

void TWindowManager::MouseToListener(TWindow* listener, const TPlatformEvent& event)
{
    const TPoint point{event.x, event.y};
    bool inside = listener->GetScreenRect().Contains(point) || MouseMode() != 0;
    if (!inside) {
        // The leave call gives the listener its chance to unlist itself; if it does, the event
        // stops here.
        listener->OnMouseLeave();
        // A listener that stays listed captures the mouse.
        if (!IsMouseListener(listener))
            return;
    }
    // In a mouse mode other than 0, moves are passed on with their coordinates unchanged; other
    // events are still converted.
    if (event.type == kEventMouseMove && MouseMode() != 0)
        listener->HandleEvent(event);
    else
        listener->HandleEvent(WithPoint(event, listener->ScreenToClient(point)));
}

bool TWindowManager::MouseToOverlays(const TPlatformEvent& event)
{
    const TPoint point{event.x, event.y};
    for (TWindow* overlay : mOverlays) {
        // HitTest falls back to the overlay itself, so the target is never null. The first overlay
        // to consume the event keeps it from those after it.
        TWindow* target = overlay->HitTest(overlay->ScreenToClient(point));
        if (target->HandleEvent(WithPoint(event, target->ScreenToClient(point))))
            return true;
    }
    return false;
}

void TWindowManager::RouteMouse(const TPlatformEvent& event)
{
    // While anything is listed, overlays and modals get no mouse events, whatever the listeners do
    // with them.
    if (!mListeners.empty()) {
        WalkListeners([&](TWindow* listener) {
            MouseToListener(listener, event);
            return true;
        });
        return;
    }
    if (event.type == kEventMouseMove && MouseMode() == 1)
        return;
    const bool overlayMouse = IsEnabled("overlaymouse");
    if (overlayMouse && MouseToOverlays(event))
        return;
    TModalWindow* top = GetTopModal();
    const TPoint point{event.x, event.y};
    TWindow* target = top->HitTest(top->ScreenToClient(point));
    bool consumed = target->HandleEvent(WithPoint(event, target->ScreenToClient(point)), false);
    // With "overlaymouse" on, the window tree does not post this message itself, so an untaken
    // release is announced once, from here.
    if (!consumed && overlayMouse && event.type == kEventMouseUp)
        PostMessage(new TMessage(kPressAnyKey, "mouse:up"));
}
