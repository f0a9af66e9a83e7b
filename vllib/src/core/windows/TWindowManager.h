// TWindowManager: the root of the window system, one per process, owned by
// the platform. It holds the modal stack with the root screen window at its
// bottom, the keyboard focus, the mouse listeners, the posted-message queue,
// the windows waiting for deletion and the main window script. The game
// loop hands it every platform event: it routes input into the window tree,
// empties the message queue, runs the top modal's tasks and draws the tree
// when something invalidated it, at a limited rate.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TDialog;
class TLuaFunction;
class TMessage;
class TModalWindow;
class TTexture;
class TWindow;
class TWindowScript;
struct TPlatformEvent;

// Offered every posted message without target before the focus window;
// the engine registers none.
class TMessageHandler {
public:
    virtual ~TMessageHandler() = default;
    virtual bool Handle(TMessage* message) = 0;
};

// Answers the windows' default OnMouseHover; the engine installs none.
class THoverHandler {
public:
    virtual ~THoverHandler() = default;
    virtual bool OnMouseHover(TWindow* window, const TPoint& point) = 0;
};

class TWindowManager {
public:
    // The shortest time between two frames, in milliseconds, and the one
    // while the program's window is in the background.
    static constexpr uint32_t kFrameInterval = 12;
    static constexpr uint32_t kBackgroundFrameInterval = 200;

    TWindowManager() = default;
    // Pops every modal, deletes the pending windows, the overlay windows
    // and the queued messages.
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The platform's window manager; null before the platform exists.
    static TWindowManager* GetInstance();
    // A setting read as a flag: its text as an integer is not 0.
    static bool IsEnabled(const TString& key);

    // Routes one platform event (after deleting the pending windows).
    void HandleEvent(const TPlatformEvent& event);
    // Draws a frame when one is due.
    void Update();
    // How long, at most limit ms, the event loop may sleep before the top
    // modal's tasks or a frame of the changed tree are due.
    int32_t MsUntilWork(int32_t limit);
    // Draws the modal stack from the highest layer that covers the screen up.
    void Draw(int pass);
    // The tree is drawn again at the next frame; the cursor thread calls it too.
    void Invalidate() { mDirty = true; }
    bool IsDirty() const { return mDirty; }
    // While set only the top modal is drawn.
    void SetTopModalOnly(bool only) { mTopModalOnly = only; }

    // The modal stack.
    // The front of the stack; null when it is empty.
    TModalWindow* GetTopModal() const { return mModals.empty() ? nullptr : mModals.back(); }
    // The modal becomes the top layer (owned from now on), a child of the
    // previous top, whose clock stops; it takes the focus and is attached.
    void PushModal(TModalWindow* modal);
    // Takes the top modal out of the tree and deletes it before the next
    // event. The root screen window stays.
    void PopModal();
    // A new dialog of the script file with the body and the title, named
    // and pushed as the top modal (which attaches it); the dialog.
    TDialog* DoDialog(const TString& scriptFile, const TString& body, const TString& title, const TString& name);
    // Pops modals down to and including the one of that name or id string,
    // when it lies on the chain from the top modal up; then the top modal's
    // clock runs again.
    void DoPopModal(const TString& name);
    // Installs the root screen window (owned from now on): the bottom of the
    // modal stack, sized to the renderer's viewport and attached.
    void SetScreen(TModalWindow* screen);
    // Null until SetScreen.
    TWindow* GetScreen() const;
    int ModalCount() const { return int(mModals.size()); }
    // Whether the window is one of the layers of the modal stack.
    bool IsOnModalStack(const TWindow* window) const;

    // Messages.
    // Queues the message (owned from then on) for dispatch after the
    // current event.
    void PostMessage(TMessage* message);
    int PostedMessageCount() const { return int(mPosted.size()); }
    // Delivers every queued message, also those posted meanwhile.
    void DispatchPostedMessages();
    // Delivers one posted message: kQuitNow ends the program; a message
    // without target goes to the focus window or the top modal.
    void DispatchMessage(TMessage* message);
    // Hands a message nobody took, and a script function, to the window script.
    void PostToScript(TMessage* message, TLuaFunction* command);

    // Deleting windows while the tree is in use.
    // Deletes the window before the next event; it leaves its parent, the
    // mouse listeners and the targets of the queued messages.
    void DeleteLater(TWindow* window);
    void FlushDeletes();
    // Drops every reference to a window that is being destroyed.
    void ForgetWindow(TWindow* window);

    // Focus and mouse capture.
    // The window becomes the focus window and hears of the previous one.
    void SetFocus(TWindow* window);
    TWindow* GetFocus() const { return mFocus; }
    // Listeners get the mouse events first (they capture the mouse).
    void AddMouseListener(TWindow* window);
    void RemoveMouseListener(TWindow* window);
    bool IsMouseListener(TWindow* window) const;
    // The hover handler's answer; false without one.
    bool OnMouseHover(TWindow* window, const TPoint& point);

    // The window script.
    // The main window script, or null. The platform's per-frame tasks own it.
    TWindowScript* GetScript() const { return mScript; }
    // Installs it: the top modal becomes its current window, it gets
    // "SetTopModalOnly" and the window type "XSellWindow" and joins the
    // per-frame tasks.
    void SetScript(TWindowScript* script);
    // Runs a script file or text with the window as the script's current window.
    bool RunScriptFile(TWindow* window, const TString& file);
    bool RunScriptString(TWindow* window, const TString& text);
    // Whether the labels of text windows are string-table keys; the previous value.
    bool SetUseStringTable(bool use);
    bool GetUseStringTable() const;
    // The registry of window types that scripts create by name.
    void RegisterWindowType(const TString& name, TClassId identity);
    // A new window of the class; null for a class that scripts cannot create.
    TWindow* CreateByClassId(TClassId identity);

    // Set while a movie plays (no frames, no cursor) and while a cut-scene
    // blocks mouse input; the mouse-cursor thread reads the first.
    std::atomic<bool> mMoviePlaying{false};
    std::atomic<bool> mMovieBlocksInput{false};

private:
    // Event routing (WindowManagerRouting.cpp).
    void RouteMouse(const TPlatformEvent& event);
    // Each listener in turn, while the top modal stays the same; visit
    // returns whether the walk goes on with the next listener.
    template <class Visit>
    void WalkListeners(Visit visit);
    void MouseToListener(TWindow* listener, const TPlatformEvent& event);
    bool MouseToOverlays(const TPlatformEvent& event);

    // Frames (WindowManagerFrames.cpp).
    bool IsFrameDue();
    void ClearInTextureFlags();

    // The modal stack: takes the top modal off; false when it is the root
    // screen window and keepScreen is set.
    bool PopTop(bool keepScreen);
    bool IsCoveringLayer(TWindow* modal) const;

    std::shared_ptr<TTexture> mRenderTarget;
    TModalWindow* mScreen = nullptr;
    bool mStopDrawing = false;
    uint32_t mLastFrameTime = 0;
    // Bottom first: the back is the top modal.
    std::vector<TModalWindow*> mModals;
    std::vector<TWindow*> mPendingDeletes;
    std::vector<TWindow*> mOverlays;
    bool mTopModalOnly = false;
    // Set from the mouse-cursor thread too.
    std::atomic<bool> mDirty{true};
    bool mListenersChanged = false;
    // Front first.
    std::vector<TWindow*> mListeners;
    TWindow* mFocus = nullptr;
    TWindowScript* mScript = nullptr;
    std::deque<TMessage*> mPosted;
    std::vector<std::unique_ptr<TMessageHandler>> mHandlers;
    THoverHandler* mHoverHandler = nullptr;
};
