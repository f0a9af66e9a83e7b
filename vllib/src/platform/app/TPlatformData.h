// TPlatformData: the operating-system side of the platform facade. It owns
// the window manager, asset manager, sound manager, string table and font
// cache, the platform's random generator and per-frame tasks, the program's
// folders and version strings, the main window with the flags that its
// window events set and the event pump turns into events, the
// single-instance lock and the mouse-cursor thread.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TRandom.h"
#include "core/base/TString.h"
#include "core/base/TTaskList.h"
#include "core/text/TFontCache.h"
#include "core/text/TVlMiniVecDraw.h"
#include "platform/app/Settings.h"
#include "platform/window/TMouseCursorThread.h"
#include "platform/window/TPlatformEvent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

// Status of a process that cannot start (no window, a "-wnd=" handle that
// names no host).
constexpr int kFatalStartExitCode = -1;

class TAssetManager;
class TTexture;
class TPlatformDisplayEnvironment;
class TSingleInstance;
class TSoundManager;
class TStringTable;
class TWindowManager;
struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseWheelEvent;
struct SDL_KeyboardEvent;

// Milliseconds of a monotonic clock, as an unsigned 32-bit number that wraps.
uint32_t MonotonicMilliseconds();

class TPlatformData : public TSettingListener {
public:
    // Changes to the program's folder and starts the mouse-cursor thread.
    TPlatformData(const TString& commandLine, bool allowSecondInstance);
    ~TPlatformData() override;
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    // The user, common and desktop folders; then, unless a second instance
    // is allowed, the single-instance check on the user's data folder (a
    // second instance asks the first to come to the front and ends the
    // process with status 0); then "-wd=".
    void SetWorkingFolders(const TString& gameName);
    // Logs a user data folder that could not be made; the log is
    // configured by then.
    void ReportUserDataFolder() const;
    // Releases what construction acquired; the owned managers are gone by then.
    void Shutdown();
    // Stops and joins the mouse-cursor thread; the facade does this before
    // it deletes anything the thread reads.
    void StopCursorThread() { mCursorThread.Stop(); }
    bool IsCursorThreadRunning() const { return mCursorThread.IsRunning(); }
    int CursorThreadPasses() const { return mCursorThread.PassCount(); }

    // Display.
    void SetDisplay(int width, int height, bool fullScreen);
    bool IsFullScreen() const;
    bool SetFullScreen(bool fullScreen);
    void SetMouseVisible(bool visible);
    // The mouse cursor's image and hot spot; an empty texture stands for the
    // built-in system cursor. Only remembered while the mouse is hidden.
    void SetCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool flag);
    bool IsDisplayReady() const;
    bool IsFlipDone() const;
    bool GetViewportScale(float* scale) const;
    void SetWindowTitle(const char* title);

    // Milliseconds since construction, less the time a portal host has kept
    // the game paused; wraps.
    uint32_t GetTime() const;
    void Sleep(uint32_t milliseconds);
    void PublishBuildTag();
    TString GetGameName() const { return mGameName; }
    TString GetVersion() const { return mVersion; }
    TString GetBuildTag() const { return mBuildTag; }
    const TString& GetCommandLine() const { return mCommandLine; }
    bool IsHostedPage() const;

    // The host (PlatformHost.cpp): whether its channel is still there, the
    // foreground test, address opening and the clipboard.
    bool IsHostAlive() const;
    bool IsForeground() const;
    // Whether SDL runs a headless video driver (dummy or offscreen).
    static bool IsHeadlessVideo();
    // Opens an http or https address with the desktop's opener (in a host
    // window: the browser named after "-host="); false when it is refused or
    // the opener cannot be started.
    bool OpenURL(const TString& address);
    bool SetClipboardText(const TString& text);
    // The clipboard's text, empty when there is none or no window system.
    TString GetClipboardText() const;
    // The window system's own arrow pointer over the window, shown or only set.
    void ShowArrowCursor(bool show);
    void ReleaseMouseCapture();
    // Ends the process at once with the status, as a start-up that cannot go
    // on does: nothing is torn down (the cursor thread may be running).
    [[noreturn]] static void EndProcess(int status);

    // The main window and its window events (PlatformWindow.cpp).
    void CreateWindow();
    // The main window's client area, (0, 0) at its top left; empty without a window.
    TRect GetClientRect() const;
    void HandleTopmost();
    bool TrackHover();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void SetWindowActive(bool active);
    void SetAppActive(bool active);
    // Reads where the pointer is, once the window has a new place or size.
    void ReadPointerPlace();
    // The desktop's display mode may have changed.
    void OnDisplayChange();

    // The event pump (EventPump.cpp).
    void GetNextEvent(TPlatformEvent* event);
    void PostQuit(int exitCode);
    // How often the idle loop has gone to sleep (each sleep ends in a wake-up).
    uint64_t IdleSleeps() const { return mIdleSleeps; }

    // "vsync", "viewportscale" and, through the base, "memorymax".
    void OnSettingChanged(const TString& key, const TString& value) override;

    // State that the window events, the event pump and the display share.
    bool mEmbedded = false;
    bool mTestMode = false;
    float mViewportScale = 1.0f;
    float mSavedViewportScale = 1.0f;
    bool mMouseVisible = true;
    std::shared_ptr<TTexture> mCursorTexture;
    int mCursorHotSpotX = 0;
    int mCursorHotSpotY = 0;
    std::shared_ptr<TTexture> mSystemCursorTexture;   // loaded on demand
    bool mPendingDisplayChanged = false;
    bool mActive = true;
    bool mPendingActivate = false;
    bool mPendingClose = false;
    bool mAppActive = true;
    bool mPendingAppActivate = false;
    bool mMinimizedFullScreen = false;
    bool mPendingRepaint = false;
    bool mClickActivated = false;
    uint32_t mActivationTime = 0;
    bool mHoverTracking = false;
    bool mPendingMouseLeave = false;
    bool mLeaveTracking = false;
    bool mUtf8Mode = false;

    TString mAssetsFolder;   // program folder + "assets/"
    TString mProgramFolder;  // with a trailing '/'
    TString mProgramFile;
    TString mUserDataFolder;
    // The error number of making the user data folder when the game has
    // none to write to (0 when it has).
    int mUserDataFolderError = 0;
    TString mCommonDataFolder;
    TString mDesktopFolder;
    TString mStartupFolder;  // current when the program started

    TWindowManager* mWindowManager = nullptr;
    TAssetManager* mAssetManager = nullptr;
    TSoundManager* mSoundManager = nullptr;
    TStringTable* mStringTable = nullptr;
    // Every vector font asked for, installed as the text code's cache.
    TFontCache mFontCache;
    // The glyph rasteriser: made and calibrated by the first SetDisplay,
    // kept for the rest of the run and installed as the text code's.
    std::unique_ptr<TVlMiniVecDraw> mVecDraw;
    TRandom mRandom;
    TTaskList mTasks;
    SDL_Window* mMainWindow = nullptr;
    // The descriptor of the host channel given with "-wnd=", 0 without a host.
    long mExternalWindowParent = 0;
    // The system's millisecond clock that platform time counts from; tests
    // put a clock of their own here.
    uint32_t (*mSystemClock)() = &MonotonicMilliseconds;
    // What Sleep waits with; empty waits on the system. Tests put their own
    // here, so that scripts which pause (a tutorial's steps) run at once.
    std::function<void(uint32_t)> mSleeper;
    // The log line ReportUserDataFolder writes; "" when all is well.
    TString mUserDataFolderReport;

