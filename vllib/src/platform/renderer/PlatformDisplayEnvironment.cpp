// The display environment of the running program.
#include "platform/renderer/PlatformDisplayEnvironment.h"

#include "core/base/DebugLog.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/host/PortalBridge.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/app/TPlatformData.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/sdl/SdlWindowPresenter.h"
#include "platform/window/WindowSystemQueries.h"

#include <SDL.h>

#include <cmath>

namespace {

const DesktopInfo kHeadlessDesktop{1280, 1024, 32, -1, 60};

TPlatformDisplayEnvironment::TMessageBoxHook& MessageBoxHook()
{
    static TPlatformDisplayEnvironment::TMessageBoxHook hook;
    return hook;
}

SDL_Window* Window(TPlatformData& data)
{
    return data.mMainWindow;
}

}  // namespace

// SDL's headless video drivers have no desktop of their own; the program then
// runs on a virtual one on which its window fits, as on a player's desktop.
void TPlatformDisplayEnvironment::AttachWindow()
{
    std::shared_ptr<DisplayHardware> hardware = DisplayHardware::Current();
    mHeadless = TPlatformData::IsHeadlessVideo();
    if (mHeadless)
        hardware->SetDesktop(kHeadlessDesktop);
    else
        hardware->SetDesktopProvider(SdlDesktopInfo);
    if (Window(mData))
        hardware->SetPresenter(std::make_shared<SdlWindowPresenter>(Window(mData)));
    hardware->SetPacedPresents(!mHeadless && Window(mData));
}

void TPlatformDisplayEnvironment::DetachWindow()
{
    std::shared_ptr<DisplayHardware> hardware = DisplayHardware::Current();
    hardware->SetDesktopProvider(nullptr);
    hardware->SetDesktop(DesktopInfo{});
    hardware->SetPresenter(std::make_shared<KeepFramePresenter>());
    hardware->SetPacedPresents(false);
}

TPoint TPlatformDisplayEnvironment::WindowToScreen(int x, int y) const
{
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if (!display || !Window(mData))
        return {x, y};
    int width = 0, height = 0;
    ShownWindowSize(&width, &height);
    // The presenter scales the picture into a window of another size.
    int pictureWidth = 0, pictureHeight = 0;
    bool fullScreen = false;
    display->GetScreenSize(pictureWidth, pictureHeight, fullScreen);
    if (width == pictureWidth && height == pictureHeight)
        return {x, y};
    TRect picture = FitPicture(width, height, pictureWidth, pictureHeight);
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return {x, y};
    auto map = [](int at, int start, int shown, int size) {
        return int(std::floor(double(at - start) * size / shown));
    };
    return {map(x, picture.left, picture.Width(), pictureWidth), map(y, picture.top, picture.Height(), pictureHeight)};
}

void TPlatformDisplayEnvironment::Sleep(uint32_t milliseconds)
{
    mData.Sleep(milliseconds);
}

DisplayWindow TPlatformDisplayEnvironment::GetMainWindow()
{
    return Window(mData);
}

