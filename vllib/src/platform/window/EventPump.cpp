// The event pump: pending window states first, then one SDL event translated
// into the event the window system would have given, else the idle work.
#include "platform/app/TPlatformData.h"

#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/host/HostMessages.h"
#include "platform/window/KeyTranslation.h"
#include "platform/window/WindowSystemQueries.h"
#include "platform/renderer/PlatformDisplayEnvironment.h"
#include "platform/host/PortalBridge.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/host/TGameState.h"
#include "platform/renderer/TRenderer.h"
#include "platform/app/TSingleInstance.h"
#include "platform/sound/TSoundManager.h"

#include <SDL.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Mouse buttons and the wheel are ignored this long after the click that
// activated the window, so that it does not also act on the game.
constexpr uint32_t kActivationClickFilter = 400;
// A press this soon after the window gained the focus is the activating click.
constexpr uint32_t kActivationClickWindow = 100;
// The mouse must rest this long, within kHoverSlack pixels, to hover.
constexpr uint32_t kHoverTime = 400;
constexpr int kHoverSlack = 2;
// The start-up notifications are this far apart.
constexpr uint32_t kSessionReadyDelay = 500;
// The longest sleep of an idle loop: what other threads change (a sound
// stream's end, an invalidation by the cursor thread) is seen this soon.
constexpr int32_t kMaxIdleWait = 10;

// SDL's dummy and offscreen drivers have no way to wait for an event: SDL
// would look every millisecond, so the loop sleeps itself.
bool CanWaitForEvents()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

TPoint TPlatformData::CursorPosition() const
{
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    TPoint screen = mDisplayEnvironment->WindowToScreen(mMouseX, mMouseY);
    return display ? display->GetMousePosition(screen.x, screen.y) : screen;
}

// The software cursor reads the mouse on the screen, from any thread.
void TPlatformData::NoteMousePosition(int windowX, int windowY)
{
    mMouseX = windowX;
    mMouseY = windowY;
    mDisplayEnvironment->SetMouseOnScreen(mDisplayEnvironment->WindowToScreen(windowX, windowY));
}

void TPlatformData::GetNextEvent(TPlatformEvent* event)
{
    *event = TPlatformEvent();
    if (mExternalWindowParent && (IsTaskelMode() || IsHostedPage()) && !IsHostAlive()) {
        MakePlatformEvent(event, kEventQuit, 0, 0, 0, 0);
        return;
    }
    TGameState* state = TGameState::GetInstance();
    if (!mStartupNotified) {
        mStartupNotified = true;
        if (state)
            state->SetStateInt("loadbroadcast", 0);
        SDL_Delay(kSessionReadyDelay);
        if (state)
            state->SetStateInt("sessionready", 0);
    }
    if (state && state->QueryPaused()) {
        SDL_Delay(1);
        TPlatformEvent message;
        if (NextMessage(&message) && message.type == kEventQuit)
            MakePlatformEvent(event, kEventQuit, 0, 0, 0, 0);
        return;
    }
    if (TDxDisplayHandler* display = TDxDisplayHandler::GetInstance())
        display->PresentCursorChanges();
    if (TakePendingEvent(event) || NextMessage(event))
        return;
    Idle(event);
}

bool TPlatformData::TakePendingEvent(TPlatformEvent* event)
{
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if (mPendingActivate) {
        mPendingActivate = false;
        if (!mActive && display)
            display->ResetFrameCount();
        MakePlatformEvent(event, kEventActivate, 0, 0, mActive ? 1 : 0, 0);
        return true;
    }
    const bool notReady = display && !display->IsReady();
    if (notReady && mQuitPosted) {
        mQuitPosted = false;
        MakePlatformEvent(event, kEventQuit, 0, 0, 0, 0);
        return true;
    }
    if (notReady && !mMinimizedFullScreen && mActive && !mPendingActivate) {
        display->Restore();
        return true;
    }
    if (mPendingDisplayChanged) {
        mPendingDisplayChanged = false;
        MakePlatformEvent(event, kEventDisplayChanged, 0, 0, 0, 0);
        return true;
    }
    if (mPendingRepaint) {
        mPendingRepaint = false;
        MakePlatformEvent(event, kEventRepaint, 0, 0, 0, 0);
        if (notReady && !mMinimizedFullScreen)
            display->Restore();
        return true;
    }
    if (mPendingAppActivate) {
        mPendingAppActivate = false;
        MakePlatformEvent(event, kEventActivate, 0, 0, mAppActive ? 1 : 0, 0);
        return true;
    }
    if (mPendingClose) {
        mPendingClose = false;
        if (mWindowManager && mWindowManager->GetScript())
            mWindowManager->GetScript()->EndMovie();
        MakePlatformEvent(event, kEventClose, 0, 0, 0, 0);
        return true;
    }
    if (mPendingMouseLeave) {
        mPendingMouseLeave = false;
        TPoint at = CursorPosition();
        MakePlatformEvent(event, kEventMouseLeave, at.x, at.y, 0, 0);
        return true;
    }
    return false;
}