private:
    bool RedrawCursor();
    void CheckSingleInstance();
    // Keeps what to report of the user data folder: wanted is "" when even
    // its base could not be made (the program folder stands in).
    void NoteUserDataFolder(const TString& wanted, int error);
    void ReadVersion();
    bool OwnsVideo() const { return mVideoStarted; }

    // Event pump helpers.
    bool TakePendingEvent(TPlatformEvent* event);
    // The next translated message; false when none waits.
    bool NextMessage(TPlatformEvent* event);
    void Idle(TPlatformEvent* event);
    void WaitForWork();
    void TranslateMessage(const SDL_Event& message);
    void TranslateKey(const SDL_KeyboardEvent& key);
    void TranslateMouseButton(const SDL_MouseButtonEvent& button);
    void TranslateMouseWheel(const SDL_MouseWheelEvent& wheel);
    void TranslateMouseMove(int x, int y);
    bool FilterClick(bool release);
    void NoteClickActivation();
    TPlatformEvent ToggleFullScreenKey();
    void ToggleDebugInfo();
    void Queue(int type, int x, int y, int code, int modifiers);
    // The mouse in display coordinates, as the display handler converts it.
    TPoint CursorPosition() const;
    void NoteMousePosition(int windowX, int windowY);
    void NotePointerOutside();
    TPoint PointerInWindow(bool* inside) const;
    void BringToFront();

    TString mCommandLine;
    TString mGameName;
    TString mVersion;
    TString mBuildTag;
    uint32_t mStartTime = 0;
    std::unique_ptr<TSingleInstance> mSingleInstance;
    bool mAllowSecondInstance = false;
    // What the display code asks of the platform, installed for this object's life.
    std::unique_ptr<TPlatformDisplayEnvironment> mDisplayEnvironment;
    TMouseCursorThread mCursorThread;
    bool mVideoStarted = false;
    bool mWasMinimized = false;
    bool mStartupNotified = false;
    bool mQuitPosted = false;
    // Alt+Return was pressed an odd number of times since the last switch.
    bool mFullScreenTogglePending = false;
    // Events of a message that stands for more than one (a key and its
    // character, a text of several characters), handed out one per call.
    std::deque<TPlatformEvent> mQueuedEvents;
    // The SDL modifiers of the last key event, which the text after it shares.
    uint16_t mKeyModifiers = 0;
    // Hover emulation: armed by TrackHover, due once the mouse has rested.
    bool mHoverArmed = false;
    int mHoverX = 0;
    int mHoverY = 0;
    uint32_t mHoverSince = 0;
    // The mouse's last position in the window, from its events.
    int mMouseX = 0;
    int mMouseY = 0;
    uint32_t mFocusGainedAt = 0;
    bool mFocusRecentlyGained = false;
    uint64_t mIdleSleeps = 0;
};

// The version text "a.b.c.d" of a version "a.b.c" (missing parts are 0).
TString FourPartVersion(const char* version);
