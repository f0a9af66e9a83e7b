// Stand-in for the display handler until the display device is wired into
// the platform: it sizes and shows the main window, keeps the full-screen
// state, maps window to display coordinates and clears the window to black.
// It draws no software cursor.
#pragma once

#include "core/Geometry.h"

struct SDL_Window;

class TDxDisplayHandler {
public:
    explicit TDxDisplayHandler(SDL_Window* window);
    ~TDxDisplayHandler();
    TDxDisplayHandler(const TDxDisplayHandler&) = delete;
    TDxDisplayHandler& operator=(const TDxDisplayHandler&) = delete;

    // The renderer's display handler; null while no renderer exists. Safe to
    // ask from the mouse-cursor thread.
    static TDxDisplayHandler* GetInstance();

    // The window sized and shown (full screen when asked and not embedded).
    void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded);
    bool IsReady() const { return mReady; }
    bool IsFlipDone() const { return true; }
    void Restore() {}
    // Frames are counted from the last activation; nothing to count here.
    void ResetFrameCount() {}
    bool IsFullScreen() const { return mFullScreen; }
    // Switches to full screen or back to the window; the state after it.
    bool ToggleFullScreen(bool fullScreen);
    const TRect& GetViewport() const { return mViewport; }

    // A mouse position in the window, in display coordinates.
    TPoint GetMousePosition(int windowX, int windowY) const;
    bool IsReadyForCursor() const { return false; }
    // Redraws the software cursor; the position drawn, x = -1 when none.
    TPoint UpdateCursor(int x, int y) { return {-1, -1}; }
    void HideCursor() {}
    void SetMouseVisible(bool visible);
    void SetVsync(bool on) { mVsync = on; }
    bool GetVsync() const { return mVsync; }

    // The whole window black, presented.
    void PresentBlank();

private:
    SDL_Window* mWindow;
    TRect mViewport;
    bool mReady = false;
    bool mFullScreen = false;
    bool mVsync = false;
};