bool TPlatformData::NextMessage(TPlatformEvent* event)
{
    if (mQueuedEvents.empty()) {
        SDL_Event message;
        if (DispatchHostMessage()) {
            Queue(kEventNone, 0, 0, 0, 0);
        } else if (mVideoStarted && SDL_PollEvent(&message)) {
            TranslateMessage(message);
        } else if (mFullScreenTogglePending) {
            mFullScreenTogglePending = false;
            mQueuedEvents.push_back(ToggleFullScreenKey());
        } else if (mHoverArmed && GetTime() - mHoverSince >= kHoverTime) {
            mHoverArmed = false;
            mHoverTracking = TrackHover();
            TPoint at = CursorPosition();
            Queue(kEventMouseHover, at.x, at.y, 0, 0);
        } else if (mQuitPosted) {
            mQuitPosted = false;
            Queue(kEventQuit, 0, 0, 0, 0);
        } else {
            return false;
        }
    }
    *event = mQueuedEvents.front();
    mQueuedEvents.pop_front();
    return true;
}

void TPlatformData::Idle(TPlatformEvent* event)
{
    if (mSingleInstance && mSingleInstance->TakeFrontRequest())
        BringToFront();
    if (IsFullScreen() && mActive && !mPendingActivate)
        HandleTopmost();
    if (mSoundManager)
        mSoundManager->Update();
    mTasks.Run(0);
    MakePlatformEvent(event, kEventIdle, 0, 0, 0, 0);
    WaitForWork();
}

// Sleeps until an event comes or the next task, hover or frame is due, at
// least a millisecond (input arriving meanwhile waits for the next call).
void TPlatformData::WaitForWork()
{
    int32_t wait = mTasks.MsUntilReady(kMaxIdleWait);
    if (mWindowManager)
        wait = mWindowManager->MsUntilWork(wait);
    if (mHoverArmed)
        wait = std::min(wait, int32_t(mHoverSince + kHoverTime - GetTime()));
    // A picture waiting for the display's refresh goes out at its time.
    if (TDxDisplayHandler* display = TDxDisplayHandler::GetInstance())
        if (int present = display->MsUntilPresent(); present >= 0)
            wait = std::min(wait, int32_t(present));
    // A host's messages come through a channel that is looked at each pass.
    if (mExternalWindowParent || mEmbedded || IsHostedPage())
        wait = 1;
    wait = std::max(wait, int32_t(1));
    ++mIdleSleeps;
    if (wait > 1 && mVideoStarted && CanWaitForEvents())
        SDL_WaitEventTimeout(nullptr, wait);
    else
        SDL_Delay(uint32_t(wait));
}

void TPlatformData::PostQuit(int exitCode)
{
    mQuitPosted = true;
}

void TPlatformData::Queue(int type, int x, int y, int code, int modifiers)
{
    TPlatformEvent event;
    MakePlatformEvent(&event, type, x, y, code, modifiers);
    mQueuedEvents.push_back(event);
}

