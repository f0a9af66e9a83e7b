// The display handler stand-in on the SDL window.
#include "platform/TDxDisplayHandler.h"

#include "core/DebugLog.h"
#include "platform/TPlatform.h"

#include <SDL.h>

#include <atomic>

namespace {

// Sizes, shows and blanks the main window through SDL and tracks its full-screen state. The
// constructor publishes the object in an atomic pointer that GetInstance reads and the destructor
// clears, so one handler is expected at a time. SetDisplay is the main path: it sizes the window,
// goes through ToggleFullScreen when asked and paints a first black frame.
std::atomic<TDxDisplayHandler*> gDisplayHandler{nullptr};

}  // namespace

TDxDisplayHandler::TDxDisplayHandler(SDL_Window* window) : mWindow(window)
{
    gDisplayHandler = this;
}

TDxDisplayHandler::~TDxDisplayHandler()
{
    gDisplayHandler = nullptr;
}

TDxDisplayHandler* TDxDisplayHandler::GetInstance()
{
    return gDisplayHandler.load();
}

void TDxDisplayHandler::SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded)
{
    if (embedded)
        fullScreen = false;
    // Recorded even without a window, so GetViewport follows the requested size.
    mViewport = TRect(0, 0, width, height);
    if (!mWindow) {
        DebugLog("SetDisplay: there is no main window");
        return;
    }
    // Full screen is left first, so that the new size goes to the ordinary window.
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, width, height);
    SDL_ShowWindow(mWindow);
    // Placed once shown: some window systems ignore moves of a hidden window.
    SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    mFullScreen = false;
    if (fullScreen)
        ToggleFullScreen(true);
    mReady = true;
    PresentBlank();
    DebugLog("Display set to %dx%d, %s", width, height, mFullScreen ? "full screen" : "windowed");
}

bool TDxDisplayHandler::ToggleFullScreen(bool fullScreen)
{
    // SDL returns 0 on success. After a failure mFullScreen keeps its old value, so the result is
    // the state that really holds.
    if (mWindow && SDL_SetWindowFullscreen(mWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        mFullScreen = fullScreen;
    else
        DebugLog("Cannot switch to %s: %s", fullScreen ? "full screen" : "a window", SDL_GetError());
    return mFullScreen;
}

TPoint TDxDisplayHandler::GetMousePosition(int windowX, int windowY) const
{
    float scale = 1.0f;
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetData()->mViewportScale > 0.0f)
        scale = platform->GetData()->mViewportScale;
    // With a scale of 2, window position (300, 101) becomes (150, 50), as the casts cut towards
    // zero.
    return {int(float(windowX) / scale), int(float(windowY) / scale)};
}

void TDxDisplayHandler::SetMouseVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TDxDisplayHandler::PresentBlank()
{
    // Fetched anew for each frame, because SDL invalidates the window surface when the window is
    // resized.
    SDL_Surface* surface = mWindow ? SDL_GetWindowSurface(mWindow) : nullptr;
    if (!surface)
        return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(mWindow);
}
