// The window manager: its life, the window script, messages, focus, mouse
// listeners and deferred deletion.
#include "core/windows/TWindowManager.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TXSellWindow.h"
#include "platform/app/Settings.h"
#include "platform/app/TPlatform.h"

#include <algorithm>

namespace {

// Keeps the window system's raw pointers valid while windows come and go in the middle of event
// handling. Windows are deleted in two steps: DeleteLater unhooks a window and queues it, and
// FlushDeletes destroys the queued ones later. ForgetWindow clears what still refers to a window,
// in the focus, the listeners, the modal layers, the script and the message queue. Posted messages
// wait in a queue that owns them until dispatch passes each one to a handler, a window or
// deletion.
template <class T>
bool Erase(std::vector<T*>& list, const T* item)
{
    auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

// Whether the window is the ancestor or the window itself.
bool IsWithin(const TWindow* window, const TWindow* ancestor)
{
    for (; window; window = window->GetParent())
        if (window == ancestor)
            return true;
    return false;
}

}  // namespace

TWindowManager* TWindowManager::GetInstance()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetWindowManager() : nullptr;
}

bool TWindowManager::IsEnabled(const TString& key)
{
    return ::IsEnabled(key);
}

TWindowManager::~TWindowManager()
{
    mHandlers.clear();
    mListeners.clear();
    // Closing modals post their messages first; the queue goes after them.
    while (!mModals.empty())
        PopTop(false);
    // The windows go before the message queue is emptied, because ForgetWindow still walks mPosted
    // when a window is dropped.
    FlushDeletes();
    for (TWindow* overlay : mOverlays)
        delete overlay;
    mOverlays.clear();
    for (TMessage* message : mPosted)
        delete message;
    mPosted.clear();
    // SetScript bound a member function to this object, so the Lua state must lose that binding
    // before the object is gone.
    if (mScript)
        LuaUnbindObject(mScript->GetState(), this);
}

TWindow* TWindowManager::GetScreen() const
{
    return mScreen;
}

// The window script ------------------------------------------------------------

