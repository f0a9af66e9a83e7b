// Input events and sent messages inside the window tree.
#include "core/windows/TWindow.h"

#include "core/base/TMessage.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/window/TPlatformEvent.h"

namespace {

bool IsMouseEvent(int type)
{
    return (type >= kEventMouseDown && type <= kEventMouseMove) || type == kEventMouseHover;
}

TPoint PointOf(const TPlatformEvent& event)
{
    return TPoint{event.x, event.y};
}

void SetPoint(TPlatformEvent& event, const TPoint& point)
{
    event.x = point.x;
    event.y = point.y;
}

// The nearest window from this one upward with kWindowFocusable takes the focus.
void GiveFocusUpward(TWindow* window)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    for (; window && manager; window = window->GetParent())
        if (window->GetFlags() & kWindowFocusable) {
            manager->SetFocus(window);
            return;
        }
}

// A mouse-up or key-down that nobody took, for the splash screen and the
// script's waits. With "overlaymouse" the window manager posts instead.
void PostPressAnyKey(const TPlatformEvent& event)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || TWindowManager::IsEnabled("overlaymouse"))
        return;
    if (event.type == kEventMouseUp)
        manager->PostMessage(new TMessage(kPressAnyKey, "mouse:up"));
    else if (event.type == kEventKeyDown)
        manager->PostMessage(new TMessage(kPressAnyKey, TString("raw:") + char(event.code)));
}

}  // namespace

bool TWindow::DeliverEvent(const TPlatformEvent& event)
{
    const TPoint point = PointOf(event);
    switch (event.type) {
    case kEventMouseDown:
        return OnMouseDown(point);
    case kEventMouseButton:
        return OnMouseButton(point, event.code);
    case kEventMouseUp:
        return OnMouseUp(point);
    case kEventMouseMove:
        return OnMouseMove(point);
    case kEventMouseHover:
        return OnMouseHover(point);
    case kEventKeyDown:
        return OnKeyDown(uint8_t(event.code), event.modifiers);
    case kEventKeyUp:
        return OnKeyUp(uint8_t(event.code));
    case kEventChar:
        return OnChar(uint8_t(event.code));
    case kEventCharWide: {
        TString text = TString::FromCodePoint(uint32_t(event.code));
        if (OnCharText(text))
            return true;
        return text.Length() == 1 && OnChar(uint8_t(event.code));
    }
    default:
        return false;
    }
}

TWindow* TWindow::PassOn(TPlatformEvent& event)
{
    if (!mParent)
        return nullptr;
    TPoint point = PointOf(event);
    if (IsMouseEvent(event.type))
        point = ClientToParent(point);
    SetPoint(event, point);
    // The siblings behind this one, then the parent. Key events carry the
    // point (0, 0) and take the same way.
    const std::vector<TWindow*>& siblings = mParent->mChildren;
    bool behind = false;
    for (TWindow* sibling : siblings) {
        if (sibling == this) {
            behind = true;
            continue;
        }
        if (!behind || !sibling->IsShown() || !sibling->mRect.Contains(point))
            continue;
        TPoint onScreen = mParent->ClientToScreen(point);
        TWindow* target = sibling->HitTest(sibling->ScreenToClient(onScreen));
        if (IsMouseEvent(event.type))
            SetPoint(event, target->ScreenToClient(onScreen));
        return target;
    }
    return mParent;
}

bool TWindow::HandleEvent(const TPlatformEvent& event, bool focusGiven)
{
    TPlatformEvent current = event;
    for (TWindow* window = this; window;) {
        bool consumed = window->DeliverEvent(current);
        // The press moves the focus once, consumed or not, wherever it travels on.
        if (current.type == kEventMouseDown && !focusGiven) {
            GiveFocusUpward(window);
            focusGiven = true;
        }
        if (consumed)
            return true;
        if (window->mFlags & kWindowModal) {
            PostPressAnyKey(current);
            return false;
        }
        window = window->PassOn(current);
    }
    return false;
}

void TWindow::SendMessage(TMessage* message)
{
    if (!message)
        return;
    for (TWindow* window = this; window; window = window->mParent) {
        if (window->OnMessage(message)) {
            delete message;
            return;
        }
        if (!(window->mFlags & kWindowModal))
            continue;
        // The end of the bubbling: the modal's focus window, then the script.
        TModalWindow* modal = WindowCast<TModalWindow>(window);
        TWindow* focus = modal ? modal->GetFocusWindow() : nullptr;
        if (focus) {
            // A script's message reaches windows as the script's own message.
            if (focus->OnMessage(ScriptSideMessage(message))) {
                delete message;
                return;
            }
        }
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->PostToScript(message, nullptr);
        else
            delete message;
        return;
    }
    delete message;
}
