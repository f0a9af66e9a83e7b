// What the display code needs from the rest of the platform: the main
// window, activity and host modes, the viewport scale, the window manager's
// redraw, message boxes and the end of the process. The platform installs
// its own; the default is a headless program that is active, in the
// foreground and not embedded, with no window manager.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayTypes.h"

#include <atomic>
#include <cstdint>

class TTask;

class TDisplayEnvironment {
public:
    virtual ~TDisplayEnvironment() = default;

    // The installed environment, or the default one.
    static TDisplayEnvironment& Get();
    // Installs one (null: the default again); the caller keeps ownership.
    static void Install(TDisplayEnvironment* environment);

    // Waiting on the main thread.
    virtual void Sleep(uint32_t milliseconds);

    // The main window: its handle for the display device, its styles for a
    // window or the full screen, its client size, where its client area lies
    // on the screen, and showing it.
    virtual DisplayWindow GetMainWindow() { return nullptr; }
    virtual void SetWindowStyle(bool fullScreen) { (void)fullScreen; }
    virtual void SetClientSize(int width, int height);
    virtual TRect GetClientRectOnScreen() const { return mClientRect; }
    // After a display was made: a window still at (0, 0) is centred on its
    // monitor; the window is shown, and made the active one for the full screen.
    virtual void ShowWindow(bool fullScreen) { (void)fullScreen; }
    // The window system's own cursor over the window, while the software
    // cursor does not draw.
    virtual void SetSystemCursorVisible(bool visible) { (void)visible; }
    // The mouse on the screen, in the display's screen coordinates: where the
    // window system's cursor is. The platform notes it on the main thread;
    // the cursor thread reads it. (-1, -1) before it is known.
    TPoint GetMouseOnScreen() const;
    void SetMouseOnScreen(TPoint at);

    // Activity: the program is active and its window in front.
    virtual bool IsActive() { return true; }
    virtual bool IsForeground() { return true; }
    // The window is minimized, or a full-screen display lost activation.
    virtual bool IsMinimizedFullScreen() { return false; }
    // The event pump turns this into the display-changed event.
    virtual void NoteDisplayChanged() {}

    // Host modes: inside a host window, inside a hosted page ("-pq="), the
    // portal mode "-taskel", and whether a host window is given at all.
    virtual bool IsEmbedded() { return false; }
    // The embedded test mode ("--axtest"): a host window without its restyling.
    virtual bool IsTestMode() { return false; }
    virtual bool IsHostedPage() { return false; }
    virtual bool IsTaskelMode() { return false; }
    virtual bool HasExternalParent() { return false; }
    virtual bool IsExternalParentAlive() { return true; }
    // Attaches the main window to the host window (or detaches it for the
    // full screen) and sizes it to the host's client area.
    virtual void AttachToExternalParent(bool attach) { (void)attach; }
    // The scale of game pixels to window pixels inside a host window, and
    // the value it had before a render target set it to 1.
    virtual float GetViewportScale() { return mViewportScale; }
    virtual void SetViewportScale(float scale) { mViewportScale = scale; }
    virtual float GetSavedViewportScale() { return mSavedViewportScale; }

    // Neighbours of the display.
    virtual bool HasWindowManager() { return false; }
    // The root window's rectangle in game pixels; false without one.
    virtual bool GetRootWindowRect(TRect& out) { (void)out; return false; }
    // Flags the window tree for a full redraw.
    virtual void InvalidateWindows() {}
    virtual bool IsMoviePlaying() { return false; }
    // Runs the platform's refresh listeners once (kind 0): tasks that rebuild
    // what the display lost, after it was restored.
    virtual void RunTaskList() {}
    // Takes ownership of a refresh listener; without a platform it is deleted.
    virtual void AddRefreshListener(TTask* task);
    // The platform's out-of-video-memory notice; the default tells the display handler.
    virtual void OnOutOfVideoMemory();
    // The platform's built-in cursor, set the first time a display works.
    virtual void SetDefaultCursor() {}

    // Message boxes (caption "Error" unless given) and the end of the process.
    enum BoxIcon { kIconNone, kIconExclamation, kIconError };
    virtual void ShowMessageBox(const char* text, const char* caption, BoxIcon icon, bool ownedByMainWindow);
    virtual void ExitProcess(int exitCode);
    virtual void PostQuit(int exitCode) { (void)exitCode; }

private:
    TRect mClientRect;
    std::atomic<uint64_t> mMouse{0xFFFFFFFFFFFFFFFFull};
    float mViewportScale = 1.0f;
    float mSavedViewportScale = 1.0f;
};