void TPlatformDisplayEnvironment::SetWindowStyle(bool fullScreen)
{
    if (Window(mData))
        SDL_SetWindowFullscreen(Window(mData), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void TPlatformDisplayEnvironment::SetClientSize(int width, int height)
{
    if (Window(mData))
        SDL_SetWindowSize(Window(mData), width, height);
}

// The presenter puts the picture into the window itself, so where the window
// lies on the desktop does not matter: its area starts at the origin. The
// area is the picture's, whatever the window's size: the presenter scales the
// whole picture into a window of another size (and the mouse maps back), so
// the device never stretches it out of its proportions.
TRect TPlatformDisplayEnvironment::GetClientRectOnScreen() const
{
    int width = 0, height = 0;
    if (!Window(mData))
        return TRect();
    bool fullScreen = false;
    if (TDxDisplayHandler* display = TDxDisplayHandler::GetInstance())
        display->GetScreenSize(width, height, fullScreen);
    if (width <= 0 || height <= 0)
        ShownWindowSize(&width, &height);
    return TRect(0, 0, width, height);
}

// The window's size as the screen shows it (see WindowSystemQueries.h).
void TPlatformDisplayEnvironment::ShownWindowSize(int* width, int* height) const
{
    if (!WindowSizeNow(Window(mData), width, height))
        SDL_GetWindowSize(Window(mData), width, height);
}

void TPlatformDisplayEnvironment::ShowWindow(bool fullScreen)
{
    SDL_Window* window = Window(mData);
    if (!window)
        return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    bool atOrigin = x == 0 && y == 0;
    SDL_ShowWindow(window);
    // Placed once shown: some window systems ignore moves of a hidden window.
    if (!fullScreen && atOrigin)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (fullScreen)
        SDL_RaiseWindow(window);
    mData.ReadPointerPlace();
}

void TPlatformDisplayEnvironment::SetSystemCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool TPlatformDisplayEnvironment::IsActive()
{
    return mData.mActive && (!mData.mPendingAppActivate || mData.mAppActive);
}

// Without a desktop of its own no other window can be in front; SDL's
// headless drivers give no window the focus.
bool TPlatformDisplayEnvironment::IsForeground()
{
    return mData.IsForeground() || (mHeadless && Window(mData));
}

bool TPlatformDisplayEnvironment::IsMinimizedFullScreen()
{
    return mData.mMinimizedFullScreen;
}

void TPlatformDisplayEnvironment::NoteDisplayChanged()
{
    mData.mPendingDisplayChanged = true;
}

bool TPlatformDisplayEnvironment::IsEmbedded()
{
    return mData.mEmbedded;
}

bool TPlatformDisplayEnvironment::IsTestMode()
{
    return mData.mTestMode;
}

bool TPlatformDisplayEnvironment::IsHostedPage()
{
    return mData.IsHostedPage();
}

bool TPlatformDisplayEnvironment::IsTaskelMode()
{
    return ::IsTaskelMode();
}

bool TPlatformDisplayEnvironment::HasExternalParent()
{
    return mData.mExternalWindowParent != 0;
}

bool TPlatformDisplayEnvironment::IsExternalParentAlive()
{
    return mData.IsHostAlive();
}

float TPlatformDisplayEnvironment::GetViewportScale()
{
    return mData.mViewportScale;
}

void TPlatformDisplayEnvironment::SetViewportScale(float scale)
{
    mData.mViewportScale = scale;
}

float TPlatformDisplayEnvironment::GetSavedViewportScale()
{
    return mData.mSavedViewportScale;
}

bool TPlatformDisplayEnvironment::HasWindowManager()
{
    return mData.mWindowManager != nullptr;
}

bool TPlatformDisplayEnvironment::GetRootWindowRect(TRect& out)
{
    TWindow* screen = mData.mWindowManager ? mData.mWindowManager->GetScreen() : nullptr;
    if (!screen)
        return false;
    out = screen->GetRect();
    return true;
}

void TPlatformDisplayEnvironment::AddRefreshListener(TTask* task)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddRefreshListener(task);
    else
        TDisplayEnvironment::AddRefreshListener(task);
}

// The built-in cursor: the platform's cursor setter with no image.
void TPlatformDisplayEnvironment::SetDefaultCursor()
{
    mData.SetCursor(nullptr, 2, 2, false);
}

void TPlatformDisplayEnvironment::InvalidateWindows()
{
    if (mData.mWindowManager)
        mData.mWindowManager->Invalidate();
}

bool TPlatformDisplayEnvironment::IsMoviePlaying()
{
    return mData.mWindowManager && mData.mWindowManager->mMoviePlaying;
}

void TPlatformDisplayEnvironment::RunTaskList()
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->GetRefreshListeners()->Run(0);
}

void TPlatformDisplayEnvironment::SetMessageBoxHook(TMessageBoxHook hook)
{
    MessageBoxHook() = std::move(hook);
}

void TPlatformDisplayEnvironment::ShowMessageBox(const char* text, const char* caption, BoxIcon icon,
                                                 bool ownedByMainWindow)
{
    DebugLog("Message box \"%s\": %s", caption, text);
    if (MessageBoxHook()) {
        MessageBoxHook()(text, caption, icon, ownedByMainWindow);
        return;
    }
    uint32_t flags = icon == kIconError ? SDL_MESSAGEBOX_ERROR
                     : icon == kIconExclamation ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption, text, ownedByMainWindow ? Window(mData) : nullptr);
}

void TPlatformDisplayEnvironment::ExitProcess(int exitCode)
{
    TPlatformData::EndProcess(exitCode);
}

void TPlatformDisplayEnvironment::PostQuit(int exitCode)
{
    mData.PostQuit(exitCode);
}