void TPlatformData::TranslateMessage(const SDL_Event& message)
{
    std::vector<TPlatformEvent> events;
    switch (message.type) {
    case SDL_MOUSEMOTION: {
        // The window system measured the motion against the window's place
        // when it was made; the window may have moved since (it is centred
        // after it was first shown), so the pointer is read against its
        // place now. Motion that no window sent (a test's) is taken as it is.
        TPoint at{message.motion.x, message.motion.y};
        if (message.motion.windowID != 0 && !mDisplayEnvironment->IsHeadless())
            PointerInWindowNow(mMainWindow, &at);
        TranslateMouseMove(at.x, at.y);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(message.button);
        return;
    case SDL_MOUSEWHEEL:
        TranslateMouseWheel(message.wheel);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(message.key);
        return;
    case SDL_TEXTINPUT:
        if (IsShortcutText(mKeyModifiers))
            break;
        TranslateSdlText(message.text.text, mUtf8Mode, &events);
        mQueuedEvents.insert(mQueuedEvents.end(), events.begin(), events.end());
        return;
    case SDL_WINDOWEVENT:
        if (message.window.event == SDL_WINDOWEVENT_EXPOSED) {
            Queue(kEventRepaint, 0, 0, 0, 0);
            mHoverTracking = false;
        } else {
            Queue(kEventNone, 0, 0, 0, 0);
        }
        OnWindowEvent(message.window);
        return;
    case SDL_DISPLAYEVENT:
        OnDisplayChange();
        break;
    case SDL_QUIT:
        // A termination signal: the game ends as if it had posted quit.
        mQuitPosted = true;
        break;
    default:
        break;
    }
    Queue(kEventNone, 0, 0, 0, 0);
}

void TPlatformData::TranslateKey(const SDL_KeyboardEvent& key)
{
    // The text that SDL sends after a key event came with that key's modifiers.
    mKeyModifiers = key.keysym.mod;
    std::vector<TPlatformEvent> events;
    TKeyAction action = TranslateSdlKey(key, mUtf8Mode, &events);
    mQueuedEvents.insert(mQueuedEvents.end(), events.begin(), events.end());
    if (action == TKeyAction::kToggleFullScreen) {
        // Switched once the waiting input is read: a switch that another
        // undoes before then is never made (each one takes a while).
        mFullScreenTogglePending = !mFullScreenTogglePending;
        mQueuedEvents.back() = TPlatformEvent();
    } else if (action == TKeyAction::kToggleDebugInfo && TRenderer::HasInstance())
        ToggleDebugInfo();
}

// Frames are drawn only when the window tree changed: the overlay shows (or
// goes) with the next frame, drawn at once.
void TPlatformData::ToggleDebugInfo()
{
    TRenderer::GetInstance()->ToggleDebugInfo();
    if (mWindowManager)
        mWindowManager->Invalidate();
}

TPlatformEvent TPlatformData::ToggleFullScreenKey()
{
    TPlatformEvent event;
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if ((mEmbedded && !IsHostedPage()) || !display)
        return event;
    if (IsHostedPage())
        SetFullScreen(!IsFullScreen());
    else
        display->ToggleFullScreen(!display->IsFullScreen());
    MakePlatformEvent(&event, kEventToggleFullScreen, 0, 0, display->IsFullScreen() ? 1 : 0, 0);
    return event;
}

void TPlatformData::TranslateMouseMove(int x, int y)
{
    NoteMousePosition(x, y);
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if (display && display->IsReadyForCursor()) {
        display->RefreshWindowRect();
        TPoint screen = mDisplayEnvironment->WindowToScreen(x, y);
        display->UpdateCursor(screen.x, screen.y);
    }
    TPoint at = CursorPosition();
    Queue(kEventMouseMove, at.x, at.y, 0, 0);
    if (!mHoverTracking)
        mHoverTracking = TrackHover();
    else if (mHoverArmed && (std::abs(at.x - mHoverX) > kHoverSlack || std::abs(at.y - mHoverY) > kHoverSlack))
        TrackHover();
    if (!mLeaveTracking)
        mLeaveTracking = true;
}

void TPlatformData::NoteClickActivation()
{
    if (mEmbedded)
        return;
    const bool recentFocus = mFocusRecentlyGained && GetTime() - mFocusGainedAt <= kActivationClickWindow;
    mFocusRecentlyGained = false;
    if (!mAppActive || recentFocus) {
        mClickActivated = true;
        mActivationTime = GetTime();
    }
}

bool TPlatformData::FilterClick(bool release)
{
    const bool activated = mClickActivated;
    if (release)
        mClickActivated = false;
    const bool moviePlays = mWindowManager && mWindowManager->mMoviePlaying;
    if (activated && !moviePlays && GetTime() - mActivationTime < kActivationClickFilter)
        return true;
    return mWindowManager && mWindowManager->mMovieBlocksInput;
}

void TPlatformData::TranslateMouseButton(const SDL_MouseButtonEvent& button)
{
    const bool press = button.type == SDL_MOUSEBUTTONDOWN;
    const bool extra = button.button == SDL_BUTTON_X1 || button.button == SDL_BUTTON_X2;
    // The window system reports no release of the extra buttons.
    if ((!press && extra) || button.button > SDL_BUTTON_X2) {
        Queue(kEventNone, 0, 0, 0, 0);
        return;
    }
    NoteMousePosition(button.x, button.y);
    if (press)
        NoteClickActivation();
    if (FilterClick(!press)) {
        Queue(kEventNone, 0, 0, 0, 0);
        return;
    }
    const TPoint at = CursorPosition();
    const int modifiers = press ? MouseModifiers(SDL_GetModState()) : 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        Queue(press ? kEventMouseDown : kEventMouseUp, at.x, at.y, 0, modifiers);
        break;
    case SDL_BUTTON_RIGHT:
        Queue(kEventMouseButton, at.x, at.y, press ? kRightButtonDown : kRightButtonUp, modifiers);
        break;
    case SDL_BUTTON_MIDDLE:
        Queue(kEventMouseButton, at.x, at.y, press ? kMiddleButtonDown : kMiddleButtonUp, modifiers);
        break;
    default:
        Queue(kEventMouseButton, at.x, at.y, button.button == SDL_BUTTON_X1 ? kExtraButton1Down : kExtraButton2Down, 0);
        break;
    }
}

void TPlatformData::TranslateMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    const int turn = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // A sideways wheel has no event of its own.
    if (turn == 0 || FilterClick(false)) {
        Queue(kEventNone, 0, 0, 0, 0);
        return;
    }
    const TPoint at = CursorPosition();
    Queue(kEventMouseButton, at.x, at.y, turn > 0 ? kWheelAway : kWheelToward, MouseModifiers(SDL_GetModState()));
}