void TWindowManager::SetScript(TWindowScript* script)
{
    mScript = script;
    if (!script)
        return;
    // This becomes the bottom entry of the script's window stack. PopWindow never removes the only
    // entry, so later pushes and pops come back to this layer.
    if (TModalWindow* top = GetTopModal())
        script->PushWindow(top);
    LuaBindMember(script->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
    script->RegisterWindowType("XSellWindow", TXSellWindow::ClassId());
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddTask(script);
}

bool TWindowManager::RunScriptFile(TWindow* window, const TString& file)
{
    if (!mScript)
        return false;
    mScript->PushWindow(window);
    bool ran = mScript->RunScript(file);
    mScript->PopWindow();
    return ran;
}

bool TWindowManager::RunScriptString(TWindow* window, const TString& text)
{
    if (!mScript)
        return false;
    mScript->PushWindow(window);
    bool ran = mScript->DoLuaString(text) == 0;
    mScript->PopWindow();
    return ran;
}

bool TWindowManager::SetUseStringTable(bool use)
{
    return mScript ? mScript->SetUseStringTable(use) : false;
}

bool TWindowManager::GetUseStringTable() const
{
    return mScript && mScript->GetUseStringTable();
}

void TWindowManager::RegisterWindowType(const TString& name, TClassId identity)
{
    if (mScript)
        mScript->RegisterWindowType(name, identity);
}

TWindow* TWindowManager::CreateByClassId(TClassId identity)
{
    return CreateWindowByIdentity(identity);
}

// Messages ---------------------------------------------------------------------

void TWindowManager::PostMessage(TMessage* message)
{
    if (message)
        mPosted.push_back(message);
}

void TWindowManager::DispatchPostedMessages()
{
    while (!mPosted.empty()) {
        TMessage* message = mPosted.front();
        // The message leaves the queue before it is delivered, since its receiver may post further
        // messages or call DeleteLater, which walks the queue.
        mPosted.pop_front();
        DispatchMessage(message);
    }
}

void TWindowManager::DispatchMessage(TMessage* message)
{
    if (!message)
        return;
    // Tested before the target, so a quit message never reaches a window or a handler.
    if (message->mType == kQuitNow) {
        delete message;
        if (TPlatform* platform = TPlatform::GetInstance())
            platform->PostQuit(0);
        return;
    }
    TWindow* target = message->mTarget;
    if (!target) {
        // The first handler that returns true ends the delivery. Handlers don't take ownership, so
        // the message is deleted here.
        for (auto& handler : mHandlers)
            if (handler->Handle(ScriptSideMessage(message))) {
                delete message;
                return;
            }
        target = mFocus ? mFocus : GetTopModal();
    }
    if (!target) {
        delete message;
        return;
    }
    // The message is handed over with this call and must not be touched or deleted here
    // afterwards.
    target->SendMessage(message);
}

void TWindowManager::PostToScript(TMessage* message, TLuaFunction* command)
{
    if (mScript) {
        mScript->QueueMessage(message, command);
        return;
    }
    delete message;
}

// Deferred deletion --------------------------------------------------------------

void TWindowManager::DeleteLater(TWindow* window)
{
    if (!window)
        return;
    // A second entry would make FlushDeletes delete the same window twice. The window is still
    // alive at this point, so its name can be logged.
    if (std::find(mPendingDeletes.begin(), mPendingDeletes.end(), window) != mPendingDeletes.end()) {
        DebugLog("Window deleted twice: %s '%s'", window->GetClassName(), window->GetName().CStr());
        return;
    }
    // A window still in the tree would be deleted again with its parent.
    if (TWindow* parent = window->GetParent())
        parent->RemoveChild(window);
    mPendingDeletes.push_back(window);
    // The whole subtree counts, as children die with their parent: a message for a button inside a
    // deleted dialog loses its target too. It stays queued and is then dispatched like one posted
    // without a target.
    for (TMessage* message : mPosted)
        if (IsWithin(message->mTarget, window))
            message->mTarget = nullptr;
    RemoveMouseListener(window);
}

void TWindowManager::FlushDeletes()
{
    while (!mPendingDeletes.empty()) {
        std::vector<TWindow*> pending;
        // Destructors may call DeleteLater, which would grow the list during the walk. The swap
        // sends such windows to the emptied member list, and the outer loop takes them in its next
        // round.
        pending.swap(mPendingDeletes);
        for (TWindow* window : pending)
            delete window;
        Invalidate();
    }
}

void TWindowManager::ForgetWindow(TWindow* window)
{
    if (mFocus == window)
        mFocus = nullptr;
    if (Erase(mListeners, window))
        mListenersChanged = true;
    // Each modal layer is the child of the one below it, so following the parents from the top
    // visits the layers' remembered focus windows. The walk ends at the first parent that isn't a
    // modal window.
    for (TWindow* modal = GetTopModal(); modal; modal = modal->GetParent()) {
        auto* layer = WindowCast<TModalWindow>(modal);
        if (!layer)
            break;
        if (layer->GetFocusWindow() == window)
            layer->SetFocusWindow(nullptr);
    }
    if (mScript)
        mScript->ForgetWindow(window);
    // A queued message must not reach a window that is gone.
    for (TMessage* message : mPosted)
        if (message->mTarget == window)
            message->mTarget = nullptr;
}

// Focus and mouse listeners ------------------------------------------------------

void TWindowManager::SetFocus(TWindow* window)
{
    TWindow* previous = mFocus;
    // Stored before the callback, so a window that asks for the focus inside OnSetFocus already
    // finds itself. A null window just clears the focus.
    mFocus = window;
    if (window)
        window->OnSetFocus(previous);
}

void TWindowManager::AddMouseListener(TWindow* window)
{
    // The newest listener goes to the front and is served first. A window already listed keeps its
    // place: adding A, B and then A again leaves B, A.
    if (window && !IsMouseListener(window))
        mListeners.insert(mListeners.begin(), window);
}

void TWindowManager::RemoveMouseListener(TWindow* window)
{
    Erase(mListeners, window);
    mListenersChanged = true;
}

bool TWindowManager::IsMouseListener(TWindow* window) const
{
    return std::find(mListeners.begin(), mListeners.end(), window) != mListeners.end();
}

bool TWindowManager::OnMouseHover(TWindow* window, const TPoint& point)
{
    return mHoverHandler && mHoverHandler->OnMouseHover(window, point);
}
