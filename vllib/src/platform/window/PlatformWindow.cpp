// The main window: creation, the effects of its window events on the
// platform data's pending flags, full-screen upkeep and hover tracking.
#include "platform/app/TPlatformData.h"

#include "core/base/DebugLog.h"
#include "core/windows/TWindowManager.h"
#include "platform/display/DisplayHardware.h"
#include "platform/renderer/PlatformDisplayEnvironment.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundManager.h"
#include "platform/window/WindowSystemQueries.h"

#include <SDL.h>

#include <cstdlib>

namespace {

const char kDefaultTitle[] = "Vellacor";
const int kInitialWidth = 480;
const int kInitialHeight = 360;

}  // namespace

void TPlatformData::CreateWindow()
{
    if (IsEnabled("utf8mode"))
        mUtf8Mode = true;
    if (mExternalWindowParent && !IsHostAlive()) {
        DebugLog("Error: mExternalWindowParent is lost, exiting!");
        EndProcess(kFatalStartExitCode);
    }
    // A close request is the game's to decide: closing the window must not
    // also make SDL ask the program to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates the window is delivered (and then filtered).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // An empty poll means an empty queue, as the event pump expects.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    // Frames are drawn in software and copied to the window's own surface;
    // an accelerated surface would make SDL replace the window (and lose its
    // place) the first time it is asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugLog("Error: the video system does not start: %s", SDL_GetError());
        EndProcess(kFatalStartExitCode);
    }
    mVideoStarted = true;
    // Hidden until the display is set; the user cannot resize it.
    mMainWindow = SDL_CreateWindow(kDefaultTitle, 0, 0, kInitialWidth, kInitialHeight, SDL_WINDOW_HIDDEN);
    if (!mMainWindow) {
        DebugLog("Error: the main window cannot be created: %s", SDL_GetError());
        EndProcess(kFatalStartExitCode);
    }
    SetSetting("hwnd", TString::Format("%d", int(SDL_GetWindowID(mMainWindow))));
    mDisplayEnvironment->AttachWindow();
    if (mTestMode)
        SDL_ShowWindow(mMainWindow);
}

TRect TPlatformData::GetClientRect() const
{
    int width = 0;
    int height = 0;
    if (mMainWindow)
        SDL_GetWindowSize(mMainWindow, &width, &height);
    return TRect(0, 0, width, height);
}

void TPlatformData::SetWindowActive(bool active)
{
    if (active == mActive)
        return;
    if (mSoundManager)
        mSoundManager->PauseAll(active);
    // A second change before the pump reports the first cancels it.
    mPendingActivate = !mPendingActivate;
    mActive = active;
}

void TPlatformData::SetAppActive(bool active)
{
    if (active == mAppActive)
        return;
    SetWindowActive(active);
    mAppActive = active;
    mPendingAppActivate = true;
    if (mSoundManager)
        mSoundManager->PauseAll(active);
    if (active)
        mMinimizedFullScreen = false;
    else if (IsFullScreen())
        mMinimizedFullScreen = true;
}

void TPlatformData::OnWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        DisplayHardware::Current()->NoteScreenLost();
        if (mWindowManager) {
            mWindowManager->Invalidate();
            mPendingRepaint = true;
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        SetWindowActive(false);
        mMinimizedFullScreen = true;
        SetAppActive(false);
        mWasMinimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        SetWindowActive(true);
        mMinimizedFullScreen = false;
        if (mWasMinimized) {
            SetAppActive(true);
            mWasMinimized = false;
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        mFocusGainedAt = GetTime();
        // A click that came before the focus has already been taken as the activating one.
        mFocusRecentlyGained = !mClickActivated;
        SetAppActive(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetAppActive(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        mPendingClose = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ReadPointerPlace();
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        OnDisplayChange();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        NotePointerOutside();
        if (!mLeaveTracking)
            break;
        if (TDxDisplayHandler* display = TDxDisplayHandler::GetInstance())
            display->HideCursor();
        mHoverTracking = false;
        mHoverArmed = false;
        mPendingMouseLeave = true;
        mLeaveTracking = false;
        break;
    default:
        break;
    }
}

// A display was added, removed or turned, or the window went to another one.
// An active game may have changed the mode itself (a full screen of its
// own): the desktop is read only while the window is not active.
void TPlatformData::OnDisplayChange()
{
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if (!mActive && display)
        display->ReadDesktopMetrics();
}

// The pointer's place in the window's pixels, asked of the window system.
TPoint TPlatformData::PointerInWindow(bool* inside) const
{
    int x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
    TPoint at;
    if (PointerInWindowNow(mMainWindow, &at)) {
        x = at.x;
        y = at.y;
    } else {
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(mMainWindow, &left, &top);
        x -= left;
        y -= top;
    }
    SDL_GetWindowSize(mMainWindow, &width, &height);
    *inside = x >= 0 && y >= 0 && x < width && y < height;
    return {x, y};
}

// No motion is reported once the pointer is outside the window; its place
// there is asked for, so that the software cursor does not stay behind. (A
// driver that cannot tell gives a place inside: then it is just outside.)
void TPlatformData::NotePointerOutside()
{
    if (!mMainWindow)
        return;
    bool inside = false;
    TPoint at = PointerInWindow(&inside);
    if (inside)
        at = {-1, -1};
    mDisplayEnvironment->SetMouseOnScreen(mDisplayEnvironment->WindowToScreen(at.x, at.y));
}

// Once the window is shown, moved or resized, the place of the last motion
// (taken against the window's old place) is no longer where the pointer is,
// and no motion comes until the mouse moves.
void TPlatformData::ReadPointerPlace()
{
    if (!mMainWindow || mDisplayEnvironment->IsHeadless())
        return;
    bool inside = false;
    TPoint at = PointerInWindow(&inside);
    if (inside)
        NoteMousePosition(at.x, at.y);
    else
        mDisplayEnvironment->SetMouseOnScreen(mDisplayEnvironment->WindowToScreen(at.x, at.y));
}

void TPlatformData::HandleTopmost()
{
    if (mMinimizedFullScreen) {
        SDL_Delay(50);
        return;
    }
    if (mMainWindow && !(SDL_GetWindowFlags(mMainWindow) & SDL_WINDOW_INPUT_FOCUS))
        SDL_RaiseWindow(mMainWindow);
}

bool TPlatformData::TrackHover()
{
    TPoint at = CursorPosition();
    mHoverArmed = true;
    mHoverX = at.x;
    mHoverY = at.y;
    mHoverSince = GetTime();
    return true;
}

void TPlatformData::BringToFront()
{
    if (!mMainWindow)
        return;
    SDL_ShowWindow(mMainWindow);
    SDL_RestoreWindow(mMainWindow);
    SDL_RaiseWindow(mMainWindow);
}
